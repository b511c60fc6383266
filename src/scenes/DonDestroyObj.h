// Keeps its scene object (with its whole root) alive across scene changes. Every copy survives:
// put it only on objects a scene makes once per run.
#pragma once

#include "platform/Component.h"

class DonDestroyObj : public Component {
  public:
    void Awake() override;
};
