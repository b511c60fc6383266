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

// A program whose compile and link are issued but not waited on: a browser compiles in another
// process, and every status query waits for it, so all programs are started before any is
// checked and the start-up work in between runs while they compile.
struct Pending {
    GLuint program = 0, vertex = 0, fragment = 0;
};
Pending Start(const char* vertex, const char* fragment);
// The linked program, or 0 with the compiler's log in error. Spends the shaders either way.
GLuint Finish(Pending pending, std::string& error);
} // namespace GlShaders
