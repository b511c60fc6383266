// Camera framing and the shared lighting rule.
#include "platform/gl/RenderView.h"

#include <algorithm>

#include "platform/Render.h"
#include "platform/SceneObject.h"

// Builds an orthographic view from a camera's transform and maps world points through it to
// pixels. MakeRenderView derives the axes first, then the half extents from the aspect, and
// finally the matrices, whose product ToPixels uses. The two light functions stand apart and
// depend on no view.
Vec3 RenderView::ToPixels(Vec3 world) const {
    Vec4 c = viewProj * Vec4(world, 1);
    Vec3 ndc = Vec3(c) / c.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(height), ndc.z};
}

RenderView MakeRenderView(const Camera* camera, int width, int height) {
    RenderView v;
    // A zero or negative size becomes one pixel, which keeps the aspect finite and above zero.
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    float size = Camera::kDefaultOrthographicSize;
    Quat rot{1, 0, 0, 0};
    if (camera && camera->gameObject) {
        v.position = camera->gameObject->Position();
        rot = camera->gameObject->Rotation();
        size = camera->orthographicSize;
    } else {
        v.position = {0, 40, -30};
        rot = QuatFromEuler({55, 0, 0});
    }
    v.forward = glm::normalize(rot * Vec3(0, 0, 1));
    v.up = glm::normalize(rot * Vec3(0, 1, 0));
    v.right = glm::normalize(glm::cross(v.up, v.forward));
    float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    v.halfHeight = Camera::ViewHalfHeight(size, aspect);
    v.halfWidth = v.halfHeight * aspect;
    // The scene's axes are left-handed: looking along +z with +y up, +x is to the right.
    v.view = glm::lookAtLH(v.position, v.position + v.forward, v.up);
    v.proj = glm::orthoLH(-v.halfWidth, v.halfWidth, -v.halfHeight, v.halfHeight, 0.3f, 400.0f);
    v.viewProj = v.proj * v.view;
    return v;
}

Vec3 LightDirection() {
    return glm::normalize(Vec3(-0.4f, 1.0f, -0.5f));
}

float ShadeFactor(Vec3 normal) {
    // Surfaces turned away from the light clamp to 0 and get 0.5; one facing it squarely gets 1.1,
    // slightly above its own colour.
    float d = std::max(glm::dot(glm::normalize(normal), LightDirection()), 0.0f);
    return 0.5f + 0.6f * d;
}
