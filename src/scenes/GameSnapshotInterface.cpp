// The interface part of the runner's dump: screens and controls shown, labels, progress bar,
// key counter and gifts.
#include <cstdio>

#include "platform/SceneObject.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "scenes/Scenario.h"
#include "ui/UIController.h"

using json = nlohmann::ordered_json;

namespace {
bool Shown(const SceneObject* o) {
    if (!o || !o->ActiveInHierarchy()) return false;
    for (const SceneObject* p = o; p; p = p->Parent())
        if (p->localScale.x <= 1e-4f || p->localScale.y <= 1e-4f) return false;
    return true;
}
std::string TextOf(const Text* t) {
    return t ? t->text : std::string();
}
} // namespace

json DumpInterface() {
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
    for (const char* name :
         {"nextButton", "coinClaimButton", "noThanksButton", "continueButton", "restartButton",
          "backButton", "skipButton", "stageSkipNext", "stageSkipPrev", "settingButton",
          "soundSwitch", "hapticSwitch", "prevStageButton", "facebookButton", "instagramButton",
          "youtubeButton"}) {
        SceneObject* o = ui->gameObject->Find(name);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) continue;
        json bj = {{"shown", Shown(o)}, {"interactable", b->IsInteractable()}};
        if (auto* r = o->GetComponent<RectNode>()) bj["x"] = r->anchoredPosition.x;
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
    return d;
}
