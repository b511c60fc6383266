// A texture shown as it is (a video frame, a rendered view), by texture name.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

class RawImage : public Graphic {
  public:
    std::string texture;
    // The part of the texture shown, in texture coordinates with v = 0 at its first row.
    Rect uvRect{{0, 0}, {1, 1}};
};
