// The disc is a distance field on the baked atlas' scale (the edge at 128), so the renderer
// draws it with the same shader and the same soft edge as the baked disc.
#include "platform/ui/ShapeAtlas.h"

#include "platform/ui/AtlasFileFormat.h"
#include "platform/ui/Image.h"

namespace {
constexpr int kRadius = 28; // texels: big enough for a smooth edge on a full-screen mark
constexpr int kSpread = 4;
constexpr int kDisc = 2 * (kRadius + kSpread); // the field's square, margin included
constexpr int kWhite = 4;
} // namespace

FontAtlas MakeShapeAtlas() {
    FontAtlas a;
    a.width = kDisc + 2 + kWhite;
    a.height = kDisc;
    a.spread = kSpread;
    a.pixels.assign(static_cast<size_t>(a.width) * a.height, 0);
    AtlasFileFormat::DrawDisc(a.pixels, a.width, 0, 0, kRadius, kSpread);
    a.white = {kDisc + 2, 0, kWhite, kWhite};
    for (int y = 0; y < kWhite; ++y)
        for (int x = 0; x < kWhite; ++x)
            a.pixels[static_cast<size_t>(y) * a.width + a.white.x + x] = 255;
    a.shapes[Image::kCircle] = {kSpread, kSpread, 2 * kRadius, 2 * kRadius};
    return a;
}
