// The catalogue of built-in models, by the mesh names the templates use, with what the renderer
// needs to know about each: its parts (the runner is a small rig), the material slots it uses,
// whether it glows by itself, and where the colour-number badge floats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/models/ModelMesh.h"

enum class RigMotion { None, Bob, LegLeft, LegRight, ArmLeft, ArmRight };

struct ModelPart {
    ModelMesh mesh;
    Vec3 pivot{0, 0, 0};
    RigMotion motion = RigMotion::None;
};

struct ModelInfo {
    std::string name;
    std::vector<ModelPart> parts;
    bool selfLit = false;    // drawn at full brightness whatever its material says (sparks)
    bool screenFill = false; // the backdrop: slot 0's colour fills the view behind everything
    int glowSlot = -1;       // the slot that glows when its material's emission is on; dim when off
    int badgeSlot = -1;      // the slot whose colour-table material names the badge's shape
    Vec3 badgeAnchor{0, 0, 0};
    float badgeSize = 0.8f;

    int SlotCount() const; // max slot used by any part + 1 (0 for an empty model)
};

// Null for an unknown name.
const ModelInfo* FindModel(std::string_view name);
// Every name the catalogue serves (the game's meshes; badges are separate).
std::vector<std::string> ModelNames();

// Shape badges: one per symbol, shown over a piece of that colour number. Slot 0 is the rim
// (the piece's colour), slot 1 the disc, slot 2 the symbol.
int SymbolCount();
const char* SymbolName(int symbol);
const ModelInfo& BadgeModel(int symbol); // symbol taken modulo SymbolCount()

// A rig part's transform in its model's space for a walk cycle at `phase` radians, blended in
// by `amount` (0 standing, 1 walking).
Mat4 RigPartMatrix(const ModelPart& part, float phase, float amount);

// Builders, one file per family.
std::vector<ModelInfo> BuildBuildingModels();
std::vector<ModelInfo> BuildPropModels();
ModelInfo BuildRunnerModel();
std::vector<ModelInfo> BuildBadgeModels();
