// Interface tests: the real interface over the headless game, driven the way the scenario runner
// drives it (taps on controls at their centre, solver swipes, waits on the virtual clock).
#pragma once

#include <sstream>

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "scenes/InterfaceControl.h"
#include "scenes/Scenario.h"
#include "support/GameFixture.h"
#include "ui/UIController.h"

namespace testing_support {

class InterfaceFixture : public GameFixture {
  protected:
    std::ostringstream out;
    std::unique_ptr<Scenario> scenario;

    InterfaceFixture() { recordingInterface = false; }

    void TearDown() override {
        scenario.reset();
        GameFixture::TearDown();
    }

    // Builds the game on the list, stores the stage numbers, starts the scene.
    void Open(const std::vector<StagePtr>& list, int stage, GameOptions o = {}) {
        scenario.reset();
        app.reset();
        Make(list, o);
        Prefs::SetInt("CurrentStageNum", stage);
        Prefs::SetInt("StageNum", stage);
        scenario = std::make_unique<Scenario>(*app, out);
        app->StartGameScene();
        app->AdvanceSeconds(1.0);
    }
    void OpenRecord(StagePtr record, GameOptions o = {}) {
        auto list = SimpleList(41);
        list[static_cast<size_t>(record->stageNumber)] = record;
        Open(list, record->stageNumber, o);
    }

    void Cmd(const std::string& line) {
        auto played = scenario->RunLine(line);
        ASSERT_TRUE(played) << line << ": " << played.Error();
    }
    void Tap(const std::string& control) { Cmd("{\"tap\": \"" + control + "\"}"); }
    bool TapIgnored() const { return out.str().find("\"ignored\"") != std::string::npos; }
    void Solve() { Cmd("{\"solve\": true}"); }

    // Steps until the condition holds; false when it did not within the limit.
    bool Until(const std::function<bool()>& done, double limit = 10.0) {
        double until = Time::realtimeSinceStartup + limit;
        while (!done()) {
            if (Time::realtimeSinceStartup > until) return false;
            app->Step();
        }
        return true;
    }
    double Now() const { return Time::realtimeSinceStartup; }

    UIController& Ui() { return *UIController::instance; }
    SceneObject* Node(const char* name) { return Ui().gameObject->Find(name); }
    static bool Shown(const SceneObject* o) { return InterfaceControl::Shown(o); }
    bool Shown(RectNode* r) { return r && Shown(r->gameObject); }
    Animation* LobbyAnim() { return Ui().lobbyObject->GetComponent<Animation>(); }
    // Lines of the runner's output that hold this text.
    int Lines(const std::string& text) const {
        std::istringstream in(out.str());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find(text) != std::string::npos;
        return n;
    }
    // The ad network's reports of one kind ("load", "show", "closed", ...) for one placement.
    int Ad(const std::string& what, const std::string& placement) const {
        return Lines("\"ad\":\"" + what + "\",\"placement\":\"" + placement + "\"");
    }
    // Waits for the scene to be built again (a new board controller) and its board to settle
    // into play, or into the lobby when the board opens it.
    bool NextBoard(double limit = 5.0) {
        GameController* old = GameController::instance;
        bool built =
            Until([old] { return GameController::instance && GameController::instance != old; },
                  limit) &&
            Until([] { return GameController::instance->maps->Position().z == 0.0f; }, limit);
        if (!built) return false;
        app->Step(); // the slide-in's end hands over to the interface
        return Until(
            [] {
                auto s = GameManager::instance->state;
                return s == State::PLAY || s == State::LOBBY;
            },
            limit);
    }
    // Starts play from the lobby the way a player does.
    void TouchLobby() {
        Tap("lobby");
        ASSERT_TRUE(Until([] { return GameManager::instance->state == State::PLAY; }));
    }
};

} // namespace testing_support
