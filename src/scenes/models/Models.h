// The game's catalogue of low-poly models, by the names the templates and the scene settings
// use, and the shape badges of the colour numbers. Built here, drawn by the renderer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Model.h"

// Null for an unknown name.
const ModelInfo* FindModel(std::string_view name);
// Every name the catalogue serves (the game's meshes; badges are separate).
std::vector<std::string> ModelNames();

// Shape badges: one per symbol, shown over a piece of that colour number. Slot 0 is the rim
// (the piece's colour), slot 1 the disc, slot 2 the symbol.
int SymbolCount();
const char* SymbolName(int symbol);
const ModelInfo& BadgeModel(int symbol); // symbol taken modulo SymbolCount()

// Builders, one file per family.
std::vector<ModelInfo> BuildBuildingModels();
std::vector<ModelInfo> BuildPropModels();
ModelInfo BuildRunnerModel();
std::vector<ModelInfo> BuildBadgeModels();
