// Layout of the splash scene. The publisher's mark is our own drawing: a white disc with a "V"
// cut out of it in the background's colour, so the cut vanishes with the disc as it fades.
#include "scenes/SplashScene.h"

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "scenes/AsyncSceneTransfer.h"
#include "scenes/DonDestroyObj.h"
#include "scenes/InGameScaler.h"
#include "scenes/SceneChangeManager.h"
#include "scenes/SoundManager.h"
#include "scenes/VorlaneSplash.h"

namespace {
constexpr Color kBackground{0.106f, 0.141f, 0.251f, 1}; // #1B2440, the page's colour

RectNode* Stretch(SceneObject* obj) {
    auto* rect = obj->AddComponent<RectNode>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return rect;
}

Image* Box(SceneObject* parent, const char* name, Vec2 at, Vec2 size, float angle, Color c) {
    SceneObject* obj = parent->CreateChild(name);
    auto* rect = obj->AddComponent<RectNode>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    obj->SetLocalEulerAngles({0, 0, angle});
    auto* img = obj->AddComponent<Image>();
    img->color = c;
    return img;
}

void BuildLogo(World& world) {
    SceneObject* root = world.CreateObject("SplashCanvas");
    root->AddComponent<Canvas>()->referenceResolution = {1080, 1920};
    SceneObject* bg = root->CreateChild("Background");
    Stretch(bg);
    bg->AddComponent<Image>()->color = kBackground;

    SceneObject* logo = root->CreateChild("Logo");
    auto* rect = logo->AddComponent<RectNode>();
    rect->sizeDelta = {420, 420};
    auto* disc = logo->AddComponent<Image>();
    disc->sprite = Image::kCircle;
    logo->AddComponent<InGameScaler>();
    // The two strokes of the V, meeting low in the disc.
    Box(logo, "StrokeLeft", {-62, 10}, {52, 270}, 22, kBackground);
    Box(logo, "StrokeRight", {62, 10}, {52, 270}, -22, kBackground);
    logo->AddComponent<VorlaneSplash>();
}

void BuildSceneChanger(World& world) {
    SceneObject* obj = world.CreateObject("SceneChangeManager");
    obj->AddComponent<Canvas>()->sortingOrder = 100;
    SceneObject* fade = obj->CreateChild("FadeImage");
    Stretch(fade);
    fade->AddComponent<Image>()->color = Color::Black();
    auto* group = fade->AddComponent<CanvasGroup>();
    // Held, never moved: it must neither show nor catch taps over the game.
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    obj->AddComponent<SceneChangeManager>()->FadeIamge = fade;
}
} // namespace

void BuildSplashScene(World& world, const SplashSceneContent& content) {
    SceneObject* services = world.CreateObject(kServicesObjectName);
    services->AddComponent<DonDestroyObj>();
    services->AddComponent<SoundManager>();
    for (auto& add : content.services)
        add(*services);

    BuildSceneChanger(world);

    SceneObject* transfer = world.CreateObject("SceneTransfer");
    transfer->AddComponent<AsyncSceneTransfer>()->sceneName = content.nextScene;

    BuildLogo(world);
}
