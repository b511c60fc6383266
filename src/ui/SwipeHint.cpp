// The hand moves in code, not in the hint's clip: only the board knows where it starts and which
// way it goes. The clip keeps the press and release of the hand.
#include "ui/SwipeHint.h"

#include "board/GameController.h"
#include "board/solver/Solver.h"
#include "pieces/Player.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/UiTweens.h"

SwapDirection SwipeHint::Suggested() {
    GameController* gc = GameController::instance;
    if (!gc || !gc->player) return SwapDirection::NONE;
    const Player& p = *gc->player;
    if (gc->playedRecord && p.visitedTile.size() == 1) { // still on its power: the solution holds
        BoardGrid grid(*gc->playedRecord);
        PairSolution s = SolvePair(grid, p.index, p.num);
        if (s.solvable && !s.swipes.empty()) return s.swipes.front();
    }
    for (SwapDirection d :
         {SwapDirection::UP, SwapDirection::RIGHT, SwapDirection::DOWN, SwapDirection::LEFT})
        if (gc->FindTarget(d)) return d;
    return SwapDirection::NONE;
}

void SwipeHint::Begin() {
    End();
    dir = Suggested();
    if (!hand || dir == SwapDirection::NONE) return;
    RectNode* handRect = hand->gameObject->GetComponent<RectNode>();
    RectNode* lineRect = line ? line->gameObject->GetComponent<RectNode>() : nullptr;
    if (!handRect) return;
    GameController* gc = GameController::instance;
    SceneObject* parent = hand->gameObject->Parent();
    if (worldToScreen && parent && gc && gc->player) {
        // The runner's pixel in the hand's parent's units, from the centre the hand is anchored
        // to.
        UiSpace space = SpaceOf(parent);
        Vec2 px = worldToScreen(gc->player->gameObject->Position());
        start = Transform(glm::inverse(space.toScreen), px) - space.rect.Center() + fingertip;
    } else {
        start = handRect->anchoredPosition;
    }
    CellIndex s = StepOf(dir);
    Vec2 way(static_cast<float>(s.x), static_cast<float>(s.y));
    if (lineRect) {
        lineRect->anchoredPosition = start - fingertip + way * (reach * 0.5f);
        lineRect->sizeDelta = s.x != 0 ? Vec2(reach, 14) : Vec2(14, reach);
    }
    handRect->anchoredPosition = start;
    // Press, slide, lift, and back to the runner: one round every 1.6 s, as the clip presses.
    auto seq = Tweens::NewSequence(this);
    seq->AppendInterval(0.15);
    seq->Append(Tweens::AnchorPos(handRect, start + way * reach, 0.6)
                    ->SetEase(Ease::InOutSine)
                    .shared_from_this());
    seq->AppendInterval(0.45);
    seq->Append(Tweens::AnchorPos(handRect, start, 0.4));
    seq->SetLoops(-1, LoopType::Restart);
    motion = seq;
}

SwipeHint* SwipeHint::Attach(SceneObject& root) {
    auto* hint = root.AddComponent<SwipeHint>();
    if (SceneObject* h = root.Find("horizontalHand")) hint->hand = h->GetComponent<Image>();
    if (SceneObject* l = root.Find("horizontalLine")) hint->line = l->GetComponent<Image>();
    return hint;
}

void SwipeHint::End() {
    if (motion) motion->Kill();
    motion = nullptr;
}
