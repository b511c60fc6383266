// The spinning pick-ups, the bobbing building pointer and the turning teleport marker.
#include "pieces/Building.h"

#include "pieces/PieceTags.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "state/GameManager.h"

void Building::SetPointer(bool _value) {
    if (!pointer) return;
    if (!_value) {
        pointer->SetActive(false); // its tweens go on while it is hidden
        return;
    }
    pointer->SetActive(true);
    // Shown again, it starts over from its resting place, as when first shown, rather than
    // stacking a second bob and turn on top of the first (a narrower bob, a faster turn).
    if (!restKnown) {
        restPosition = pointer->localPosition;
        restRotation = pointer->localRotation;
        restKnown = true;
    }
    if (bob) bob->Kill();
    if (turn) turn->Kill();
    pointer->localPosition = restPosition;
    pointer->localRotation = restRotation;
    bob = Tweens::LocalMoveY(pointer, moveRange, 1.0);
    bob->SetLoops(-1, LoopType::Yoyo);
    turn = Tweens::Rotate(pointer, {0, 360, 0}, 2.0, RotateMode::FastBeyond360);
    turn->SetLoops(-1, LoopType::Incremental);
}

void Item::Start() {
    Tweens::Rotate(gameObject, {0, 360, 0}, 2.0, RotateMode::FastBeyond360)
        ->SetLoops(-1, LoopType::Incremental);
}

void Item::OnTriggerEnter(Collider& other) {
    if (other.gameObject->tag != PieceTags::Player) return;
    if (!GameManager::instance || GameManager::instance->state != State::PLAY) return;
    SceneObject* root = gameObject->Parent() ? gameObject->Parent() : gameObject;
    std::string kind = gameObject->tag;
    Tweens::MoveY(root, 10, 0.2)->OnComplete([root, kind] {
        if (GameManager::instance) {
            if (kind == PieceTags::Coin)
                GameManager::instance->GetCoin();
            else if (kind == PieceTags::Key)
                GameManager::instance->GetKey();
        }
        root->SetActive(false);
    });
}

void TeleportObj::Start() {
    Tweens::Rotate(gameObject, {90, -360, 0}, 4.0, RotateMode::FastBeyond360)
        ->SetLoops(-1, LoopType::Incremental);
}
