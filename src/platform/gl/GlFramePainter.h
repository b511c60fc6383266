// A frame of the game as cheaply as it can be had: nothing when the picture shown is still
// right, the kept scene image with the interface drawn over it when only the interface (or the
// overlay) changed, and a full scene draw only when the scene did.
#pragma once

#include "platform/gl/FrameChange.h"

class GlRenderer;

class GlFramePainter {
  public:
    explicit GlFramePainter(GlRenderer& renderer) : renderer(renderer) {}

    // Draws what the frame needs into the target and answers what that was.
    FrameWork Paint(const DrawList& list, const UiDrawList& ui, const FrameTarget& target);
    // The part of the target's surface the last Paint drew (empty when it drew nothing): all a
    // window that keeps its picture has to show again.
    const PixelRect& Painted() const { return painted; }

    FrameChange change;

  private:
    GlRenderer& renderer;
    PixelRect painted;
};
