// Tweens of interface properties, alongside the scene tweens in namespace Tweens. Each targets
// the scene object its component sits on, as the transform tweens do, so Kill on that object (or
// on the component, through the overload below) stops its scale, move and fade tweens together.
#pragma once

#include "platform/Tween.h"

class CanvasGroup;
class Component;
class Graphic;
class Image;
class RectNode;

namespace Tweens {
TweenPtr Fade(Graphic* graphic, float alpha, double duration); // images and texts
TweenPtr Fade(CanvasGroup* group, float alpha, double duration);
TweenPtr ColorTo(Graphic* graphic, Color to, double duration);
TweenPtr FillAmount(Image* image, float to, double duration);
TweenPtr AnchorPos(RectNode* rect, Vec2 to, double duration);
TweenPtr AnchorPosX(RectNode* rect, float to, double duration);
TweenPtr AnchorPosY(RectNode* rect, float to, double duration);
TweenPtr SizeDelta(RectNode* rect, Vec2 to, double duration);
// Kills every tween on the component's scene object.
int Kill(const Component* component, bool complete = false);
} // namespace Tweens
