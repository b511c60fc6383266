// Base of what the interface draws: a colour (its alpha is the graphic's alpha) and whether it
// stops taps from reaching buttons beneath it.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class Graphic : public Component {
  public:
    Color color = Color::White();
    // A raycast target hides the buttons beneath it from taps (a tap on it reaches only the
    // button it belongs to, if any). Off by default: only buttons catch taps unless a scene
    // marks a blocker.
    bool raycastTarget = false;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};
