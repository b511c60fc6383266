// The frame's comparison with the one shown: scene first (it decides whether the kept image is
// drawn again), then everything else that lands on the target.
#include "platform/gl/FrameChange.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/HaloKernel.h"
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

// Adds the pixels from (x0, y0) to (x1, y1) to r, at least one (far outside the frame is as
// good as its edge).
void Grow(PixelRect& r, float x0, float y0, float x1, float y1) {
    auto at = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
    const int ix0 = static_cast<int>(std::floor(at(x0))),
              iy0 = static_cast<int>(std::floor(at(y0)));
    const PixelRect add{ix0, iy0, std::max(static_cast<int>(std::ceil(at(x1))), ix0 + 1),
                        std::max(static_cast<int>(std::ceil(at(y1))), iy0 + 1)};
    if (r.Empty()) {
        r = add;
        return;
    }
    r = {std::min(r.x0, add.x0), std::min(r.y0, add.y0), std::max(r.x1, add.x1),
         std::max(r.y1, add.y1)};
}

PixelRect Widened(PixelRect r, int by) {
    return r.Empty() ? r : PixelRect{r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by};
}

PixelRect Joined(const PixelRect& a, const PixelRect& b) {
    PixelRect r = a;
    if (!b.Empty()) Grow(r, b.x0, b.y0, b.x1, b.y1);
    return r;
}
} // namespace

PixelRect SurfacePart(const FrameTarget& t, const PixelRect& damage) {
    if (damage == PixelRect{0, 0, t.width, t.height})
        return {0, 0, t.surfaceWidth, t.surfaceHeight};
    return {t.x + damage.x0, t.y + damage.y0, t.x + damage.x1, t.y + damage.y1};
}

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
    out = {};
    auto cover = [&](const UiQuad& q) {
        float x0 = q.v[0].pos.x, y0 = q.v[0].pos.y, x1 = x0, y1 = y0;
        for (const UiVertex& v : q.v) {
            x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
            x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
        }
        Grow(out, x0, y0, x1, y1);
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
    out = Widened(out, 1);
    return true;
}

void FrameChange::Cover(const MeshInstance& m, const RenderView& view, PixelRect& out) {
    const ModelMesh& mesh = m.model->parts[static_cast<size_t>(m.part)].mesh;
    auto [it, fresh] = bounds.try_emplace(&mesh);
    if (fresh) it->second = {mesh.Min(), mesh.Max()};
    const auto& [lo, hi] = it->second;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                         corner & 4 ? hi.z : lo.z};
        const Vec3 px = view.ToPixels(Vec3(m.world * Vec4(local, 1)));
        x0 = std::min(x0, px.x), y0 = std::min(y0, px.y);
        x1 = std::max(x1, px.x), y1 = std::max(y1, px.y);
    }
    Grow(out, x0, y0, x1, y1);
}

bool FrameChange::SceneDamage(const DrawList& list, PixelRect& out, PixelRect& glowOut) {
    if (!(list.view == scene.view) || !(list.background == scene.background) ||
        list.sprites != scene.sprites || list.meshes.size() != scene.meshes.size() ||
        list.ribbons.indices != scene.ribbons.indices ||
        list.ribbons.vertices.size() != scene.ribbons.vertices.size())
        return false;
    out = glowOut = {};
    // Only glowing models are drawn into the glow, so another one changes the scene where it
    // lies and nothing more.
    auto glows = [](const MeshInstance& m) {
        return m.flags.x > 0 || m.flags.y > 0 || m.flags.z > 0;
    };
    for (size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshInstance& was = scene.meshes[i];
        const MeshInstance& now = list.meshes[i];
        if (was == now) continue;
        if (!was.model || !now.model || was.model->screenFill || now.model->screenFill)
            return false;
        PixelRect& into = glows(was) || glows(now) ? glowOut : out;
        Cover(was, scene.view, into);
        Cover(now, list.view, into);
    }
    // A ribbon's triangles with a vertex that moved, where they were and where they are.
    const std::vector<RibbonVertex>& was = scene.ribbons.vertices;
    const std::vector<RibbonVertex>& now = list.ribbons.vertices;
    const std::vector<uint32_t>& tri = list.ribbons.indices;
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
        if (tri[t] >= now.size() || tri[t + 1] >= now.size() || tri[t + 2] >= now.size())
            return false;
        if (was[tri[t]] == now[tri[t]] && was[tri[t + 1]] == now[tri[t + 1]] &&
            was[tri[t + 2]] == now[tri[t + 2]])
            continue;
        for (size_t k = t; k < t + 3; ++k)
            for (const Vec3& p :
                 {scene.view.ToPixels(was[tri[k]].pos), list.view.ToPixels(now[tri[k]].pos)})
                Grow(glowOut, p.x, p.y, p.x, p.y); // lines glow
    }
    // A glowing part's halo reaches beyond it; a pixel's margin holds every sample a moved
    // edge can cover.
    glowOut = Widened(glowOut, HaloReachPixels() + 1);
    out = Joined(Widened(out, 1), glowOut);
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

    // Only a frame of the same size in the same place can draw over what the target shows.
    PixelRect sceneDamage;
    glowDamage = {};
    const bool partial = samePlace && where.keepsPicture && haveImage && !alwaysDrawScene &&
                         where.width == target.width && where.height == target.height &&
                         (sceneSame || SceneDamage(list, sceneDamage, glowDamage)) &&
                         InterfaceDamage(list2d, videosChanged, damage);
    auto onFrame = [&](const PixelRect& r) {
        return r.Empty()
                   ? PixelRect{}
                   : PixelRect{std::clamp(r.x0, 0, where.width), std::clamp(r.y0, 0, where.height),
                               std::clamp(r.x1, 0, where.width), std::clamp(r.y1, 0, where.height)};
    };
    if (partial) {
        damage = onFrame(Joined(damage, sceneDamage));
        glowDamage = onFrame(glowDamage);
    } else {
        damage = glowDamage = {0, 0, where.width, where.height};
    }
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
