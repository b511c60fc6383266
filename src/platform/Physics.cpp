// Brute-force overlap tests: a board has a few hundred volumes and at most a few moving ones.
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/StableSort.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void Collider::WorldBounds(Vec3& lo, Vec3& hi) const {
    Vec3 c = Vec3(gameObject->LocalToWorld() * Vec4(center, 1));
    Vec3 h = glm::abs(halfExtents * gameObject->LossyScale());
    lo = c - h;
    hi = c + h;
}

void Collider::OnDestroy() {
    if (!gameObject || !gameObject->GetWorld()) return;
    for (Collider* other : gameObject->GetWorld()->Colliders())
        if (other) other->touching.erase(this);
}

namespace {
struct Box {
    Collider* c;
    Vec3 lo, hi;
};

bool Overlaps(const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y &&
           a.lo.z < b.hi.z && b.lo.z < a.hi.z;
}

void Deliver(Collider* self, Collider* other) {
    // Copy: a handler may add components or destroy objects.
    std::vector<Component*> targets;
    for (auto& comp : self->gameObject->Components())
        targets.push_back(comp.get());
    for (Component* comp : targets)
        if (comp->IsActiveAndEnabled() && self->gameObject->IsAlive()) comp->OnTriggerEnter(*other);
}
} // namespace

void Physics::Step(World& world) {
    std::vector<Box> boxes;
    boxes.reserve(world.Colliders().size());
    for (Collider* c : world.Colliders()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        Box b{c, {}, {}};
        c->WorldBounds(b.lo, b.hi);
        boxes.push_back(b);
    }
    struct Entry {
        Collider* a;
        Collider* b;
        size_t mover; // a's place among the volumes: movers are served in that order
        float along;  // how far along a's move since the last step it met b
    };
    std::vector<Entry> entered;
    for (size_t ai = 0; ai < boxes.size(); ++ai) {
        const Box& a = boxes[ai];
        if (!a.c->dynamic) continue;
        // The box swept from the previous step's place to this one (moves are straight lines
        // along the board's axes, so the union of the two boxes is the swept volume).
        Box sweep = a;
        Vec3 from = (a.lo + a.hi) * 0.5f;
        if (a.c->swept) {
            sweep.lo = glm::min(a.lo, a.c->lastLo);
            sweep.hi = glm::max(a.hi, a.c->lastHi);
            from = (a.c->lastLo + a.c->lastHi) * 0.5f;
        }
        for (auto& b : boxes) {
            if (a.c == b.c || (b.c->dynamic && b.c < a.c)) continue; // each dynamic pair once
            bool now = Overlaps(a, b);
            bool met = now || Overlaps(sweep, b);
            bool before = a.c->touching.count(b.c) > 0;
            if (met && !before)
                entered.push_back({a.c, b.c, ai, glm::length((b.lo + b.hi) * 0.5f - from)});
            if (now && !before) {
                a.c->touching.insert(b.c);
                b.c->touching.insert(a.c);
            } else if (!now && before) {
                a.c->touching.erase(b.c);
                b.c->touching.erase(a.c);
            }
        }
        a.c->lastLo = a.lo;
        a.c->lastHi = a.hi;
        a.c->swept = true;
    }
    // Each mover's contacts in the order it met them; at equal distances, in the volumes' order.
    StableSort(entered, [](const Entry& x, const Entry& y) {
        return x.mover != y.mover ? x.mover < y.mover : x.along < y.along;
    });
    // A volume that was switched off stops touching; it may enter again when it comes back.
    for (Collider* c : world.Colliders()) {
        if (!c || !c->dynamic) continue;
        if (!c->IsActiveAndEnabled()) {
            for (auto* o : c->touching)
                const_cast<Collider*>(o)->touching.erase(c);
            c->touching.clear();
            c->swept = false;
        }
    }
    for (auto& [a, b, mover, along] : entered) {
        if (a->gameObject->IsAlive() && b->gameObject->IsAlive()) Deliver(a, b);
        if (a->gameObject->IsAlive() && b->gameObject->IsAlive()) Deliver(b, a);
    }
}

std::optional<RaycastHit> Physics::Raycast(World& world, Vec3 origin, Vec3 direction,
                                           float maxDistance) {
    float len = glm::length(direction);
    if (len <= 0) return std::nullopt;
    Vec3 d = direction / len;
    std::optional<RaycastHit> best;
    for (Collider* c : world.Colliders()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        Vec3 lo, hi;
        c->WorldBounds(lo, hi);
        // Like a physics engine's ray, it does not see a volume it starts inside.
        if (glm::all(glm::greaterThan(origin, lo)) && glm::all(glm::lessThan(origin, hi))) continue;
        float tmin = 0, tmax = maxDistance;
        bool hit = true;
        for (int i = 0; i < 3 && hit; ++i) {
            if (std::fabs(d[i]) < 1e-8f) {
                if (origin[i] < lo[i] || origin[i] > hi[i]) hit = false;
                continue;
            }
            float t1 = (lo[i] - origin[i]) / d[i];
            float t2 = (hi[i] - origin[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) hit = false;
        }
        if (hit && (!best || tmin < best->distance)) best = RaycastHit{c, origin + d * tmin, tmin};
    }
    return best;
}
