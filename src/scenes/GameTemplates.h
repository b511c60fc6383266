// The template objects of the game scene, built in code from the scene settings. Each follows
// the contract the pieces rely on: tags, child order and material slots.
#pragma once

#include "board/ObjectPrefab.h"
#include "scenes/SceneSettings.h"

// Templates and material tables for the board.
ObjectPrefab MakeObjectPrefab(const GameSceneSettings& s);
// One pre-placed cell of the board at column i, row j, under maps.
SceneObject* MakeCell(SceneObject* maps, int i, int j, const GameSceneSettings& s);
