// The captions that teach the mechanics: the first stage with an arrow, a teleport, a coin or a
// key tells what it does, once, remembered in the preference store across restarts and runs.
#include "interface/InterfaceFixture.h"
#include "ui/MechanicCaptions.h"
#include "ui/Notice.h"

using namespace testing_support;
using Mechanic = MechanicCaptions::Mechanic;

namespace {
struct CaptionCase {
    const char* name;
    Mechanic mechanic;
    const char* prefKey;
};

class Captions : public InterfaceFixture, public ::testing::WithParamInterface<CaptionCase> {
  protected:
    GameOptions Saved() {
        GameOptions o;
        o.dataDir = dir; // the real preference store, on the test's folder
        return o;
    }
    static StagePtr With(Mechanic m) {
        // A lane of six cells, the pair at its ends; the mechanic sits on the way.
        auto r = Record(m == Mechanic::Key ? 10 : 2, {6, 1}, {{0, 0}}, {{5, 0}});
        if (m == Mechanic::Arrow)
            r->directionChangerIndex = {DirectionChanger(SwapDirection::RIGHT, {2, 0})};
        if (m == Mechanic::Teleport) r->teleportIndex = {Teleport({2, 0}, {4, 0})};
        if (m == Mechanic::Coin) r->coinIndex = {{2, 0}};
        return r;
    }
    MechanicCaptions& Caps() { return *Ui().captions; }
    Notice& Line(Mechanic m) {
        for (auto& l : Caps().lessons)
            if (l.mechanic == m) return *l.line;
        throw std::logic_error("no such lesson");
    }
    std::vector<Mechanic> ShowingNow() {
        std::vector<Mechanic> on;
        for (auto& l : Caps().lessons)
            if (l.line->Showing()) on.push_back(l.mechanic);
        return on;
    }
};
} // namespace

TEST_P(Captions, TheFirstStageWithAMechanicTellsItOnce) {
    const CaptionCase& c = GetParam();
    OpenRecord(With(c.mechanic), Saved());
    EXPECT_TRUE(ShowingNow().empty()) << "nothing is told in the lobby";
    TouchLobby();
    EXPECT_EQ(ShowingNow(), std::vector<Mechanic>{c.mechanic});
    EXPECT_FALSE(Line(c.mechanic).text->text.empty());
    EXPECT_EQ(Prefs::GetInt(c.prefKey), 1);
    app->AdvanceSeconds(4.5);
    EXPECT_TRUE(ShowingNow().empty()) << "the caption goes after a few seconds";

    // A restart of the same stage does not tell it again, nor does the next run.
    Tap("restartButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_TRUE(ShowingNow().empty());
    OpenRecord(With(c.mechanic), Saved());
    TouchLobby();
    EXPECT_TRUE(ShowingNow().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Captions,
                         ::testing::Values(CaptionCase{"arrow", Mechanic::Arrow, "CaptionArrow"},
                                           CaptionCase{"teleport", Mechanic::Teleport,
                                                       "CaptionTeleport"},
                                           CaptionCase{"coin", Mechanic::Coin, "CaptionCoin"},
                                           CaptionCase{"key", Mechanic::Key, "CaptionKey"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Captions, APlainStageTellsNothingAndTwoNewMechanicsAreToldInTurn) {
    OpenRecord(Record(2, {6, 1}, {{0, 0}}, {{5, 0}}), Saved());
    TouchLobby();
    EXPECT_TRUE(ShowingNow().empty());
    for (const char* key : {"CaptionArrow", "CaptionTeleport", "CaptionCoin", "CaptionKey"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;

    auto r = With(Mechanic::Arrow);
    r->coinIndex = {{4, 0}};
    OpenRecord(r, Saved());
    TouchLobby();
    EXPECT_EQ(ShowingNow(), std::vector<Mechanic>{Mechanic::Arrow});
    EXPECT_FALSE(Prefs::HasKey("CaptionCoin")) << "not told yet";
    ASSERT_TRUE(Until([this] { return Line(Mechanic::Coin).Showing(); }, 6));
    EXPECT_EQ(ShowingNow(), std::vector<Mechanic>{Mechanic::Coin});
    EXPECT_EQ(Prefs::GetInt("CaptionCoin"), 1);
    // The clear screen ends a caption still up.
    Solve();
    EXPECT_TRUE(ShowingNow().empty());
}
