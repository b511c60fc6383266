// The components that live for the whole run on the kept-alive services object, made once per
// run before the game scene: the play events and their retention day, the ad manager and the
// timed-interstitial gate (so the interval spans stages).
#pragma once

class SceneObject;
struct AdSettings;

void AddServiceComponents(SceneObject& services, const AdSettings& ads);
