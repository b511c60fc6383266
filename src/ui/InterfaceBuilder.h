// Builds the interface from the designers' layout (assets/scenes/interface.json): the canvas,
// every screen and control, their clips, and the UIController wired to them by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Result.h"
#include "platform/ui/AnimationClip.h"
#include "ui/UIController.h"

class World;
class SceneObject;

struct InterfaceLayout {
    nlohmann::json root;                 // the node tree
    std::vector<AnimationClipPtr> clips; // by name, for the nodes' animation components
    std::vector<int32_t> maxKeyCount;
    std::vector<std::string> clearWords;
    double noRewardWaitSeconds = 3.0;
    Vec2 referenceResolution{1080, 1920};
    SocialLinks links;
};

// Reads the layout's top level and its clips strictly: a fault refuses the layout with the field's
// path ("interface layout: clips[2].curves[0].keys: a curve needs keys"). The links file is
// optional.
Result<std::shared_ptr<InterfaceLayout>> LoadInterfaceLayout(const std::string& layoutPath,
                                                             const std::string& linksPath);

// The interface object (kept alive by its controller) with every node of the layout. A node
// field of the wrong shape is logged as an error with its path and keeps its built-in value.
UIController* BuildInterface(World& world, const InterfaceLayout& layout);

// The controller's operations by the names the layout binds controls to.
bool InterfaceOperation(UIController& ui, const std::string& name);
