// Scene layout of the game scene. Creation order is the start-up order: game state, interface,
// board controller.
#include "scenes/GameScene.h"

#include "board/BoardFrame.h"
#include "board/GameController.h"
#include "pieces/Building.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "scenes/GameTemplates.h"
#include "scenes/ShowcaseHouse.h"
#include "scenes/models/Models.h"
#include "stage/BoardLimits.h"
#include "state/GameManager.h"

void BuildGameScene(World& world, const GameSceneContent& content) {
    const GameSceneSettings& s = content.settings;

    SceneObject* gmObj = world.CreateObject("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->callStageNum = s.gameManager.callStageNum;
    gm->videoRecordMode = s.gameManager.videoRecordMode;
    gm->lineRedererMode = s.gameManager.lineRedererMode;
    gm->usePostProcessing = s.gameManager.usePostProcessing;
    SceneObject* fps = gmObj->CreateChild("FPSCounter");
    fps->AddComponent<FPSCounter>();
    fps->SetActive(s.gameManager.showFrameRate);
    gm->fpsCounter = fps;
    SceneObject* post = gmObj->CreateChild("PostProcessing");
    post->SetActive(false);
    gm->postProcessing = post;

    if (content.buildInterface) content.buildInterface(world);

    SceneObject* camObj = world.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->SetEulerAngles(s.cameraRotation);
    camObj->SetPosition({9, 45, -20});
    cam->orthographicSize = 20;
    camObj->AddComponent<BoardFrame>();

    // The houses a gift unlocks, shown one at a time in front of the camera over the new-house
    // panel: gift g opens building model g + 1.
    SceneObject* showcase = camObj->CreateChild("NewHouses");
    showcase->localPosition = {0, 0, 40};
    // The stand leans back from the view, so a house on it is seen from a little above.
    showcase->SetLocalEulerAngles({25, 0, 0});
    showcase->AddComponent<ShowcaseHouse>();
    std::vector<SceneObject*> houses;
    {
        ObjectPrefab models = MakeObjectPrefab(s);
        for (size_t g = 0; g + 1 < models.building.size(); ++g) {
            SceneObject* house = models.building[g + 1].Instantiate(showcase);
            house->localPosition = {0, -1.0f, 0};
            // Lit and in a warm colour of its own: the reveal shows the house at its best,
            // in front of the panel's opaque backdrop.
            for (auto* r : house->GetComponentsInChildren<Renderer>(true)) {
                r->overlay = true;
                if (r->MaterialCount() > 2) {
                    r->SetMaterial(1, NewMaterial("ShowcaseColor", {1.0f, 0.55f, 0.25f}));
                    r->GetMaterial(2)->EnableKeyword(MaterialKeyword::EMISSION);
                }
            }
            if (Building* b = house->GetComponent<Building>()) b->pointer->SetActive(false);
            house->SetActive(false);
            houses.push_back(house);
        }
    }
    auto* houseBurst = AddEffect(*showcase->CreateChild("NewHouseBurst"), kNewHouseEffect);

    SceneObject* bg = world.CreateObject("Background");
    auto* bgr = bg->AddComponent<MeshRenderer>();
    bgr->model = FindModel("background");
    bgr->SetMaterials({NewMaterial("Background", Color::White())});

    SceneObject* maps = world.CreateObject("Maps");
    maps->localPosition = {0, 0, s.boardStartZ};
    for (int j = 0; j < kMaxMapRows; ++j)
        for (int i = 0; i < kMaxMapColumns; ++i)
            MakeCell(maps, i, j, s);

    SceneObject* celebObj = world.CreateObject("Celebration");
    auto* c0 = AddEffect(*celebObj->CreateChild("Confetti Left"), kConfettiEffect);
    auto* c1 = AddEffect(*celebObj->CreateChild("Confetti Right"), kConfettiEffect);

    SceneObject* next = world.CreateObject("NextButton");
    next->SetActive(false);

    SceneObject* gcObj = world.CreateObject("GameController");
    auto* gc = gcObj->AddComponent<GameController>();
    gc->cameraSetting = s.cameraSetting;
    gc->maps = maps;
    gc->stageData = content.stages;
    gc->unplayableStages = content.unplayable;
    gc->prefabs = MakeObjectPrefab(s);
    gc->NextButton = next;
    gc->backGround = bgr;
    gc->playerControlMode = s.playerControlMode;
    gc->TrailLendererLayerCount = s.TrailLendererLayerCount;
    gc->lakeColor = s.lakeColor;
    gc->celeb = {c0, c1};
    gc->animCurve = s.animCurve;
    gc->newHouses = houses;
    gc->newHouseParticle = houseBurst;
}
