// Interface spaces and the draw-order walk.
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "base/StableSort.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectNode.h"

// Spaces are built from the root canvas downwards: a RectNode derives its rectangle from its
// parent's and multiplies its own transform onto the parent's. SpaceOf recomputes that chain for a
// single object by recursion, while VisitUi carries it along as it descends. Both start from the
// canvas's own space and step through ChildSpace, so they agree on where an object lies.
bool UiSpace::Contains(Vec2 p) const {
    float det = glm::determinant(toScreen);
    if (std::fabs(det) < 1e-8f) return false;
    return rect.Contains(Transform(glm::inverse(toScreen), p));
}

UiSpace ScreenSpace() {
    return {{{0, 0}, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}},
            glm::mat3(1.0f)};
}

UiSpace ChildSpace(const SceneObject* obj, const UiSpace& parent) {
    const RectNode* node = obj->GetComponent<RectNode>();
    if (!node) return parent;
    // The safe rectangle replaces the node's own layout and is read in the parent's units, so the
    // node's local transform is left out. With no canvas above, the node is laid out as usual.
    if (node->fitSafeArea)
        if (const Canvas* c = RootCanvasOf(obj)) return {c->SafeRect(), parent.toScreen};
    // Points are column vectors, so the right-hand factor, the node's own transform, applies
    // first.
    return {node->LocalRect(parent.rect), parent.toScreen * node->LocalToParent(parent.rect)};
}

namespace {
bool IsRootCanvas(const SceneObject* obj, const Canvas** out = nullptr) {
    const Canvas* c = obj->GetComponent<Canvas>();
    if (!c) return false;
    // Canvases above count even when disabled, so switching off a top canvas does not promote the
    // ones nested in it.
    for (const SceneObject* p = obj->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    if (out) *out = c;
    return true;
}
} // namespace

UiSpace SpaceOf(const SceneObject* obj) {
    const Canvas* canvas = nullptr;
    if (IsRootCanvas(obj, &canvas)) return {canvas->LocalRect(), canvas->LocalToScreen()};
    UiSpace parent = obj->Parent() ? SpaceOf(obj->Parent()) : ScreenSpace();
    return ChildSpace(obj, parent);
}

Canvas* RootCanvasOf(const SceneObject* obj) {
    Canvas* top = nullptr;
    // The walk goes on after a hit, so the last canvas found is the highest.
    for (const SceneObject* p = obj; p; p = p->Parent())
        if (Canvas* c = p->GetComponent<Canvas>()) top = c;
    return top;
}

std::vector<Canvas*> RootCanvases(const World& world) {
    std::vector<Canvas*> out;
    for (const auto& root : world.Roots())
        for (Canvas* c : root->GetComponentsInChildren<Canvas>())
            if (c->enabled && IsRootCanvas(c->gameObject)) out.push_back(c);
    StableSort(out,
               [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
// The visit is passed by value: a group's changes reach its subtree but not its siblings. Nested
// alphas of 0.5 and 0.5 give 0.25.
void Visit(SceneObject* obj, UiVisit v, const Callback<void(const UiVisit&)>& fn) {
    v.object = obj;
    if (const CanvasGroup* g = obj->GetComponent<CanvasGroup>(); g && g->enabled) {
        v.groupAlpha *= g->alpha;
        v.interactable = v.interactable && g->interactable;
        v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
    }
    fn(v);
    for (int i = 0; i < obj->ChildCount(); ++i) {
        SceneObject* child = obj->GetChild(i);
        // Skipping a child skips everything beneath it too.
        if (!child->ActiveSelf() || !child->IsAlive()) continue;
        UiVisit cv = v;
        cv.space = ChildSpace(child, v.space);
        Visit(child, cv, fn);
    }
}
} // namespace

void VisitUi(const World& world, const Callback<void(const UiVisit&)>& fn) {
    for (Canvas* c : RootCanvases(world)) {
        UiVisit v;
        v.canvas = c;
        v.space = {c->LocalRect(), c->LocalToScreen()};
        Visit(c->gameObject, v, fn);
    }
}
