// The clear screen: the clear word, the three kinds of screen, the doubled coin reward, the key
// count with its gift and new house, the next and continue buttons and the scene reload.
#include <algorithm>

#include "ads/AdRequests.h"
#include "board/GameController.h"
#include "platform/Prefab.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "state/GameManager.h"
#include "ui/MechanicCaptions.h"
#include "ui/UIController.h"
#include "ui/VideoOffers.h"

namespace {
Button* ButtonOf(RectNode* r) {
    return r ? r->gameObject->GetComponent<Button>() : nullptr;
}

TweenPtr ScaleTo(RectNode* r, float to, double d, Ease e) {
    if (!r) return nullptr;
    auto t = Tweens::Scale(r->gameObject, to, d);
    t->SetEase(e);
    return t;
}

void Join(const SequencePtr& s, const TweenPtr& t) {
    if (t) s->Join(t);
}
} // namespace

void UIController::StageClear() {
    leavingClear = false;
    awaitingReward = false;
    if (currentStage % 5 != 0) StageProgress();
    TutorialStop();
    if (captions) captions->Hide();
    if (skipButton) Tweens::Kill(skipButton->gameObject, false);
    if (clearText) {
        clearText->gameObject->SetActive(true);
        if (!clearWord.empty())
            clearText->text = clearWord[static_cast<size_t>(
                Random::Range(0, static_cast<int>(clearWord.size())))];
        bool line = !GameManager::instance || GameManager::instance->lineRedererMode;
        float a = clearText->color.a;
        clearText->color = line ? Color::White() : Color::Black();
        clearText->color.a = a;
        clearText->shadow = true;
        clearText->shadowColor = line ? Color::Black() : Color::White();
    }
    auto seq = Tweens::NewSequence(this);
    seq->Append(ScaleTo(clearTextRect, 1, 0.5, Ease::OutBounce));
    JoinHudSlideOut(*seq);
    seq->AppendInterval(1.0);
    seq->AppendCallback([this] {
        if (fadeBackground) Tweens::Fade(fadeBackground, 0.3f, 0.5);
        if (keyStage) {
            if (keyInfoBG) Tweens::Fade(keyInfoBG, 0.5f, 0.5);
            if (auto t = ScaleTo(keyInfoRect, 1, 0.5, Ease::OutCubic)) {
                t->OnComplete([this] {
                    if (newHouseIndex <= 5)
                        StartRoutine(KeyCounting());
                    else
                        ShowNextButton(); // every gift is open: nothing to count towards
                });
            }
        } else if (coinStage) {
            if (coinClaimText) coinClaimText->text = ClaimText();
            if (auto* b = ButtonOf(coinClaimButton)) b->interactable = true;
            auto offer = Tweens::NewSequence(this);
            claimOffer = offer;
            if (auto t = ScaleTo(coinClaimButton, 1, 0.5, Ease::OutCubic)) {
                t->OnComplete([this] {
                    if (coinClaimAnim) coinClaimAnim->Play();
                });
                offer->Append(t);
            }
            offer->AppendInterval(1.5);
            if (auto t = ScaleTo(noThanksButton, 1, 0.5, Ease::OutCubic)) offer->Append(t);
        } else {
            ShowNextButton();
        }
    });
}

std::string UIController::ClaimText() const {
    // What the video adds and what the stage's coins come to with it: "+2 → 4".
    int n = GameManager::instance ? GameManager::instance->currentCoin : 0;
    return "+" + std::to_string(n) + " \u2192 " + std::to_string(2 * n);
}

void UIController::ShowNextButton() {
    if (auto* b = ButtonOf(nextButton)) b->interactable = true;
    ScaleTo(nextButton, 1, 0.5, Ease::OutBounce);
}

void UIController::OnClickClaim() {
    // With no video to play the offer stays up (and no thanks with it): the tap only says so.
    if (videoOffers && !videoOffers->OfferOrExplain()) return;
    if (auto* b = ButtonOf(coinClaimButton)) b->interactable = false;
    // A claim taken before the no-thanks button arrived keeps it away.
    if (claimOffer) claimOffer->Kill();
    ScaleTo(coinClaimButton, 0, 0.5, Ease::InCubic);
    ScaleTo(noThanksButton, 0, 0.5, Ease::InCubic);
    awaitingReward = true;
    if (AdRequests::instance) AdRequests::instance->ShowRewardedVideo();
    // No advertisement ready, or closed before its reward: after a short wait the player is
    // offered the next stage without the doubled coins, instead of being stranded here.
    StartRoutine(NextAfterNoReward());
}

Routine UIController::NextAfterNoReward() {
    co_await WaitSeconds{noRewardWaitSeconds};
    if (!awaitingReward) co_return;
    awaitingReward = false;
    ShowNextButton();
}

void UIController::Claimx2Reward() {
    awaitingReward = false;
    ScaleTo(nextButton, 1, 0.5, Ease::OutBounce);
    StartRoutine(CoinAction());
}

Routine UIController::CoinAction() {
    const float time = 1.0f;
    int current = GameManager::instance ? GameManager::instance->currentCoin : 0;
    int loop = current * 2;
    for (int i = current + 1; i <= loop; ++i) {
        if (coinText) coinText->text = std::to_string(i);
        co_await WaitSeconds{static_cast<double>(time / static_cast<float>(current))};
    }
    if (GameManager::instance) GameManager::instance->ClaimCoin(current);
}

Routine UIController::KeyCounting() {
    co_await WaitSeconds{0.2};
    // This stage's keys are added to the carried count, one step of 0.1 s per key.
    int taken = GameManager::instance ? GameManager::instance->currentKey : 0;
    int target = keyCount + taken;
    if (giftImage)
        Tweens::FillAmount(giftImage,
                           static_cast<float>(target) / static_cast<float>(RequiredKeys()),
                           taken * 0.1);
    while (keyCount < target) {
        keyCount += 1;
        ShowKeyCount(RequiredKeys());
        co_await WaitSeconds{0.1};
    }
    co_await WaitSeconds{0.5};
    if (keyCount < RequiredKeys()) {
        ScaleTo(nextButton, 1, 0.5, Ease::OutBounce);
        co_return;
    }
    if (giftRect) {
        SceneObject* g = giftRect->gameObject;
        auto pop = Tweens::NewSequence(g);
        pop->Append(Tweens::Scale(g, 0.8f, 0.1));
        pop->Append(Tweens::Scale(g, 2.0f, 0.25)->SetEase(Ease::OutCirc).shared_from_this());
        pop->AppendInterval(0.1);
        pop->Append(Tweens::Scale(g, 1.0f, 0.1));
    }
    co_await WaitSeconds{1.2};
    ScaleTo(newHouseRect, 1, 0.5, Ease::InCubic);
    GameController* gc = GameController::instance;
    if (gc && newHouseIndex >= 0 && newHouseIndex < static_cast<int>(gc->newHouses.size())) {
        newHouseTrans = gc->newHouses[static_cast<size_t>(newHouseIndex)];
        newHouseTrans->SetActive(true);
        // The first house is there from the start, so gift g brings house g + 2 of them all.
        if (newHouseName)
            newHouseName->text = "House " + std::to_string(newHouseIndex + 2) + " of " +
                                 std::to_string(gc->newHouses.size() + 1);
        // It turns about its own upright axis on the showcase's stand, which leans towards the
        // viewer: the turn shows front, sides and roof whatever the board camera's pitch.
        SceneObject* house = newHouseTrans;
        auto yaw = std::make_shared<float>(0.0f);
        Tweens::Float(
            house, [yaw] { return *yaw; },
            [house, yaw](float a) {
                *yaw = a;
                house->SetLocalEulerAngles({0, a, 0});
            },
            360.0f, 4.0)
            ->SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
    if (highLight)
        Tweens::Rotate(highLight->gameObject, {0, 0, 360}, 4.0, RotateMode::FastBeyond360)
            ->SetLoops(-1, LoopType::Incremental);
    if (gc && gc->newHouseParticle) gc->newHouseParticle->Play();
    keyCount -= RequiredKeys();
    co_await WaitSeconds{1.0};
    if (giftImage)
        giftImage->fillAmount = static_cast<float>(keyCount) / static_cast<float>(RequiredKeys());
    if (keyInfoRect) keyInfoRect->gameObject->localScale = Vec3(0);
    if (GameManager::instance) GameManager::instance->SetTotalKey(keyCount);
    newHouseIndex += 1;
    ShowKeyCount(RequiredKeys());
    if (GameController::instance) GameController::instance->AddOpenBuildingCount();
    Prefs::SetInt("NewHouseIndex", newHouseIndex);
}

void UIController::OnClickContinue() {
    if (continueButton) continueButton->interactable = false;
    if (!newHouseTrans) {
        NextStage();
        if (newHouseRect) newHouseRect->gameObject->localScale = Vec3(0);
        if (continueButton) continueButton->interactable = true;
        return;
    }
    auto t = Tweens::Scale(newHouseTrans, 0.0f, 0.5);
    t->SetEase(Ease::InCubic);
    t->OnComplete([this] {
        NextStage();
        if (newHouseRect) newHouseRect->gameObject->localScale = Vec3(0);
        if (continueButton) continueButton->interactable = true;
    });
}

void UIController::NextStage() {
    if (leavingClear) return; // a second tap while the screen closes
    leavingClear = true;
    awaitingReward = false;
    if (fadeBackground) Tweens::Fade(fadeBackground, 0, 0.3);
    if (auto* b = ButtonOf(nextButton)) b->interactable = false;
    auto seq = Tweens::NewSequence(this); // everything together, from the start
    Join(seq, ScaleTo(clearTextRect, 0, 0.5, Ease::InBack));
    Join(seq, ScaleTo(nextButton, 0, 0.5, Ease::InBack));
    Join(seq, ScaleTo(keyInfoRect, 0, 0.5, Ease::InCubic));
    if (keyInfoBG) seq->Join(Tweens::Fade(keyInfoBG, 0, 0.5));
    Join(seq, ScaleTo(coinClaimButton, 0, 0.5, Ease::InCubic));
    Join(seq, ScaleTo(noThanksButton, 0, 0.5, Ease::InCubic));
    seq->OnComplete([this] {
        if (auto* b = ButtonOf(nextButton)) b->interactable = true;
        StartRoutine(LoadScene());
    });
}

Routine UIController::LoadScene() {
    World* w = gameObject->GetWorld();
    auto op = w->LoadSceneAsync(w->ActiveSceneIndex());
    sceneLoad = op;
    while (!op->isDone)
        co_await NextFrame{};
}

void UIController::SetCoin(int _coin) {
    if (coinText) coinText->text = std::to_string(_coin);
}
