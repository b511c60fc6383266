// Finding a control by its script name and asking whether a finger could tap it.
#include "scenes/InterfaceControl.h"

#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectNode.h"
#include "ui/UIController.h"

// Fills in as much as it can and never fails outright: without an interface or a matching node the
// defaults stay, so callers check Found() before they rely on the box.
InterfaceControl InterfaceControl::Find(const std::string& name) {
    InterfaceControl c;
    UIController* ui = UIController::instance;
    if (!ui) return c;
    // Controls are found by the name of their node, which is the controller's field name.
    c.object = ui->gameObject->Find(name == "lobby" ? "lobbyTouch" : name);
    if (!c.object) return c;
    c.button = c.object->GetComponent<Button>();
    c.rect = c.object->GetComponent<RectNode>();
    c.shown = Shown(c.object);
    c.interactable = c.button && c.button->IsInteractable();
    if (c.rect) c.box = c.rect->ScreenRect();
    return c;
}

const std::vector<std::string>& InterfaceControl::Names() {
    static const std::vector<std::string> names = {
        "nextButton",        "coinClaimButton", "noThanksButton",  "continueButton",
        "restartButton",     "backButton",      "skipButton",      "stageSkipNext",
        "stageSkipPrev",     "settingButton",   "soundSwitch",     "hapticSwitch",
        "prevStageButton",   "facebookButton",  "instagramButton", "youtubeButton",
        "settingCloseButton"};
    return names;
}

bool InterfaceControl::Shown(const SceneObject* o) {
    if (!o || !o->ActiveInHierarchy()) return false;
    // Climbs to the root, since a scale near zero on an ancestor hides a control whose own scale
    // is 1. Either axis is enough, and negative scales count as hidden too.
    for (const SceneObject* p = o; p; p = p->Parent())
        if (p->localScale.x <= 1e-4f || p->localScale.y <= 1e-4f) return false;
    return true;
}

// The first reason that applies wins. A missing button leaves interactable false, so the hit test
// is reached only with a real button to compare against.
const char* InterfaceControl::Refusal() const {
    if (!shown || box.size.x < 1 || box.size.y < 1) return "hidden";
    if (!interactable) return "not interactable";
    if (Button::ButtonAt(Centre()) != button) return "covered";
    return nullptr;
}
