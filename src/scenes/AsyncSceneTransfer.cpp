// The held background load of the splash scene.
#include "scenes/AsyncSceneTransfer.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

void AsyncSceneTransfer::Start() {
    StartRoutine(loadSceneAsync());
}

Routine AsyncSceneTransfer::loadSceneAsync() {
    async = gameObject->GetWorld()->LoadSceneAsync(sceneName);
    // Set before the routine first yields, so the load cannot activate its scene ahead of
    // Transfer.
    async->allowSceneActivation = false;
    co_await NextFrame{};
}

void AsyncSceneTransfer::Transfer() {
    // Before the load has started async is null and the call does nothing.
    if (async) async->allowSceneActivation = true;
}
