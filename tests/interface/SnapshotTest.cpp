// The game's snapshot as a drawing front end reads it: the pixel view only adds to the dump, and
// the controls it calls tappable are where a finger's tap works.
#include <nlohmann/json.hpp>

#include "interface/InterfaceFixture.h"
#include "scenes/GameSnapshot.h"

using namespace testing_support;
using json = nlohmann::json;

class Snapshot : public InterfaceFixture {};

TEST_F(Snapshot, ThePixelViewAddsScreenPlacesAndATapAtATappableControlWorks) {
    Open(SimpleList(41), 1); // the lobby is up
    SnapshotView view;
    view.handheld = true;
    view.toPixels = [](Vec3 w) { return Vec2(w.x * 10.0f, w.z * 10.0f + 1.0f); };
    json plain = GameSnapshot::Take(), seen = GameSnapshot::Take(&view);

    ASSERT_EQ(seen["cells"].size(), plain["cells"].size());
    const Tile& corner = TileAt({3, 4});
    Vec3 at = corner.gameObject->Position();
    json& cell = seen["cells"][seen["cells"].size() - 1];
    EXPECT_EQ(cell["cell"], json::array({3, 4}));
    EXPECT_EQ(cell["px"], json::array({at.x * 10.0f, at.z * 10.0f + 1.0f}));
    EXPECT_EQ(cell["colorNum"], corner.colorNum);
    EXPECT_EQ(seen["handheld"], true);
    EXPECT_EQ(seen["screen"], json::array({Screen::width.Get(), Screen::height.Get()}));
    EXPECT_EQ(seen["safeArea"], json::array({0.0f, 0.0f, 0.0f, 0.0f}));

    // Without what the view adds, the two are the same snapshot.
    json stripped = seen;
    for (const char* key : {"handheld", "screen", "safeArea"})
        stripped.erase(key);
    for (auto& c : stripped["cells"]) {
        c.erase("px");
        c.erase("colorNum");
    }
    for (auto& r : stripped["runners"]) {
        r.erase("px");
        r.erase("linePx");
    }
    stripped["interface"].erase("controls");
    EXPECT_EQ(stripped, plain);

    const json& controls = seen["interface"]["controls"];
    EXPECT_TRUE(controls["lobby"]["tappable"]);
    EXPECT_FALSE(controls["nextButton"]["tappable"]) << "no clear screen yet";
    EXPECT_FALSE(controls["stageSkipNext"]["tappable"]) << "shown only while recording";
    const json& px = controls["lobby"]["px"];
    Cmd("{\"tap\": [" + px[0].dump() + ", " + px[1].dump() + "]}");
    EXPECT_TRUE(Until([] { return GameManager::instance->state == State::PLAY; }))
        << "a tap at the lobby's pixel starts play";
}
