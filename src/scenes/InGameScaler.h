// Shrinks its scene object on very tall screens (narrower than 1 : 2), once, when it is made.
#pragma once

#include "platform/Component.h"

class InGameScaler : public Component {
  public:
    float iPhoneXScale = 0.9f;

    void Awake() override;
};
