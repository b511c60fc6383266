// The models by name, each built the first time it is asked for: a board of one house and a
// few props never pays for the others. Lookups may come from the loading thread and the main
// thread at once; each model is built exactly once and never moves after.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Callback.h"
#include "scenes/models/Models.h"

class ModelCatalogue {
  public:
    // Lists every recipe; builds nothing.
    ModelCatalogue();

    const ModelInfo* Find(std::string_view name); // null for an unknown name
    const ModelInfo& Badge(int symbol);           // symbol taken modulo SymbolCount()
    std::vector<std::string> Names() const;
    // Models and badges built so far (the figures and tests of the laziness).
    int BuiltCount() const { return built.load(std::memory_order_relaxed); }

  private:
    struct Entry {
        Callback<ModelInfo()> build;
        std::once_flag once;
        std::optional<ModelInfo> model;
    };
    const ModelInfo& Built(Entry& e);

    std::map<std::string, std::unique_ptr<Entry>, std::less<>> models;
    std::vector<std::unique_ptr<Entry>> badges;
    std::atomic<int> built{0};
};
