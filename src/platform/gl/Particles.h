// Particle effects by name, simulated on the CPU as a pure function of the time since the
// effect was played: the same play time always gives the same sprites, so screenshots and
// tests are exact and nothing is stored between frames.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

enum class SpriteShape : int { Dot = 0, Square = 1, Ring = 2, Star = 3 };

struct Sprite {
    Vec3 pos;       // world units; for screen sprites x, y in -1..1 across the view
    float size;     // world units; for screen sprites a fraction of the view height
    float rotation; // radians, in the view plane
    Vec4 color;     // alpha already faded
    SpriteShape shape;
    bool additive; // light-like (sparks) rather than paint-like (confetti, dust)
    bool screenSpace;

    bool operator==(const Sprite&) const = default;
};

struct EffectContext {
    Vec3 origin{0, 0, 0};
    Color tint = Color::White();
    uint32_t seed = 1;
    float lifetime = 1; // seconds after the play; the effect's own pace follows it
    int side = 0;       // confetti: -1 from the left edge, +1 from the right, 0 from the middle
};

// Sprites of the effect `age` seconds after it was played; nothing before 0 or after its
// lifetime, nothing for EffectKind::None.
void EmitEffect(EffectKind effect, const EffectContext& ctx, float age, std::vector<Sprite>& out);
