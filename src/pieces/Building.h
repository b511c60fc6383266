// Pick-ups and markers: the coin or key on a cell, the building's pointer, the teleport marker.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

class SceneObject;
class Tween;

class Building : public Component {
  public:
    SceneObject* pointer = nullptr; // scene-author setting
    float moveRange = 1.5f;         // scene-author setting: the pointer's upper local height

    void SetPointer(bool _value);

  private:
    // The pointer's two endless tweens, replaced (not added to) when it is shown again.
    std::shared_ptr<Tween> bob, turn;
    Vec3 restPosition{0, 0, 0};
    Quat restRotation{1, 0, 0, 0};
    bool restKnown = false;
};

class Item : public Component {
  public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

class TeleportObj : public Component {
  public:
    void Start() override;
};
