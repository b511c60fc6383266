// Game-wide state: creation steps, the coin and key flow, and the stored level counter.
#include "state/GameManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "ads/AdRequests.h"
#include "base/Log.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "state/Saturating.h"
#include "ui/GameUI.h"

const char* ToString(State s) {
    switch (s) {
    case State::START:
        return "START";
    case State::WAIT:
        return "WAIT";
    case State::PLAY:
        return "PLAY";
    case State::CLEAR:
        return "CLEAR";
    case State::LOBBY:
        return "LOBBY";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // case in the switch, a compiler can warn when a new State lacks its name.
    return "?";
}

void GameManager::Awake() {
    // A later copy (one brought by a reload of the scene) removes its object but, as the
    // original did, still runs the rest of its creation steps.
    if (!instance) {
        instance = this;
        gameObject->GetWorld()->DontDestroyOnLoad(gameObject);
    } else if (instance != this) {
        SceneObject::Destroy(gameObject);
    }
    state = State::LOBBY;
    Application::targetFrameRate = 60;
    Input::multiTouchEnabled = false;
    // The second arguments apply when nothing is stored yet: no coins, no keys, level 1.
    totalCoin = Prefs::GetInt("Coin", 0);
    totalKey = Prefs::GetInt("Key", 0);
    stageNum = Prefs::GetInt("StageNum", 1);
    // On a handheld device the scene's override is cleared and the stored level stands. Elsewhere
    // a nonzero callStageNum wins: with 12 set and 5 stored, play starts at 12, and the next
    // StageClear stores 13.
    if (Device::isHandheld)
        callStageNum = 0;
    else if (callStageNum != 0)
        stageNum = callStageNum;
    if (videoRecordMode && fpsCounter) fpsCounter->SetActive(false);
    if (usePostProcessing && postProcessing) postProcessing->SetActive(true);
    if (!isLoadedIS) {
        if (AdRequests::instance) AdRequests::instance->LoadInterstitialAtFirst();
        isLoadedIS = true;
    }
}

void GameManager::OnDestroy() {
    // Only the holder empties the slot, so destroying a later copy leaves the first manager
    // registered.
    if (instance == this) instance = nullptr;
}

void GameManager::InitValues() {
    currentCoin = 0;
    currentKey = 0;
}

// Shows the total as if the coin were already banked, without changing totalCoin: with 40 banked,
// the third coin displays 43. Nothing is stored until AddCoin.
void GameManager::GetCoin() {
    currentCoin = SaturatingAdd(currentCoin, 1);
    if (GameUI::instance) GameUI::instance->SetCoin(SaturatingAdd(totalCoin, currentCoin));
}

void GameManager::GetKey() {
    currentKey = SaturatingAdd(currentKey, 1);
}

// currentCoin is not cleared here, so a second call before InitValues banks the same coins again:
// 40 and 3 give 43, then 46. AddKey works the same way.
void GameManager::AddCoin() {
    totalCoin = SaturatingAdd(totalCoin, currentCoin);
    Prefs::SetInt("Coin", totalCoin);
}

void GameManager::AddKey() {
    totalKey = SaturatingAdd(totalKey, currentKey);
    Prefs::SetInt("Key", totalKey);
}

void GameManager::StageClear() {
    AddCoin();
    AddKey();
    stageNum = SaturatingAdd(stageNum, 1);
    Prefs::SetInt("StageNum", stageNum);
}

void GameManager::ClaimCoin(int _value) {
    totalCoin = SaturatingAdd(totalCoin, _value);
    Prefs::SetInt("Coin", totalCoin);
}

// Replaces the total, unlike AddKey, which adds to it.
void GameManager::SetTotalKey(int _value) {
    totalKey = _value;
    Prefs::SetInt("Key", totalKey);
}

void GameManager::TempPrevStage() {
    stageNum = SaturatingAdd(stageNum, -1);
    Prefs::SetInt("StageNum", stageNum);
}

// Only the stored values go. The members keep theirs until an Awake reads the defaults, and a save
// before that, such as AddCoin, writes the old total back.
void GameManager::InitPlayerPref() {
    Log::Info("저장된 데이터를 초기화합니다.");
    Prefs::DeleteAll();
}

void FPSCounter::Start() {
    // Its own canvas in screen pixels, drawn over everything else.
    SceneObject* root = gameObject->CreateChild("FPSLabel");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;
    canvas->referenceResolution = {static_cast<float>(Screen::width),
                                   static_cast<float>(Screen::height)};
    SceneObject* node = root->CreateChild("Label");
    labelRect = node->AddComponent<RectNode>();
    // Anchors and pivot share the top left corner, so the label hangs down from there whatever its
    // size.
    labelRect->anchorMin = labelRect->anchorMax = {0, 1};
    labelRect->pivot = {0, 1};
    // The leading :: is needed because the member function Text hides the class of that name here.
    label = node->AddComponent<::Text>();
    label->color = Color(0, 0, 0.5f, 1);
    label->alignment = TextAnchor::UpperLeft;
    label->wrap = false;
}

void FPSCounter::Update() {
    // Moves a tenth of the way to the newest frame time. From 0 with steady 20 ms frames it reads
    // 2 ms, then 3.8 ms, so the first readings are too low.
    deltaTime += (static_cast<float>(Time::unscaledDeltaTime) - deltaTime) * 0.1f;
    if (!label) return;
    // The screen size is read again each frame, so the label keeps its scale after a resize or
    // rotation.
    if (auto* canvas = label->gameObject->Parent()->GetComponent<Canvas>())
        canvas->referenceResolution = {static_cast<float>(Screen::width),
                                       static_cast<float>(Screen::height)};
    int h = LabelSize(Screen::height);
    labelRect->sizeDelta = {static_cast<float>(Screen::width), static_cast<float>(h)};
    label->fontSize = static_cast<float>(h);
    label->text = Text();
}

std::string FPSCounter::Text() const {
    char buf[64];
    // The guard avoids dividing by zero before the first frame is measured; the rate then reads 0.
    float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
    return buf;
}
