// gridglow-bake: bakes the game's JSON data into its binary form at build time. The stage list is
// checked and solved first, as `gridglow-stages validate` does, and a list with any error or
// warning is not baked: the build stops and prints what was found.
//   gridglow-bake json SOURCE.json OUT          a settings file or layout, as MessagePack
//   gridglow-bake settings GAME.json OUT        the game scene's settings, field by field
//   gridglow-bake stages SOURCE.json OUT --settings GAME.json   (its "colors" count the materials)
#include <cstdio>
#include <fstream>
#include <string>

#include "base/BakedJson.h"
#include "base/Crc32.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "scenes/SceneSettings.h"
#include "scenes/SceneSettingsBake.h"
#include "stage/StageBake.h"
#include "stage/StageCheck.h"
#include "stage/StageFile.h"

namespace {

constexpr const char* kUsage = "usage: gridglow-bake json SOURCE.json OUT\n"
                               "       gridglow-bake settings GAME.json OUT\n"
                               "       gridglow-bake stages SOURCE.json OUT --settings GAME.json\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "gridglow-bake: %s\n", message.c_str());
    return 1;
}

// Written beside the target and renamed over it, so a failed bake leaves no half file that a
// later build would take as up to date.
bool Write(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".baking";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// The scene settings as the game reads them.
Result<GameSceneSettings> Settings(const std::string& path, std::string* text = nullptr) {
    std::string bytes;
    if (!ReadTextFile(path, bytes)) return Failure("cannot read " + path);
    if (text) *text = bytes;
    return ParseGameSceneSettings(bytes).Within(path);
}

int BakeStages(const std::string& source, const std::string& out, const std::string& settings) {
    // The game checks the list against as many colour materials as the settings have colours.
    auto read = Settings(settings);
    if (!read) return Fail(read.Error());
    const auto colours = static_cast<int>(read->colors.size());
    auto text = ReadStageFileBytes(source);
    if (!text) return Fail(text.Error());
    auto list = ParseStageList(*text).Within(source);
    if (!list) return Fail(list.Error());
    const StageCheckReport report = CheckStageList(*list, colours);
    for (const std::string& e : report.errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    for (const std::string& w : report.warnings)
        std::fprintf(stderr, "warning: %s\n", w.c_str());
    if (!report.Clean())
        return Fail(source + ": " + std::to_string(report.errors.size()) + " errors, " +
                    std::to_string(report.warnings.size()) +
                    " warnings: the stage list is not baked (see gridglow-stages validate)");
    if (!Write(out, BakeStageList(*list, report.unplayable, colours, Crc32(*text))))
        return Fail("cannot write " + out);
    return 0;
}

int BakeJson(const std::string& source, const std::string& out) {
    std::string text;
    if (!ReadTextFile(source, text)) return Fail("cannot read " + source);
    auto baked = BakeJsonDocument(text);
    if (!baked) return Fail(source + ": " + baked.Error());
    if (!Write(out, *baked)) return Fail("cannot write " + out);
    return 0;
}

int BakeSettings(const std::string& source, const std::string& out) {
    std::string text;
    auto read = Settings(source, &text);
    if (!read) return Fail(read.Error());
    if (!Write(out, BakeGameSceneSettings(*read, Crc32(text)))) return Fail("cannot write " + out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind == "json" && argc == 4) return BakeJson(argv[2], argv[3]);
    if (kind == "settings" && argc == 4) return BakeSettings(argv[2], argv[3]);
    if (kind == "stages" && argc == 6 && std::string(argv[4]) == "--settings")
        return BakeStages(argv[2], argv[3], argv[5]);
    std::fputs(kUsage, stderr);
    return 2;
}
