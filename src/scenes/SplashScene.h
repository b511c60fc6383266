// The splash scene (build index 0): the publisher's logo over a plain background, the loader of
// the game scene, the scene changer, and the run's kept-alive "Services" object.
#pragma once

#include <vector>

#include "base/Callback.h"

class SceneObject;
class World;

inline constexpr int kSplashSceneIndex = 0;
inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr const char* kServicesObjectName = "Services";

struct SplashSceneContent {
    const char* nextScene = "Game";
    // Components that must exist once per run, before the game-wide state, and outlive every
    // scene (play events, retention, the ad manager): each adds its own to the "Services"
    // object, which carries DonDestroyObj and is made only here.
    std::vector<Callback<void(SceneObject& services)>> services;
};

void BuildSplashScene(World& world, const SplashSceneContent& content);
