// The interface part of the snapshot: screens and controls shown, labels, progress bar, key
// counter and gifts.
#include <cstdio>

#include "platform/SceneObject.h"
#include "platform/services/VideoPlayer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"
#include "promo/CPButton.h"
#include "scenes/GameSnapshot.h"
#include "scenes/InterfaceControl.h"
#include "ui/MechanicCaptions.h"
#include "ui/Notice.h"
#include "ui/SwipeHint.h"
#include "ui/UIController.h"
#include "ui/VideoOffers.h"

using json = nlohmann::json;

namespace {
// Shares the test that the controls use, so the "screens" flags and the "shown" flags of controls
// follow one rule.
bool Shown(const SceneObject* o) {
    return InterfaceControl::Shown(o);
}
std::string TextOf(const Text* t) {
    return t ? t->text : std::string();
}
// Where a finger would tap each control a script names, and whether the tap would reach it.
json Controls() {
    json controls = json::object();
    // These two are missing from InterfaceControl::Names(), so they appear under "controls" but
    // not under "buttons", which walks that list alone.
    std::vector<std::string> names{"lobby", "adClose"};
    names.insert(names.end(), InterfaceControl::Names().begin(), InterfaceControl::Names().end());
    for (const std::string& name : names) {
        InterfaceControl c = InterfaceControl::Find(name);
        // Needs both a button and a rect; without the rect the box would keep its default and the
        // pixel values would mean nothing.
        if (!c.Found()) continue;
        Vec2 at = c.Centre();
        controls[name] = {
            {"shown", c.shown},
            {"tappable", c.Tappable()},
            {"px", json::array({at.x, at.y})},
            {"box", json::array({c.box.min.x, c.box.min.y, c.box.size.x, c.box.size.y})}};
    }
    return controls;
}
} // namespace

namespace {
// The swipe hint: the way its hand shows, and the hand's centre on screen, now and where each
// round starts.
json Hint(const UIController& ui) {
    // An empty object stands for no hint, so the keys below are either all present or all absent.
    if (!ui.swipeHint || !ui.swipeHint->hand) return json::object();
    SceneObject* obj = ui.swipeHint->hand->gameObject;
    UiSpace hand = SpaceOf(obj);
    Vec2 at = Transform(hand.toScreen, hand.rect.Center());
    // Stays an empty array when the hand has no parent, since the start point is given relative to
    // the parent.
    json from = json::array();
    if (obj->Parent()) {
        UiSpace parent = SpaceOf(obj->Parent());
        // HandStart is an offset from the centre of the parent's rectangle in the parent's own
        // units, so it is added before the change to screen pixels, not after.
        Vec2 f = Transform(parent.toScreen, parent.rect.Center() + ui.swipeHint->HandStart());
        from = {f.x, f.y};
    }
    return {{"direction", std::string(ToString(ui.swipeHint->Direction()))},
            {"hand", {at.x, at.y}},
            {"from", from},
            {"alpha", ui.swipeHint->hand->color.a}};
}

// The passing lines up now: a caption, or the answer of a rewarded offer without a video.
json Notices(const UIController& ui) {
    json lines = json::array();
    // Accepts null, so callers can pass optional notices straight in. A notice counts only while
    // it is showing and has a text node.
    auto add = [&lines](const Notice* n) {
        if (n && n->Showing() && n->text) lines.push_back(n->text->text);
    };
    if (ui.videoOffers) add(ui.videoOffers->noVideo);
    if (ui.captions)
        for (const auto& l : ui.captions->lessons)
            add(l.line);
    return lines;
}
} // namespace

json GameSnapshot::Interface(const SnapshotView* view) {
    UIController* ui = UIController::instance;
    // Take drops the "interface" key when it gets an empty object, so the absence of a live
    // controller shows up as a missing section.
    if (!ui) return json::object();
    json d = json::object();
    // "settings" comes from the controller's own open flag, while the other entries ask whether
    // the object is really visible, including the scale of its ancestors.
    d["screens"] = {{"lobby", Shown(ui->lobbyObject)},
                    {"inGame", Shown(ui->inGameObject)},
                    {"settings", ui->settingOpen},
                    {"clearWord", ui->clearTextRect && Shown(ui->clearTextRect->gameObject)},
                    {"keyPanel", ui->keyInfoRect && Shown(ui->keyInfoRect->gameObject)},
                    {"newHouse", ui->newHouseRect && Shown(ui->newHouseRect->gameObject)}};
    json buttons = json::object();
    for (const std::string& name : InterfaceControl::Names()) {
        InterfaceControl c = InterfaceControl::Find(name);
        // Looser than the test in Controls: a button without a rect is still listed here, only
        // without its "x".
        if (!c.button) continue;
        json bj = {{"shown", c.shown}, {"interactable", c.interactable}};
        if (c.rect) bj["x"] = c.rect->anchoredPosition.x;
        buttons[name] = bj;
    }
    d["buttons"] = buttons;
    d["labels"] = {{"stage", TextOf(ui->stageText)},
                   {"coin", TextOf(ui->coinText)},
                   {"keys", TextOf(ui->keyCountText)},
                   {"clear", TextOf(ui->clearText)},
                   {"touchToStart", TextOf(ui->touchtoStartText)}};
    json dots = json::array();
    // Empty slots are skipped, so a position in "dots" matches the position in stagePoint only
    // while no earlier slot is empty.
    for (Image* dot : ui->stagePoint) {
        if (!dot) continue;
        // The effect component is optional. "pulsing" looks at the active flag of the effect's own
        // object, not at whether its parents are active.
        auto* e = dot->gameObject->GetComponent<StagePointEffect>();
        dots.push_back(
            {{"color", HexColor(dot->color)},
             {"pulsing", e && e->effectRect && e->effectRect->gameObject->ActiveSelf()}});
    }
    d["progress"] = {{"width", ui->progressBar ? ui->progressBar->sizeDelta.x : 0.0f},
                     {"dots", dots},
                     {"coinIcon", ui->coinImage && ui->coinImage->ActiveSelf()},
                     {"keyIcon", ui->keyImage && ui->keyImage->ActiveSelf()}};
    d["tutorialIsPlaying"] = ui->tutorialIsPlaying;
    d["keyCount"] = ui->keyCount;
    d["newHouseIndex"] = ui->newHouseIndex;
    d["soundValue"] = ui->soundValue;
    d["hapticValue"] = ui->hapticValue;
    d["gift"] = ui->giftImage ? ui->giftImage->fillAmount : 0.0f;
    d["hint"] = Hint(*ui);
    if (ui->videoOffers)
        d["videoOffers"] = {{"ready", VideoOffers::Ready()},
                            {"unavailableAlpha", ui->videoOffers->unavailableAlpha}};
    d["notices"] = Notices(*ui);
    // "promo" is written only when both the node and its component exist.
    if (SceneObject* promo = ui->gameObject->Find("promoButton"))
        if (auto* cp = promo->GetComponent<Vorlane::CPButton>()) {
            // Becomes true as soon as one of the raw images is enabled; the loop only accumulates
            // and never resets it.
            bool pictures = false;
            for (const RawImage* r : cp->_rawImages)
                pictures = pictures || r->enabled;
            d["promo"] = {{"entry", cp->_mediaIndex},
                          {"pictures", pictures},
                          {"failed", cp->_vp && cp->_vp->Failed()}};
        }
    // Done only with a view, because the boxes and hit tests matter to a front end that has a
    // screen.
    if (view) d["controls"] = Controls();
    return d;
}
