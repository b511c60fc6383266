// A desktop window for tools: GLFW with an OpenGL ES 3 context and Dear ImGui on its GLFW and
// OpenGL 3 backends (Debian's libimgui-dev ships both). Frames are begun and ended here; the
// tool draws its scene and its panels in between.
#pragma once

#include <string>

#include "platform/gl/Gl.h"

struct GLFWwindow;

class ImGuiHost {
  public:
    ImGuiHost() = default;
    ~ImGuiHost();
    ImGuiHost(const ImGuiHost&) = delete;
    ImGuiHost& operator=(const ImGuiHost&) = delete;

    // False with the reason when no window or context can be had.
    bool Init(int width, int height, bool visible, const std::string& title, std::string& error);

    // Handles window events; with wait, sleeps until one arrives or timeout seconds pass.
    void Poll(bool wait, double timeoutSeconds);
    // The user asked to close the window; Keep() takes the request back.
    bool CloseRequested() const;
    void Keep();

    void BeginFrame();
    // Clears target to the colour and copies the scene's w x h target into it with its left
    // edge at x: the scene fills the space between the panels.
    void Compose(GLuint scene, int sceneWidth, int sceneHeight, GLuint target, int x, int width,
                 int height, float r, float g, float b);
    // Draws the frame's panels into framebuffer target (0: the window).
    void EndFrame(GLuint target, int width, int height);
    void Present();

    int FramebufferWidth() const;
    int FramebufferHeight() const;

  private:
    GLFWwindow* window = nullptr;
    bool imgui = false;
};
