// Building the draw list: the draw-order walk, and the quads of raw images and texts.
#include "platform/ui/UiDrawList.h"

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageMesh.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

// Rebuilds the list of quads by walking the interface and appending those of each visible graphic
// in the order visited. Clear starts the texture list with the atlas, and other textures get an
// index at first use, which their quads carry. Text layouts survive Clear: they are kept under the
// text's address and stamped with the build counter, and Build ends by dropping those the current
// build did not use.
UiDrawList::UiDrawList() {
    Clear();
}

void UiDrawList::Clear() {
    textures.assign(1, FontAtlas::kTextureName);
    quads.clear();
}

// A name keeps its index until the next Clear, after which the indices in old quads no longer
// apply.
uint16_t UiDrawList::TextureIndex(std::string_view name) {
    for (size_t i = 0; i < textures.size(); ++i)
        if (textures[i] == name) return static_cast<uint16_t>(i);
    textures.emplace_back(name);
    return static_cast<uint16_t>(textures.size() - 1);
}

// The pointers lead into quads, so they hold only until the list is next changed or cleared.
std::vector<const UiQuad*> UiDrawList::QuadsOf(const Component* source) const {
    std::vector<const UiQuad*> out;
    for (const UiQuad& q : quads)
        if (q.source == source) out.push_back(&q);
    return out;
}

namespace {
// uvMin belongs to r.min, the bottom-left corner, and uvMax to the top-right, so callers with rows
// counted downwards pass the larger v first.
UiQuad RectQuad(const UiSpace& s, const Rect& r, Vec2 uvMin, Vec2 uvMax) {
    UiQuad q;
    Vec2 a = r.min, b = r.Max();
    q.v = {UiVertex{Transform(s.toScreen, a), uvMin},
           UiVertex{Transform(s.toScreen, {a.x, b.y}), {uvMin.x, uvMax.y}},
           UiVertex{Transform(s.toScreen, b), uvMax},
           UiVertex{Transform(s.toScreen, {b.x, a.y}), {uvMax.x, uvMin.y}}};
    return q;
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

void AppendRaw(const RawImage& img, const UiSpace& s, float alpha, UiDrawList& out) {
    const Rect& uv = img.uvRect;
    // The rect's bottom edge shows the last rows of the uv rectangle.
    UiQuad q = RectQuad(s, s.rect, {uv.min.x, uv.Max().y}, {uv.Max().x, uv.min.y});
    // alpha already contains the image's own alpha times the group's, so it replaces the colour's
    // alpha; multiplying would count it twice.
    q.color = WithAlpha(img.color, alpha);
    q.texture = out.TextureIndex(img.texture);
    q.kind = UiQuadKind::Raw;
    q.source = &img;
    out.quads.push_back(q);
}

void AppendGlyphs(const Text& text, const UiSpace& s, float alpha, const FontAtlas& atlas,
                  UiDrawList& out) {
    const FontFace* face = atlas.Face(text.fontStyle);
    if (!face || text.text.empty()) return;
    TextSettings ts;
    ts.fontSize = text.fontSize;
    ts.alignment = text.alignment;
    ts.wrap = text.wrap;
    ts.lineSpacing = text.lineSpacing;
    // Only the shared atlas changes solely by being replaced, which its generation tells.
    const bool keep = &atlas == &FontAtlas::Shared();
    // The layout belongs to the draw list and may sit in scratch, which the next unkept text
    // overwrites, so it is used up within this call.
    const TextLayoutResult& layout = out.LayoutOf(text, *face, ts, s.rect.min, s.rect.size, keep);
    auto pass = [&](Vec2 offset, Color color) {
        if (color.a <= 0) return;
        for (const PlacedGlyph& g : layout.glyphs) {
            // Spaces have a place in the layout but no texels to draw.
            if (!g.glyph || g.glyph->region.Empty()) continue;
            const AtlasRegion& r = g.glyph->region;
            Vec2 uvMin{float(r.x) / atlas.width, float(r.y + r.h) / atlas.height};
            Vec2 uvMax{float(r.x + r.w) / atlas.width, float(r.y) / atlas.height};
            UiQuad q = RectQuad(s, {g.min + offset, g.max - g.min}, uvMin, uvMax);
            q.color = color;
            q.texture = UiDrawList::kAtlasTexture;
            q.kind = UiQuadKind::Glyph;
            q.source = &text;
            out.quads.push_back(q);
        }
    };
    // The shadow's quads go in first so that the glyphs follow them in the list. A shadow alpha of
    // 0.5 under a text alpha of 0.8 becomes 0.4.
    if (text.shadow)
        pass(text.shadowOffset, WithAlpha(text.shadowColor, text.shadowColor.a * alpha));
    pass({0, 0}, WithAlpha(text.color, alpha));
}
} // namespace

void UiDrawList::Build(const World& world) {
    Build(world, FontAtlas::Shared());
}

const TextLayoutResult& UiDrawList::LayoutOf(const Text& text, const FontFace& face,
                                             const TextSettings& ts, Vec2 boxMin, Vec2 boxSize,
                                             bool keep) {
    // An atlas other than the shared one can change without a new generation, so a stored layout
    // could not be recognised as stale.
    if (!keep) {
        scratch = LayoutText(face, std::string_view(text.text), ts, boxMin, boxSize);
        return scratch;
    }
    // The address is just the key. The contents are compared below, so a different text at a
    // reused address gets its own layout.
    KeptLayout& k = keptLayouts[&text];
    // Stamped before the early return; otherwise the end of Build would discard an unchanged
    // layout that is still in use.
    k.usedInBuild = builds;
    const uint64_t generation = FontAtlas::Generation();
    // The layout holds glyph pointers into the face, so the face and generation must match as well
    // as the text, settings and box. Colour and shadow play no part, so a fading label is not laid
    // out again.
    if (k.face == &face && k.atlasGeneration == generation && k.text == text.text &&
        k.settings == ts && k.boxMin == boxMin && k.boxSize == boxSize)
        return k.layout;
    k.face = &face;
    k.atlasGeneration = generation;
    k.text = text.text;
    k.settings = ts;
    k.boxMin = boxMin;
    k.boxSize = boxSize;
    k.layout = LayoutText(face, std::string_view(text.text), ts, boxMin, boxSize);
    return k.layout;
}

void UiDrawList::Build(const World& world, const FontAtlas& atlas) {
    // Counted up before the walk, so stamps from earlier builds differ from this one and mark
    // their layouts as unused.
    ++builds;
    Clear();
    screenWidth = Screen::width;
    screenHeight = Screen::height;
    VisitUi(world, [&](const UiVisit& v) {
        if (v.groupAlpha <= 0) return;
        for (const auto& c : v.object->Components()) {
            auto* g = ComponentCast<const Graphic>(c.get());
            if (!g || !g->enabled) continue;
            // A graphic at 0.5 in a group at 0.5 draws at 0.25. This product is handed on as the
            // final alpha.
            float alpha = g->color.a * v.groupAlpha;
            if (alpha <= 0) continue;
            // A Graphic that is none of these three kinds adds no quads.
            if (auto* img = ComponentCast<const Image>(c.get()))
                AppendImageQuads(*img, v.space, WithAlpha(img->color, alpha), atlas, *this);
            else if (auto* raw = ComponentCast<const RawImage>(c.get()))
                AppendRaw(*raw, v.space, alpha, *this);
            else if (auto* text = ComponentCast<const Text>(c.get()))
                AppendGlyphs(*text, v.space, alpha, atlas, *this);
        }
    });
    // Texts not drawn this time (hidden, or gone) give their layouts up.
    std::erase_if(keptLayouts,
                  [&](const auto& entry) { return entry.second.usedInBuild != builds; });
}
