// The scene changer: one per run, kept alive across scene changes, holding the fade overlay.
// Its scene-change operations are held for scenes that ask for them; nothing moves the overlay.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/ContextSlot.h"
#include "platform/Routine.h"

class CanvasGroup;
class SceneObject;

class SceneChangeManager : public Component {
  public:
    static inline InstanceSlot<SceneChangeManager> instance;

    SceneObject* FadeIamge = nullptr; // the fade overlay
    CanvasGroup* canvasGroup = nullptr;
    float fadeDuration = 0.5f;

    void Awake() override;
    void OnDestroy() override;

    void SceneChange(std::string sceneName);
    Routine LoadScene(std::string _sceneName);
    void OnSceneLoaded(int buildIndex, const std::string& sceneName);

  private:
    int sceneLoadedHandle = 0;
};
