// Script commands and the output lines of the scenario runner.
#include "scenes/Scenario.h"

#include <cmath>
#include <ostream>

#include "analytics/PlayEvents.h"
#include "board/GameController.h"
#include "board/solver/Solver.h"
#include "pieces/Player.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectNode.h"
#include "state/GameManager.h"
#include "ui/UIController.h"

using json = nlohmann::ordered_json;

namespace {
constexpr float kSwipeLength = 150.0f;

double Now() {
    return std::round(Time::realtimeSinceStartup * 10000.0) / 10000.0;
}
} // namespace

Scenario::Scenario(GameApp& a, std::ostream& o) : app(a), out(o), pointer(a.GetWorld()) {
    logSink =
        Log::AddSink([this](LogLevel level, const std::string& text) { EmitLog(level, text); });
    // A write is reported as done only once the store holds it.
    prefsListener = Prefs::AddListener([this](const PrefsChange& c) {
        if (!c.saved) {
            EmitLog(LogLevel::Error, "Prefs: " + c.key + " was not saved");
            return;
        }
        json line = json::parse(c.ToJsonLine(), nullptr, false);
        if (!line.is_discarded()) Emit(line);
    });
    eventListener = PlayEvents::AddListener([this](const AppEvent& e) {
        json params = json::object();
        for (auto& [k, v] : e.params)
            params[k] = v;
        Emit({{"event", e.name}, {"value", e.value}, {"params", params}});
    });
    hapticListener = Haptics::AddListener([this](HapticPattern p) {
        Emit({{"haptic", ToString(p)}});
    });
    sceneListener = app.GetWorld().AddSceneLoaded([this](int index, const std::string& name) {
        Emit({{"scene", name}, {"index", index}});
    });
}

Scenario::~Scenario() {
    Log::RemoveSink(logSink);
    Prefs::RemoveListener(prefsListener);
    PlayEvents::RemoveListener(eventListener);
    Haptics::RemoveListener(hapticListener);
    app.GetWorld().RemoveSceneLoaded(sceneListener);
}

void Scenario::Emit(json obj) {
    json line = {{"t", Now()}};
    for (auto& [k, v] : obj.items())
        line[k] = v;
    out << line.dump() << "\n";
    out.flush();
}

void Scenario::EmitLog(LogLevel level, const std::string& text) {
    Emit({{"log", text}, {"level", level == LogLevel::Error ? "error" : "info"}});
}

void Scenario::RunPointer() {
    while (!pointer.Idle())
        app.Step();
}

void Scenario::Wait(double seconds) {
    app.AdvanceSeconds(seconds);
}

bool Scenario::WaitFor(const std::function<bool()>& done, double limitSeconds) {
    double until = Time::realtimeSinceStartup + limitSeconds;
    while (!done()) {
        if (Time::realtimeSinceStartup > until) return false;
        app.Step();
    }
    return true;
}

bool Scenario::Swipe(const std::string& dir, std::string& error) {
    Vec2 d;
    if (dir == "up")
        d = {0, kSwipeLength};
    else if (dir == "down")
        d = {0, -kSwipeLength};
    else if (dir == "left")
        d = {-kSwipeLength, 0};
    else if (dir == "right")
        d = {kSwipeLength, 0};
    else {
        error = "swipe must be \"up\", \"down\", \"left\" or \"right\"";
        return false;
    }
    Vec2 centre{Screen::width / 2.0f, Screen::height / 2.0f};
    pointer.Swipe(centre, d);
    RunPointer();
    return true;
}

namespace {
const char* SwipeName(SwapDirection d) {
    switch (d) {
    case SwapDirection::UP:
        return "up";
    case SwapDirection::DOWN:
        return "down";
    case SwapDirection::LEFT:
        return "left";
    case SwapDirection::RIGHT:
        return "right";
    default:
        return "none";
    }
}

StagePtr RecordOf(const GameController& gc) {
    if (!gc.stageData) return nullptr;
    for (auto& s : gc.stageData->Stages())
        if (s && s->stageNumber == gc.stageNum) return s;
    return nullptr;
}
} // namespace

bool Scenario::Solve(std::string& error) {
    GameController* gc = app.Board();
    StagePtr record = gc ? RecordOf(*gc) : nullptr;
    if (!record) {
        error = "solve: no board is built";
        return false;
    }
    BoardGrid grid(*record);
    auto inPlay = [] {
        auto* g = GameController::instance;
        auto* s = GameManager::instance;
        return g && s &&
               (g->isWin || s->state == State::CLEAR ||
                (s->state == State::PLAY && g->player && !g->player->isMoving));
    };
    for (int guard = 0; guard < 1000; ++guard) {
        if (!WaitFor(inPlay, 10.0)) {
            error = "solve: no pair came into play";
            return false;
        }
        gc = app.Board();
        if (gc->isWin || GameManager::instance->state == State::CLEAR) break;
        Player* runner = gc->player;
        PairSolution plan = SolvePair(grid, runner->index, runner->num);
        if (!plan.solvable) {
            error = "solve: pair " + std::to_string(runner->num) + " cannot reach its building";
            return false;
        }
        for (SwapDirection d : plan.swipes) {
            if (!Swipe(SwipeName(d), error)) return false;
            // Arrows and teleports chain further moves; wait until the runner rests or connects.
            WaitFor([runner] { return !runner->isMoving; }, 10.0);
            app.Step();
            WaitFor([runner] { return !runner->isMoving; }, 10.0);
        }
    }
    // The clear wave ends with the clear state.
    if (!WaitFor(
            [] { return GameManager::instance && GameManager::instance->state == State::CLEAR; },
            20.0)) {
        error = "solve: the stage did not clear";
        return false;
    }
    return true;
}

bool Scenario::Tap(const std::string& name, std::string& error) {
    UIController* ui = UIController::instance;
    if (!ui) {
        error = "tap: this run has no interface";
        return false;
    }
    // Controls are found by the name of their node, which is the controller's field name.
    std::string node = name == "lobby" ? "lobbyTouch" : name;
    SceneObject* obj = ui->gameObject->Find(node);
    Button* button = obj ? obj->GetComponent<Button>() : nullptr;
    auto* rect = obj ? obj->GetComponent<RectNode>() : nullptr;
    if (!button || !rect) {
        error = "tap: no control named \"" + name + "\"";
        return false;
    }
    auto ignore = [&](const char* reason) {
        Emit({{"tap", name}, {"ignored", reason}});
        return true;
    };
    if (!obj->ActiveInHierarchy()) return ignore("hidden");
    Rect r = rect->ScreenRect();
    if (r.size.x < 1 || r.size.y < 1) return ignore("hidden");
    if (!button->IsInteractable()) return ignore("not interactable");
    Vec2 centre = r.min + r.size * 0.5f;
    if (Button::ButtonAt(centre) != button) return ignore("covered");
    pointer.Press(centre);
    pointer.Release();
    RunPointer();
    return true;
}

bool Scenario::RunLine(const std::string& line, std::string& error) {
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    json cmd = json::parse(line, nullptr, false);
    if (cmd.is_discarded() || !cmd.is_object() || cmd.size() != 1) {
        error = "each line must be one JSON object with one command";
        return false;
    }
    auto it = cmd.begin();
    const std::string& name = it.key();
    const json& v = it.value();
    auto point = [](const json& p, Vec2& out) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
        out = {p[0].get<float>(), p[1].get<float>()};
        return true;
    };
    if (name == "wait") {
        // Beyond an hour the virtual clock would step for days, or not at all once the number
        // of steps overflows.
        constexpr double kLongestWait = 3600;
        if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kLongestWait)) {
            error = "wait takes 0 to 3600 seconds";
            return false;
        }
        Wait(v.get<double>());
    } else if (name == "swipe") {
        if (!v.is_string()) {
            error = "swipe takes a direction";
            return false;
        }
        return Swipe(v.get<std::string>(), error);
    } else if (name == "press") {
        Vec2 p;
        if (!point(v, p)) {
            error = "press takes [x, y]";
            return false;
        }
        pointer.Press(p);
        RunPointer();
    } else if (name == "drag") {
        std::vector<Vec2> points;
        if (!v.is_array() || v.empty()) {
            error = "drag takes a list of [x, y]";
            return false;
        }
        for (auto& p : v) {
            Vec2 q;
            if (!point(p, q)) {
                error = "drag takes a list of [x, y]";
                return false;
            }
            points.push_back(q);
        }
        pointer.Drag(points);
        RunPointer();
    } else if (name == "release") {
        pointer.Release();
        RunPointer();
    } else if (name == "select") {
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000) {
            error = "select takes a pair number";
            return false;
        }
        if (!app.Board()) {
            error = "select: no board";
            return false;
        }
        app.Board()->SelectPower(v.get<int>());
    } else if (name == "solve") {
        return Solve(error);
    } else if (name == "tap") {
        if (!v.is_string()) {
            error = "tap takes the name of a control";
            return false;
        }
        return Tap(v.get<std::string>(), error);
    } else if (name == "dump") {
        json d = DumpGame();
        json ui = DumpInterface();
        if (!ui.empty()) d["interface"] = ui;
        Emit({{"dump", d}});
    } else {
        error = "unknown command \"" + name + "\"";
        return false;
    }
    return true;
}
