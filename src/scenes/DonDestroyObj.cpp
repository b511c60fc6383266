// The keep-alive marker.
#include "scenes/DonDestroyObj.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

void DonDestroyObj::Awake() {
    // Asks the object's own world, not whichever world is current.
    gameObject->GetWorld()->DontDestroyOnLoad(gameObject);
}
