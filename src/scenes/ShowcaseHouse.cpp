// Scales the showcase with the camera's orthographic size.
#include "scenes/ShowcaseHouse.h"

#include "platform/Render.h"
#include "platform/SceneObject.h"

void ShowcaseHouse::Update() {
    if (Camera::main) gameObject->localScale = Vec3(Camera::main->orthographicSize * screenShare);
}
