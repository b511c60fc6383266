// The model catalogue: built once on first use, looked up by mesh name.
#include "platform/gl/models/Models.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Builds the models on the first lookup and serves them from one constant table for the rest of
// the run. Lookups by name and by symbol both go through Get(), so the pointers and references
// they hand out stay valid. RigPartMatrix uses none of this: it poses a part from its arguments
// alone.
struct Catalogue {
    std::map<std::string, ModelInfo, std::less<>> models;
    std::vector<ModelInfo> badges;
};

const Catalogue& Get() {
    static const Catalogue c = [] {
        Catalogue out;
        auto add = [&](ModelInfo m) {
            // The key is a copy, so the model keeps its own name. If two models share a name,
            // emplace keeps the first.
            std::string n = m.name;
            out.models.emplace(std::move(n), std::move(m));
        };
        for (auto& m : BuildBuildingModels())
            add(std::move(m));
        for (auto& m : BuildPropModels())
            add(std::move(m));
        add(BuildRunnerModel());
        out.badges = BuildBadgeModels();
        return out;
    }();
    return c;
}
} // namespace

int ModelInfo::SlotCount() const {
    // Starting at -1 makes a model without parts come out as 0 slots.
    int m = -1;
    for (auto& p : parts)
        m = std::max(m, p.mesh.MaxSlot());
    return m + 1;
}

const ModelInfo* FindModel(std::string_view name) {
    const auto& c = Get();
    auto it = c.models.find(name);
    return it == c.models.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelNames() {
    std::vector<std::string> out;
    for (auto& [n, m] : Get().models)
        out.push_back(n);
    return out;
}

int SymbolCount() {
    return static_cast<int>(Get().badges.size());
}

const ModelInfo& BadgeModel(int symbol) {
    const auto& b = Get().badges;
    int n = static_cast<int>(b.size());
    // The second modulo handles negative symbols: with 5 badges, -1 gives -1, then 4. There must
    // be at least one badge.
    return b[static_cast<size_t>(((symbol % n) + n) % n)];
}

Mat4 RigPartMatrix(const ModelPart& part, float phase, float amount) {
    if (part.motion == RigMotion::None || amount <= 0) return Mat4(1);
    // The whole figure rises at every footfall (twice per stride); limbs swing about their pivots.
    float lift = std::abs(std::sin(phase)) * 0.035f * amount;
    Mat4 m = glm::translate(Mat4(1), {0, lift, 0});
    float swing = std::sin(phase) * glm::radians(38.0f) * amount;
    float angle = 0;
    switch (part.motion) {
    case RigMotion::LegLeft:
        angle = swing;
        break;
    case RigMotion::LegRight:
        angle = -swing;
        break;
    case RigMotion::ArmLeft:
        // Each arm swings against the leg on its side, at 0.8 of the angle: 30.4 degrees when the
        // leg is at 38.
        angle = -swing * 0.8f;
        break;
    case RigMotion::ArmRight:
        angle = swing * 0.8f;
        break;
    case RigMotion::Bob:
    case RigMotion::None:
        return m;
    }
    // Read from the last call back: the pivot moves to the origin, the limb turns there, moves
    // back, and is then lifted.
    m = glm::translate(m, part.pivot);
    m = glm::rotate(m, angle, Vec3(1, 0, 0));
    return glm::translate(m, -part.pivot);
}
