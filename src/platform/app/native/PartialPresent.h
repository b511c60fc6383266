// Shows part of a window's picture instead of all of it, in whichever way its window system
// offers: a copy of that part from the back buffer (GLX), or a swap told which part changed
// (EGL). Kept apart from the backend because the X headers it needs clash with our names.
#pragma once

#include <memory>

struct GLFWwindow;

class PartialPresent {
  public:
    virtual ~PartialPresent() = default;

    // Through GLX, when the window's context is GLX's, frames are drawn in software and the
    // driver copies parts of the back buffer to the window; none otherwise.
    static std::unique_ptr<PartialPresent> Copying(GLFWwindow* window);
    // Through an EGL swap that takes the changed part, when the display offers one; none
    // otherwise. Only worth having on a swap that preserves the back buffer.
    static std::unique_ptr<PartialPresent> Damaging(GLFWwindow* window);

    // True for a copy: the back buffer is never swapped, so it keeps its contents without asking
    // and every frame, whole ones too, is shown through Show.
    virtual bool CopiesParts() const = 0;
    // Shows w x h pixels from (x, y), origin bottom left.
    virtual void Show(int x, int y, int w, int h) = 0;
};
