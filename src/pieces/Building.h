// Pick-ups and markers: the coin or key on a cell, the building's pointer, the teleport marker.
#pragma once

#include "platform/Component.h"

class SceneObject;

class Building : public Component {
  public:
    SceneObject* pointer = nullptr; // scene-author setting
    float moveRange = 1.5f;         // scene-author setting: the pointer's upper local height

    void SetPointer(bool _value);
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
