// The two ways a GLFW window shows part of its picture. Mesa's software path under X sends the
// whole window image through the X connection on every swap; a copy of the changed part sends
// only those pixels.
#include "platform/app/native/PartialPresent.h"

#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_EGL
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLFW/glfw3native.h>

namespace {
// The back buffer's part copied into the window; nothing is ever swapped.
class GlxCopy final : public PartialPresent {
  public:
    GlxCopy(PFNGLXCOPYSUBBUFFERMESAPROC copy, Display* display, GLXWindow drawable)
        : copy(copy), display(display), drawable(drawable) {}
    bool CopiesParts() const override { return true; }
    void Show(int x, int y, int w, int h) override { copy(display, drawable, x, y, w, h); }

  private:
    PFNGLXCOPYSUBBUFFERMESAPROC copy;
    Display* display;
    GLXWindow drawable;
};

// A preserved swap that tells the window system which part changed.
class EglDamage final : public PartialPresent {
  public:
    EglDamage(PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC swap, EGLDisplay display, EGLSurface surface)
        : swap(swap), display(display), surface(surface) {}
    bool CopiesParts() const override { return false; }
    void Show(int x, int y, int w, int h) override {
        const EGLint rect[4] = {x, y, w, h};
        swap(display, surface, rect, 1);
    }

  private:
    PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC swap;
    EGLDisplay display;
    EGLSurface surface;
};

bool HasWord(const char* list, const char* word) {
    return list &&
           (std::string(" ") + list + " ").find(std::string(" ") + word + " ") != std::string::npos;
}

// A copy is not held to the display's refresh, so it is only taken where frames are drawn in
// software: no swap of those waits for the refresh either, and it is there that the whole-window
// send costs the most. A GPU keeps its swap, which waits for the refresh and does not tear.
bool DrawsInSoftware() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(glfwGetProcAddress("glGetString"));
    const unsigned int rendererName = 0x1F01; // GL_RENDERER
    const unsigned char* renderer = getString ? getString(rendererName) : nullptr;
    if (!renderer) return false;
    std::string name(reinterpret_cast<const char*>(renderer));
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}
} // namespace

std::unique_ptr<PartialPresent> PartialPresent::Copying(GLFWwindow* window) {
    if (glfwGetWindowAttrib(window, GLFW_CONTEXT_CREATION_API) != GLFW_NATIVE_CONTEXT_API ||
        !glfwExtensionSupported("GLX_MESA_copy_sub_buffer") || !DrawsInSoftware())
        return nullptr;
    auto copy =
        reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(glfwGetProcAddress("glXCopySubBufferMESA"));
    Display* display = glfwGetX11Display();
    const GLXWindow drawable = glfwGetGLXWindow(window);
    if (!copy || !display || !drawable) return nullptr;
    return std::make_unique<GlxCopy>(copy, display, drawable);
}

std::unique_ptr<PartialPresent> PartialPresent::Damaging(GLFWwindow* window) {
    if (glfwGetWindowAttrib(window, GLFW_CONTEXT_CREATION_API) != GLFW_EGL_CONTEXT_API)
        return nullptr;
    EGLDisplay display = glfwGetEGLDisplay();
    EGLSurface surface = glfwGetEGLSurface(window);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return nullptr;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // Both take the same arguments: rectangles of x, y, width and height from the bottom left.
    const char* name =
        HasWord(extensions, "EGL_KHR_swap_buffers_with_damage")   ? "eglSwapBuffersWithDamageKHR"
        : HasWord(extensions, "EGL_EXT_swap_buffers_with_damage") ? "eglSwapBuffersWithDamageEXT"
                                                                  : nullptr;
    if (!name) return nullptr;
    auto swap = reinterpret_cast<PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC>(eglGetProcAddress(name));
    if (!swap) return nullptr;
    return std::make_unique<EglDamage>(swap, display, surface);
}
