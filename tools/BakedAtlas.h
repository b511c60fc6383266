// What gridglow-fontbake baked, as the metrics files describe it: the atlas's size, its regions
// and each face's glyphs and kerning, written as ui_atlas.bin (the game's) and ui_atlas.json.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct BakedAtlas {
    struct Region {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Glyph {
        int codepoint = 0;
        Region at;
        int xoff = 0, yoff = 0;
        float advance = 0;
    };
    struct Kern {
        int left = 0, right = 0; // indices into the face's glyphs
        float adjust = 0;
    };
    struct Face {
        std::string style;
        float ascent = 0, descent = 0, lineGap = 0, em = 0;
        std::vector<Glyph> glyphs;
        std::vector<Kern> kerning;
    };

    int width = 0, height = 0, size = 0, spread = 0;
    Region white;
    std::vector<std::pair<std::string, Region>> shapes; // "Circle" and the icons
    std::vector<Face> faces;

    // The binary form of platform/ui/AtlasFileFormat.h; empty when a value does not fit it.
    std::string Binary() const;
    std::string Json() const;
};
