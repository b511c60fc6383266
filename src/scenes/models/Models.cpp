// The model catalogue: built once on first use, looked up by mesh name.
#include "scenes/models/Models.h"

#include <algorithm>
#include <map>

namespace {
struct Catalogue {
    std::map<std::string, ModelInfo, std::less<>> models;
    std::vector<ModelInfo> badges;
};

const Catalogue& Get() {
    static const Catalogue c = [] {
        Catalogue out;
        auto add = [&](ModelInfo m) {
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
    return b[static_cast<size_t>(((symbol % n) + n) % n)];
}
