// What the board and the pieces ask of the interface. The interface controller implements it;
// until it exists, RecordingGameUI stands in and remembers every call.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ContextSlot.h"
#include "platform/ui/UiRect.h"

class GameUI {
  public:
    virtual ~GameUI() = default;
    static inline InstanceSlot<GameUI> instance;

    // Read by the clear screen; set by board construction.
    bool keyStage = false;
    bool coinStage = false;
    // 1: haptic feedback is on.
    int hapticValue = 1;
    bool tutorialIsPlaying = false;

    virtual void InitUI() = 0;
    virtual void TutorialStop() = 0;
    virtual void StageClear() = 0;
    virtual void SetCoin(int value) = 0;
    virtual void ReloadStage() = 0;
    // Where on screen (pixels, origin bottom left) the board may lie, clear of the HUD and of
    // the clear screen's bands; false when the interface reserves nothing.
    virtual bool BoardScreenRect(Rect& /*pixels*/) const { return false; }
};

// Stand-in interface: records the calls so tests and the scenario runner can see them.
// Like the real interface it lives on a kept-alive object, one per run.
class RecordingGameUI : public Component, public GameUI {
  public:
    std::vector<std::string> calls;
    int lastCoin = 0;

    void Awake() override;
    void OnDestroy() override {
        if (GameUI::instance == this) GameUI::instance = nullptr;
    }

    void InitUI() override { calls.push_back("InitUI"); }
    void TutorialStop() override {
        tutorialIsPlaying = false;
        calls.push_back("TutorialStop");
    }
    void StageClear() override { calls.push_back("StageClear"); }
    void SetCoin(int value) override {
        lastCoin = value;
        calls.push_back("SetCoin " + std::to_string(value));
    }
    void ReloadStage() override { calls.push_back("ReloadStage"); }
};
