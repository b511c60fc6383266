// The view the game's camera has of a board of the given size, as the board controller frames it,
// for tests that find cells in a saved picture.
#pragma once

#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/gl/RenderView.h"
#include "scenes/SceneSettings.h"

// `world` keeps the camera object alive while the view is used.
inline RenderView BoardView(World& world, const GameSceneSettings& s, int columns, int rows,
                            int width, int height) {
    SceneObject* camObj = world.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->SetEulerAngles(s.cameraRotation);
    camObj->SetPosition(
        s.cameraSetting[static_cast<size_t>(columns)].cameraPos[static_cast<size_t>(rows)]);
    cam->orthographicSize =
        s.cameraSetting[static_cast<size_t>(columns)].cameraSize[static_cast<size_t>(rows)];
    return MakeRenderView(cam, width, height);
}
