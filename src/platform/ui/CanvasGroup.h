// A group switch over an interface subtree: its alpha multiplies every graphic below, and it
// can make the buttons below non-interactable or let taps pass through them.
#pragma once

#include "platform/Component.h"

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true; // false: nothing below is hit, taps fall through
};
