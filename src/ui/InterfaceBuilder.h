// Builds the interface from the designers' layout (assets/scenes/interface.json): the canvas,
// every screen and control, their clips, and the UIController wired to them by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    // Canvas units kept free at the bottom of the safe area for an advertising banner: the
    // clear screen's buttons and the board sit above it.
    float bannerHeight = 0;
    Vec2 referenceResolution{1080, 1920};
    SocialLinks links;
};

struct InterfaceLayoutLoad {
    bool ok = false;
    std::string error;
    std::shared_ptr<InterfaceLayout> layout;
};

InterfaceLayoutLoad LoadInterfaceLayout(const std::string& layoutPath,
                                        const std::string& linksPath);

// The interface object (kept alive by its controller) with every node of the layout.
UIController* BuildInterface(World& world, const InterfaceLayout& layout);

// The controller's operations by the names the layout binds controls to.
bool InterfaceOperation(UIController& ui, const std::string& name);
