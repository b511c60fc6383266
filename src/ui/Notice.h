// A line of text that shows for a moment and fades away: the "no video" answer of a rewarded
// button, and the captions that explain a mechanic the first time it appears.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Tween.h"

class CanvasGroup;
class SceneObject;
class Text;

class Notice : public Component {
  public:
    Text* text = nullptr;         // the line; empty text keeps the authored one
    CanvasGroup* group = nullptr; // fades the line with its backdrop
    double fadeSeconds = 0.15;
    double holdSeconds = 1.5;

    // Shows the line now (a line still up is replaced) and fades it out after holdSeconds.
    void Show(const std::string& line = {});
    // Adds a notice to a layout node: its text is the first text at or below it, and it fades
    // through a group on the node (added when the layout gave none). Starts hidden.
    static Notice* On(SceneObject* node, double holdSeconds);
    void Hide();
    bool Showing() const;

  private:
    SequencePtr shown;
};
