// The resource folder and overrides belong to the current world, as its other settings do.
#include "platform/Resources.h"

#include <map>

#include "base/TextFile.h"
#include "platform/ContextSlot.h"

namespace {
// Turns a resource name into a file path, taking an override before the folder, and loads that
// file's text or returns a failure naming both.
struct ResourceState {
    std::string folder;
    std::map<std::string, std::string> overrides;
};
ResourceState& S() {
    return CurrentState<InstanceRegistry>().Owned<ResourceState>();
}
} // namespace

void Resources::SetFolder(const std::string& folder) {
    S().folder = folder;
}

void Resources::Override(const std::string& name, const std::string& path) {
    S().overrides[name] = path;
}

std::string Resources::PathOf(const std::string& name) {
    auto it = S().overrides.find(name);
    if (it != S().overrides.end()) return it->second;
    // Folder "data" and name "VideoList" give "data/VideoList.json"; with no folder set, the path
    // is relative to the working directory.
    return (S().folder.empty() ? std::string(".") : S().folder) + "/" + name + ".json";
}

Result<std::string> Resources::LoadText(const std::string& name) {
    std::string path = PathOf(name), text;
    if (!ReadTextFile(path, text))
        return Failure("cannot read resource " + name + " (" + path + ")");
    return text;
}
