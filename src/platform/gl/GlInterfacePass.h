// The last pass of a frame: the interface's screen-space quads (UiDrawList), drawn over the
// board with alpha blending. Atlas quads (flat colour, shapes, text) use the font atlas'
// distance field; raw images of a playing video sample its picture; quads of named art textures
// draw as flat colour until those textures exist.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/gl/FrameChange.h"
#include "platform/gl/Gl.h"
#include "platform/gl/GlShaders.h"

class UiDrawList;

class GlInterfacePass {
  public:
    // Issues the program's compile and link without waiting on them; Init waits.
    void Start();
    bool Init(std::string& error);
    // Returns the draw calls made. only: the part of the frame drawn (the scissor holds the
    // drawing to it); quads wholly outside it are left out.
    int Draw(const UiDrawList& ui, int width, int height, const PixelRect* only = nullptr);

  private:
    bool EnsureAtlas();
    // The texture of a playing video's picture, brought up to date; 0 while it has none.
    GLuint VideoTexture(const std::string& name);

    GlShaders::Pending pending;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint screenUniform = -1;
    GLuint atlas = 0;
    uint64_t atlasGeneration = 0; // of the atlas uploaded; another one is uploaded again
    struct Video {
        GLuint texture = 0;
        uint64_t serial = 0;
        bool filled = false;
    };
    std::map<std::string, Video> videos;
    struct Run {
        GLuint texture;
        size_t first, count; // in indices
    };
    std::vector<Run> runs;
    std::vector<float> data;
    std::vector<uint32_t> indices;
};
