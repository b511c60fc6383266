// The renderer's GLSL ES 3.00 programs and the helpers that compile them.
#pragma once

#include <string>

#include "platform/gl/Gl.h"

namespace GlShaders {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// A linked program, or 0 with the compiler's log in error.
GLuint Build(const char* vertex, const char* fragment, std::string& error);
} // namespace GlShaders
