// Particle effects by name, simulated on the CPU as a pure function of the time since the
// effect was played: the same play time always gives the same sprites, so screenshots and
// tests are exact and nothing is stored between frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

enum class SpriteShape : int { Dot = 0, Square = 1, Ring = 2, Star = 3 };

struct Sprite {
    Vec3 pos;       // world units; for screen sprites x, y in -1..1 across the view
    float size;     // world units; for screen sprites a fraction of the view height
    float rotation; // radians, in the view plane
    Vec4 color;     // alpha already faded
    SpriteShape shape;
    bool additive; // light-like (sparks) rather than paint-like (confetti, dust)
    bool screenSpace;
};

struct EffectContext {
    Vec3 origin{0, 0, 0};
    Color tint = Color::White();
    uint32_t seed = 1;
    float duration = 1;
    int side = 0; // confetti: -1 from the left edge, +1 from the right, 0 from the middle
};

// The effects this renderer knows.
const std::vector<std::string>& EffectNames();
bool IsKnownEffect(const std::string& effect);
// How long after a play the effect still draws (its particles outlive the emission time).
float EffectLifetime(const std::string& effect, float duration);
// Sprites of the effect `age` seconds after it was played; nothing before 0 or after its life.
void EmitEffect(const std::string& effect, const EffectContext& ctx, float age,
                std::vector<Sprite>& out);
