// The interface layout file as designers edit it: a fault in its top level or its clips refuses
// the game with the field's path; a fault in one node is logged with its path and the rest of the
// interface is built.
#include "interface/InterfaceFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

namespace {
using namespace testing_support;
using nlohmann::json;

// Copies the shipped data to dir/assets with the interface layout changed by `edit`.
std::string AssetsWith(const std::string& dir, const std::function<void(json&)>& edit) {
    const std::string assets = dir + "/assets";
    std::filesystem::copy(GRIDGLOW_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    const std::string path = assets + "/scenes/interface.json";
    json layout = json::parse(std::ifstream(path));
    edit(layout);
    std::ofstream(path, std::ios::trunc) << layout.dump(1);
    return assets;
}

// The first node of that name, depth first.
json* NodeNamed(json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    auto children = node.find("children");
    if (children == node.end()) return nullptr;
    for (json& child : *children)
        if (json* found = NodeNamed(child, name)) return found;
    return nullptr;
}

TEST(LayoutFile, AFaultAtTheTopOrInTheClipsRefusesTheGameWithItsPath) {
    const std::pair<std::function<void(json&)>, const char*> cases[] = {
        {[](json& l) { l["maxKeyCount"][2] = "3"; },
         "interface layout: maxKeyCount[2]: expected an integer"},
        {[](json& l) {
             l["maxKeyCount"] = json::array({1, 2});
         },
         "interface layout: maxKeyCount: needs at least seven whole numbers"},
        {[](json& l) { l["clips"][1]["curves"][0]["keys"] = json::array(); },
         "interface layout: clips[1].curves[0].keys: a curve needs keys"},
        {[](json& l) { l["referenceResolution"] = json::array({1080}); },
         "interface layout: referenceResolution: expected [x, y]"},
        {[](json& l) { l.erase("root"); }, "interface layout: missing field \"root\""},
    };
    for (const auto& [edit, error] : cases) {
        SCOPED_TRACE(error);
        const std::string dir = TempDir();
        GameOptions options;
        options.assetDir = AssetsWith(dir, edit);
        options.memoryPrefs = true;
        options.recordingInterface = false;
        GameApp app(options);
        EXPECT_FALSE(app.CheckContent()) << "the game scene's data is read during the splash";
        EXPECT_EQ(app.Error(), error);
        std::filesystem::remove_all(dir);
    }
}

class LayoutNodes : public InterfaceFixture {};

TEST_F(LayoutNodes, AFaultyNodeFieldIsLoggedWithItsPathAndKeepsItsBuiltInValue) {
    GameOptions options;
    options.assetDir = AssetsWith(dir, [](json& l) {
        json* coins = NodeNamed(l["root"], "coinText");
        ASSERT_NE(coins, nullptr);
        (*coins)["text"]["size"] = "big";
        (*coins)["text"]["align"] = "Centre";
    });
    Open(SimpleList(32), 1, options);
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("interface layout: root.children[", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("].text.size: expected a number"), std::string::npos) << errors[0];
    // The rest of the node, and of the interface, is there.
    SceneObject* ui = app->GetWorld().Find("UI");
    ASSERT_NE(ui, nullptr);
    SceneObject* coins = ui->Find("coinText");
    ASSERT_NE(coins, nullptr);
    Text* text = coins->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontSize, Text{}.fontSize);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_NE(ui->Find("lobbyObject"), nullptr);
}

} // namespace
