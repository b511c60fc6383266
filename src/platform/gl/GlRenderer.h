// The GL ES 3 / WebGL2 renderer: draws a frame's DrawList (models, ribbons, particles), adds a
// bloom of everything emissive, then the interface's quads on top. One code path for the native
// window and the browser.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/gl/FrameChange.h"
#include "platform/gl/Gl.h"
#include "platform/gl/GlShaders.h"

struct DrawList;
struct ModelMesh;
class UiDrawList;
class GlInterfacePass;

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // With a current GL ES 3 context: issues the compile and link of every program without
    // waiting on them, so that other start-up work runs while they compile. Init does it when
    // it has not been done.
    void StartPrograms();
    // With a current GL ES 3 context. False with the reason.
    bool Init(std::string& error);

    // Draws the scene, then the interface (when given), then the models marked to stand over
    // the interface, into framebuffer `target` (0: the window) of width x height pixels.
    // The frame's lower left corner lies at (x, y) of the target.
    void Draw(const DrawList& list, const UiDrawList* ui, GLuint target, int width, int height,
              int x = 0, int y = 0);
    // Draw in two halves, for frames whose scene has not changed: DrawScene draws the scene and
    // its glow into the renderer's kept image of width x height pixels; Present composites the
    // kept image into the target, then draws the interface and the overlay models over it. A
    // Present without a DrawScene of the same size first draws nothing.
    // only: the part of the kept image to draw again (the rest stays as it is); glowOnly: the
    // part of its glow to draw and blur again, none when empty (null: all of it).
    void DrawScene(const DrawList& list, int width, int height, const PixelRect* only = nullptr,
                   const PixelRect* glowOnly = nullptr);
    // only: the part of the frame to draw (frame pixels); the rest of the target is left as it
    // is. The pixels drawn are those a whole Present gives.
    void Present(const DrawList& list, const UiDrawList* ui, GLuint target, int width, int height,
                 int x = 0, int y = 0, const PixelRect* only = nullptr);
    // Fills the whole target with one colour (the backdrop around a portrait frame).
    void Fill(GLuint target, int width, int height, Color color);

    // An offscreen colour target of that size (for screenshots); 0 when it cannot be made.
    GLuint CreateOffscreenTarget(int width, int height);
    // The target's pixels as RGBA, top row first.
    std::vector<uint8_t> ReadPixels(GLuint target, int width, int height);

    // Draw calls of the last frame (for the benchmark's figures).
    int LastDrawCalls() const { return drawCalls; }
    // Full scene draws since start-up (kept images made), for tests of the frame loop.
    long SceneDraws() const { return sceneDraws; }

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        bool cull = false; // a closed solid: its back faces are never seen
    };
    struct Targets {
        int width = 0, height = 0, samples = 0;
        GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
        GLuint sceneFbo = 0, sceneTex = 0;
        int glowW = 0, glowH = 0;
        // The glow as drawn, after the first blur pass, and blurred: each kept from frame to
        // frame, so a frame that draws part of the scene again blurs only that part's reach.
        GLuint glowFbo[3] = {0, 0, 0}, glowTex[3] = {0, 0, 0}, glowDepth = 0;
    };

    // Uniform locations, looked up once when the programs are linked.
    struct MeshUniforms {
        GLint viewProj = -1, lightDir = -1, glowPass = -1;
    };
    struct RibbonUniforms {
        GLint viewProj = -1, glowPass = -1;
    };
    struct SpriteUniforms {
        GLint viewProj = -1;
    };
    struct BlurUniforms {
        GLint step = -1;
    };

    const GpuMesh& Mesh(const ModelMesh& mesh);
    void LookUpUniforms();
    void EnsureTargets(int width, int height);
    void ReleaseTargets();

    // The frame's passes, in the order Draw runs them.
    void UploadFrame(const DrawList& list);
    void SortInstances(const DrawList& list);
    void UploadInstances(const DrawList& list);
    void BuildSpriteVertices(const DrawList& list);
    void ScenePass(const DrawList& list, int width, int height, const PixelRect* only);
    // Both held to `glowPart`, the part of the glow drawn again.
    void GlowPass(const DrawList& list);
    void BlurPass();
    void CompositePass(GLuint target, int x, int y, int width, int height);
    // clip: the scissor box in target pixels (x, y, width, height).
    void OverlayPass(const DrawList& list, GLuint target, int x, int y, int width, int height,
                     const int clip[4]);

    void DrawMeshes(const DrawList& list, bool glowPass);
    void DrawRibbons(const DrawList& list, bool glowPass);
    void DrawSprites(const DrawList& list, bool glowPass);

    bool started = false;
    GlShaders::Pending pending[5]; // mesh, ribbon, sprite, blur, composite
    GLuint meshProgram = 0, ribbonProgram = 0, spriteProgram = 0, blurProgram = 0,
           compositeProgram = 0;
    MeshUniforms meshUniforms;
    RibbonUniforms ribbonUniforms;
    SpriteUniforms spriteUniforms;
    BlurUniforms blurUniforms;
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0;
    GLuint ribbonVao = 0, ribbonVbo = 0, ribbonIbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    std::unordered_map<const ModelMesh*, GpuMesh> meshes;
    Targets targets;
    PixelRect glowPart; // in glow texels: this frame's part of the blurred glow drawn again
    std::vector<GLuint> offscreen; // framebuffers and renderbuffers made for screenshots
    std::unique_ptr<GlInterfacePass> interfacePass;

    // Per-frame scratch, kept to avoid reallocating.
    std::vector<uint32_t> order, glowOrder;
    std::vector<uint8_t> mirrored; // per instance: its transform turns faces inside out
    std::vector<float> instanceData;
    std::vector<float> spriteData;
    size_t worldAlphaSprites = 0, worldAddSprites = 0, screenSprites = 0;
    int drawCalls = 0;
    long sceneDraws = 0;
    bool sceneFresh = false; // DrawScene ran since the last Present
};
