// Restart, back to the lobby, the skip, one stage back, the recording-mode stage jumps, the
// settings panel with its two switches, and the publisher's links.
#include "ads/AdRequests.h"
#include "base/Log.h"
#include "board/GameController.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/UiTweens.h"
#include "state/GameManager.h"
#include "ui/MechanicCaptions.h"
#include "ui/SwipeHint.h"
#include "ui/UIController.h"
#include "ui/VideoOffers.h"

// LoadScene keeps its operation in sceneLoad, so a restart is refused until that load reports
// done; a finished operation left there does not block the next one.
void UIController::ReloadStage() {
    // A second restart tap while the stage reloads would build it, and send "try", twice.
    if (sceneLoad && !sceneLoad->isDone) return;
    if (tutorialAnim) tutorialAnim->Stop();
    if (swipeHint) swipeHint->End();
    if (captions) captions->Hide(); // a stage that opens the lobby must not keep one up
    StartRoutine(LoadScene());
}

// The skip, restart and back buttons slide off their edges together, into the sequence.
void UIController::JoinHudSlideOut(Sequence& seq) {
    // StageClear and the back button share these slides. Join runs them side by side, so the three
    // take 0.5 s together, not 1.5 s. SetEase returns a reference, hence shared_from_this to get
    // back the pointer that Join takes.
    if (skipButton)
        seq.Join(
            Tweens::AnchorPosX(skipButton, 185, 0.5)->SetEase(Ease::InBack).shared_from_this());
    if (restartButton)
        seq.Join(
            Tweens::AnchorPosX(restartButton, 97, 0.5)->SetEase(Ease::InBack).shared_from_this());
    if (backButton)
        seq.Join(
            Tweens::AnchorPosX(backButton, -80, 0.5)->SetEase(Ease::InBack).shared_from_this());
}

void UIController::OnClickBackButton() {
    if (backButton)
        if (auto* b = backButton->gameObject->GetComponent<Button>()) b->interactable = false;
    auto seq = Tweens::NewSequence(this);
    JoinHudSlideOut(*seq);
    seq->OnComplete([this] {
        // ReloadStage hides the captions too, but not when it returns early because a load is
        // still running, so they are hidden here first.
        if (captions) captions->Hide();
        if (GameManager::instance) GameManager::instance->state = State::LOBBY;
        if (inGameObject) inGameObject->SetActive(false);
        if (lobbyObject) {
            lobbyObject->SetActive(true);
            if (auto* anim = lobbyObject->GetComponent<Animation>()) {
                anim->SetClip("LobbyAnim_IN");
                anim->Play();
            }
        }
        ReloadStage();
    });
}

// Only asks for the video; nothing here ends the stage. The skip follows when the reward arrives
// during play, so a card closed early leaves the stage as it was.
void UIController::OnClickSkipButton() {
    if (videoOffers && !videoOffers->OfferOrExplain()) return;
    if (AdRequests::instance) AdRequests::instance->ShowRewardedVideo();
}

void UIController::PrevStage() {
    // The controller steps back first, and the scene loads again only if it reports success.
    if (GameController::instance && GameController::instance->PrevStage())
        StartRoutine(LoadScene());
    else
        Log::Error("No Prev Stage !!");
}

void UIController::TempNextStage() {
    if (GameController::instance) GameController::instance->TempNextStage();
}

void UIController::TempPrevStage() {
    if (GameController::instance) GameController::instance->TempPrevStage();
}

void UIController::OnClickSetting() {
    if (settingScrim) settingScrim->SetActive(!settingOpen);
    if (settingBacgound) {
        SceneObject* panel = settingBacgound->gameObject;
        // The scrim and this target both read settingOpen as it was before the tap: false gives an
        // active scrim and a height scale of 1. The flip therefore has to come last.
        float to = settingOpen ? 0.0f : 1.0f;
        Tweens::Float(
            panel, [panel] { return panel->localScale.y; },
            [panel](float v) { panel->localScale.y = v; }, to, 0.1);
    }
    settingOpen = !settingOpen;
}

void UIController::SoundOnOff() {
    // Swaps 1 and 0. This relies on the value being one of the two: 2 would become -1, which still
    // shows as on.
    soundValue = 1 - soundValue;
    Prefs::SetInt("SoundValue", soundValue);
    if (soundOnOffImage) soundOnOffImage->SetActive(soundValue != 0);
}

void UIController::HapticOnOff() {
    hapticValue = 1 - hapticValue;
    Prefs::SetInt("HapticValue", hapticValue);
    if (hapticOnOffImage) hapticOnOffImage->SetActive(hapticValue != 0);
}

void UIController::OpenFacebook() {
    UrlOpener::Open(links.facebook);
}
void UIController::OpenInstagram() {
    UrlOpener::Open(links.instagram);
}
void UIController::OpenYoutube() {
    UrlOpener::Open(links.youtube);
}
