// Carries out what FrameChange decided, on the renderer's two halves.
#include "platform/gl/GlFramePainter.h"

#include "platform/gl/GlRenderer.h"

// Calls FrameChange::Next first, because it both records this frame as the one shown and works out
// the damage read below; then fills the surroundings, redraws the scene and presents, in that
// order.
FrameWork GlFramePainter::Paint(const DrawList& list, const UiDrawList& ui, const FrameTarget& t) {
    const FrameWork work = change.Next(list, ui, t);
    // Reset before the early return, so a frame that needs nothing reports an empty part.
    painted = {};
    if (work == FrameWork::Nothing) return work;
    const PixelRect& damage = change.Damage();
    const bool whole = damage == PixelRect{0, 0, t.width, t.height};
    if (whole && (t.width < t.surfaceWidth || t.height < t.surfaceHeight))
        renderer.Fill(t.framebuffer, t.surfaceWidth, t.surfaceHeight, t.backdrop);
    if (work == FrameWork::Scene)
        renderer.DrawScene(list, t.width, t.height, whole ? nullptr : &damage,
                           whole ? nullptr : &change.GlowDamage());
    renderer.Present(list, &ui, t.framebuffer, t.width, t.height, t.x, t.y,
                     whole ? nullptr : &damage);
    painted = SurfacePart(t, damage);
    return work;
}
