// The game part of the snapshot: the play state, stage numbers, counters, runners, lines and
// cells.
#include "scenes/GameSnapshot.h"

#include <cmath>
#include <cstdio>

#include "board/GameController.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/services/Mediation.h"
#include "state/GameManager.h"

using json = nlohmann::json;

namespace {
json Cell(CellIndex c) {
    return json::array({c.x, c.y});
}
json Point(Vec3 p) {
    // The widening to double comes before the rounding, so the JSON prints short numbers: 0.1f
    // widens to about 0.1000000015, becomes 100 after scaling and rounding, and is written as 0.1.
    auto r = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    return json::array({r(p.x), r(p.y), r(p.z)});
}
json Pixel(const SnapshotView& view, Vec3 world) {
    Vec2 p = view.toPixels(world);
    return json::array({p.x, p.y});
}

// Has two outputs: the runners are returned, and the world-space lines are appended to the
// caller's array. A runner without a line renderer adds nothing to lines, so the two arrays can
// differ in length and have to be matched by "pair", not by position.
json Runners(GameController& gc, json& lines, const SnapshotView* view) {
    json runners = json::array();
    for (Tile* power : gc.startTileList) {
        Player* p = power->player;
        if (!p) continue;
        json r = {{"pair", p->num},
                  {"cell", Cell(p->index)},
                  {"moving", p->isMoving},
                  {"selected", p->isSelected},
                  {"connected", power->isConnected}};
        // With a view, "linePx" is written even when there is no line renderer; it is then an
        // empty array.
        if (view) {
            r["px"] = Pixel(*view, p->gameObject->Position());
            json px = json::array();
            if (p->lineRenderer)
                for (Vec3 v : p->lineRenderer->points)
                    px.push_back(Pixel(*view, v));
            r["linePx"] = px;
        }
        runners.push_back(r);
        if (p->lineRenderer) {
            json pts = json::array();
            for (Vec3 v : p->lineRenderer->points)
                pts.push_back(Point(v));
            lines.push_back({{"pair", p->num}, {"points", pts}});
        }
    }
    return runners;
}

json Cells(GameController& gc, const SnapshotView* view) {
    json cells = json::array();
    for (auto& row : gc.tileList) {
        for (Tile* t : row) {
            json c = {{"cell", Cell(t->index)}, {"kind", std::string(ToString(t->tileInfo))}};
            // A negative number means the tile has none, and the key is left out instead of being
            // written as -1.
            if (t->num >= 0) c["num"] = t->num;
            if (t->tileMaterial) c["color"] = HexColor(t->tileMaterial->color);
            // Starts at 1 because child 0 is the "Light" object that MakeCell creates first.
            // "coin" and "key" appear only when true, so a reader has to treat a missing key as
            // false.
            for (int i = 1; i < t->gameObject->ChildCount(); ++i) {
                SceneObject* o = t->gameObject->GetChild(i);
                if ((o->name == "Coin" || o->name == "Key") && o->ActiveSelf())
                    c[o->name == "Coin" ? "coin" : "key"] = true;
            }
            if (view) {
                c["colorNum"] = t->colorNum;
                c["px"] = Pixel(*view, t->gameObject->Position());
            }
            cells.push_back(c);
        }
    }
    return cells;
}
} // namespace

std::string HexColor(Color c) {
    // Clamps before scaling, then adds one half so that the cast rounds to nearest: 0.5 gives
    // 127.5 + 0.5 = 128, written as 80. Alpha is not part of the result.
    auto b = [](float v) { return static_cast<int>(v < 0 ? 0 : v > 1 ? 255 : v * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    return buf;
}

// Sections whose source object does not exist are left out, not filled with defaults, so readers
// have to test for a key before using it.
json GameSnapshot::Take(const SnapshotView* view) {
    json d = json::object();
    GameManager* gm = GameManager::instance;
    GameController* gc = GameController::instance;
    if (gm) {
        d["state"] = ToString(gm->state);
        d["stageNum"] = gm->stageNum;
        d["coin"] = {{"total", gm->totalCoin}, {"current", gm->currentCoin}};
        d["key"] = {{"total", gm->totalKey}, {"current", gm->currentKey}};
    }
    if (gc) {
        d["boardStage"] = gc->stageNum;
        d["currentStageNum"] = gc->currentStageNum;
        d["mapSize"] = Cell(gc->mapSize);
        d["selected"] = gc->player ? json(gc->player->num) : json(nullptr);
        d["connected"] = gc->currentConnectedCount;
        d["winCount"] = gc->winCount;
        d["isWin"] = gc->isWin;
        // Runners fills this array as a side effect, so it has to run before lines is stored in
        // the snapshot.
        json lines = json::array();
        d["runners"] = Runners(*gc, lines, view);
        d["lines"] = lines;
        d["cells"] = Cells(*gc, view);
    }
    json ui = Interface(view);
    if (!ui.empty()) d["interface"] = ui;
    if (World::HasCurrent()) d["scene"] = World::Current().ActiveSceneName();
    if (view) {
        d["handheld"] = view->handheld;
        d["screen"] = json::array({Screen::width.Get(), Screen::height.Get()});
        const ScreenInsets& in = Screen::safeArea;
        d["safeArea"] = json::array({in.top, in.right, in.bottom, in.left});
        // Filled in by ShownBannerRect; "banner" is written only when that call returns true.
        Rect banner;
        if (MediationService* ads = MediationService::instance; ads && ads->ShownBannerRect(banner))
            d["banner"] = json::array({banner.min.x, banner.min.y, banner.size.x, banner.size.y});
    }
    return d;
}
