// Scene content the board is built from: the camera table and the bundle of templates and
// material tables.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Prefab.h"
#include "platform/Render.h"

// Camera framing by map size: entry c of a table serves maps of c columns; element r of its
// arrays serves r rows. Entry 0 and element 0 are placeholders.
struct CameraSetting {
    std::vector<Vec3> cameraPos;
    std::vector<float> cameraSize;
    friend bool operator==(const CameraSetting&, const CameraSetting&) = default;
};

struct ObjectPrefab {
    Prefab player;
    std::vector<Prefab> building; // in unlock order
    Prefab power;
    std::vector<Prefab> obstacle;
    std::vector<MaterialPtr> colors;
    std::vector<MaterialPtr> playerColors;
    std::vector<MaterialPtr> lineColors;
    Prefab key;
    Prefab coin;
    Prefab directionChanger;
    Prefab teleport;
    std::vector<Color> BG_Color;
};
