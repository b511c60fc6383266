// The scenario runner's commands, played through a table by kind, and its output lines.
#include "scenes/Scenario.h"

#include <cmath>
#include <ostream>

#include "analytics/PlayEvents.h"
#include "base/Log.h"
#include "board/GameController.h"
#include "board/solver/Solver.h"
#include "pieces/Player.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/services/Haptics.h"
#include "scenes/GameSnapshot.h"
#include "scenes/InterfaceControl.h"
#include "state/GameManager.h"
#include "ui/UIController.h"

using json = nlohmann::ordered_json;

namespace {
double Now() {
    return std::round(Time::realtimeSinceStartup * 10000.0) / 10000.0;
}
} // namespace

Scenario::Scenario(GameApp& a, std::ostream& o) : app(a), out(o), pointer(a.GetWorld()) {
    logSink = Log::AddSink([this](LogLevel level, const std::string& text) {
        Emit({{"log", text}, {"level", level == LogLevel::Error ? "error" : "info"}});
    });
    prefsListener = Prefs::AddListener([this](const PrefsChange& c) {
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

void Scenario::RunPointer() {
    while (!pointer.Idle())
        app.Step();
}

bool Scenario::WaitFor(const std::function<bool()>& done, double limitSeconds) {
    double until = Time::realtimeSinceStartup + limitSeconds;
    while (!done()) {
        if (Time::realtimeSinceStartup > until) return false;
        app.Step();
    }
    return true;
}

Scenario::Play Scenario::Handler(ScriptCommand::Kind kind) {
    using K = ScriptCommand::Kind;
    static const std::pair<K, Play> table[] = {
        {K::WAIT, &Scenario::PlayWait},       {K::SWIPE, &Scenario::PlayPointer},
        {K::PRESS, &Scenario::PlayPointer},   {K::DRAG, &Scenario::PlayPointer},
        {K::RELEASE, &Scenario::PlayPointer}, {K::TAP, &Scenario::PlayTap},
        {K::SELECT, &Scenario::PlaySelect},   {K::SOLVE, &Scenario::PlaySolve},
        {K::DUMP, &Scenario::PlayDump},       {K::PAUSE, &Scenario::PlayAppEvent},
        {K::FOCUS, &Scenario::PlayAppEvent},
    };
    for (auto& [k, play] : table)
        if (k == kind) return play;
    return nullptr;
}

bool Scenario::RunLine(const std::string& line, std::string& error) {
    ScriptLine parsed = ParseScriptLine(line, ++lineNumber);
    if (!parsed.error.empty()) {
        error = parsed.error;
        return false;
    }
    return !parsed.command || Run(*parsed.command, error);
}

bool Scenario::Run(const ScriptCommand& c, std::string& error) {
    Play play = Handler(c.kind);
    std::string why;
    if (play && (this->*play)(c, why)) return true;
    error = c.Error(play ? why : "not played by the runner");
    return false;
}

bool Scenario::PlayWait(const ScriptCommand& c, std::string&) {
    app.AdvanceSeconds(c.seconds);
    return true;
}

bool Scenario::PlayPointer(const ScriptCommand& c, std::string&) {
    QueuePointer(c, pointer);
    RunPointer();
    return true;
}

bool Scenario::PlaySelect(const ScriptCommand& c, std::string& error) {
    GameController* gc = app.Board();
    if (!gc) {
        error = "no board";
        return false;
    }
    if (c.pair >= static_cast<int>(gc->startTileList.size())) {
        error = "this board has no pair " + std::to_string(c.pair);
        return false;
    }
    gc->SelectPower(c.pair);
    return true;
}

// The window minimised or the page hidden, and back; focus lost and gained. While paused a
// wait passes no game time.
bool Scenario::PlayAppEvent(const ScriptCommand& c, std::string&) {
    if (c.kind == ScriptCommand::Kind::PAUSE)
        app.SetPaused(c.on);
    else
        app.SetFocus(c.on);
    return true;
}

bool Scenario::PlayDump(const ScriptCommand&, std::string&) {
    Emit({{"dump", GameSnapshot::Take()}});
    return true;
}

namespace {
StagePtr RecordOf(const GameController& gc) {
    if (!gc.stageData) return nullptr;
    for (auto& s : gc.stageData->Stages())
        if (s && s->stageNumber == gc.stageNum) return s;
    return nullptr;
}
} // namespace

bool Scenario::PlaySolve(const ScriptCommand&, std::string& error) {
    GameController* gc = app.Board();
    StagePtr record = gc ? RecordOf(*gc) : nullptr;
    if (!record) {
        error = "no board is built";
        return false;
    }
    BoardGrid grid(*record);
    auto inPlay = [] {
        GameController* g = GameController::instance;
        GameManager* s = GameManager::instance;
        return g && s &&
               (g->isWin || s->state == State::CLEAR ||
                (s->state == State::PLAY && g->player && !g->player->isMoving));
    };
    for (int guard = 0; guard < 1000; ++guard) {
        if (!WaitFor(inPlay, 10.0)) {
            error = "no pair came into play";
            return false;
        }
        gc = app.Board();
        if (gc->isWin || GameManager::instance->state == State::CLEAR) break;
        Player* runner = gc->player;
        PairSolution plan = SolvePair(grid, runner->index, runner->num);
        if (!plan.solvable) {
            error = "pair " + std::to_string(runner->num) + " cannot reach its building";
            return false;
        }
        for (SwapDirection d : plan.swipes) {
            pointer.FingerSwipe(SwipeVector(d));
            RunPointer();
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
        error = "the stage did not clear";
        return false;
    }
    return true;
}

bool Scenario::PlayTap(const ScriptCommand& c, std::string& error) {
    if (c.control.empty()) return PlayPointer(c, error);
    if (!UIController::instance) {
        error = "this run has no interface";
        return false;
    }
    InterfaceControl control = InterfaceControl::Find(c.control);
    if (!control.Found()) {
        error = "no control named \"" + c.control + "\"";
        return false;
    }
    if (const char* why = control.Refusal()) {
        Emit({{"tap", c.control}, {"ignored", why}});
        return true;
    }
    pointer.Press(control.Centre());
    pointer.Release();
    RunPointer();
    return true;
}
