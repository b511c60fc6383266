// The notice line: fade in, hold, fade out, then switched off so it never takes a tap.
#include "ui/Notice.h"

#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

// Shows a line for a moment on a node that On has prepared. Show and Hide both kill the running
// sequence first, because its last step would otherwise switch off a newer line.
void Notice::Show(const std::string& line) {
    if (shown) shown->Kill();
    if (text && !line.empty()) text->text = line;
    gameObject->SetActive(true);
    // With no group there is nothing to fade, and the line stays until Hide.
    if (!group) return;
    auto seq = Tweens::NewSequence(this);
    seq->Append(Tweens::Fade(group, 1, fadeSeconds));
    seq->AppendInterval(holdSeconds);
    seq->Append(Tweens::Fade(group, 0, fadeSeconds * 2));
    seq->AppendCallback([this] { gameObject->SetActive(false); });
    shown = seq;
}

void Notice::Hide() {
    if (shown) shown->Kill();
    shown = nullptr;
    // The next Show then fades in from nothing.
    if (group) group->alpha = 0;
    gameObject->SetActive(false);
}

Notice* Notice::On(SceneObject* node, double holdSeconds) {
    if (!node) return nullptr;
    auto* n = node->AddComponent<Notice>();
    n->text = node->GetComponentInChildren<Text>(true);
    n->group = node->GetComponent<CanvasGroup>();
    if (!n->group) n->group = node->AddComponent<CanvasGroup>();
    n->group->blocksRaycasts = false; // a passing line never takes a tap
    n->holdSeconds = holdSeconds;
    n->Hide();
    return n;
}

bool Notice::Showing() const {
    // A node still switched on but fully faded does not count as showing.
    return gameObject->ActiveSelf() && (!group || group->alpha > 0);
}
