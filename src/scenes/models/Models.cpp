// The process's one model catalogue, made (empty) on first use.
#include "scenes/models/Models.h"

#include "scenes/models/ModelCatalogue.h"

namespace {
ModelCatalogue& Shared() {
    static ModelCatalogue c;
    return c;
}
} // namespace

const ModelInfo* FindModel(std::string_view name) {
    return Shared().Find(name);
}

std::vector<std::string> ModelNames() {
    return Shared().Names();
}

const ModelInfo& BadgeModel(int symbol) {
    return Shared().Badge(symbol);
}
