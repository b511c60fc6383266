// The interface atlas the splash draws with before the baked one is in: a flat block and a disc
// computed in code, with no glyphs and no file to read.
#pragma once

#include "platform/ui/Font.h"

FontAtlas MakeShapeAtlas();
