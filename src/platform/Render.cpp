// Material ownership and the small behaviours of the render components.
#include "platform/Render.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Time.h"

// Gives each renderer its own material copies and advances trails, walk cycles, particle timing
// and the main camera choice. The trail and the animator both store the last frame they updated
// in, and a gap against Time::frameCount makes them start afresh.
MaterialPtr NewMaterial(std::string name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

Material* Renderer::GetMaterial(int slot) const {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    return materials[static_cast<size_t>(slot)].get();
}

// Copies the source, so later changes to it or to another renderer's copy do not show here. A null
// source gives a default material. Growing the list can leave skipped slots empty, for which
// GetMaterial returns null.
void Renderer::SetMaterial(int slot, const MaterialPtr& source) {
    if (slot < 0) return;
    if (slot >= MaterialCount()) materials.resize(static_cast<size_t>(slot) + 1);
    materials[static_cast<size_t>(slot)] =
        source ? std::make_shared<Material>(*source) : std::make_shared<Material>();
}

void Renderer::SetMaterials(const std::vector<MaterialPtr>& sources) {
    materials.clear();
    for (size_t i = 0; i < sources.size(); ++i)
        SetMaterial(static_cast<int>(i), sources[i]);
}

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) points[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    if (i >= 0 && i < positionCount()) return points[static_cast<size_t>(i)];
    return {0, 0, 0};
}

void TrailRenderer::LateUpdate() {
    // A frame without an update means the trail was off: what it held is stale.
    if (lastFrame != Time::frameCount - 1) points.clear();
    lastFrame = Time::frameCount;
    const double now = Time::time;
    const Vec3 pos = gameObject->Position();
    // An object that barely moves adds no points, while the old ones still expire.
    if (points.empty() || glm::length(points.back().pos - pos) > minVertexDistance)
        points.push_back({pos, now});
    // Points are stored in time order, so checking the front is enough.
    while (!points.empty() && now - points.front().at > time)
        points.pop_front();
}

void Animator::LateUpdate() {
    // Hidden for a frame or more: it comes back standing.
    if (lastFrame != Time::frameCount - 1) walkPhase = walkAmount = 0;
    lastFrame = Time::frameCount;
    const float dt = static_cast<float>(std::max(0.0, Time::deltaTime.Get()));
    const float target = GetBool(walkParameter) ? 1.0f : 0.0f;
    const float step = walkBlend * dt;
    // Moves toward the target without overshooting: from 0.8 with a step of 0.4 it stops at 1.
    walkAmount = walkAmount < target ? std::min(target, walkAmount + step)
                                     : std::max(target, walkAmount - step);
    if (walkAmount > 0)
        walkPhase = std::fmod(walkPhase + walkRate * dt, 6.2831853f * 8);
    else
        walkPhase = 0;
}

void ParticleSystem::Play() {
    ++playCount;
    lastPlayTime = Time::time;
}

bool ParticleSystem::IsPlaying() const {
    // A negative lastPlayTime counts as not playing; another Play restarts the duration.
    return lastPlayTime >= 0 && Time::time - lastPlayTime < duration;
}

float Camera::ViewHalfHeight(float size, float aspect) {
    // On views narrower than the reference the height grows to keep the width: half the reference
    // aspect gives twice the size. Wider views, or an aspect of zero or less, return size itself.
    return size * std::max(1.0f, aspect > 0 ? kReferenceAspect / aspect : 1.0f);
}

void Camera::Awake() {
    // The first camera to wake stays main; later ones do not replace it.
    if (!main) main = this;
}

void Camera::OnDestroy() {
    // Only the main camera clears the pointer, and no other one steps in until a camera wakes.
    if (main == this) main = nullptr;
}
