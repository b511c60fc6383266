// Test hooks of the web build, read by the browser tests: a snapshot of the play state and of
// the board (each cell and runner with the screen pixel the renderer draws it at). Read-only:
// nothing here changes the game.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "board/GameController.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/gl/RenderView.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "ui/UIController.h"

// clang-format off
EM_JS(void, gg_test_publish, (const char* json), {
    Module['gridglowSnapshot'] = JSON.parse(UTF8ToString(json));
});
// clang-format on

namespace {
nlohmann::json Pixel(const RenderView& view, Vec3 world) {
    Vec3 p = view.ToPixels(world);
    return {p.x, p.y};
}
} // namespace

// Publishes the snapshot as Module.gridglowSnapshot.
extern "C" EMSCRIPTEN_KEEPALIVE void gridglow_test_snapshot() {
    using nlohmann::json;
    json s;
    s["handheld"] = Device::isHandheld.Get();
    s["screen"] = {Screen::width.Get(), Screen::height.Get()};
    s["state"] = GameManager::instance ? ToString(GameManager::instance->state) : "none";
    GameController* gc = GameController::instance;
    if (!gc) {
        gg_test_publish(s.dump().c_str());
        return;
    }
    RenderView view = MakeRenderView(Camera::main, Screen::width, Screen::height);
    s["stageNum"] = gc->stageNum;
    s["currentStageNum"] = gc->currentStageNum;
    s["mapSize"] = {gc->mapSize.x, gc->mapSize.y};
    s["winCount"] = gc->winCount;
    s["connected"] = gc->currentConnectedCount;
    json cells = json::array(), runners = json::array();
    for (const auto& row : gc->tileList) {
        for (const Tile* t : row) {
            if (!t) continue;
            cells.push_back({{"x", t->index.x},
                             {"y", t->index.y},
                             {"kind", std::string(ToString(t->tileInfo))},
                             {"num", t->num},
                             {"colorNum", t->colorNum},
                             {"px", Pixel(view, t->gameObject->Position())}});
            const Player* p = t->tileInfo == TileInfo::POWER ? t->player : nullptr;
            if (!p) continue;
            json line = json::array();
            if (p->lineRenderer)
                for (const Vec3& q : p->lineRenderer->points)
                    line.push_back(Pixel(view, q));
            runners.push_back({{"num", p->num},
                               {"cell", {p->index.x, p->index.y}},
                               {"moving", p->isMoving},
                               {"selected", p->isSelected},
                               {"px", Pixel(view, p->gameObject->Position())},
                               {"line", line}});
        }
    }
    s["cells"] = cells;
    s["runners"] = runners;
    // The interface's controls: whether a finger could tap each, and where (screen pixels,
    // origin bottom-left, as the rest of the snapshot).
    if (UIController* ui = UIController::instance) {
        json controls = json::object();
        for (const char* name :
             {"lobbyTouch", "nextButton", "coinClaimButton", "noThanksButton", "continueButton",
              "restartButton", "backButton", "skipButton", "settingButton"}) {
            SceneObject* o = ui->gameObject->Find(name);
            Button* b = o ? o->GetComponent<Button>() : nullptr;
            RectNode* r = o ? o->GetComponent<RectNode>() : nullptr;
            if (!b || !r) continue;
            Rect box = r->ScreenRect();
            Vec2 c = box.Center();
            bool shown = o->ActiveInHierarchy() && box.size.x >= 1 && box.size.y >= 1;
            controls[name] = {
                {"shown", shown},
                {"tappable", shown && b->IsInteractable() && Button::ButtonAt(c) == b},
                {"px", {c.x, c.y}}};
        }
        s["controls"] = controls;
        s["stageLabel"] = ui->stageText ? ui->stageText->text : "";
    }
    gg_test_publish(s.dump().c_str());
}
