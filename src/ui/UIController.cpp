// Interface start-up, the board hand-over, the progress bar, the lobby, the start of play and
// the swipe hint.
#include "ui/UIController.h"

#include <string>

#include "ads/AdRequests.h"
#include "board/GameController.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "state/GameManager.h"
#include "state/Saturating.h"
#include "ui/MechanicCaptions.h"
#include "ui/SwipeHint.h"

namespace {
// Only the red, green and blue of these are used: each place that applies one puts back the alpha
// the element already had.
const Color kDotDone = Color::White();
const Color kDotAhead{0.4f, 0.75f, 0.77f, 1};
const Color kDarkLabel{0.19f, 0.19f, 0.19f, 1};

void Show(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
GameManager* GM() {
    return GameManager::instance;
}
} // namespace

// The first controller becomes the shared one and survives scene loads. A later one destroys its
// object and returns before it touches the shared pointers or reads the preferences.
void UIController::Awake() {
    if (instance && instance != this) {
        SceneObject::Destroy(gameObject);
        return;
    }
    instance = this;
    GameUI::instance = this;
    gameObject->GetWorld()->DontDestroyOnLoad(gameObject);
    soundValue = Prefs::GetInt("SoundValue", 1);
    hapticValue = Prefs::GetInt("HapticValue", 1);
    newHouseIndex = Prefs::GetInt("NewHouseIndex", 0);
}

// The comparison matters for a duplicate discarded in Awake: its destruction must not clear the
// pointers to the controller still in use.
void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (GameUI::instance == this) GameUI::instance = nullptr;
}

// The result is at least 1, because Start divides by it. An index past the end uses the last
// entry: with seven entries, index 9 reads entry 6.
int UIController::RequiredKeys() const {
    if (maxKeyCount.empty()) return 1;
    size_t i = static_cast<size_t>(
        std::clamp<int32_t>(newHouseIndex, 0, static_cast<int32_t>(maxKeyCount.size()) - 1));
    return maxKeyCount[i] > 0 ? maxKeyCount[i] : 1;
}

void UIController::ShowKeyCount(int required) {
    if (keyCountText)
        keyCountText->text = std::to_string(keyCount) + " / " + std::to_string(required);
}

void UIController::Start() {
    GameManager* gm = GM();
    bool recording = gm && gm->videoRecordMode;
    Show(stageSkipNext, recording);
    Show(stageSkipPrev, recording);
    // The coin label shows the banked coins from the start (and banked plus collected in play).
    if (coinText && gm)
        coinText->text = std::to_string(SaturatingAdd(gm->totalCoin, gm->currentCoin));
    Show(touchArea, false);
    // The switches start by showing the stored values.
    Show(soundOnOffImage, soundValue != 0);
    Show(hapticOnOffImage, hapticValue != 0);
    currentStage = gm ? gm->stageNum : 1;
    if (stageText) {
        stageText->text = "Stage " + std::to_string(currentStage);
        // White without a manager or in line mode, dark otherwise. The alpha comes from the label,
        // so only its tint changes.
        Color c = !gm || gm->lineRedererMode ? Color::White() : kDarkLabel;
        c.a = stageText->color.a;
        stageText->color = c;
    }
    if (gm) gm->state = State::LOBBY;
    Show(inGameObject, false);
    Show(lobbyObject, true);
    BuildTouchPulse();
    // The counter shows the banked keys, so keys from earlier runs count towards the gift.
    keyCount = gm ? gm->totalKey + gm->currentKey : 0;
    ShowKeyCount(RequiredKeys());
    if (giftImage)
        giftImage->fillAmount = static_cast<float>(keyCount) / static_cast<float>(RequiredKeys());
    StageProgress();
}

// Half a second down and half a second back, without end. The handle is kept so that TouchToStart
// and InitUI can kill the loop.
void UIController::BuildTouchPulse() {
    if (!touchtoStartText || !touchtoStartRect) return;
    auto seq = Tweens::NewSequence(touchtoStartText->gameObject);
    seq->Append(Tweens::Fade(touchtoStartText, 0.5f, 0.5));
    seq->Join(Tweens::Scale(touchtoStartRect->gameObject, 0.8f, 0.5));
    seq->SetLoops(-1, LoopType::Yoyo);
    touchtoStartTextSequence = seq;
}

void UIController::InitUI() {
    GameManager* gm = GM();
    // In the lobby state the stage label and screens are left as they are, and only the ad check
    // at the end runs.
    if (gm && gm->state != State::LOBBY) {
        currentStage = gm->stageNum;
        if (stageText) stageText->text = "Stage " + std::to_string(currentStage);
        // Stages 1, 6, 11 and so on open a new group of five and return to the lobby. The others
        // go straight into play.
        if (currentStage % 5 == 1) {
            gm->state = State::LOBBY;
            Show(inGameObject, false);
            Show(lobbyObject, true);
            if (auto* anim = lobbyObject ? lobbyObject->GetComponent<Animation>() : nullptr) {
                anim->SetClip("LobbyAnim_IN");
                anim->Play();
            }
            StageProgress();
            // The old loop must end first, or two endless sequences would drive the same label.
            if (touchtoStartTextSequence) touchtoStartTextSequence->Kill();
            BuildTouchPulse();
        } else {
            OpenInGameUI();
        }
    }
    if (InterstitialGate::instance) InterstitialGate::instance->CheckTimeAndShowInterstitial();
}

// False means there is no usable area: no node, a hidden one or an empty rectangle. In the last
// case pixels has already been written, so callers must go by the result.
bool UIController::BoardScreenRect(Rect& pixels) const {
    if (!boardArea || !boardArea->gameObject->ActiveInHierarchy()) return false;
    pixels = boardArea->ScreenRect();
    return pixels.size.x > 0 && pixels.size.y > 0;
}

void UIController::StageProgress() {
    int n = GM() ? GM()->stageNum : 1;
    // The second remainder makes negatives positive: -1 gives 9. Stages 1 to 5 of each ten end in
    // the coin and 6 to 10 in the key, with stage 10 arriving here as 0.
    int tens = ((n % 10) + 10) % 10; // a counter stepped below 1 must not index before the dots
    bool coinEnd = tens >= 1 && tens <= 5;
    Show(coinImage, coinEnd);
    Show(keyImage, !coinEnd);
    // The place within the group, from 1 to 5: stage 12 gives 2, and stage 10 gives 0, which
    // becomes 5.
    int p = ((n % 5) + 5) % 5;
    if (p == 0) p = 5;
    for (size_t i = 0; i < stagePoint.size() && i < 4; ++i) {
        Image* dot = stagePoint[i];
        if (!dot) continue;
        Color c = static_cast<int>(i) < p ? kDotDone : kDotAhead;
        c.a = dot->color.a;
        dot->color = c;
        if (auto* e = dot->gameObject->GetComponent<StagePointEffect>()) e->ActvieStagePoint(false);
    }
    // The current stage's dot pulses. With p at 3, dots 0 to 2 are white and dot 2 pulses. The
    // fifth stage has no dot.
    if (p != 5 && p - 1 < static_cast<int>(stagePoint.size()) &&
        stagePoint[static_cast<size_t>(p - 1)])
        if (auto* e = stagePoint[static_cast<size_t>(p - 1)]
                          ->gameObject->GetComponent<StagePointEffect>())
            e->ActvieStagePoint(true);
    if (progressBar) {
        // The bar is 85 units wide per stage, so p at 3 gives 255. Its height is kept.
        auto t = Tweens::SizeDelta(progressBar,
                                   {static_cast<float>(p) * 85.0f, progressBar->sizeDelta.y}, 0.3);
        t->SetEase(Ease::OutBounce);
    }
}

void UIController::TouchToStart() {
    // One touch leaves the lobby; a second one during its exit clip is not a second start.
    if (!GM() || GM()->state != State::LOBBY || leavingLobby) return;
    leavingLobby = true;
    // The panel belongs to the lobby: left open, it would come back with the lobby by itself.
    if (settingOpen) {
        settingOpen = false;
        Show(settingScrim, false);
        if (settingBacgound) {
            // A tween still running on the panel would write over the zero scale set next.
            Tweens::Kill(settingBacgound->gameObject, false);
            settingBacgound->gameObject->localScale.y = 0;
        }
    }
    if (touchtoStartTextSequence) touchtoStartTextSequence->Kill();
    if (auto* anim = lobbyObject ? lobbyObject->GetComponent<Animation>() : nullptr) {
        anim->SetClip("LobbyAnim_OUT");
        anim->Play();
    }
    StartRoutine(WaitLobbyAnim());
}

// Waits at least one frame, and then until the exit clip ends. With no Animation it goes on after
// that first frame. The flag is cleared just before OpenInGameUI sets the state to START, so no
// touch can fall between the two.
Routine UIController::WaitLobbyAnim() {
    Animation* anim = lobbyObject ? lobbyObject->GetComponent<Animation>() : nullptr;
    while (true) {
        co_await EndOfFrame{};
        if (!anim || !anim->IsPlaying()) break;
    }
    leavingLobby = false;
    OpenInGameUI();
}

// Reached from the lobby through WaitLobbyAnim, and from InitUI for stages that skip the lobby.
void UIController::OpenInGameUI() {
    GameManager* gm = GM();
    if (gm) gm->state = State::START;
    playCount += 1;
    AdRequests* ads = AdRequests::instance;
    if (!firstStageStart) {
        if (ads) ads->LoadRewardedAdAtFirst();
        firstStageStart = true;
    }
    // playCount has already been raised for this opening, so the banner first comes with the
    // second one.
    if (!secondStageStart && playCount >= 2) {
        if (ads) {
            ads->LoadBannerAtFirst();
            ads->ShowBanner();
        }
        secondStageStart = true;
    }
    if (GameController::instance) GameController::instance->SelectPower(0);
    Show(lobbyObject, false);
    Show(inGameObject, true);
    if (backButton)
        if (auto* b = backButton->gameObject->GetComponent<Button>()) b->interactable = true;

    // The skip button slides in 5 seconds after the others, and not at all in video record mode.
    if (skipButton && !(gm && gm->videoRecordMode))
        Tweens::AnchorPosX(skipButton, 22, 0.5)->SetEase(Ease::OutBounce).SetDelay(5.0);
    if (restartButton) Tweens::AnchorPosX(restartButton, -75, 0.5)->SetEase(Ease::OutBounce);
    if (backButton) Tweens::AnchorPosX(backButton, 80, 0.5)->SetEase(Ease::OutBounce);

    if (captions) captions->OnPlayStart();

    // The hint reads the controller's current player for its place and direction, so it begins
    // after SelectPower above.
    if (swipeHint) swipeHint->Begin();
    if (!tutorialBackgroundRect) return;
    auto hint = Tweens::NewSequence(tutorialBackgroundRect->gameObject);
    hint->Append(Tweens::AnchorPosY(tutorialBackgroundRect, 0, 0.5));
    for (Image* img : {tutorialBackground, horizontalHand, horizontalLine})
        if (img) hint->Join(Tweens::Fade(img, 1, 0.5));
    // The clip starts only when the slide and the fades are over.
    hint->OnComplete([this] {
        if (tutorialAnim) tutorialAnim->Play();
        tutorialIsPlaying = true;
    });
}

void UIController::TutorialStop() {
    // With no clip playing there is no hint to take down.
    if (!tutorialAnim || !tutorialAnim->IsPlaying()) return;
    auto seq = Tweens::NewSequence(this);
    seq->SetDelay(0.1);
    seq->AppendCallback([this] {
        if (swipeHint) swipeHint->End();
        if (tutorialAnim) tutorialAnim->Stop();
        tutorialIsPlaying = false;
    });
    // The vertical pair is faded as well, although OpenInGameUI brings in only the horizontal one.
    for (Image* img :
         {horizontalHand, horizontalLine, verticalLine, verticalHand, tutorialBackground})
        if (img) seq->Join(Tweens::Fade(img, 0, 0.5));
    if (tutorialBackgroundRect) seq->Join(Tweens::AnchorPosY(tutorialBackgroundRect, -40, 0.5));
}

void StagePointEffect::ActvieStagePoint(bool _value) {
    if (!effectRect) return;
    effectRect->gameObject->SetActive(_value);
    if (_value) EffectPlay();
}

void StagePointEffect::EffectPlay() {
    if (!effectRect || !effectImage) return;
    SceneObject* ring = effectRect->gameObject;
    // Ends a pulse still running, so that two do not scale the ring at once.
    Tweens::Kill(ring);
    auto seq = Tweens::NewSequence(ring);
    // One round takes 0.4 seconds: the ring doubles and fades out in 0.3, then returns to full
    // size and opacity in 0.1. Three rounds make 1.2 seconds and leave it as it began.
    seq->Append(Tweens::Scale(ring, 2.0f, 0.3)->SetEase(Ease::OutQuad).shared_from_this());
    seq->Join(Tweens::Fade(effectImage, 0, 0.3)->SetEase(Ease::OutQuad).shared_from_this());
    seq->Append(Tweens::Scale(ring, 1.0f, 0.1)->SetEase(Ease::OutQuad).shared_from_this());
    seq->Join(Tweens::Fade(effectImage, 1, 0.1)->SetEase(Ease::OutQuad).shared_from_this());
    seq->SetLoops(3, LoopType::Restart);
}
