// The tool window: GLFW context set-up and Dear ImGui's two backends.
#include "platform/app/native/ImGuiHost.h"

#include "platform/app/native/NativeAppBackend.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

// Runs a GLFW window with Dear ImGui drawing into its GL context. Init opens the window before
// starting ImGui, whose backends need it. In a frame, BeginFrame comes before the widgets and
// EndFrame after them; Compose clears the target, so it belongs before EndFrame, and Present shows
// the result. Teardown goes in reverse: backends, ImGui context, then the window whose GL context
// they used.
ImGuiHost::~ImGuiHost() {
    if (imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    if (window) glfwDestroyWindow(window);
    glfwTerminate();
}

bool ImGuiHost::Init(int width, int height, bool visible, const std::string& title,
                     std::string& error) {
    AppConfig config;
    config.width = width;
    config.height = height;
    config.title = title;
    config.visible = visible;
    window = NativeAppBackend::OpenWindow(config, error);
    if (!window) return false;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // the layout is the program's, not a file's
    ImGui::StyleColorsDark();
    // Passing true installs ImGui's input callbacks on the window, chained to those already set.
    if (!ImGui_ImplGlfw_InitForOpenGL(window, true) || !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        error = "Dear ImGui's GLFW or OpenGL 3 backend could not start";
        return false;
    }
    // Tells the destructor that both backends are running and need shutting down.
    imgui = true;
    return true;
}

void ImGuiHost::Poll(bool wait, double timeoutSeconds) {
    if (wait)
        glfwWaitEventsTimeout(timeoutSeconds);
    else
        glfwPollEvents();
}

bool ImGuiHost::CloseRequested() const {
    return glfwWindowShouldClose(window);
}

// GLFW keeps the close flag set until it is cleared, so a refused close must reset it.
void ImGuiHost::Keep() {
    glfwSetWindowShouldClose(window, GLFW_FALSE);
}

void ImGuiHost::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
}

void ImGuiHost::Compose(GLuint scene, int sceneWidth, int sceneHeight, GLuint target, int x,
                        int width, int height, float r, float g, float b) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // The scissor test would limit both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene);
    // Copied pixel for pixel: a 540-wide scene at x = 200 fills columns 200 to 739.
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, x, 0, x + sceneWidth, sceneHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void ImGuiHost::EndFrame(GLuint target, int width, int height) {
    ImGui::Render();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiHost::Present() {
    glfwSwapBuffers(window);
}

int ImGuiHost::FramebufferWidth() const {
    int w = 0, h = 0;
    // Pixels, which can outnumber the window's screen coordinates on a high-density display.
    glfwGetFramebufferSize(window, &w, &h);
    return w;
}

int ImGuiHost::FramebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window, &w, &h);
    return h;
}
