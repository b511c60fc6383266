// Tap detection from the polled pointer, and the hit test over the canvases.
#include "platform/ui/Button.h"

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTree.h"

bool Button::IsInteractable() const {
    if (!interactable || !gameObject || !IsActiveAndEnabled()) return false;
    // The walk starts at the button's own object, so a group beside the button counts as well as
    // the groups above it. A disabled group is passed over.
    for (const SceneObject* p = gameObject; p; p = p->Parent())
        if (const CanvasGroup* g = p->GetComponent<CanvasGroup>();
            g && g->enabled && !g->interactable)
            return false;
    return true;
}

bool Button::Tap() {
    if (!IsInteractable()) return false;
    auto calls = listeners; // a listener may change the list
    for (auto& fn : calls)
        if (fn) fn();
    // Also true with no listeners: the result says that the tap was allowed, not that something
    // ran.
    return true;
}

namespace {
Button* EnabledButton(SceneObject* obj) {
    Button* b = obj->GetComponent<Button>();
    return b && b->enabled ? b : nullptr;
}

Button* EnclosingButton(SceneObject* obj) {
    for (SceneObject* p = obj; p; p = p->Parent())
        if (Button* b = EnabledButton(p)) return b;
    return nullptr;
}

const World& WorldOf(const Button& b) {
    World* w = b.gameObject->GetWorld();
    return w ? *w : World::Current();
}

bool HasRaycastTarget(const SceneObject* obj) {
    for (const auto& c : obj->Components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled && g->raycastTarget)
            return true;
    return false;
}
} // namespace

// Each later hit overwrites top, so the answer relies on VisitUi going from the bottom of the
// drawing order to the top.
Button* Button::ButtonAt(const World& world, Vec2 p) {
    Button* top = nullptr;
    VisitUi(world, [&](const UiVisit& v) {
        if (!v.blocksRaycasts || !v.space.Contains(p)) return;
        Button* own = EnabledButton(v.object);
        if (own) {
            // An enabled button that is not interactable neither takes the point nor blocks it:
            // top keeps what was found beneath.
            if (v.interactable && own->interactable) top = own;
            return;
        }
        if (!HasRaycastTarget(v.object)) return;
        // A graphic on a child object, such as a label, counts as part of the button around it, so
        // it does not block that button.
        Button* enclosing = EnclosingButton(v.object);
        if (!enclosing)
            top = nullptr; // a blocker covers everything beneath it
        else if (enclosing->IsInteractable())
            top = enclosing;
    });
    return top;
}

Button* Button::ButtonAt(Vec2 p) {
    return ButtonAt(World::Current(), p);
}

void Button::FixedUpdate() {
    // A press and its release may both fall in one step; the press counts first.
    if (Input::LatchedDown()) {
        Vec3 at = Input::mousePosition();
        // Every button runs this same test for itself, and the comparison leaves the press with
        // the topmost one.
        pressed = ButtonAt(WorldOf(*this), {at.x, at.y}) == this;
    }
    if (Input::LatchedUp()) {
        bool was = pressed;
        // Any release ends the press, wherever it lands, and before the listeners run.
        pressed = false;
        Vec3 at = Input::mousePosition();
        if (was && ButtonAt(WorldOf(*this), {at.x, at.y}) == this) Tap();
    }
}
