// Euler conversions and colour helpers.
#include "platform/Math.h"

#include <cmath>

// Blends and parses colours, and converts between Euler angles in degrees and quaternions.
// QuatFromEuler and EulerFromQuat depend on one rotation order, so a change to it must be made in
// both. Angles come back wrapped into 0 to 360, so -90 returns as 270. Lerp does not clamp t.
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

std::optional<Color> ColorFromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float channel[4] = {1, 1, 1, 1};
    // Seven characters give three passes and leave alpha at 1; nine give a fourth pass that reads
    // alpha.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int byte = 0;
        for (char c : text.substr(1 + i * 2, 2)) {
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return std::nullopt;
            byte = byte * 16 + digit;
        }
        channel[i] = byte / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

Quat QuatFromEuler(Vec3 d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 359.9995f) w = 0; // rounding of a full turn
    return w;
}
} // namespace

Vec3 EulerFromQuat(Quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[col][row]
    // In that order this element is -sin(x), and the elements used for y and z share the factor
    // cos(x), which vanishes near the poles.
    float r12 = m[2][1];
    float x, y, z;
    if (std::fabs(r12) < 0.99999f) {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With x at 90 only yaw minus roll can be recovered: yaw 30 and roll 10 come back as yaw
        // 20 and roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
