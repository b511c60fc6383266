// The interface part of the snapshot: screens and controls shown, labels, progress bar, key
// counter and gifts.
#include <cstdio>

#include "platform/SceneObject.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "scenes/GameSnapshot.h"
#include "scenes/InterfaceControl.h"
#include "ui/UIController.h"

using json = nlohmann::ordered_json;

namespace {
bool Shown(const SceneObject* o) {
    return InterfaceControl::Shown(o);
}
std::string TextOf(const Text* t) {
    return t ? t->text : std::string();
}
// Where a finger would tap each control a script names, and whether the tap would reach it.
json Controls() {
    json controls = json::object();
    std::vector<std::string> names{"lobby"};
    names.insert(names.end(), InterfaceControl::Names().begin(), InterfaceControl::Names().end());
    for (const std::string& name : names) {
        InterfaceControl c = InterfaceControl::Find(name);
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

json GameSnapshot::Interface(const SnapshotView* view) {
    UIController* ui = UIController::instance;
    if (!ui) return json::object();
    json d = json::object();
    d["screens"] = {{"lobby", Shown(ui->lobbyObject)},
                    {"inGame", Shown(ui->inGameObject)},
                    {"settings", ui->settingOpen},
                    {"clearWord", ui->clearTextRect && Shown(ui->clearTextRect->gameObject)},
                    {"keyPanel", ui->keyInfoRect && Shown(ui->keyInfoRect->gameObject)},
                    {"newHouse", ui->newHouseRect && Shown(ui->newHouseRect->gameObject)}};
    json buttons = json::object();
    for (const std::string& name : InterfaceControl::Names()) {
        InterfaceControl c = InterfaceControl::Find(name);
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
    for (Image* dot : ui->stagePoint) {
        if (!dot) continue;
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
    if (view) d["controls"] = Controls();
    return d;
}
