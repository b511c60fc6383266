// The effects: building connection burst, obstacle lake ripples, walking dust, stage-clear
// confetti and the new-house sparkle. Every particle's parameters come from a hash of the
// effect's seed and its index.
#include "platform/gl/Particles.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns an effect's age into sprites with closed-form motion. EmitEffect drops ages outside the
// lifetime and hands the rest to one routine per effect, which appends to the caller's list
// without clearing it. Each routine loops over particle indices, draws that particle's constants
// from Rand with a separate salt for each property, then works out position, size and alpha at the
// given age. The constants are drawn afresh on every call, so the seed must stay the same while an
// effect plays or its particles would jump.
constexpr float kTau = 6.2831853f;

// A small integer hash (Wang/Jenkins-style), mapped to [0, 1).
float Rand(uint32_t seed, uint32_t i, uint32_t salt) {
    // The salt gives one particle several unrelated numbers: the same seed and index with salt 1
    // may set its angle and with salt 2 its speed. Reusing a salt within an effect would tie two
    // properties together.
    uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Only the top 24 bits are kept, as many as a float holds exactly, so the largest result is
    // 16777215 / 16777216 and rounding can't lift it to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Scales the colour's own alpha rather than replacing it, so a translucent tint stays translucent.
Vec4 Rgba(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

Color Brighten(Color c, float t) {
    return Lerp(c, Color::White(), t);
}

float FadeOut(float t) {
    return 1.0f - std::clamp(t, 0.0f, 1.0f);
}

void ConnectBurst(const EffectContext& c, float age, std::vector<Sprite>& out) {
    const float life = c.lifetime;
    float t = age / life;
    Vec3 centre = c.origin + Vec3(0, 1.0f, 0);
    out.push_back({centre, 1.0f + 6.0f * t, 0, Rgba(Brighten(c.tint, 0.4f), 0.9f * FadeOut(t)),
                   SpriteShape::Ring, true, false});
    for (uint32_t i = 0; i < 28; ++i) {
        // Each particle gets its own 1/28 of the circle and a random place inside it, so the burst
        // is irregular but leaves no large gaps.
        float a = kTau * (static_cast<float>(i) + Rand(c.seed, i, 1)) / 28.0f;
        float speed = 4.0f + 4.0f * Rand(c.seed, i, 2);
        float lift = 3.0f + 5.0f * Rand(c.seed, i, 3);
        // Height follows lift * age - 6 * age^2, which peaks at age = lift / 12: a lift of 6 tops
        // out 1.5 units above the centre after half a second.
        Vec3 p = centre + Vec3(std::cos(a) * speed * age, lift * age - 6.0f * age * age,
                               std::sin(a) * speed * age);
        // Size falls only to a tenth by the end, while the alpha below uses t squared and holds
        // longer: at half the lifetime it is still 0.75.
        float size = (0.35f + 0.25f * Rand(c.seed, i, 4)) * FadeOut(t * 0.9f);
        bool star = i % 4 == 0;
        Color col = star ? Color::White() : Brighten(c.tint, 0.25f * Rand(c.seed, i, 5));
        out.push_back({p, star ? size * 1.6f : size, a + age * 4, Rgba(col, FadeOut(t * t)),
                       star ? SpriteShape::Star : SpriteShape::Dot, true, false});
    }
}

void Lake(const EffectContext& c, float age, std::vector<Sprite>& out) {
    const float life = c.lifetime;
    float t = age / life;
    for (uint32_t r = 0; r < 3; ++r) {
        float start = 0.25f * static_cast<float>(r);
        if (age < start) continue;
        // A later ripple has less time left and runs faster, so all three end together. With a
        // lifetime of 1 the second starts at 0.25 and is halfway at 0.625.
        float u = (age - start) / (life - start);
        out.push_back({c.origin + Vec3(0, 0.3f, 0), 0.6f + 3.2f * u, 0,
                       Rgba(Brighten(c.tint, 0.5f), 0.8f * FadeOut(u)), SpriteShape::Ring, false,
                       false});
    }
    for (uint32_t i = 0; i < 14; ++i) {
        float a = kTau * Rand(c.seed, i, 1);
        float speed = 0.8f + 1.6f * Rand(c.seed, i, 2);
        float up = 3.0f + 3.0f * Rand(c.seed, i, 3);
        float y = 0.4f + up * age - 9.8f * age * age;
        // A drop that has fallen below the origin's height is gone for good. With launch speeds of
        // 3 to 6 that happens after roughly 0.4 to 0.7 seconds, whatever the lifetime.
        if (y < 0) continue;
        Vec3 p = c.origin + Vec3(std::cos(a) * speed * age, y, std::sin(a) * speed * age);
        out.push_back({p, 0.22f + 0.12f * Rand(c.seed, i, 4), 0,
                       Rgba(Brighten(c.tint, 0.3f), FadeOut(t)), SpriteShape::Dot, false, false});
    }
}

void Dust(const EffectContext& c, float age, std::vector<Sprite>& out) {
    const float life = c.lifetime;
    float t = age / life;
    for (uint32_t i = 0; i < 6; ++i) {
        float a = kTau * (static_cast<float>(i) + Rand(c.seed, i, 1)) / 6.0f;
        // The puffs start on a ring of radius 0.3 and drift outwards with t, so a longer lifetime
        // slows them but doesn't carry them further.
        float r = 0.3f + 0.9f * t * (0.6f + 0.4f * Rand(c.seed, i, 2));
        Vec3 p = c.origin + Vec3(std::cos(a) * r, 0.15f + 0.5f * t, std::sin(a) * r);
        out.push_back({p,
                       0.35f + 0.5f * t,
                       0,
                       {0.85f, 0.85f, 0.9f, 0.55f * FadeOut(t)},
                       SpriteShape::Dot,
                       false,
                       false});
    }
}

void Confetti(const EffectContext& c, float age, std::vector<Sprite>& out) {
    const float life = c.lifetime;
    static const Color kColors[] = {{1.0f, 0.35f, 0.35f},  {1.0f, 0.8f, 0.2f},
                                    {0.35f, 0.85f, 0.45f}, {0.35f, 0.65f, 1.0f},
                                    {0.85f, 0.45f, 1.0f},  {1.0f, 1.0f, 1.0f}};
    const float side = static_cast<float>(c.side);
    for (uint32_t i = 0; i < 80; ++i) {
        float delay = 0.35f * Rand(c.seed, i, 1);
        // Each piece has its own clock, starting up to 0.35 seconds late, so the launch is spread
        // out. Its motion uses u, but the fade below uses age, so all pieces vanish together.
        float u = age - delay;
        if (u < 0) continue;
        // Launched from a bottom corner towards the middle and up, then falling and fluttering.
        float angle = glm::radians(62.0f + 24.0f * Rand(c.seed, i, 2));
        float speed = 2.0f + 1.2f * Rand(c.seed, i, 3);
        // From an edge the pieces fly against the sign of side, towards the middle; from the
        // middle each takes a random direction and strength in -1..1.
        float dirX = side == 0 ? (Rand(c.seed, i, 4) - 0.5f) * 2.0f : -side;
        float drag = std::exp(-1.6f * u);
        float vx = std::cos(angle) * speed * dirX, vy = std::sin(angle) * speed;
        // The integral of the drag factor, that is the distance covered per unit of launch speed.
        // It levels off at 1 / 1.6 = 0.625, after which the gravity term dominates.
        float travel = (1.0f - drag) / 1.6f;
        float x = (side == 0 ? 0.0f : side * 1.05f) + vx * travel +
                  0.06f * std::sin(u * 6 + static_cast<float>(i));
        float y = -1.05f + vy * travel - 0.9f * u * u * 0.5f;
        // Full alpha until the last 0.6 seconds. With a lifetime of 2, an age of 1.7 gives 0.5.
        float alpha = FadeOut((age - (life - 0.6f)) / 0.6f);
        Color col = kColors[i % (sizeof(kColors) / sizeof(kColors[0]))];
        // Stands in for a tumbling piece: the absolute cosine dims the alpha to 45% and back
        // instead of turning the square in depth.
        float flip = std::abs(std::cos(u * (5.0f + 4.0f * Rand(c.seed, i, 5))));
        out.push_back({{x, y, 0},
                       0.018f + 0.01f * Rand(c.seed, i, 6),
                       u * 3.0f + static_cast<float>(i),
                       Rgba(col, alpha * (0.45f + 0.55f * flip)),
                       SpriteShape::Square,
                       false,
                       true});
    }
}

void NewHouse(const EffectContext& c, float age, std::vector<Sprite>& out) {
    const float life = c.lifetime;
    float t = age / life;
    const Color gold{1.0f, 0.85f, 0.35f};
    out.push_back({c.origin + Vec3(0, 1.2f, 0), 1.5f + 5.0f * t, 0, Rgba(gold, 0.7f * FadeOut(t)),
                   SpriteShape::Ring, true, false});
    for (uint32_t i = 0; i < 36; ++i) {
        float a = kTau * Rand(c.seed, i, 1);
        float up = Rand(c.seed, i, 2);
        float speed = 2.0f + 3.0f * Rand(c.seed, i, 3);
        Vec3 dir{std::cos(a) * (1 - up * 0.5f), 0.5f + up, std::sin(a) * (1 - up * 0.5f)};
        // Distance follows t, so the sparkle spreads equally far for any lifetime, whereas twinkle
        // and spin follow seconds and keep their pace.
        Vec3 p = c.origin + Vec3(0, 1.2f, 0) + dir * speed * t * 1.5f;
        float twinkle = 0.6f + 0.4f * std::sin(age * 14 + static_cast<float>(i));
        out.push_back({p, (0.3f + 0.3f * Rand(c.seed, i, 4)) * FadeOut(t * 0.8f), a + age * 3,
                       Rgba(i % 3 == 0 ? Color::White() : gold, twinkle * FadeOut(t)),
                       i % 2 == 0 ? SpriteShape::Star : SpriteShape::Dot, true, false});
    }
}
} // namespace

void EmitEffect(EffectKind effect, const EffectContext& ctx, float age, std::vector<Sprite>& out) {
    // Keeps age / lifetime within 0..1 for a positive lifetime, which the routines rely on for
    // their growth terms; only the fades clamp for themselves.
    if (age < 0 || age > ctx.lifetime) return;
    switch (effect) {
    case EffectKind::ConnectBurst:
        return ConnectBurst(ctx, age, out);
    case EffectKind::Lake:
        return Lake(ctx, age, out);
    case EffectKind::Dust:
        return Dust(ctx, age, out);
    case EffectKind::Confetti:
        return Confetti(ctx, age, out);
    case EffectKind::NewHouse:
        return NewHouse(ctx, age, out);
    case EffectKind::None:
        return;
    }
}
