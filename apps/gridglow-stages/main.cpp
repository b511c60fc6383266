// gridglow-stages: the designers' stage tool. Validates, solves, lists and renders a stage list
// asset, generates the starter list, and adds, changes, swaps and removes stages.
#include "Generate.h"
#include "ListOps.h"
#include "Render.h"

#include "board/solver/Solver.h"
#include "stage/StageCheck.h"
#include "stage/StageFile.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

const char* kUsage =
    "usage: gridglow-stages COMMAND [FILE] [options]\n"
    "  validate [FILE]              check every record; exit 1 when anything is found\n"
    "  solve [FILE] [--stage N]     print the shortest swipes of each pair\n"
    "  list [FILE]                  one line per record\n"
    "  render [FILE] --stage N      draw one record\n"
    "  generate [--seed N] [--out FILE]   write a starter list (to standard output by default)\n"
    "  add [FILE] --from LIST [--from-stage M] [--stage N]\n"
    "                               store a record of LIST as a new stage (or as stage N)\n"
    "  change [FILE] --stage N --from LIST [--from-stage M]   replace stage N\n"
    "  swap [FILE] --stage N --with M     exchange two stages\n"
    "  remove [FILE] --stage N      remove the stage at position N\n"
    "options: --colors N  number of colour materials (default 8)\n"
    "FILE defaults to the shipped stage list.\n";

struct Args {
    std::string command;
    std::string file = std::string(GRIDGLOW_ASSET_DIR) + "/stages.json";
    std::optional<int> stage;
    int colors = 8;
    uint32_t seed = 1;
    std::string out;
    std::optional<int> with, fromStage;
    std::string from;
    std::string error;
};

std::optional<long long> Number(const std::string& text) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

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
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                a.error = arg + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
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
        } else if (arg.rfind("--", 0) == 0) {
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

int Usage(const std::string& message) {
    std::fprintf(stderr, "gridglow-stages: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Loads and checks the list; prints why and returns nullopt when the file cannot be used.
std::optional<StageListLoad> Load(const Args& a) {
    StageListLoad load = LoadStageList(a.file, a.colors);
    if (!load.ok) {
        std::fprintf(stderr, "gridglow-stages: %s\n", load.error.c_str());
        return std::nullopt;
    }
    return load;
}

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

const Stage* FindStage(const StageData& data, int number) {
    for (const StagePtr& s : data.Stages())
        if (s->stageNumber == number) return s.get();
    return nullptr;
}

int Solve(const Args& a) {
    auto load = Load(a);
    if (!load) return kExitUsage;
    std::vector<const Stage*> stages;
    if (a.stage) {
        const Stage* s = FindStage(load->data, *a.stage);
        if (!s) return Usage("no record numbered " + std::to_string(*a.stage) + " in " + a.file);
        stages.push_back(s);
    } else {
        for (const StagePtr& s : load->data.Stages())
            stages.push_back(s.get());
    }
    bool clean = true;
    for (const Stage* s : stages) {
        if (load->check.unplayable.count(s->stageNumber)) {
            std::printf("Stage %d: not played (its record breaks the rules; see validate)\n",
                        s->stageNumber);
            clean = false;
            continue;
        }
        const StageSolution sol = SolveStage(*s);
        for (const PairSolution& p : sol.pairs) {
            if (p.solvable)
                std::printf("Stage %d pair %d: %zu swipes: %s\n", s->stageNumber, p.pair,
                            p.swipes.size(), SwipesText(p.swipes).c_str());
            else
                std::printf("Stage %d pair %d: cannot reach its building\n", s->stageNumber,
                            p.pair);
            if (p.trapped)
                std::printf("Stage %d pair %d: trapped for ever after %s, arrows through (%d, "
                            "%d)\n",
                            s->stageNumber, p.pair, SwipesText(p.trapSwipes).c_str(), p.trapCell.x,
                            p.trapCell.y);
            clean = clean && p.solvable && !p.trapped;
        }
    }
    return clean ? kExitClean : kExitProblems;
}

int List(const Args& a) {
    auto load = Load(a);
    if (!load) return kExitUsage;
    std::printf("%5s  %-7s %5s %9s %6s %9s %5s %7s  %s\n", "stage", "size", "pairs", "obstacles",
                "arrows", "teleports", "coins", "missing", "notes");
    for (const StagePtr& p : load->data.Stages()) {
        const Stage& s = *p;
        std::string notes;
        if (s.stageNumber % 10 == 0) notes += "key stage";
        if (load->check.unplayable.count(s.stageNumber))
            notes += std::string(notes.empty() ? "" : ", ") + "NOT PLAYABLE";
        const std::string size = std::to_string(s.mapSize.x) + "x" + std::to_string(s.mapSize.y);
        std::printf("%5d  %-7s %5d %9zu %6zu %9zu %5zu %7zu  %s\n", s.stageNumber, size.c_str(),
                    s.colorCount, s.obstacleIndex.size(), s.directionChangerIndex.size(),
                    s.teleportIndex.size(), s.coinIndex.size(), s.emptyIndex.size(), notes.c_str());
    }
    return kExitClean;
}

int Render(const Args& a) {
    if (!a.stage) return Usage("render needs --stage N");
    auto load = Load(a);
    if (!load) return kExitUsage;
    const Stage* s = FindStage(load->data, *a.stage);
    if (!s) return Usage("no record numbered " + std::to_string(*a.stage) + " in " + a.file);
    std::fputs(RenderStage(*s).c_str(), stdout);
    return kExitClean;
}

int Generate(const Args& a) {
    GenerateOptions options;
    options.seed = a.seed;
    options.colorMaterialCount = a.colors;
    const StageData data = GenerateStageList(options);
    const StageCheckReport report = CheckStageList(data, a.colors);
    for (const std::string& e : report.errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    for (const std::string& w : report.warnings)
        std::fprintf(stderr, "warning: %s\n", w.c_str());
    if (a.out.empty()) {
        std::fputs(FormatStageList(data).c_str(), stdout);
    } else {
        StageFileSave save = SaveStageFile(a.out, data);
        if (!save.ok) {
            std::fprintf(stderr, "gridglow-stages: %s\n", save.error.c_str());
            return kExitUsage;
        }
        std::fprintf(stderr, "wrote %d records to %s\n", data.GetTotalStageCount(), a.out.c_str());
    }
    return report.Clean() ? kExitClean : kExitProblems;
}

} // namespace

int main(int argc, char** argv) {
    Args a = Parse(argc, argv);
    if (a.command == "-h" || a.command == "--help" || a.command == "help") {
        std::fputs(kUsage, stdout);
        return kExitClean;
    }
    if (!a.error.empty()) return Usage(a.error);
    if (a.command == "validate") return Validate(a);
    if (a.command == "solve") return Solve(a);
    if (a.command == "list") return List(a);
    if (a.command == "render") return Render(a);
    if (a.command == "generate") return Generate(a);
    if (IsListOperation(a.command))
        return RunListOperation({a.command, a.file, a.stage, a.with, a.from, a.fromStage});
    return Usage("unknown command \"" + a.command + "\"");
}
