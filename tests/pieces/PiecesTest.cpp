// Cells, pick-ups and markers: crossing looks, glow, editing-time fills, pointer and spins.
#include <cmath>

#include "pieces/Building.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "support/GameFixture.h"

using namespace testing_support;

namespace {
using D = SwapDirection;

// Each test builds its own stage with Begin before it looks up cells, since TileAt and ContentOf
// read the board built from the record. StartPlay(n) then picks the runner that the next Swipe
// moves.
class Pieces : public GameFixture {
  protected:
    void Begin(StagePtr record, GameOptions o = {}) { BuildRecord(record, o); }
};
} // namespace

TEST_F(Pieces, APowerIsRelitAndRecolouredAtEverySelection) {
    Begin(Record(1, {5, 5}, {{0, 0}, {0, 2}}, {{4, 0}, {4, 2}}));
    Tile& power = TileAt({0, 0});
    StartPlay(0);
    EXPECT_TRUE(power.lightMaterial->IsKeywordEnabled(MaterialKeyword::EMISSION));
    EXPECT_TRUE(ContentOf({0, 0})->GetChild(0)->ActiveSelf()) << "the station's spark shows";
    // Spoiling both values by hand makes the last two checks prove that a selection sets them
    // again; otherwise what the first StartPlay left behind would satisfy them.
    power.tileMaterial->color = Color(1, 0, 0);
    power.lightMaterial->DisableKeyword(MaterialKeyword::EMISSION);
    // Runner 1 is chosen in between so that the next call is a real change of selection back to
    // runner 0.
    StartPlay(1);
    StartPlay(0);
    EXPECT_EQ(power.tileMaterial->color, Color::White());
    EXPECT_TRUE(power.lightMaterial->IsKeywordEnabled(MaterialKeyword::EMISSION));
}

TEST_F(Pieces, InLineModeAPlainCellTurnsWhiteOnceAndKeepsWhateverItHasAfter) {
    Begin(Record(1, {5, 5}, {{0, 0}}, {{0, 4}}));
    StartPlay(0);
    Tile& cell = TileAt({2, 0});
    Swipe(D::RIGHT);
    Settle();
    EXPECT_EQ(cell.tileMaterial->color, Color::White());
    EXPECT_TRUE(cell.isSelected);
    // Green marks the cell after its first crossing. The swipe back crosses (2, 0) again, so a
    // second painting would show up as white.
    cell.tileMaterial->color = Color(0, 1, 0);
    app->AdvanceSeconds(0.5);
    Swipe(D::LEFT);
    Settle();
    EXPECT_EQ(cell.tileMaterial->color, Color(0, 1, 0)) << "never recoloured after the first";
}

TEST_F(Pieces, InPaintModeALaterCrossingRepaintsInTheOtherRunnersColour) {
    GameOptions o;
    o.paint = true;
    // The first runner travels along y = 2 and the second along x = 2, so (2, 2) is the one cell
    // both paths share.
    Begin(Record(1, {5, 5}, {{0, 2}, {2, 0}}, {{0, 4}, {2, 4}}), o);
    const auto& colours = app->Content().settings.selectedColors;
    StartPlay(0);
    // The reference binds to the runner itself, not to the board's pointer, so it still names the
    // first runner after StartPlay(1) changes the selection.
    Player& first = *Board().player;
    Swipe(D::RIGHT); // crosses (2, 2)
    Settle();
    EXPECT_EQ(TileAt({2, 2}).tileMaterial->color, colours[static_cast<size_t>(first.colorNum)]);
    app->AdvanceSeconds(0.5);
    EXPECT_FALSE(TileAt({2, 2}).isSelected) << "the bounce's end clears it in paint mode";
    StartPlay(1);
    Player& second = *Board().player;
    Swipe(D::UP); // crosses (2, 2) again
    Settle();
    EXPECT_EQ(TileAt({2, 2}).tileMaterial->color, colours[static_cast<size_t>(second.colorNum)]);
}

TEST_F(Pieces, FillingACellWhileEditingOnlyStoresItsFields) {
    Begin(Record(1, {5, 5}, {{0, 0}}, {{4, 4}}));
    Tile& cell = TileAt({2, 2});
    // The arrow gives InitTile something it could turn; its unchanged angles at the end show that
    // filling the cell left the scene alone.
    SceneObject* arrow = Board().prefabs.directionChanger.Instantiate(cell.gameObject);
    Vec3 before = arrow->EulerAngles();
    // The flag is static state, so it is off for just the one call under test and back on before
    // the steps below that need play to run.
    Application::isPlaying = false;
    cell.InitTile(TileInfo::DIRECTION_CHANGER, -1, -1, nullptr, D::DOWN, {1, 1});
    Application::isPlaying = true;
    EXPECT_EQ(cell.tileInfo, TileInfo::DIRECTION_CHANGER);
    EXPECT_EQ(cell.directionChanger, D::DOWN);
    EXPECT_EQ(cell.teleportExitIndex, (CellIndex{1, 1}));
    EXPECT_EQ(cell.child, nullptr);
    EXPECT_EQ(arrow->EulerAngles(), before);
    // Without a content model the building effects do nothing.
    Tile& plain = TileAt({3, 3});
    plain.tileInfo = TileInfo::BUILDING;
    plain.ConnectedAction();
    plain.OnPointer(true);
    // The wait gives any delayed effect time to act before the count is checked.
    app->AdvanceSeconds(1.5);
    EXPECT_EQ(Board().currentConnectedCount, 0);
}

TEST_F(Pieces, APickUpOfAnotherKindIsHiddenWithoutBeingCounted) {
    Begin(Record(1, {5, 5}, {{0, 0}}, {{0, 4}}));
    StartPlay(0);
    // A designer's pick-up whose body carries neither tag.
    Prefab gem("Gem", [](SceneObject& root) {
        root.localPosition = {0, 1.2f, 0};
        SceneObject* body = root.CreateChild("GemBody");
        body->tag = "Gem";
        // The collider and the Item sit on the body, while the check below looks at the root: the
        // whole pick-up has to disappear, not just the part that was touched.
        body->AddComponent<Collider>()->halfExtents = Vec3(0.5f);
        body->AddComponent<Item>();
    });
    // Cell (3, 0) lies on the runner's way right from (0, 0), so the swipe has to cross the gem.
    SceneObject* g = gem.Instantiate(TileAt({3, 0}).gameObject);
    Swipe(D::RIGHT);
    Settle();
    app->AdvanceSeconds(0.3);
    EXPECT_FALSE(g->ActiveSelf());
    EXPECT_EQ(State().currentCoin, 0);
    EXPECT_EQ(State().currentKey, 0);
}

TEST_F(Pieces, TheBuildingPointerBobsAndTurnsAndKeepsGoingWhileHidden) {
    Begin(Record(1, {5, 5}, {{0, 0}}, {{4, 4}}));
    StartPlay(0);
    auto* b = ContentOf({4, 4})->GetComponent<Building>();
    SceneObject* p = b->pointer;
    float rest = p->localPosition.y;
    EXPECT_TRUE(p->ActiveSelf());
    app->AdvanceSeconds(1.0);
    // The bob takes 1 s each way. moveRange is the height of the top itself in local space, not a
    // distance above rest, which is why the midpoint below is (rest + moveRange) / 2.
    EXPECT_NEAR(p->localPosition.y, b->moveRange, 0.05f);
    app->AdvanceSeconds(1.0);
    EXPECT_NEAR(p->localPosition.y, rest, 0.05f);
    b->SetPointer(false);
    EXPECT_FALSE(p->ActiveSelf());
    app->AdvanceSeconds(0.5);
    EXPECT_NEAR(p->localPosition.y, (rest + b->moveRange) / 2, 0.1f) << "its tweens go on";
}

TEST_F(Pieces, ShowingThePointerAgainReplacesItsTweens) {
    Begin(Record(1, {5, 5}, {{0, 0}}, {{4, 4}}));
    StartPlay(0);
    auto* b = ContentOf({4, 4})->GetComponent<Building>();
    SceneObject* p = b->pointer;
    // Rest is read before any time passes, because the pointer is shown again below while it is
    // part way up and its height then is no longer the resting one.
    const float rest = p->localPosition.y;
    app->AdvanceSeconds(0.5);
    for (int i = 0; i < 3; ++i) {
        b->SetPointer(true); // half way up each time
        app->AdvanceSeconds(0.25);
    }
    b->SetPointer(true);
    // Heading about the vertical axis in degrees, taken from where the pointer's forward axis
    // points, so it does not depend on how the rotation splits into Euler angles. The result lies
    // between -180 and 180.
    auto heading = [p] {
        Vec3 f = p->Rotation() * Vec3(0, 0, 1);
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    };
    const float start = heading();
    app->AdvanceSeconds(0.5);
    // The remainder undoes the jump at 180 degrees: from 170 to -100 the plain difference is -270,
    // which becomes 90. The absolute value accepts a turn either way.
    EXPECT_NEAR(std::fabs(std::remainder(heading() - start, 360.0f)), 90.0f, 3.0f)
        << "a quarter turn in 0.5 s, not one for every time it was shown";
    app->AdvanceSeconds(0.5);
    // One second after the last SetPointer the bob is at its top, and a second later at rest, so
    // the restarted bob did not take the half-way height as its new bottom.
    EXPECT_NEAR(p->localPosition.y, b->moveRange, 0.05f);
    app->AdvanceSeconds(1.0);
    EXPECT_NEAR(p->localPosition.y, rest, 0.05f) << "the bob still spans rest to moveRange";
    // Kill reports how many tweens it ended, so a leftover from an earlier showing would raise the
    // count. It also stops the motion, so it has to come after the other checks.
    EXPECT_EQ(Tweens::Kill(p), 2) << "one bob and one turn";
}

TEST_F(Pieces, PickUpsAndTeleportMarkersSpinAtTheirRates) {
    auto r = Record(1, {5, 5}, {{0, 0}}, {{4, 4}});
    r->coinIndex = {{2, 2}};
    r->teleportIndex = {Teleport({3, 3}, {1, 1})};
    Begin(r);
    SceneObject* coinBody = ContentOf({2, 2})->GetChild(0);
    SceneObject* marker = ContentOf({3, 3});
    Vec3 markerStart = marker->Rotation() * Vec3(1, 0, 0);
    // The elapsed time is measured rather than assumed, as whole frames need not add up to exactly
    // 0.5 s.
    double t0 = Time::time;
    float coin0 = coinBody->EulerAngles().y;
    app->AdvanceSeconds(0.5);
    double dt = Time::time - t0;
    float turned = coinBody->EulerAngles().y - coin0;
    // Euler angles wrap at 360: a turn from 300 to 30 reads as -270 and becomes 90, the amount
    // expected for 0.5 s.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 360.0 * dt / 2.0, 2.0) << "one turn every 2 s";
    // The marker keeps its 90 degree tilt and turns one full circle every 4 s.
    Vec3 up = marker->Rotation() * Vec3(0, 0, 1);
    // The tilt puts the marker's local z axis on the vertical, where spinning leaves it still; its
    // x axis sweeps round and so measures the turn. After 0.5 s that is 45 degrees, a dot product
    // of about 0.71.
    EXPECT_NEAR(std::fabs(up.y), 1.0f, 1e-3f);
    Vec3 quarter = marker->Rotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(quarter, markerStart), std::cos(glm::radians(360.0f * dt / 4.0)), 0.02f);
    app->AdvanceSeconds(3.5);
    Vec3 fwd = marker->Rotation() * Vec3(1, 0, 0);
    EXPECT_GT(glm::dot(fwd, markerStart), 0.999f) << "back where it began after 4 s";
}
