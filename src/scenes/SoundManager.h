// The sound manager of the scene set-up: the game plays no sound yet, so it does nothing.
#pragma once

#include "platform/Component.h"

class SoundManager : public Component {
  public:
    void Start() override {}
    void Update() override {}
};
