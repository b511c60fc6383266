// The tall-screen test: width over height strictly below one half.
#include "scenes/InGameScaler.h"

#include "platform/Input.h"
#include "platform/SceneObject.h"

void InGameScaler::Awake() {
    float ratio = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    if (ratio < 0.5f) gameObject->localScale = {iPhoneXScale, iPhoneXScale, 1};
}
