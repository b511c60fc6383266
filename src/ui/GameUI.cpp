// The stand-in interface claims the single instance once per run.
#include "ui/GameUI.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

void RecordingGameUI::Awake() {
    if (GameUI::instance && GameUI::instance != this) {
        SceneObject::Destroy(gameObject);
        return;
    }
    GameUI::instance = this;
    gameObject->GetWorld()->DontDestroyOnLoad(gameObject);
}
