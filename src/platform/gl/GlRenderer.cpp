// The frame: scene into a multisampled target, resolved; emissive parts into a quarter-size
// target, blurred; both composited into the destination; then the interface.
// Sections: set-up, targets, meshes, ribbons, sprites, frame, read-back.
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "base/StableSort.h"
#include "platform/Model.h"
#include "platform/gl/GlInterfacePass.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/HaloKernel.h"
#include "platform/gl/SceneCollector.h"

namespace {
// Works in two halves: DrawScene fills the kept scene image and the kept blurred glow, and Present
// combines them in the destination, adds the interface and then the overlay models. Both can be
// held to a part of the frame, relying on the rest of the kept textures being unchanged. The
// instance order, instance buffer and sprite groups are rebuilt for each scene and shared by its
// scene and glow passes. Init must succeed before any drawing, and Present needs an earlier
// DrawScene of the same size. The passes hand GL state to one another, with blending and depth
// testing off in between.
constexpr int kInstanceFloats = 32;
constexpr int kSpriteFloats = 10; // pos 3, uv 2, colour 4, shape 1
constexpr float kGlowGain = 1.7f;
constexpr int kGlowDivisor = HaloKernel::kDivisor;

void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

void Uniform(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]);
}

void Scissor(const PixelRect& r) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

// The glow texels under a part of the frame, with one to spare around it for the filtering of
// the final stretch. The part is already as wide as any halo that changed in it can reach, so
// the blurred glow outside these texels is what it was.
PixelRect GlowPart(const PixelRect& part, int width, int height, int glowW, int glowH) {
    // Without this exit the spare texels added below would turn an empty part into a small one,
    // and DrawScene would run the glow and blur passes for nothing.
    if (part.Empty()) return {};
    // Start edges round down and end edges round up, so a texel partly under the part is included;
    // 64 bits keep the product from overflowing. For a frame 800 wide with a glow 200 wide, pixels
    // 101 to 110 give 25 and 28, and with the spare texels 24 to 29.
    auto down = [](int v, int glow, int full) {
        return static_cast<int>(int64_t{v} * glow / full);
    };
    auto up = [](int v, int glow, int full) {
        return static_cast<int>((int64_t{v} * glow + full - 1) / full);
    };
    return {std::max(0, down(part.x0, glowW, width) - 1),
            std::max(0, down(part.y0, glowH, height) - 1),
            std::min(glowW, up(part.x1, glowW, width) + 1),
            std::min(glowH, up(part.y1, glowH, height) + 1)};
}
} // namespace

// --- set-up ----------------------------------------------------------------------------------

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // The context may already be gone at exit; GL objects go with it.
}

namespace {
struct ProgramSource {
    const char* vs;
    const char* fs;
    const char* name;
};
// The rows must stand in the order of the out array in Init: the static_assert there compares only
// the lengths, so a swapped pair would end up in the wrong program variables.
const ProgramSource kPrograms[] = {
    {GlShaders::kMeshVertex, GlShaders::kMeshFragment, "mesh"},
    {GlShaders::kRibbonVertex, GlShaders::kRibbonFragment, "ribbon"},
    {GlShaders::kSpriteVertex, GlShaders::kSpriteFragment, "sprite"},
    {GlShaders::kFullscreenVertex, GlShaders::kBlurFragment, "blur"},
    {GlShaders::kFullscreenVertex, GlShaders::kCompositeFragment, "composite"},
};
} // namespace

// Starts every program before any is waited for, which lets a driver work on them side by side.
// Init calls this itself, so an earlier call only gives the driver more time; the started flag
// turns the second call into nothing.
void GlRenderer::StartPrograms() {
    if (started) return;
    started = true;
    for (size_t i = 0; i < std::size(kPrograms); ++i)
        pending[i] = GlShaders::Start(kPrograms[i].vs, kPrograms[i].fs);
    interfacePass = std::make_unique<GlInterfacePass>();
    interfacePass->Start();
}

// Finishes the programs, then makes the buffers and sets the constant uniforms; a GL context must
// be current. On failure error carries the first problem met, and the function returns before
// making any of the renderer's own vertex arrays.
bool GlRenderer::Init(std::string& error) {
    StartPrograms();
    GLuint* out[] = {&meshProgram, &ribbonProgram, &spriteProgram, &blurProgram, &compositeProgram};
    static_assert(std::size(out) == std::size(kPrograms));
    bool ok = true;
    for (size_t i = 0; i < std::size(kPrograms); ++i) {
        std::string e;
        // Every one is finished, even after a failure, so that none is left half made.
        *out[i] = GlShaders::Finish(pending[i], e);
        if (!*out[i] && ok) {
            error = std::string(kPrograms[i].name) + " program: " + e;
            ok = false;
        }
    }
    std::string e;
    // Init stands on the left of the && so that the interface program is finished even after a
    // failure above.
    if (!interfacePass->Init(e) && ok) {
        error = e;
        ok = false;
    }
    if (!ok) return false;
    // The full-screen passes draw three vertices with no attribute array enabled, so this vertex
    // array stays empty.
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);

    // The place in the list is the shader location: pos 0, across 1, color 2, glow 3. UploadFrame
    // copies RibbonVertex as it lies in memory, so the offsets must come from the struct itself.
    GlMakeVertexArray(ribbonVao, ribbonVbo, ribbonIbo, sizeof(RibbonVertex),
                      {{3, offsetof(RibbonVertex, pos)},
                       {1, offsetof(RibbonVertex, across)},
                       {4, offsetof(RibbonVertex, color)},
                       {1, offsetof(RibbonVertex, glow)}});
    constexpr size_t f = sizeof(float);
    // Each offset counts the floats before it: uv after 3, colour after 5, shape after 9.
    // BuildSpriteVertices has to write its ten floats in exactly this order.
    GlMakeVertexArray(spriteVao, spriteVbo, spriteIbo, kSpriteFloats * sizeof(float),
                      {{3, 0}, {2, 3 * f}, {4, 5 * f}, {1, 9 * f}});
    glBindVertexArray(0);

    LookUpUniforms();
    return true;
}

// Runs after Finish, as locations exist only in a linked program. A program keeps the values given
// to it by glUniform, but accepts them only while it is in use, hence the glUseProgram before each
// group.
void GlRenderer::LookUpUniforms() {
    meshUniforms.viewProj = glGetUniformLocation(meshProgram, "uViewProj");
    meshUniforms.lightDir = glGetUniformLocation(meshProgram, "uLightDir");
    meshUniforms.glowPass = glGetUniformLocation(meshProgram, "uGlowPass");
    ribbonUniforms.viewProj = glGetUniformLocation(ribbonProgram, "uViewProj");
    ribbonUniforms.glowPass = glGetUniformLocation(ribbonProgram, "uGlowPass");
    spriteUniforms.viewProj = glGetUniformLocation(spriteProgram, "uViewProj");
    blurUniforms.step = glGetUniformLocation(blurProgram, "uStep");

    // What never changes between frames is set once: the samplers' texture units, the halo's
    // taps and the light.
    glUseProgram(blurProgram);
    glUniform1i(glGetUniformLocation(blurProgram, "uTex"), 0);
    const HaloKernel& taps = HaloTaps();
    glUniform1fv(glGetUniformLocation(blurProgram, "uOffset"), HaloKernel::kCount, taps.offset);
    glUniform1fv(glGetUniformLocation(blurProgram, "uWeight"), HaloKernel::kCount, taps.weight);
    glUseProgram(compositeProgram);
    glUniform1i(glGetUniformLocation(compositeProgram, "uScene"), 0);
    glUniform1i(glGetUniformLocation(compositeProgram, "uGlow"), 1);
    glUniform1f(glGetUniformLocation(compositeProgram, "uGlowGain"), kGlowGain);
    glUseProgram(meshProgram);
    const Vec3 l = LightDirection();
    glUniform3f(meshUniforms.lightDir, l.x, l.y, l.z);
    glUseProgram(0);
}

// --- targets ---------------------------------------------------------------------------------

void GlRenderer::ReleaseTargets() {
    // GL ignores the name 0 in its delete calls, so this also works before the first targets
    // exist. Clearing the struct at the end makes sure that no name is deleted twice.
    Targets& t = targets;
    glDeleteFramebuffers(1, &t.msaaFbo);
    glDeleteRenderbuffers(1, &t.msaaColor);
    glDeleteRenderbuffers(1, &t.msaaDepth);
    glDeleteFramebuffers(1, &t.sceneFbo);
    glDeleteTextures(1, &t.sceneTex);
    glDeleteFramebuffers(3, t.glowFbo);
    glDeleteTextures(3, t.glowTex);
    glDeleteRenderbuffers(1, &t.glowDepth);
    t = Targets{};
}

namespace {
// Storage without contents, to be drawn into. Linear filtering smooths the small glow when it is
// stretched over the frame, and clamping makes a blur sample beyond an edge repeat that edge
// instead of wrapping to the opposite side.
GLuint ColourTexture(int w, int h) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Leaves the new framebuffer bound; EnsureTargets binds others after it and ends on 0.
GLuint TextureTarget(GLuint tex) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    return fbo;
}
} // namespace

// The targets live until the size changes and carry the scene image and the glow from frame to
// frame, which is what lets a later frame redraw only a part. A new size throws them away,
// contents included, so the next draw must cover everything.
void GlRenderer::EnsureTargets(int width, int height) {
    if (targets.width == width && targets.height == height) return;
    ReleaseTargets();
    Targets& t = targets;
    t.width = width;
    t.height = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver offers is a GL error that would leave the buffers
    // without storage. A maximum of 16 gives 4, a maximum of 2 gives 2.
    t.samples = std::clamp(maxSamples, 0, 4);

    glGenRenderbuffers(1, &t.msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &t.msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
    // Depth takes the same sample count as colour, because differing counts make the framebuffer
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH_COMPONENT24, width,
                                     height);
    glGenFramebuffers(1, &t.msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);

    t.sceneTex = ColourTexture(width, height);
    t.sceneFbo = TextureTarget(t.sceneTex);

    // Integer division gives 0 for a frame narrower than the divisor, and nothing can be drawn
    // into a texture of no width, so one texel is the least.
    t.glowW = std::max(1, width / kGlowDivisor);
    t.glowH = std::max(1, height / kGlowDivisor);
    glGenRenderbuffers(1, &t.glowDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.glowDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.glowW, t.glowH);
    // Texture 0 takes the glow as drawn, 1 the horizontal blur, 2 the finished blur. All three
    // keep their contents, because the blur of a part also samples neighbours just outside it,
    // left there by earlier frames.
    for (int i = 0; i < 3; ++i) {
        t.glowTex[i] = ColourTexture(t.glowW, t.glowH);
        t.glowFbo[i] = TextureTarget(t.glowTex[i]);
    }
    // Models are drawn only into the first glow target, so it alone gets a depth buffer; the blur
    // passes merely cover the picture.
    glBindFramebuffer(GL_FRAMEBUFFER, t.glowFbo[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.glowDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Answers 0 when the driver finds the framebuffer incomplete. As 0 also names GL's default
// framebuffer, a caller has to check the result before drawing into it.
GLuint GlRenderer::CreateOffscreenTarget(int width, int height) {
    GLuint rb = 0, fbo = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // A depth buffer too, as a window's has: models drawn over the interface need one.
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &rb);
        glDeleteRenderbuffers(1, &depth);
        return 0;
    }
    // The framebuffer goes to the caller, while the names of its two storage buffers are
    // remembered here.
    offscreen.push_back(rb);
    offscreen.push_back(depth);
    return fbo;
}

// --- meshes ----------------------------------------------------------------------------------

const GlRenderer::GpuMesh& GlRenderer::Mesh(const ModelMesh& mesh) {
    // Found by the mesh's address and uploaded once. A mesh must therefore keep its address and
    // its contents while the renderer uses it; otherwise the geometry uploaded first is drawn
    // again.
    auto it = meshes.find(&mesh);
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    GlMakeVertexArray(g.vao, g.vbo, g.ibo, sizeof(ModelVertex),
                      {{3, offsetof(ModelVertex, pos)},
                       {3, offsetof(ModelVertex, normal)},
                       {1, offsetof(ModelVertex, slot)},
                       {3, offsetof(ModelVertex, tint)}});
    // Both uploads go to the buffers that GlMakeVertexArray has just left bound.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ModelVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Locations 0 to 3 advance with each vertex, 4 to 11 once per instance. Their pointers are not
    // set here, since DrawMeshes aims them at a different place for each run.
    for (GLuint a = 4; a < 12; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    // Only a closed solid can lose its back faces unnoticed; an open sheet would vanish when seen
    // from behind.
    g.cull = mesh.IsClosedSolid();
    return meshes.emplace(&mesh, g).first->second;
}

// SortInstances and UploadInstances must have run on this same list: the sorted ids index its
// meshes, and the instance buffer follows their order. Target, depth state and blending are the
// caller's business.
void GlRenderer::DrawMeshes(const DrawList& list, bool glowPass) {
    glUseProgram(meshProgram);
    Uniform(meshUniforms.viewProj, list.view.viewProj);
    glUniform1i(meshUniforms.glowPass, glowPass ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The glow pass draws only what glows (its halo may then show through what stands in
    // front, a fair price for shading half the vertices); its instances follow the others.
    const std::vector<uint32_t>& ids = glowPass ? glowOrder : order;
    // With 10 instances of which 2 glow, the buffer holds 12 and the glow pass starts at instance
    // 10.
    const size_t first0 = glowPass ? order.size() : 0;
    size_t run = 0;
    while (run < ids.size()) {
        const MeshInstance& first = list.meshes[ids[run]];
        const uint8_t flip = mirrored[ids[run]];
        // Sorting has put equal instances side by side, so a run ends at the first difference. A A
        // A B B gives the runs 0 to 3 and 3 to 5: two draw calls for five instances.
        size_t end = run + 1;
        while (end < ids.size() && list.meshes[ids[end]].model == first.model &&
               list.meshes[ids[end]].part == first.part && mirrored[ids[end]] == flip)
            ++end;
        const ModelMesh& mesh = first.model->parts[static_cast<size_t>(first.part)].mesh;
        if (!mesh.indices.empty()) {
            const GpuMesh& g = Mesh(mesh);
            // Back faces of a closed solid lie behind its front ones: culling them keeps the
            // picture and spares the rasteriser about half the triangles.
            if (g.cull) {
                glEnable(GL_CULL_FACE);
                glFrontFace(flip ? GL_CW : GL_CCW);
            } else {
                glDisable(GL_CULL_FACE);
            }
            glBindVertexArray(g.vao);
            // Bound again because Mesh may just have bound a new mesh's vertices, and
            // glVertexAttribPointer refers to whichever buffer is bound when it is called.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            // An instanced draw in ES 3.0 starts at the first instance of its arrays, so the
            // pointers move to the run instead. With first0 10 and run 2, at 128 bytes an
            // instance, they start at byte 1536.
            size_t base = (first0 + run) * kInstanceFloats * sizeof(float);
            for (GLuint a = 0; a < 8; ++a)
                glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                      Offset(base + a * 4 * sizeof(float)));
            glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(end - run));
            ++drawCalls;
        }
        run = end;
    }
    // Ribbons, sprites and the full-screen passes come after the models and are drawn without
    // culling.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// --- ribbons ---------------------------------------------------------------------------------

void GlRenderer::DrawRibbons(const DrawList& list, bool glowPass) {
    if (list.ribbons.indices.empty()) return;
    glUseProgram(ribbonProgram);
    Uniform(ribbonUniforms.viewProj, list.view.viewProj);
    glUniform1i(ribbonUniforms.glowPass, glowPass ? 1 : 0);
    glBindVertexArray(ribbonVao);
    // All lines go out in one call, in index order, from the buffers UploadFrame filled; the scene
    // and glow passes differ only in the uniform set above.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.ribbons.indices.size()), GL_UNSIGNED_INT,
                   nullptr);
    ++drawCalls;
    // A vertex array stores its index buffer binding. Left bound, it would have that binding
    // replaced by the next upload of other indices.
    glBindVertexArray(0);
}

// --- sprites ---------------------------------------------------------------------------------

void GlRenderer::BuildSpriteVertices(const DrawList& list) {
    // The vertices are written in three groups, world blended, world additive and screen, whose
    // counts let DrawSprites address each as a range. List order is kept within a group, and a
    // screen sprite joins the last one whatever its additive flag says.
    spriteData.clear();
    const RenderView& v = list.view;
    const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    auto emit = [&](const Sprite& s) {
        float c = std::cos(s.rotation), sn = std::sin(s.rotation);
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& k : corners) {
            // Turned while the corners are still square; dividing by the aspect only afterwards
            // keeps a rotated screen sprite from being skewed.
            Vec2 r{k.x * c - k.y * sn, k.x * sn + k.y * c};
            Vec3 p;
            // For a screen sprite, size is the reach from its centre in clip units: 0.5 at aspect
            // 2 reaches 0.25 sideways and 0.5 upwards. For a world sprite it is the whole edge, so
            // 2 reaches 1 each way along the camera's axes.
            if (s.screenSpace)
                p = s.pos + Vec3(r.x * s.size / aspect, r.y * s.size, 0);
            else
                p = s.pos + (v.right * r.x + v.up * r.y) * (s.size * 0.5f);
            float shape = static_cast<float>(static_cast<int>(s.shape));
            spriteData.insert(spriteData.end(), {p.x, p.y, p.z, k.x, k.y, s.color.r, s.color.g,
                                                 s.color.b, s.color.a, shape});
        }
    };
    worldAlphaSprites = worldAddSprites = screenSprites = 0;
    for (const Sprite& s : list.sprites)
        if (!s.screenSpace && !s.additive) emit(s), ++worldAlphaSprites;
    for (const Sprite& s : list.sprites)
        if (!s.screenSpace && s.additive) emit(s), ++worldAddSprites;
    for (const Sprite& s : list.sprites)
        if (s.screenSpace) emit(s), ++screenSprites;
    // Each sprite falls into exactly one of the three groups, so the list's size is also the
    // number of quads written.
    size_t quads = list.sprites.size();
    std::vector<uint32_t> idx;
    idx.reserve(quads * 6);
    // Two triangles share a diagonal: quad 2 gets 8, 9, 10 and 8, 10, 11.
    for (uint32_t q = 0; q < quads; ++q)
        idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteData.size() * sizeof(float)),
                 spriteData.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STREAM_DRAW);
}

// The glow pass draws the world additive group alone. The caller must have enabled blending and
// turned depth writes off; only the blend factors are chosen here.
void GlRenderer::DrawSprites(const DrawList& list, bool glowPass) {
    if (list.sprites.empty()) return;
    glUseProgram(spriteProgram);
    glBindVertexArray(spriteVao);
    auto draw = [&](size_t first, size_t count) {
        if (count == 0) return;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                       Offset(first * 6 * sizeof(uint32_t)));
        ++drawCalls;
    };
    Uniform(spriteUniforms.viewProj, list.view.viewProj);
    if (!glowPass) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        draw(0, worldAlphaSprites);
    }
    // The destination keeps its full weight, so overlapping sprites add up and brighten instead of
    // covering one another.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    draw(worldAlphaSprites, worldAddSprites);
    if (!glowPass) {
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Screen sprites were written in clip coordinates, so the identity replaces the camera,
        // and with depth testing off they lie over the models.
        Uniform(spriteUniforms.viewProj, Mat4(1));
        draw(worldAlphaSprites + worldAddSprites, screenSprites);
        glEnable(GL_DEPTH_TEST);
    }
    glBindVertexArray(0);
}

// --- frame -----------------------------------------------------------------------------------

void GlRenderer::Draw(const DrawList& list, const UiDrawList* ui, GLuint target, int width,
                      int height, int x, int y) {
    if (width <= 0 || height <= 0) return;
    DrawScene(list, width, height);
    Present(list, ui, target, width, height, x, y);
}

void GlRenderer::DrawScene(const DrawList& list, int width, int height, const PixelRect* only,
                           const PixelRect* glowOnly) {
    // Counting starts here and Present carries it on, so the number covers both halves of a frame.
    drawCalls = 0;
    if (width <= 0 || height <= 0) return;
    // A kept image of another size has nothing to keep.
    if (targets.width != width || targets.height != height) only = glowOnly = nullptr;
    // Must follow the size comparison above: this call sets the targets to the new size, after
    // which the mismatch could no longer be seen.
    EnsureTargets(width, height);
    UploadFrame(list);
    ScenePass(list, width, height, only);
    // No glowOnly means the whole glow is redrawn; an empty one leaves the kept glow alone and
    // skips both passes below.
    glowPart = glowOnly ? GlowPart(*glowOnly, width, height, targets.glowW, targets.glowH)
                        : PixelRect{0, 0, targets.glowW, targets.glowH};
    if (!glowPart.Empty()) {
        GlowPass(list);
        BlurPass();
    }
    ++sceneDraws;
    sceneFresh = true;
}

void GlRenderer::Present(const DrawList& list, const UiDrawList* ui, GLuint target, int width,
                         int height, int x, int y, const PixelRect* only) {
    // The kept image is only ever shown at the size it was drawn.
    if (width <= 0 || height <= 0 || targets.width != width || targets.height != height) return;
    // The flag is cleared as it is read, so a second Present after one DrawScene starts counting
    // from 0 and does not report the scene's draw calls again.
    if (!std::exchange(sceneFresh, false)) drawCalls = 0; // a frame of the kept image alone
    // Moves the part from the frame to the surface: with the frame at x 100, a part from 10 to 30
    // becomes a start of 110 and a width of 20.
    const int clip[4] = {x + (only ? only->x0 : 0), y + (only ? only->y0 : 0),
                         only ? only->x1 - only->x0 : width, only ? only->y1 - only->y0 : height};
    if (only) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip[0], clip[1], clip[2], clip[3]);
    }
    CompositePass(target, x, y, width, height); // the interface draws in its viewport
    if (ui && interfacePass) drawCalls += interfacePass->Draw(*ui, width, height, only);
    glDisable(GL_SCISSOR_TEST);
    OverlayPass(list, target, x, y, width, height, clip);
}

void GlRenderer::Fill(GLuint target, int width, int height, Color color) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // glClear ignores the viewport but obeys the scissor, so one left enabled would let only its
    // own rectangle be filled.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::OverlayPass(const DrawList& list, GLuint target, int x, int y, int width,
                             int height, const int clip[4]) {
    if (list.overlay.empty()) return;
    // The scene's instance buffers are spent by now, so the overlay's models reuse them.
    DrawList over;
    // A list of the overlay alone, so that the ids made by SortInstances index its meshes. This
    // overwrites the scene's order and glow order, which the next UploadFrame builds again.
    over.view = list.view;
    over.meshes = list.overlay;
    SortInstances(over);
    UploadInstances(over);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, width, height);
    // The depth buffer is cleared within the frame only.
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip[0], clip[1], clip[2], clip[3]);
    glDisable(GL_BLEND);
    // A depth clear does nothing while depth writes are off. Once cleared, overlay models hide one
    // another but are not hidden by any depth left in the target.
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawMeshes(over, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::UploadFrame(const DrawList& list) {
    // Sorting comes first because the instance buffer is written in the sorted order. Everything
    // is uploaded once here and then read by both the scene and the glow pass.
    SortInstances(list);
    UploadInstances(list);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.ribbons.vertices.size() * sizeof(RibbonVertex)),
                 list.ribbons.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ribbonIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.ribbons.indices.size() * sizeof(uint32_t)),
                 list.ribbons.indices.data(), GL_STREAM_DRAW);
    BuildSpriteVertices(list);
}

void GlRenderer::SortInstances(const DrawList& list) {
    // Instances grouped by model part, one instanced draw per group. Models are wound
    // counter-clockwise about their outward normals; whether that reads clockwise on screen
    // depends on the handedness of the whole transform (the view is left-handed), so each
    // instance's facing comes from the sign of its determinant.
    const bool viewFlips = glm::determinant(list.view.viewProj) > 0;
    mirrored.resize(list.meshes.size());
    order.resize(list.meshes.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        // Two flips cancel out. With viewFlips true, an ordinary instance gives false != true, so
        // 1 and clockwise fronts; one mirrored by a negative scale gives true != true, so 0 and
        // counter-clockwise fronts.
        mirrored[i] = (glm::determinant(glm::mat3(list.meshes[i].world)) < 0) != viewFlips;
    }
    // Comparing addresses only serves to bring equal models together; the stable sort keeps list
    // order among instances that share model, part and facing.
    StableSort(order, [&](uint32_t a, uint32_t b) {
        const MeshInstance& x = list.meshes[a];
        const MeshInstance& y = list.meshes[b];
        if (x.model != y.model) return x.model < y.model;
        if (x.part != y.part) return x.part < y.part;
        return mirrored[a] < mirrored[b];
    });
    glowOrder.clear();
    // Picked from the sorted order, so the glowing instances are already grouped into runs as
    // well.
    for (uint32_t i : order) {
        const Vec4& f = list.meshes[i].flags;
        if (f.x > 0 || f.y > 0 || f.z > 0) glowOrder.push_back(i);
    }
}

void GlRenderer::UploadInstances(const DrawList& list) {
    // Every instance in drawing order, then the glowing ones again for the glow pass.
    instanceData.resize((order.size() + glowOrder.size()) * kInstanceFloats);
    for (size_t i = 0; i < order.size() + glowOrder.size(); ++i) {
        const MeshInstance& m =
            list.meshes[i < order.size() ? order[i] : glowOrder[i - order.size()]];
        // Each instance takes 32 floats: the matrix at 0, three colours at 16, 20 and 24, the
        // flags at 28. DrawMeshes reads them as eight vectors of four, so the layout must change
        // in both places.
        float* d = &instanceData[i * kInstanceFloats];
        std::copy(&m.world[0][0], &m.world[0][0] + 16, d);
        for (int s = 0; s < 3; ++s)
            std::copy(&m.color[s][0], &m.color[s][0] + 4, d + 16 + s * 4);
        std::copy(&m.flags[0], &m.flags[0] + 4, d + 28);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                 instanceData.data(), GL_STREAM_DRAW);
}

void GlRenderer::ScenePass(const DrawList& list, int width, int height, const PixelRect* only) {
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Clearing and drawing are held to the part drawn again; the resolve copies only it.
    const PixelRect all{0, 0, width, height};
    const PixelRect& part = only ? *only : all;
    if (only)
        Scissor(part);
    else
        glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.msaaFbo);
    glViewport(0, 0, width, height);
    glClearColor(list.background.r, list.background.g, list.background.b, 1);
    glClearDepthf(1);
    // Depth writes must be on before the clear, or the last frame's depth would stay and hide
    // models.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    DrawMeshes(list, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Ribbons and sprites are tested against the models' depth but write none, so a see-through
    // one does not cut out another drawn after it.
    glDepthMask(GL_FALSE);
    DrawRibbons(list, false);
    DrawSprites(list, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.sceneFbo);
    glDisable(GL_SCISSOR_TEST);
    // Averages the samples into the scene texture. ES 3.0 accepts a multisampled source only with
    // identical rectangles on both sides, so the part is copied in place without scaling.
    glBlitFramebuffer(part.x0, part.y0, part.x1, part.y1, part.x0, part.y0, part.x1, part.y1,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderer::GlowPass(const DrawList& list) {
    // Emissive surfaces only, everything else black so it still hides what is behind it.
    glBindFramebuffer(GL_FRAMEBUFFER, targets.glowFbo[0]);
    glViewport(0, 0, targets.glowW, targets.glowH);
    // glowPart counts glow texels, not frame pixels. The camera is the same as in the scene pass;
    // the smaller viewport alone shrinks the picture.
    Scissor(glowPart);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawMeshes(list, true);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawRibbons(list, true);
    DrawSprites(list, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::BlurPass() {
    glUseProgram(blurProgram);
    glBindVertexArray(emptyVao);
    glActiveTexture(GL_TEXTURE0);
    // One texel in texture coordinates, 1 / 200 = 0.005 for a glow 200 wide. Each pass steps along
    // one axis, and the two together spread the glow both ways with far fewer samples than a
    // square of taps.
    const float sx = 1.0f / static_cast<float>(targets.glowW),
                sy = 1.0f / static_cast<float>(targets.glowH);
    // Both passes redo only the part: outside it neither the glow drawn nor the first pass's
    // result changed, as the part reaches as far as the halo of anything that changed.
    Scissor(glowPart);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.glowFbo[1]);
    glBindTexture(GL_TEXTURE_2D, targets.glowTex[0]);
    glUniform2f(blurUniforms.step, sx, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The result goes to a third texture and not back into 0, which must keep the unblurred glow
    // for the next partial redraw to sample.
    glBindFramebuffer(GL_FRAMEBUFFER, targets.glowFbo[2]);
    glBindTexture(GL_TEXTURE_2D, targets.glowTex[1]);
    glUniform2f(blurUniforms.step, 0, sy);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
    drawCalls += 2;
}

// Relies on blending and depth testing being off, as the earlier passes leave them, so that it
// replaces what the target showed. When only a part is presented, the scissor set by Present
// confines it.
void GlRenderer::CompositePass(GLuint target, int x, int y, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, width, height);
    glUseProgram(compositeProgram);
    glBindVertexArray(emptyVao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.sceneTex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets.glowTex[2]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    // Unit 0 is made active again because the interface pass binds its atlas and video textures
    // before it selects a unit itself.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

// --- read-back -------------------------------------------------------------------------------

std::vector<uint8_t> GlRenderer::ReadPixels(GLuint target, int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's first row is the bottom one.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(px.size());
    // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0, so the result
    // begins with the top row.
    for (int y = 0; y < height; ++y)
        std::copy_n(&px[static_cast<size_t>(y) * row], row,
                    &flipped[static_cast<size_t>(height - 1 - y) * row]);
    return flipped;
}
