// Keeps the houses shown over the interface at one size on screen, whatever the camera's
// framing of the current board.
#pragma once

#include "platform/Component.h"

class ShowcaseHouse : public Component {
  public:
    float screenShare = 0.25f; // model units per unit of the camera's half-height
    void Update() override;
};
