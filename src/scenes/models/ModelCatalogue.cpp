// The lazy model catalogue.
#include "scenes/models/ModelCatalogue.h"

#include <cassert>

// Fills a map of named recipes and a list of badges with unbuilt entries, then builds each on
// demand. Find and Badge both go through Built, which runs an entry's builder under its once flag.
// After construction neither container changes, so concurrent lookups need no lock.
ModelCatalogue::ModelCatalogue() {
    auto add = [&](std::string name, Callback<ModelInfo()> build) {
        auto e = std::make_unique<Entry>();
        e->build = std::move(build);
        models.emplace(std::move(name), std::move(e));
    };
    for (const ModelRecipe& r : BuildingRecipes())
        add(r.name, r.build);
    for (const ModelRecipe& r : PropRecipes())
        add(r.name, r.build);
    add("runner", BuildRunnerModel);
    for (int s = 0; s < SymbolCount(); ++s) {
        badges.push_back(std::make_unique<Entry>());
        badges.back()->build = [s] { return BuildBadgeModel(s); };
    }
}

const ModelInfo& ModelCatalogue::Built(Entry& e) {
    // A second caller waits here until the first has finished building, so the model is set before
    // it is read.
    std::call_once(e.once, [&] {
        e.model = e.build();
        built.fetch_add(1, std::memory_order_relaxed);
    });
    return *e.model;
}

const ModelInfo* ModelCatalogue::Find(std::string_view name) {
    auto it = models.find(name);
    if (it == models.end()) return nullptr;
    const ModelInfo& m = Built(*it->second);
    assert(m.name == it->first && "a recipe's builder names its model otherwise");
    return &m;
}

const ModelInfo& ModelCatalogue::Badge(int symbol) {
    const int n = static_cast<int>(badges.size());
    // The double modulo keeps negative symbols in range: with n = 12, -1 gives (-1 + 12) % 12 =
    // 11.
    return Built(*badges[static_cast<size_t>(((symbol % n) + n) % n)]);
}

std::vector<std::string> ModelCatalogue::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, e] : models)
        out.push_back(n);
    return out;
}
