// The swipe hint's hand: it presses on the selected runner and moves the way to swipe (the
// first swipe of the shortest way to the runner's building), along a line that shows the path.
#pragma once

#include "base/Callback.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"
#include "stage/Stage.h"

class Image;
class RectNode;
class SceneObject;

class SwipeHint : public Component {
  public:
    Image* hand = nullptr;
    Image* line = nullptr;
    float reach = 260;        // canvas units the hand travels
    Vec2 fingertip{-10, -50}; // from the point pressed to the hand image's centre
    // World point to screen pixels, as the program drawing the board projects it. Without one
    // the hand keeps the place the layout gives it and only its direction follows the board.
    Callback<Vec2(Vec3)> worldToScreen;

    // The way the selected runner should be swiped first: the first swipe of its pair's shortest
    // solution, else any way it can move; NONE when it cannot move at all.
    static SwapDirection Suggested();
    // Places the hand and line and starts the motion; called as the hint appears.
    void Begin();
    void End();
    // Adds the hint to the interface root, over the layout's "horizontalHand" and
    // "horizontalLine" (the line turns upright for a swipe up or down).
    static SwipeHint* Attach(SceneObject& root);
    SwapDirection Direction() const { return dir; }
    Vec2 HandStart() const { return start; }

  private:
    SequencePtr motion;
    SwapDirection dir = SwapDirection::NONE;
    Vec2 start{0, 0};
};
