// The game's catalogue of low-poly models, by the names the templates and the scene settings
// use, and the shape badges of the colour numbers. Each model is built the first time it is
// looked up (see ModelCatalogue.h), drawn by the renderer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Model.h"

// Null for an unknown name.
const ModelInfo* FindModel(std::string_view name);
// Every name the catalogue serves (the game's meshes; badges are separate). Builds nothing.
std::vector<std::string> ModelNames();

// Shape badges: one per symbol, shown over a piece of that colour number. Slot 0 is the rim
// (the piece's colour), slot 1 the disc, slot 2 the symbol.
int SymbolCount();
const char* SymbolName(int symbol);
const ModelInfo& BadgeModel(int symbol); // symbol taken modulo SymbolCount()

// How one model is made: its name, and the builder that makes it (and sets that name).
struct ModelRecipe {
    const char* name;
    ModelInfo (*build)();
};

// Builders, one file per family.
std::vector<ModelRecipe> BuildingRecipes();
std::vector<ModelRecipe> PropRecipes();
ModelInfo BuildRunnerModel();
ModelInfo BuildBadgeModel(int symbol); // 0 <= symbol < SymbolCount()
