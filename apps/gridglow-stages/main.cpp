// gridglow-stages: the designers' stage tool. Validates, solves, lists and renders a stage list
// asset, generates the starter list, and adds, changes, swaps and removes stages.
#include "Generate.h"
#include "ListOps.h"
#include "Render.h"
#include "Report.h"
#include "Thumbnail.h"

#include "board/solver/Solver.h"
#include "stage/StageCheck.h"
#include "stage/StageFile.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// RunListOperation returns the same three numbers as plain literals, and main passes them on
// unchanged. A new value here has to be matched there.
constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

// Goes to standard output when help is asked for and to standard error after a bad command line.
// The defaults it quotes (270x480, 200 and 8) are repeated by hand from Args, so change both
// together.
const char* kUsage =
    "usage: gridglow-stages COMMAND [FILE] [options]\n"
    "  validate [FILE]              check every record; exit 1 when anything is found\n"
    "  solve [FILE] [--stage N] [--json]   print the shortest swipes of each pair\n"
    "  list [FILE] [--json]         one line per record, with its swipes and difficulty\n"
    "  render [FILE] --stage N [--png OUT.png [--size WxH]]   draw one record as text, or as a\n"
    "                               picture by the game's renderer (default size 270x480)\n"
    "  generate [--seed N] [--out FILE] [--keep FILE]   write the stage list (to standard output\n"
    "                               by default), keeping the records of --keep as written;\n"
    "                               --last N stops after record N (default 200)\n"
    "  add [FILE] --from LIST [--from-stage M] [--stage N]\n"
    "                               store a record of LIST as a new stage (or as stage N)\n"
    "  change [FILE] --stage N --from LIST [--from-stage M]   replace stage N\n"
    "  swap [FILE] --stage N --with M     exchange two stages\n"
    "  remove [FILE] --stage N      remove the stage at position N\n"
    "options: --colors N  number of colour materials (default 8)\n"
    "FILE defaults to the shipped stage list.\n";

// One set of values serves all commands. Parsing does not look at which command was given, so list
// --seed 5 is accepted and the seed simply goes unread.
struct Args {
    std::string command;
    // GRIDGLOW_ASSET_DIR must be a string literal defined by the build. A bare word on the command
    // line replaces the whole path.
    std::string file = std::string(GRIDGLOW_ASSET_DIR) + "/stages.json";
    // Optional, because every int is a possible value, 0 and negatives included; only an empty
    // optional can mean that the option was not given.
    std::optional<int> stage;
    int colors = 8;
    uint32_t seed = 1;
    std::string out;
    std::optional<int> with, fromStage;
    std::string from;
    std::string keep;
    std::string png;
    int width = 270, height = 480;
    int last = 200;
    bool json = false;
    // Empty while all is well. The first message set here ends the parsing loop, and main prints
    // it with the usage text.
    std::string error;
};

// The whole text must be the number. For "12x" the conversion stops at the x, short of the end,
// and the answer is nullopt. Empty text, a leading plus sign or space, and values too large for
// long long are refused as well.
std::optional<long long> Number(const std::string& text) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The first argument is taken as the command whatever it looks like, so FILE and the options must
// come after it. The name itself is checked later, in main.
Args Parse(int argc, char** argv) {
    Args a;
    if (argc < 2) {
        a.error = "no command given";
        return a;
    }
    a.command = argv[1];
    bool haveFile = false;
    for (int i = 2; i < argc && a.error.empty(); ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option or FILE. It accepts whatever follows, which is how --stage -3 works.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                a.error = arg + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        // Both bounds are allowed. The value stays a long long until it has been checked, so each
        // caller must pass bounds that fit the type it casts to: 4294967295 for the seed, for
        // instance, is too big for an int but fits uint32_t.
        auto integer = [&](long long lo, long long hi) -> std::optional<long long> {
            auto v = value("a number");
            if (!v) return std::nullopt;
            auto n = Number(*v);
            if (!n || *n < lo || *n > hi) {
                a.error = arg + " needs a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi) + ", not \"" + *v + "\"";
                return std::nullopt;
            }
            return n;
        };
        if (arg == "--stage") {
            if (auto n = integer(-2147483648LL, 2147483647LL)) a.stage = static_cast<int>(*n);
        } else if (arg == "--colors") {
            if (auto n = integer(1, 1000)) a.colors = static_cast<int>(*n);
        } else if (arg == "--seed") {
            if (auto n = integer(0, 4294967295LL)) a.seed = static_cast<uint32_t>(*n);
        } else if (arg == "--with") {
            if (auto n = integer(-2147483648LL, 2147483647LL)) a.with = static_cast<int>(*n);
        } else if (arg == "--from-stage") {
            if (auto n = integer(-2147483648LL, 2147483647LL)) a.fromStage = static_cast<int>(*n);
        } else if (arg == "--from") {
            if (auto v = value("a file name")) a.from = *v;
        } else if (arg == "--out") {
            if (auto v = value("a file name")) a.out = *v;
        } else if (arg == "--last") {
            if (auto n = integer(0, 10000)) a.last = static_cast<int>(*n);
        } else if (arg == "--png") {
            if (auto v = value("a file name")) a.png = *v;
        } else if (arg == "--size") {
            if (auto v = value("WxH")) {
                char rest = 0;
                // The extra %c catches trailing text: "270x480" fills two fields and passes,
                // "270x480p" fills three and "270" only one, and both are refused. The numbers are
                // stored before the range test, which does no harm as the error stops the command.
                if (std::sscanf(v->c_str(), "%dx%d%c", &a.width, &a.height, &rest) != 2 ||
                    a.width < 16 || a.height < 16 || a.width > 4096 || a.height > 4096)
                    a.error = "--size needs WxH from 16x16 to 4096x4096, not \"" + *v + "\"";
            }
        } else if (arg == "--keep") {
            if (auto v = value("a file name")) a.keep = *v;
        } else if (arg == "--json") {
            a.json = true;
        } else if (arg.rfind("--", 0) == 0) {
            // This branch must stay after the known options and before the FILE branch; otherwise
            // a mistyped option would be taken as the file name.
            a.error = "unknown option " + arg;
        } else if (!haveFile) {
            a.file = arg;
            haveFile = true;
        } else {
            a.error = "more than one FILE given";
        }
    }
    return a;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Usage(const std::string& message) {
    std::fprintf(stderr, "gridglow-stages: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Loads and checks the list; prints why and returns nullopt when the file cannot be used.
std::optional<CheckedStageList> Load(const Args& a) {
    auto load = LoadStageList(a.file, a.colors);
    if (!load) {
        std::fprintf(stderr, "gridglow-stages: %s\n", load.Error().c_str());
        return std::nullopt;
    }
    return std::move(load).Value();
}

// The findings are what was asked for, so they go to standard output; Generate sends its own to
// standard error.
int Validate(const Args& a) {
    auto load = Load(a);
    if (!load) return kExitUsage;
    for (const std::string& e : load->check.errors)
        std::printf("error: %s\n", e.c_str());
    for (const std::string& w : load->check.warnings)
        std::printf("warning: %s\n", w.c_str());
    std::printf("%s: %d records, %zu errors, %zu warnings, %zu records not playable\n",
                a.file.c_str(), load->data.GetTotalStageCount(), load->check.errors.size(),
                load->check.warnings.size(), load->check.unplayable.size());
    return load->check.Clean() ? kExitClean : kExitProblems;
}

// Searches by the number in the record, not by position, and the first match wins. The pointer
// belongs to the list, so it must not be used after the list is gone.
const Stage* FindStage(const StageData& data, int number) {
    for (const StagePtr& s : data.Stages())
        if (s->stageNumber == number) return s.get();
    return nullptr;
}

int Solve(const Args& a) {
    auto load = Load(a);
    if (!load) return kExitUsage;
    // These are borrowed pointers into load, which lives until the function returns.
    std::vector<const Stage*> stages;
    if (a.stage) {
        const Stage* s = FindStage(load->data, *a.stage);
        if (!s) return Usage("no record numbered " + std::to_string(*a.stage) + " in " + a.file);
        stages.push_back(s);
    } else {
        for (const StagePtr& s : load->data.Stages())
            stages.push_back(s.get());
    }
    return PrintSolve(a.file, *load, stages, a.json) ? kExitClean : kExitProblems;
}

// Once the list has loaded the exit code is 0, even with unplayable records in it; validate and
// solve are the commands whose exit code judges the list.
int List(const Args& a) {
    auto load = Load(a);
    if (!load) return kExitUsage;
    PrintList(a.file, *load, a.json);
    return kExitClean;
}

int Render(const Args& a) {
    if (!a.stage) return Usage("render needs --stage N");
    auto load = Load(a);
    if (!load) return kExitUsage;
    const Stage* s = FindStage(load->data, *a.stage);
    if (!s) return Usage("no record numbered " + std::to_string(*a.stage) + " in " + a.file);
    // The text picture uses the record already loaded. The PNG path hands over the file name and
    // number instead, so the lookup above serves there to refuse a missing number before the game
    // is built.
    if (a.png.empty()) {
        std::fputs(RenderStage(*s).c_str(), stdout);
        return kExitClean;
    }
    std::string error;
    // The values fill ThumbnailRequest by position, so they must follow the order of its fields.
    if (!RenderThumbnail({a.file, *a.stage, a.png, a.width, a.height}, error)) {
        std::fprintf(stderr, "gridglow-stages: render: %s\n", error.c_str());
        return kExitProblems;
    }
    return kExitClean;
}

int Generate(const Args& a) {
    GenerateOptions options;
    options.seed = a.seed;
    options.colorMaterialCount = a.colors;
    options.lastStage = a.last;
    // Declared outside the if because options.kept points into it and must stay valid during
    // generation. Without --keep this empty list is not used and options.kept stays null.
    Result<StageData> kept = StageData{};
    if (!a.keep.empty()) {
        kept = LoadStageFile(a.keep);
        if (!kept) {
            std::fprintf(stderr, "gridglow-stages: %s\n", kept.Error().c_str());
            return kExitUsage;
        }
        options.kept = &kept.Value();
    }
    const StageData data = GenerateStageList(options);
    // The finished list is checked as a whole, kept records included. Findings do not stop the
    // writing; they only turn the exit code into 1.
    const StageCheckReport report = CheckStageList(data, a.colors);
    for (const std::string& e : report.errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    for (const std::string& w : report.warnings)
        std::fprintf(stderr, "warning: %s\n", w.c_str());
    // With no --out the list itself goes to standard output, which is why every message in this
    // function goes to standard error: the output can then be redirected straight into a file.
    if (a.out.empty()) {
        std::fputs(FormatStageList(data).c_str(), stdout);
    } else {
        auto save = SaveStageFile(a.out, data);
        if (!save) {
            std::fprintf(stderr, "gridglow-stages: %s\n", save.Error().c_str());
            return kExitUsage;
        }
        std::fprintf(stderr, "wrote %d records to %s\n", data.GetTotalStageCount(), a.out.c_str());
    }
    return report.Clean() ? kExitClean : kExitProblems;
}

// The commands, by the name given on the command line.
struct Command {
    const char* name;
    int (*run)(const Args&);
};
// Serves four commands, passing the name along for RunListOperation to tell them apart. The fields
// are filled by position, and stage and with have the same type, so exchanging them would still
// compile.
int ListOperation(const Args& a) {
    return RunListOperation({a.command, a.file, a.stage, a.with, a.from, a.fromStage});
}

// A name that maps to ListOperation must also have its own branch in RunListOperation, whose last
// branch, for any name not tested before it, removes a stage.
constexpr Command kCommands[] = {
    {"validate", Validate},    {"solve", Solve},        {"list", List},
    {"render", Render},        {"generate", Generate},  {"add", ListOperation},
    {"change", ListOperation}, {"swap", ListOperation}, {"remove", ListOperation},
};

} // namespace

int main(int argc, char** argv) {
    Args a = Parse(argc, argv);
    // Tested before the parse error, so help is printed even when something after it is wrong.
    if (a.command == "-h" || a.command == "--help" || a.command == "help") {
        std::fputs(kUsage, stdout);
        return kExitClean;
    }
    // With no arguments the command is empty, and this line reports that before the table is
    // searched.
    if (!a.error.empty()) return Usage(a.error);
    for (const Command& c : kCommands)
        if (a.command == c.name) return c.run(a);
    return Usage("unknown command \"" + a.command + "\"");
}
