// Interface quads in list order, batched into one draw per run of the same texture (flat quads
// join any run).
#include "platform/gl/GlInterfacePass.h"

#include <algorithm>
#include <utility>

#include "platform/gl/GlShaders.h"
#include "platform/services/VideoTextures.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"

namespace {
// Turns the quads into one vertex and one index array on the CPU, uploads both and draws them run
// by run. Init must succeed before Draw does anything; Start may come earlier so that the program
// compiles meanwhile. Draw refreshes the font atlas and the videos' textures while it gathers the
// quads, so they are up to date before the first draw call. A quad whose texture is not there yet
// is drawn flat.
constexpr int kFloats = 9; // pos 2, uv 2, colour 4, mode 1

// Whether a quad may touch a pixel of the part (with a pixel to spare): one that cannot is
// clipped away whole, and every vertex it sends costs the software rasteriser its shading.
bool MayTouch(const UiQuad& q, const PixelRect& part) {
    float x0 = q.v[0].pos.x, x1 = x0, y0 = q.v[0].pos.y, y1 = y0;
    for (const UiVertex& v : q.v) {
        x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
    }
    // For a quad from x 10 to 20, a part starting at 21 passes (20 + 1 >= 21) and one starting at
    // 22 fails.
    return x1 + 1 >= static_cast<float>(part.x0) && x0 - 1 <= static_cast<float>(part.x1) &&
           y1 + 1 >= static_cast<float>(part.y0) && y0 - 1 <= static_cast<float>(part.y1);
}
} // namespace

void GlInterfacePass::Start() {
    if (!pending.program) pending = GlShaders::Start(GlShaders::kUiVertex, GlShaders::kUiFragment);
}

bool GlInterfacePass::Init(std::string& error) {
    Start();
    std::string e;
    // The exchange leaves pending empty, so the handles finished here are not kept for a second
    // Finish.
    program = GlShaders::Finish(std::exchange(pending, {}), e);
    if (!program) {
        error = "interface program: " + e;
        return false;
    }
    screenUniform = glGetUniformLocation(program, "uScreen");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0); // the atlas is always on unit 0
    glUseProgram(0);
    constexpr size_t f = sizeof(float);
    GlMakeVertexArray(vao, vbo, ibo, kFloats * sizeof(float),
                      {{2, 0}, {2, 2 * f}, {4, 4 * f}, {1, 8 * f}}); // pos, uv, colour, mode
    glBindVertexArray(0);
    return true;
}

// The splash draws with the built-in shapes until the baked atlas arrives from the background
// load; then that one is uploaded in place.
bool GlInterfacePass::EnsureAtlas() {
    const FontAtlas& a = FontAtlas::Shared();
    const uint64_t generation = FontAtlas::Generation();
    if (generation == atlasGeneration) return atlas != 0;
    // Noted before the size check: an atlas that is empty or short of pixels is not examined again
    // until the generation moves, and an older texture stays in use.
    atlasGeneration = generation;
    if (a.width <= 0 || a.height <= 0 ||
        a.pixels.size() < static_cast<size_t>(a.width) * static_cast<size_t>(a.height))
        return atlas != 0;
    if (!atlas) glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Rows hold one byte per pixel without padding; under GL's default alignment of 4, a width of
    // 5 would be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width, a.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 a.pixels.data());
    // The default minifying filter wants mipmaps; with none uploaded the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

GLuint GlInterfacePass::VideoTexture(const std::string& name) {
    const VideoPicture* picture = VideoTextures::Find(name);
    const VideoTextures::Uploader* upload = picture ? nullptr : VideoTextures::FindUploader(name);
    // Leaves before videos[name] below would add an entry for a name that has no video.
    if (!picture && !upload) return 0;
    Video& v = videos[name];
    if (!v.texture) {
        glGenTextures(1, &v.texture);
        glBindTexture(GL_TEXTURE_2D, v.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, v.texture);
    // Uploads only when the serial moved and the buffer holds width * height * 4 bytes; otherwise
    // the last picture stays in the texture, which filled remembers.
    if (picture && picture->serial != v.serial &&
        picture->rgba.size() >= static_cast<size_t>(picture->width) * picture->height * 4) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->rgba.data());
        v.serial = picture->serial;
        v.filled = true;
    } else if (upload && (*upload)(v.texture)) {
        v.filled = true;
    }
    return v.filled ? v.texture : 0;
}

int GlInterfacePass::Draw(const UiDrawList& ui, int width, int height, const PixelRect* only) {
    if (ui.quads.empty() || !program) return 0;
    const bool haveAtlas = EnsureAtlas();
    data.clear();
    indices.clear();
    runs.clear();
    for (const UiQuad& q : ui.quads) {
        if (only && !MayTouch(q, *only)) continue;
        // Atlas quads read the distance field, a video's raw images its picture; art textures
        // are not loaded yet: flat colour, which any run can carry.
        float mode = 2.0f;
        GLuint texture = 0;
        if (q.texture == UiDrawList::kAtlasTexture && haveAtlas) {
            mode = 0.0f;
            texture = atlas;
        } else if (q.kind == UiQuadKind::Raw && q.texture < ui.textures.size()) {
            if ((texture = VideoTexture(ui.textures[q.texture]))) mode = 1.0f;
        }
        // Atlas, flat, video, atlas gives three runs of 12, 6 and 6 indices, the flat quad joining
        // the first. List order is kept because overlapping quads blend over one another.
        if (runs.empty() || (texture && runs.back().texture && runs.back().texture != texture))
            runs.push_back({texture, indices.size(), 0});
        // A run begun by flat quads takes the texture of the first textured quad that joins it.
        if (!runs.back().texture) runs.back().texture = texture;
        runs.back().count += 6;
        // Nine floats a vertex: after two quads data holds 72, so the third quad starts at vertex
        // 8.
        auto base = static_cast<uint32_t>(data.size() / kFloats);
        for (const UiVertex& v : q.v)
            data.insert(data.end(), {v.pos.x, v.pos.y, v.uv.x, v.uv.y, q.color.r, q.color.g,
                                     q.color.b, q.color.a, mode});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (runs.empty()) return 0;
    glUseProgram(program);
    glUniform2f(screenUniform, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has factors of its own: a quad of alpha 0.5 over an opaque target gives 0.5 + 0.5 = 1,
    // where GL_SRC_ALPHA would give 0.25 + 0.5 and leave the target partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Run& r : runs) {
        glBindTexture(GL_TEXTURE_2D, r.texture ? r.texture : atlas);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(r.first * sizeof(uint32_t)));
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return static_cast<int>(runs.size());
}
