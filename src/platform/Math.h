// Vector, rotation and colour types of the engine stand-in (GLM underneath).
#pragma once

#include <optional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float _r, float _g, float _b, float _a = 1) : r(_r), g(_g), b(_b), a(_a) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    friend constexpr bool operator==(Color, Color) = default;
};

Color Lerp(Color a, Color b, float t);
// "#rrggbb" or "#rrggbbaa" (hex digits of either case); nothing when the text is not a colour.
std::optional<Color> ColorFromHex(std::string_view text);

// Euler angles in degrees, applied z, then x, then y (yaw last), so a yaw alone turns about +y.
Quat QuatFromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 EulerFromQuat(Quat q);
