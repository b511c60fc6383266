// The scene changer's single-instance claim and its scene-loaded subscription.
#include "scenes/SceneChangeManager.h"

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"

void SceneChangeManager::Awake() {
    World* world = gameObject->GetWorld();
    if (!instance) {
        instance = this;
        world->DontDestroyOnLoad(gameObject);
    } else if (instance != this) {
        // A second changer destroys its own object and returns before subscribing. Its handle
        // stays 0, so OnDestroy removes no listener, and the instance test there leaves the first
        // one's claim in place.
        SceneObject::Destroy(gameObject);
        return;
    }
    canvasGroup = FadeIamge ? FadeIamge->GetComponent<CanvasGroup>() : nullptr;
    sceneLoadedHandle = world->AddSceneLoaded(
        [this](int index, const std::string& name) { OnSceneLoaded(index, name); });
}

void SceneChangeManager::OnDestroy() {
    if (sceneLoadedHandle) gameObject->GetWorld()->RemoveSceneLoaded(sceneLoadedHandle);
    sceneLoadedHandle = 0;
    if (instance == this) instance = nullptr;
}

void SceneChangeManager::SceneChange(std::string) {}

Routine SceneChangeManager::LoadScene(std::string _sceneName) {
    // Looks at the operation once a frame and finishes when the load is done, so a caller can wait
    // on this routine without blocking the frame loop.
    auto op = gameObject->GetWorld()->LoadSceneAsync(_sceneName);
    while (!op->isDone)
        co_await NextFrame{};
}

void SceneChangeManager::OnSceneLoaded(int, const std::string&) {}
