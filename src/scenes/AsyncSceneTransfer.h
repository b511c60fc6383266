// The splash scene's loader: starts the next scene's background load with its activation held,
// and lets it take over when asked.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

struct AsyncOperation;

class AsyncSceneTransfer : public Component {
  public:
    std::string sceneName; // the scene to load (the game scene)
    std::shared_ptr<AsyncOperation> async;

    void Start() override;
    Routine loadSceneAsync();
    // Lets the loaded scene replace this one: at once when its load has finished, otherwise as
    // soon as it does.
    void Transfer();
};
