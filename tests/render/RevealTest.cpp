// The new-house reveal as the game program draws it at 390 x 844: a key stage whose one slide
// takes all three keys opens the gift, and the reveal fills the screen with its opaque backdrop,
// no board shows through, and the house stands lit in front of the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/gl/RenderView.h"
#include "render/ShotColours.h"
#include "scenes/SceneSettings.h"

namespace {
// A colour of the interface's layout, "#RRGGBB[AA]", by node name.
bool LayoutColour(const nlohmann::json& node, const std::string& name, Vec3& out) {
    if (node.value("name", "") == name && node.contains("image")) {
        std::string hex = node["image"].value("color", "");
        if (hex.size() < 7) return false;
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
        return true;
    }
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (LayoutColour(c, name, out)) return true;
    return false;
}
} // namespace

TEST(Reveal, NewHouseStandsLitOnAnOpaqueFullScreenBackdrop) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gridglow-reveal-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    const std::string png = (dir / "shot.png").string(), test = GRIDGLOW_RENDER_TEST_DIR;
    ASSERT_TRUE(RunGameProgram("--size 390x844 --seed 7 --data-dir " + (dir / "prefs").string() +
                                   " --stages " + test +
                                   "/reveal-stages.json --stage 10 --script " + test +
                                   "/reveal-script.jsonl --screenshot " + png + " --after 14",
                               (dir / "log.txt").string()))
        << "gridglow failed; see " << (dir / "log.txt");
    ShotImage img;
    ASSERT_TRUE(img.Load(png)) << "no PNG at " << png;

    std::ifstream f(std::string(GRIDGLOW_ASSETS) + "/scenes/interface.json");
    nlohmann::json layout = nlohmann::json::parse(f, nullptr, false);
    ASSERT_FALSE(layout.is_discarded());
    Vec3 backdrop;
    ASSERT_TRUE(LayoutColour(layout["root"], "newHouseBackdrop", backdrop));
    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSETS) + "/scenes/game.json");
    ASSERT_TRUE(load.Ok()) << load.Error();
    const Vec3 floor = Rgb(load.Value().floorColor) * ShadeFactor({0, 1, 0});

    // Edge to edge, corners included: the backdrop covers the notch and the home bar too.
    const float w = static_cast<float>(img.w), h = static_cast<float>(img.h);
    for (Vec2 at : {Vec2(2, 2), Vec2(w - 3, 2), Vec2(2, h - 3), Vec2(w - 3, h - 3), Vec2(w / 2, 2)})
        EXPECT_LT(glm::length(img.At(at.x, at.y) - backdrop), 0.03f)
            << "no backdrop at " << at.x << "," << at.y;
    // Not one cell of the board shows through.
    int floorPixels = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            floorPixels +=
                glm::length(img.At(static_cast<float>(x), static_cast<float>(y)) - floor) < 0.05f;
    EXPECT_LT(floorPixels, 20) << "the board shows through the reveal";
    // The house, drawn over the panel, fills much of the middle with its own colours.
    Vec3 highlight;
    ASSERT_TRUE(LayoutColour(layout["root"], "highLight", highlight));
    int house = 0, samples = 0;
    for (int dy = -40; dy <= 40; dy += 2)
        for (int dx = -40; dx <= 40; dx += 2, ++samples) {
            Vec3 p = img.At(w / 2 + static_cast<float>(dx), h / 2 + static_cast<float>(dy));
            house += glm::length(p - backdrop) > 0.08f && glm::length(p - highlight) > 0.08f &&
                     glm::length(p - glm::mix(backdrop, highlight, 0.63f)) > 0.08f;
        }
    EXPECT_GT(house * 10, samples * 3) << "no house in the middle of the reveal";
    fs::remove_all(dir);
}
