// Rectangles and 2D affine transforms of the interface (units are canvas units or pixels).
#pragma once

#include <glm/mat3x3.hpp>

#include "platform/Math.h"

struct Rect {
    Vec2 min{0, 0}, size{0, 0};
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Column-major 3x3 matrices acting on (x, y, 1).
inline Vec2 Transform(const glm::mat3& m, Vec2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

inline glm::mat3 Translate2(Vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

inline glm::mat3 Scale2(Vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

inline glm::mat3 Rotate2(float radians) {
    glm::mat3 m(1.0f);
    float c = std::cos(radians), s = std::sin(radians);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    return m;
}
