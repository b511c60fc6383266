// The frame's comparison with the one shown: scene first (it decides whether the kept image is
// drawn again), then everything else that lands on the target.
#include "platform/gl/FrameChange.h"

#include <algorithm>
#include <cmath>

#include "platform/services/VideoTextures.h"
#include "platform/ui/Font.h"

namespace {
bool SameVertex(const UiVertex& a, const UiVertex& b) {
    return a.pos == b.pos && a.uv == b.uv;
}

// A quad's picture: where it lies, what it samples and its colour (not which component made it).
bool SameQuad(const UiQuad& a, const UiQuad& b) {
    return a.color == b.color && a.texture == b.texture && a.kind == b.kind &&
           std::equal(a.v.begin(), a.v.end(), b.v.begin(), SameVertex);
}
} // namespace

const char* FrameWorkName(FrameWork work) {
    switch (work) {
    case FrameWork::Nothing:
        return "nothing";
    case FrameWork::Interface:
        return "interface";
    case FrameWork::Scene:
        return "scene";
    }
    return "?";
}

bool FrameChange::SameScene(const DrawList& list) const {
    return list.view == scene.view && list.background == scene.background &&
           list.meshes == scene.meshes && list.ribbons == scene.ribbons &&
           list.sprites == scene.sprites;
}

bool FrameChange::SameInterface(const UiDrawList& list) const {
    return list.textures == ui.textures && std::equal(list.quads.begin(), list.quads.end(),
                                                      ui.quads.begin(), ui.quads.end(), SameQuad);
}

void FrameChange::VideoPictures(const UiDrawList& list,
                                std::vector<std::pair<std::string, uint64_t>>& out,
                                bool& unknown) const {
    out.clear();
    unknown = false;
    for (const UiQuad& q : list.quads) {
        if (q.kind != UiQuadKind::Raw || q.texture >= list.textures.size()) continue;
        const std::string& name = list.textures[q.texture];
        if (VideoTextures::FindUploader(name)) unknown = true;
        const VideoPicture* picture = VideoTextures::Find(name);
        const uint64_t serial = picture ? picture->serial : 0;
        if (std::find(out.begin(), out.end(), std::make_pair(name, serial)) == out.end())
            out.emplace_back(name, serial);
    }
}

bool FrameChange::InterfaceDamage(const UiDrawList& list, bool videosChanged,
                                  PixelRect& out) const {
    if (list.textures != ui.textures) return false;
    const std::vector<UiQuad>& was = ui.quads;
    const std::vector<UiQuad>& now = list.quads;
    // Quads drawn in the same order over the same pixels give those pixels the same colour, so
    // only the run between the unchanged first and last quads can differ, and only where its
    // old and new quads lie.
    size_t first = 0;
    while (first < was.size() && first < now.size() && SameQuad(was[first], now[first]))
        ++first;
    size_t last = 0;
    while (last < was.size() - first && last < now.size() - first &&
           SameQuad(was[was.size() - 1 - last], now[now.size() - 1 - last]))
        ++last;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](const UiQuad& q) {
        for (const UiVertex& v : q.v) {
            x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
            x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
        }
    };
    for (size_t i = first; i < was.size() - last; ++i)
        cover(was[i]);
    for (size_t i = first; i < now.size() - last; ++i)
        cover(now[i]);
    if (videosChanged)
        for (const std::vector<UiQuad>* quads : {&was, &now})
            for (const UiQuad& q : *quads)
                if (q.kind == UiQuadKind::Raw) cover(q);
    // A pixel is drawn when its centre is inside a triangle, so a pixel's margin holds them all.
    out = {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
           static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    return true;
}

FrameWork FrameChange::Next(const DrawList& list, const UiDrawList& list2d,
                            const FrameTarget& where) {
    bool videoUnknown = false;
    VideoPictures(list2d, videosNow, videoUnknown);
    const bool font = FontAtlas::Shared().Loaded();
    const bool videosChanged = videoUnknown || videosNow != videos;
    // The kept image is made at the frame's size, so a new size draws the scene again.
    const bool sceneSame = haveImage && !alwaysDrawScene && where.width == target.width &&
                           where.height == target.height && SameScene(list);
    const bool samePlace =
        havePicture && where == target && font == fontLoaded && list.overlay == overlay;
    if (sceneSame && samePlace && !videosChanged && SameInterface(list2d))
        return FrameWork::Nothing;

    const bool partial = sceneSame && samePlace && where.keepsPicture &&
                         InterfaceDamage(list2d, videosChanged, damage);
    if (partial)
        damage = {std::clamp(damage.x0, 0, where.width), std::clamp(damage.y0, 0, where.height),
                  std::clamp(damage.x1, 0, where.width), std::clamp(damage.y1, 0, where.height)};
    else
        damage = {0, 0, where.width, where.height};
    if (!sceneSame) {
        scene.view = list.view;
        scene.background = list.background;
        scene.meshes = list.meshes;
        scene.ribbons = list.ribbons;
        scene.sprites = list.sprites;
        haveImage = true;
    }
    overlay = list.overlay;
    ui.textures = list2d.textures;
    ui.quads = list2d.quads;
    std::swap(videos, videosNow);
    fontLoaded = font;
    target = where;
    havePicture = true;
    if (partial && damage.Empty()) return FrameWork::Nothing; // what changed is off the frame
    return sceneSame ? FrameWork::Interface : FrameWork::Scene;
}

void FrameChange::Forget(bool keptImageToo) {
    havePicture = false;
    if (keptImageToo) haveImage = false;
}
