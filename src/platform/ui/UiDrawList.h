// The interface as a flat list of screen-space quads in draw order, for the renderer to upload
// and for tests to read. Built from every active root canvas of a world.
//
// Quad format:
//  - v[0..3]: position in screen pixels (origin bottom-left, y up) and texture coordinates in
//    [0, 1] with v = 0 at the texture's first row (as glTexImage2D uploads a top-first image).
//    An uncut rectangle comes as bottom-left, top-left, top-right, bottom-right; draw every quad
//    as the triangles (0, 1, 2) and (0, 2, 3) with culling off. A fill cut can leave a single
//    triangle: then v[3] repeats v[2].
//  - color: straight (not premultiplied) RGBA; alpha already multiplied by the canvas groups.
//  - texture: index into textures. textures[0] is always "ui_atlas", the FontAtlas image (one
//    8-bit channel holding a distance field: coverage = smoothstep around 0.5, so flat quads
//    sample its white block and stay solid). Other entries are named art (Sprite quads, by
//    Image::sprite) and raw textures (Raw quads, by RawImage::texture): colour times texel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/TextLayout.h"

class Component;
class FontAtlas;
class Text;
class World;

enum class UiQuadKind : uint8_t {
    Solid,  // flat colour (atlas white block)
    Shape,  // a built-in shape from the atlas (circle, rounded-rectangle slices)
    Glyph,  // a text glyph or its shadow, from the atlas
    Sprite, // named art, whole texture
    Raw,    // a raw image's texture
};

struct UiVertex {
    Vec2 pos{0, 0};
    Vec2 uv{0, 0};
};

struct UiQuad {
    std::array<UiVertex, 4> v;
    Color color;
    uint16_t texture = 0;
    UiQuadKind kind = UiQuadKind::Solid;
    const Component* source = nullptr; // the Image, RawImage or Text that made it
};

class UiDrawList {
  public:
    static constexpr uint16_t kAtlasTexture = 0;

    int screenWidth = 0, screenHeight = 0;
    std::vector<std::string> textures;
    std::vector<UiQuad> quads;

    UiDrawList();
    void Clear();
    // The index of a texture name, added on first use.
    uint16_t TextureIndex(std::string_view name);

    // Replaces the list with the world's interface (drawn with the shared atlas, or the one given).
    void Build(const World& world);
    void Build(const World& world, const FontAtlas& atlas);

    // The quads one component made, in draw order.
    std::vector<const UiQuad*> QuadsOf(const Component* source) const;

    // A text's layout from an earlier build, kept while everything it was laid out from stays
    // the same: most texts stand still from frame to frame.
    struct KeptLayout {
        const FontFace* face = nullptr;
        uint64_t atlasGeneration = 0;
        std::string text;
        TextSettings settings;
        Vec2 boxMin{0, 0}, boxSize{0, 0};
        TextLayoutResult layout;
        uint64_t usedInBuild = 0;
    };
    // The layout of a text in its rectangle, from the last build when nothing changed.
    const TextLayoutResult& LayoutOf(const Text& text, const FontFace& face,
                                     const TextSettings& settings, Vec2 boxMin, Vec2 boxSize,
                                     bool keep);

  private:
    std::unordered_map<const Text*, KeptLayout> keptLayouts;
    uint64_t builds = 0;
    TextLayoutResult scratch; // the layout of a text drawn with an atlas of its own
};
