// The game-wide state: play state, level counter, coin and key totals, and the build switches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/ContextSlot.h"

class SceneObject;

enum class State : int32_t { START = 0, WAIT = 1, PLAY = 2, CLEAR = 3, LOBBY = 4 };
const char* ToString(State s);

class GameManager : public Component {
  public:
    static inline InstanceSlot<GameManager> instance;

    // Scene-author settings.
    int32_t callStageNum = 0;
    bool videoRecordMode = false;
    bool lineRedererMode = true;
    bool usePostProcessing = false;
    SceneObject* fpsCounter = nullptr;
    SceneObject* postProcessing = nullptr;

    int32_t stageNum = 1;
    int32_t totalCoin = 0;
    int32_t currentCoin = 0;
    int32_t totalKey = 0;
    int32_t currentKey = 0;
    State state = State::LOBBY;
    bool isLoadedIS = false;

    void Awake() override;
    void OnDestroy() override;

    void InitValues();
    void GetCoin();
    void GetKey();
    void AddCoin();
    void AddKey();
    void StageClear();
    void ClaimCoin(int _value);
    void SetTotalKey(int _value);
    void TempPrevStage();
    void InitPlayerPref();
};

class Text;
class RectNode;

// Smoothed frame time, drawn as a label along the top of the screen.
class FPSCounter : public Component {
  public:
    float deltaTime = 0;
    void Start() override;
    void Update() override;
    // The label's text, e.g. "16.7 ms (60 fps)".
    static std::string_view Pattern() { return "{0:0.0} ms ({1:0.} fps)"; }
    std::string Text() const;
    // Font size and label height in pixels for a screen of the given height.
    static int LabelSize(int screenHeight) { return screenHeight * 2 / 100; }

  private:
    ::Text* label = nullptr;
    RectNode* labelRect = nullptr;
};
