// A tappable rectangle: a press and a release both inside it make one tap, which calls its
// listeners. Among overlapping buttons the topmost interactable one takes the tap.
#pragma once

#include <vector>

#include "base/Callback.h"
#include "platform/Component.h"
#include "platform/Math.h"

class World;

class Button : public Component {
  public:
    bool interactable = true;

    void AddListener(Callback<void()> fn) { listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

    // Interactable itself, enabled, active, and not under a non-interactable canvas group.
    bool IsInteractable() const;
    // A tap from code (tests, the scenario runner): calls the listeners when the button could
    // be tapped by a finger now; returns whether it did.
    bool Tap();

    // The button a finger at this screen point (pixels, origin bottom-left) would tap: the
    // topmost interactable button containing it, unless a raycast-target graphic above it
    // covers the point. Buttons under a group that does not block raycasts are never hit.
    static Button* ButtonAt(Vec2 screenPoint);
    static Button* ButtonAt(const World& world, Vec2 screenPoint);

    void FixedUpdate() override; // polls the pointer

  private:
    std::vector<Callback<void()>> listeners;
    bool pressed = false; // the current press began on this button
};
