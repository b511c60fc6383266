// The components that live for the whole run on the kept-alive services object, made once per
// run before the game scene: the play events and their retention day.
#pragma once

class SceneObject;

void AddServiceComponents(SceneObject& services);
