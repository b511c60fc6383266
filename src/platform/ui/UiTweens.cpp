// Interface tweens: value tweens whose getters and setters reach into the widgets.
#include "platform/ui/UiTweens.h"

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"

namespace Tweens {
namespace {
// A property is tweened through a getter and a setter that On wraps in a ValueTween, marks with
// the component's scene object and adds to the current world's tweens. That mark is what Kill
// later matches. The component must be non-null, as On reads its scene object at once, and the
// lambdas keep the raw widget pointer without checking it.
template <class V>
TweenPtr On(const Component* c, Callback<V()> get, Callback<void(V)> set, V to, double duration) {
    auto t = std::make_shared<ValueTween<V>>(std::move(get), std::move(set), to, duration);
    t->SetTarget(c->gameObject);
    World::Current().Tweens().Add(t);
    return t;
}
} // namespace

TweenPtr Fade(Graphic* g, float alpha, double duration) {
    return On<float>(
        g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

TweenPtr Fade(CanvasGroup* group, float alpha, double duration) {
    return On<float>(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
        duration);
}

TweenPtr ColorTo(Graphic* g, Color to, double duration) {
    // The colour travels as a Vec4 and is converted back on each write. Alpha is written as well,
    // so a Fade running on the same graphic would compete with this tween.
    return On<Vec4>(
        g, [g] { return Vec4(g->color.r, g->color.g, g->color.b, g->color.a); },
        [g](Vec4 v) { g->color = Color(v.x, v.y, v.z, v.w); }, Vec4(to.r, to.g, to.b, to.a),
        duration);
}

TweenPtr FillAmount(Image* img, float to, double duration) {
    return On<float>(
        img, [img] { return img->fillAmount; }, [img](float f) { img->fillAmount = f; }, to,
        duration);
}

TweenPtr AnchorPos(RectNode* r, Vec2 to, double duration) {
    return On<Vec2>(
        r, [r] { return r->anchoredPosition; }, [r](Vec2 p) { r->anchoredPosition = p; }, to,
        duration);
}

TweenPtr AnchorPosX(RectNode* r, float to, double duration) {
    // Only x is written, so this can run beside AnchorPosY on one node; AnchorPos writes both axes
    // and would clash with either.
    return On<float>(
        r, [r] { return r->anchoredPosition.x; }, [r](float x) { r->anchoredPosition.x = x; }, to,
        duration);
}

TweenPtr AnchorPosY(RectNode* r, float to, double duration) {
    return On<float>(
        r, [r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; }, to,
        duration);
}

TweenPtr SizeDelta(RectNode* r, Vec2 to, double duration) {
    return On<Vec2>(
        r, [r] { return r->sizeDelta; }, [r](Vec2 s) { r->sizeDelta = s; }, to, duration);
}

int Kill(const Component* c, bool complete) {
    // The cast picks the overload that takes a target's address. A null component, or one without
    // a scene object, kills nothing and gives 0.
    return c && c->gameObject ? Kill(static_cast<const void*>(c->gameObject), complete) : 0;
}
} // namespace Tweens
