// Rectangle layout: the anchors mark a span of the parent's rectangle, the size delta adds to that
// span, and the pivot sits at the anchored position from the anchors' reference point.
#include "platform/ui/RectNode.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/ui/UiTree.h"

Rect RectNode::LocalRect(const Rect& parent) const {
    Vec2 span = (anchorMax - anchorMin) * parent.size;
    Vec2 size = span + sizeDelta;
    return {-pivot * size, size};
}

glm::mat3 RectNode::LocalToParent(const Rect& parent) const {
    Vec2 aMin = parent.min + anchorMin * parent.size;
    Vec2 aMax = parent.min + anchorMax * parent.size;
    Vec2 at = aMin + (aMax - aMin) * pivot + anchoredPosition;
    // Only the turn about the axis facing the viewer shows in the plane.
    Vec3 x = gameObject->localRotation * Vec3(1, 0, 0);
    float angle = std::atan2(x.y, x.x);
    Vec3 s = gameObject->localScale;
    return Translate2(at) * Rotate2(angle) * Scale2({s.x, s.y});
}

Rect RectNode::rect() const {
    return SpaceOf(gameObject).rect;
}

glm::mat3 RectNode::LocalToScreen() const {
    return SpaceOf(gameObject).toScreen;
}

std::array<Vec2, 4> RectNode::ScreenCorners() const {
    UiSpace s = SpaceOf(gameObject);
    Vec2 a = s.rect.min, b = s.rect.Max();
    return {Transform(s.toScreen, a), Transform(s.toScreen, {a.x, b.y}), Transform(s.toScreen, b),
            Transform(s.toScreen, {b.x, a.y})};
}

Rect RectNode::ScreenRect() const {
    auto c = ScreenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

bool RectNode::ContainsScreenPoint(Vec2 p) const {
    return SpaceOf(gameObject).Contains(p);
}

Canvas* RectNode::RootCanvas() const {
    return RootCanvasOf(gameObject);
}
