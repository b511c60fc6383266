// The publisher's logo on the splash: fades in over 1 s, stays 1 s, fades out over 1 s, and
// only then hands over to the scene loading behind it.
#pragma once

#include "platform/Component.h"

class AsyncSceneTransfer;
class Image;

class VorlaneSplash : public Component {
  public:
    Image* image = nullptr;
    AsyncSceneTransfer* sceneTransfer = nullptr;

    void Awake() override;
    void Start() override;
    void OnAnimComplete();
};
