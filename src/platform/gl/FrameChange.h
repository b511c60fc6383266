// What a frame has to draw, found by comparing what it would show with what is already there:
// the scene's draw list and camera with those of the kept image, the interface's quads and the
// pictures of its videos with the last ones shown, and where the frame goes. Plain CPU work.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Model.h"
#include "platform/gl/SceneCollector.h"
#include "platform/ui/UiDrawList.h"

enum class FrameWork : uint8_t {
    Nothing,   // the picture shown is still right: draw nothing, present nothing
    Interface, // the kept scene image is still right: composite it and draw the interface
    Scene,     // draw the scene into the kept image, then as Interface
};

const char* FrameWorkName(FrameWork work);

// Where a frame goes: a framebuffer of surface pixels, the game's frame at (x, y) in it, and
// the backdrop colour around the frame. keepsPicture: what was drawn into it is still there at
// the next frame (an offscreen target, a canvas that keeps its drawing buffer, a window whose
// swap preserves the back buffer), so a frame may draw only what changed.
struct FrameTarget {
    unsigned framebuffer = 0;
    int surfaceWidth = 1, surfaceHeight = 1;
    int x = 0, y = 0, width = 1, height = 1;
    Color backdrop;
    bool keepsPicture = false;

    bool operator==(const FrameTarget&) const = default;
};

// Pixels of the frame, from (x0, y0) up to but not including (x1, y1); origin bottom left.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelRect&) const = default;
};

// The part of the target's surface a frame changes when it draws `damage` of its frame: that
// part moved to where the frame lies, or the whole surface when the whole frame is drawn (the
// backdrop beside a narrower frame is filled again then).
PixelRect SurfacePart(const FrameTarget& target, const PixelRect& damage);

class FrameChange {
  public:
    // What this frame needs, which is then taken as what the target shows.
    FrameWork Next(const DrawList& list, const UiDrawList& ui, const FrameTarget& target);
    // The target's picture is gone (a window exposed or restored, a context made again): the
    // next frame draws its interface again, and its scene too when the kept image went with it.
    void Forget(bool keptImageToo);
    // The part of the frame that must be drawn again on a target that keeps its picture: where
    // the quads and models that changed were and are now (with the reach of the halo of those
    // that glow); all of it otherwise. The kept image is drawn again there only.
    const PixelRect& Damage() const { return damage; }
    // Of a scene frame, the part whose glow must be drawn and blurred again: where glowing
    // models and lines changed, with their halo's reach; empty when nothing that glows changed
    // (the kept glow is still right), all of the frame when all of it is drawn.
    const PixelRect& GlowDamage() const { return glowDamage; }

    // Every frame draws its scene in full (the reference the kept image's pictures must match).
    bool alwaysDrawScene = false;

  private:
    bool SameScene(const DrawList& list) const;
    bool SameInterface(const UiDrawList& list) const;
    // Where the interface's quads differ from the kept ones, and where its videos' pictures
    // changed; false when that cannot be bounded (the textures' names differ).
    bool InterfaceDamage(const UiDrawList& list, bool videosChanged, PixelRect& out) const;
    // Likewise where the scene differs from the kept image, and where its glow does; false when
    // that cannot be bounded (a new camera, backdrop or sprites, models added or removed).
    bool SceneDamage(const DrawList& list, PixelRect& out, PixelRect& glowOut);
    // A model instance's bounds on the frame.
    void Cover(const MeshInstance& m, const RenderView& view, PixelRect& out);
    // Each video a raw quad shows and the serial of its picture; an uploader's picture cannot be
    // seen before it is uploaded, so a video with one never counts as unchanged.
    void VideoPictures(const UiDrawList& list, std::vector<std::pair<std::string, uint64_t>>& out,
                       bool& unknown) const;

    DrawList scene; // what the kept image shows
    std::vector<MeshInstance> overlay;
    UiDrawList ui;
    FrameTarget target;
    std::vector<std::pair<std::string, uint64_t>> videos, videosNow;
    bool fontLoaded = false;
    bool haveImage = false, havePicture = false;
    PixelRect damage, glowDamage;
    std::unordered_map<const ModelMesh*, std::pair<Vec3, Vec3>> bounds; // each mesh's, once
};
