// The template objects of the game scene, built in code from the scene settings. Each follows
// the contract the pieces rely on: tags, child order and material slots.
#pragma once

#include "board/ObjectPrefab.h"
#include "platform/Render.h"
#include "scenes/SceneSettings.h"

// An effect of the templates: what plays, how long it emits after each play and how long it
// shows (its particles outlive the emission).
struct EffectTemplate {
    EffectKind kind;
    float duration;
    float lifetime;
};
inline constexpr EffectTemplate kConnectEffect{EffectKind::ConnectBurst, 0.8f, 0.9f};
inline constexpr EffectTemplate kLakeEffect{EffectKind::Lake, 1.2f, 1.4f};
inline constexpr EffectTemplate kWalkDustEffect{EffectKind::Dust, 0.5f, 0.6f};
inline constexpr EffectTemplate kConfettiEffect{EffectKind::Confetti, 2.0f, 3.0f};
inline constexpr EffectTemplate kNewHouseEffect{EffectKind::NewHouse, 1.5f, 1.5f};

// Adds the effect to o.
ParticleSystem* AddEffect(SceneObject& o, const EffectTemplate& t);

// Templates and material tables for the board.
ObjectPrefab MakeObjectPrefab(const GameSceneSettings& s);
// One pre-placed cell of the board at column i, row j, under maps.
SceneObject* MakeCell(SceneObject* maps, int i, int j, const GameSceneSettings& s);
