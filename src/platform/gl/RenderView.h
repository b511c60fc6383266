// The camera as the renderer sees it: the main camera's world transform and orthographic size
// turned into view and projection matrices for a framebuffer of any portrait aspect, plus the
// lighting rule shared by the shaders and the tests that check pixels.
#pragma once

#include "platform/Math.h"

class Camera;

struct RenderView {
    Mat4 view{1}, proj{1}, viewProj{1};
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    float halfHeight = 10, halfWidth = 10;
    int width = 1, height = 1;

    bool operator==(const RenderView&) const = default;

    // World point to framebuffer pixels (origin at the bottom left); z is the NDC depth.
    Vec3 ToPixels(Vec3 world) const;
};

// An orthographic view looking along the camera's +z with its +y up. On screens narrower than
// the reference aspect the view grows taller so the authored width still fits: the board stays
// framed from 9:21 to 3:4. Without a camera, a default view over the origin.
RenderView MakeRenderView(const Camera* camera, int width, int height);

// Direction towards the key light, and the shade factor of a lit surface with this normal.
Vec3 LightDirection();
float ShadeFactor(Vec3 normal);
