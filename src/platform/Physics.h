// Trigger volumes and ray casts: axis-aligned boxes, contacts delivered in the physics step.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "platform/Component.h"
#include "platform/Math.h"

class World;

// A box trigger volume centred on its object (plus an offset), scaled with the object.
// Only volumes marked dynamic (the moving ones) look for contacts, as a rigid body would, and
// they sweep: a volume that passed another between two steps still meets it, so a fast runner
// never skips a cell or a coin.
class Collider : public Component {
  public:
    Vec3 center{0, 0, 0};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    bool dynamic = false;

    void OnDestroy() override;
    void WorldBounds(Vec3& lo, Vec3& hi) const;

  private:
    friend class Physics;
    std::unordered_set<const Collider*> touching;
    bool swept = false; // lastLo/lastHi hold the bounds of the previous step
    Vec3 lastLo{0, 0, 0}, lastHi{0, 0, 0};
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    float distance = 0;
};

class Physics {
  public:
    // Finds new overlaps of dynamic volumes and sends OnTriggerEnter to both sides.
    static void Step(World& world);
    // The first volume hit along the ray within maxDistance.
    static std::optional<RaycastHit> Raycast(World& world, Vec3 origin, Vec3 direction,
                                             float maxDistance);
};
