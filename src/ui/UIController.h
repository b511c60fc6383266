// The interface controller: lobby, HUD, swipe hint, progress bar, clear screens with rewards and
// the key gift, settings and links. One instance per run; it lives on a kept-alive object with
// the whole interface under it.
// Sections: UIController.cpp (creation, start-up, InitUI, progress, lobby, start of play, hint);
// UIControllerClear.cpp (clear screen, rewards, key gift, next stage, scene reload);
// UIControllerNav.cpp (restart, back, skip, stage steps, settings, switches, links).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ContextSlot.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "ui/GameUI.h"

struct AsyncOperation;

class Animation;
class Button;
class Image;
class MechanicCaptions;
class RectNode;
class SceneObject;
class StagePointEffect;
class SwipeHint;
class Text;
class VideoOffers;

// The publisher's pages, from the build settings.
struct SocialLinks {
    std::string facebook, instagram, youtube;
};

class UIController : public Component, public GameUI {
  public:
    static inline InstanceSlot<UIController> instance;

    int32_t currentStage = 0;
    int32_t soundValue = 1;
    // hapticValue, tutorialIsPlaying, keyStage and coinStage come from GameUI.
    bool settingOpen = false;
    SceneObject* newHouseTrans = nullptr;
    Text* stageText = nullptr;
    SceneObject* stageSkipNext = nullptr;
    SceneObject* stageSkipPrev = nullptr;
    Text* coinText = nullptr;
    SceneObject* touchArea = nullptr;
    SceneObject* lobbyObject = nullptr;
    SceneObject* inGameObject = nullptr;
    Text* touchtoStartText = nullptr;
    RectNode* touchtoStartRect = nullptr;
    std::vector<Image*> stagePoint;
    SceneObject* coinImage = nullptr;
    SceneObject* keyImage = nullptr;
    RectNode* progressBar = nullptr;
    Animation* tutorialAnim = nullptr;
    RectNode* tutorialBackgroundRect = nullptr;
    Image* tutorialBackground = nullptr;
    Image* horizontalLine = nullptr;
    Image* horizontalHand = nullptr;
    Image* verticalLine = nullptr;
    Image* verticalHand = nullptr;
    RectNode* nextButton = nullptr;
    RectNode* coinClaimButton = nullptr;
    Animation* coinClaimAnim = nullptr;
    RectNode* noThanksButton = nullptr;
    RectNode* clearTextRect = nullptr;
    Text* clearText = nullptr;
    std::vector<std::string> clearWord;
    RectNode* skipButton = nullptr;
    RectNode* restartButton = nullptr;
    RectNode* backButton = nullptr;
    Image* fadeBackground = nullptr;
    RectNode* settingBacgound = nullptr;
    SceneObject* soundOnOffImage = nullptr;
    SceneObject* hapticOnOffImage = nullptr;
    Image* keyInfoBG = nullptr;
    RectNode* keyInfoRect = nullptr;
    Text* keyCountText = nullptr;
    Image* giftImage = nullptr;
    RectNode* giftRect = nullptr;
    int32_t keyCount = 0;
    Button* continueButton = nullptr;
    RectNode* newHouseRect = nullptr;
    std::vector<int32_t> maxKeyCount;
    RectNode* highLight = nullptr;
    Text* newHouseName = nullptr; // the opened house's number on the new-house panel
    int32_t newHouseIndex = 0;
    bool firstStageStart = false;
    bool secondStageStart = false;
    int32_t playCount = 0;
    SequencePtr touchtoStartTextSequence;

    // Behind the open settings panel, over the rest of the lobby: a tap outside the panel
    // closes it and reaches nothing else.
    SceneObject* settingScrim = nullptr;
    RectNode* boardArea = nullptr; // the room the layout leaves the board
    // Built with the layout: the rewarded offers' readiness, the mechanics' captions, and the
    // claim button's label, which names the reward.
    VideoOffers* videoOffers = nullptr;
    MechanicCaptions* captions = nullptr;
    Text* coinClaimText = nullptr;
    SwipeHint* swipeHint = nullptr;

    SocialLinks links;                // build settings
    double noRewardWaitSeconds = 3.0; // scene-author setting: see OnClickClaim

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Start-up, lobby and start of play.
    void InitUI() override;
    void StageProgress();
    void TouchToStart();
    void OpenInGameUI();
    void TutorialStop() override;
    bool BoardScreenRect(Rect& pixels) const override;

    // Clear screen and rewards.
    void StageClear() override;
    void OnClickClaim();
    void Claimx2Reward();
    void OnClickContinue();
    void NextStage();
    void SetCoin(int _coin) override;

    // Navigation, settings and links.
    void ReloadStage() override;
    void OnClickBackButton();
    void OnClickSkipButton();
    void PrevStage();
    void TempNextStage();
    void TempPrevStage();
    void OnClickSetting();
    void SoundOnOff();
    void HapticOnOff();
    void OpenFacebook();
    void OpenInstagram();
    void OpenYoutube();

  private:
    Routine WaitLobbyAnim();
    Routine CoinAction();
    Routine KeyCounting();
    Routine LoadScene();
    Routine NextAfterNoReward();
    void BuildTouchPulse();
    void ShowKeyCount(int required);
    int RequiredKeys() const;
    void ShowNextButton();
    void JoinHudSlideOut(Sequence& seq);
    std::string ClaimText() const;

    bool awaitingReward = false; // a claim is out and its reward has not arrived
    bool leavingLobby = false;
    bool leavingClear = false;
    std::shared_ptr<AsyncOperation> sceneLoad; // the latest reload of the game scene
    SequencePtr claimOffer;                    // the claim button, then the no-thanks button
};

// The pulsing ring of one progress dot.
class StagePointEffect : public Component {
  public:
    Image* effectImage = nullptr;
    RectNode* effectRect = nullptr;
    void ActvieStagePoint(bool _value);
    void EffectPlay();
};
