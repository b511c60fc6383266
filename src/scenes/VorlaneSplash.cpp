// The logo's fade sequence and the hand-over at its end.
#include "scenes/VorlaneSplash.h"

#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "scenes/AsyncSceneTransfer.h"

void VorlaneSplash::Awake() {
    image = gameObject->GetComponent<Image>();
    SceneObject* transfer = gameObject->GetWorld()->Find("SceneTransfer");
    sceneTransfer = transfer ? transfer->GetComponent<AsyncSceneTransfer>() : nullptr;
}

void VorlaneSplash::Start() {
    if (!image) return;
    image->color = Color(1, 1, 1, 0);
    auto seq = Tweens::NewSequence(this);
    seq->Append(Tweens::Fade(image, 1, 1));
    seq->AppendInterval(1);
    seq->Append(Tweens::Fade(image, 0, 1));
    seq->OnComplete([this] { OnAnimComplete(); });
}

void VorlaneSplash::OnAnimComplete() {
    // Without its loader the splash never hands over (the scene is set up wrong).
    if (sceneTransfer) sceneTransfer->Transfer();
}
