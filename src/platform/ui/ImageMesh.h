// The quads of one image: its shape's pieces (one, or nine slices of the atlas disc for a
// rounded rectangle), cut by its fill.
#pragma once

#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTree.h"

class Image;

void AppendImageQuads(const Image& image, const UiSpace& space, Color color, const FontAtlas& atlas,
                      UiDrawList& out);
