// The last pass of a frame: the interface's screen-space quads (UiDrawList), drawn over the
// board with alpha blending. Atlas quads (flat colour, shapes, text) use the font atlas'
// distance field; quads of named art textures draw as flat colour until those textures exist.
#pragma once

#include <string>
#include <vector>

#include "platform/gl/Gl.h"

class UiDrawList;

class GlInterfacePass {
  public:
    bool Init(std::string& error);
    // Returns the draw calls made.
    int Draw(const UiDrawList& ui, int width, int height);

  private:
    bool EnsureAtlas();

    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint screenUniform = -1;
    GLuint atlas = 0;
    bool atlasTried = false;
    std::vector<float> data;
    std::vector<uint32_t> indices;
};
