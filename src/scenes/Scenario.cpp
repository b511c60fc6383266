// The scenario runner's commands, played through a table by kind, and its output lines.
#include "scenes/Scenario.h"

#include <cmath>
#include <ostream>

#include "base/Log.h"
#include "board/GameController.h"
#include "board/solver/Solver.h"
#include "pieces/Player.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/services/AppEvents.h"
#include "platform/services/CivilTime.h"
#include "platform/services/Haptics.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/WallClock.h"
#include "promo/CPButton.h"
#include "scenes/GameSnapshot.h"
#include "scenes/InterfaceControl.h"
#include "state/GameManager.h"
#include "ui/UIController.h"

using json = nlohmann::ordered_json;

namespace {
// Rounds to four decimal places, so a time of 1.23456 is printed as 1.2346.
double Now() {
    return std::round(Time::realtimeSinceStartup * 10000.0) / 10000.0;
}
} // namespace

// Each subscription made here turns one kind of happening into a call that ends in Emit, so output
// lines come in the order the callbacks fire. They all capture this, so a new one needs its
// removal in the destructor. Counting starts from linesBefore, which keeps line numbers in
// messages true to the script after a restart.
Scenario::Scenario(GameApp& a, std::ostream& o, int linesBefore)
    : app(a), out(o), pointer(a.GetWorld()), lineNumber(linesBefore) {
    logSink =
        Log::AddSink([this](LogLevel level, const std::string& text) { EmitLog(level, text); });
    // A write is reported as done only once the store holds it.
    prefsListener = Prefs::AddListener([this](const PrefsChange& c) {
        if (!c.saved) {
            EmitLog(LogLevel::Error, "Prefs: " + c.key + " was not saved");
            return;
        }
        // With the last argument false the parser does not throw; text it cannot read comes back
        // as a discarded value and prints nothing.
        json line = json::parse(c.ToJsonLine(), nullptr, false);
        if (!line.is_discarded()) Emit(line);
    });
    eventListener = AppEventService::AddListener([this](const AppEvent& e) {
        json params = json::object();
        for (auto& [k, v] : e.params)
            params[k] = v;
        Emit({{"event", e.name}, {"value", e.value}, {"params", params}});
    });
    hapticListener = Haptics::AddListener([this](HapticPattern p) {
        Emit({{"haptic", ToString(p)}});
    });
    promoListener = Vorlane::CPButton::AddListener([this](int entry) {
        if (entry < 0)
            Emit({{"promo", "hidden"}});
        else
            Emit({{"promo", "play"}, {"entry", entry}});
    });
    urlListener = UrlOpener::AddListener([this](const std::string& url) { Emit({{"url", url}}); });
    sceneListener = app.GetWorld().AddSceneLoaded([this](int index, const std::string& name) {
        Emit({{"scene", name}, {"index", index}});
    });
    // The destructor repeats this test, so the two hooks are cleared under the same condition as
    // they were set.
    if (app.Ok()) {
        app.AdNetwork().onReport = [this](const std::string& what, const std::string& placement) {
            Emit({{"ad", what}, {"placement", placement}});
        };
        app.Attribution().onTrack = [this](const std::string& name) { Emit({{"track", name}}); };
    }
    // A run may have no services. onPost and onDone hold one callback each, so assigning here
    // replaces an earlier observer.
    if (RunServices* services = app.Services()) {
        services->onPost = [this](const std::string& url, const std::string& type,
                                  const std::string& body) { EmitPost(url, type, body); };
        services->onDone = [this](const std::string&, const HttpResult& r) {
            Emit({{"http", "done"},
                  {"status", r.responseCode},
                  {"error", r.error.empty() ? json(nullptr) : json(r.error)}});
        };
    }
}

// A form shows as its fields in order, a JSON body as itself.
void Scenario::EmitPost(const std::string& url, const std::string& type, const std::string& body) {
    json line = {{"http", "POST"}, {"url", url}};
    if (type == "application/x-www-form-urlencoded") {
        json form = json::array();
        // Each field becomes a two-element array, so a=1&b=2 prints as [["a","1"],["b","2"]] and a
        // repeated name is not merged here. A body that does not decode leaves the list empty, and
        // the line is still printed.
        if (auto fields = ParseUrlEncoded(body))
            for (auto& [name, value] : *fields)
                form.push_back({name, value});
        line["form"] = form;
    } else {
        json parsed = json::parse(body, nullptr, false);
        // A body that is not JSON is printed as a plain string.
        line["body"] = parsed.is_discarded() ? json(body) : parsed;
    }
    Emit(line);
}

// The callbacks hold a pointer to this object, so they must be gone before its members are. The
// app is used here too and therefore has to outlive the runner.
Scenario::~Scenario() {
    if (app.Ok()) {
        app.AdNetwork().onReport = nullptr;
        app.Attribution().onTrack = nullptr;
    }
    if (RunServices* services = app.Services()) {
        services->onPost = nullptr;
        services->onDone = nullptr;
    }
    Log::RemoveSink(logSink);
    Prefs::RemoveListener(prefsListener);
    AppEventService::RemoveListener(eventListener);
    Haptics::RemoveListener(hapticListener);
    Vorlane::CPButton::RemoveListener(promoListener);
    UrlOpener::RemoveListener(urlListener);
    app.GetWorld().RemoveSceneLoaded(sceneListener);
}

void Scenario::EmitLog(LogLevel level, const std::string& text) {
    Emit({{"log", text}, {"level", level == LogLevel::Error ? "error" : "info"}});
}

// The time is put in first and the keys of obj follow in their own order; a key "t" in obj would
// overwrite the time. Flushing after each line means a reader at the other end of a pipe sees it
// at once.
void Scenario::Emit(json obj) {
    json line = {{"t", Now()}};
    for (auto& [k, v] : obj.items())
        line[k] = v;
    out << line.dump() << "\n";
    out.flush();
}

// Queued gestures play out as frames are stepped, so callers queue first and then call this. It
// returns when the pointer has nothing left to play.
void Scenario::RunPointer() {
    while (!pointer.Idle())
        app.Step();
}

// The condition is tested before the clock, so one that already holds costs no frame, and one that
// comes true on the last frame still counts. The limit is in the game's time: started at 5.0 with
// a limit of 10, the wait fails at the first test past 15.0.
bool Scenario::WaitFor(const Callback<bool()>& done, double limitSeconds) {
    double until = Time::realtimeSinceStartup + limitSeconds;
    while (!done()) {
        if (Time::realtimeSinceStartup > until) return false;
        app.Step();
    }
    return true;
}

// Kinds that share a method are told apart again inside it by the command's own fields. A kind
// without a row gives nullptr, which Run turns into a failure, so a new command needs a row here.
Scenario::Play Scenario::Handler(ScriptCommand::Kind kind) {
    using K = ScriptCommand::Kind;
    static const std::pair<K, Play> table[] = {
        {K::WAIT, &Scenario::PlayWait},       {K::SWIPE, &Scenario::PlayPointer},
        {K::PRESS, &Scenario::PlayPointer},   {K::DRAG, &Scenario::PlayPointer},
        {K::RELEASE, &Scenario::PlayPointer}, {K::TAP, &Scenario::PlayTap},
        {K::SELECT, &Scenario::PlaySelect},   {K::SOLVE, &Scenario::PlaySolve},
        {K::DUMP, &Scenario::PlayDump},       {K::RESTART, &Scenario::PlayRestart},
        {K::CLOCK, &Scenario::PlayClock},     {K::PAUSE, &Scenario::PlayAppEvent},
        {K::FOCUS, &Scenario::PlayAppEvent},
    };
    for (auto& [k, play] : table)
        if (k == kind) return play;
    return nullptr;
}

Result<void> Scenario::RunLine(const std::string& line) {
    // The number goes up before parsing, so a bad line and a line without a command are counted as
    // well. A line that parses to no command succeeds without doing anything.
    auto parsed = ParseScriptLine(line, ++lineNumber);
    if (!parsed) return Failure(parsed.Error());
    if (!*parsed) return {};
    return Run(**parsed);
}

Result<void> Scenario::Run(const ScriptCommand& c) {
    Play play = Handler(c.kind);
    if (!play) return Failure(c.Error("not played by the runner"));
    // Handlers return the bare reason; c.Error wraps it here, so they should not add the command's
    // place in the script themselves.
    Result<void> played = (this->*play)(c);
    if (!played) return Failure(c.Error(played.Error()));
    return {};
}

Result<void> Scenario::PlayWait(const ScriptCommand& c) {
    app.AdvanceSeconds(c.seconds);
    return {};
}

Result<void> Scenario::PlayPointer(const ScriptCommand& c) {
    QueuePointer(c, pointer);
    RunPointer();
    return {};
}

Result<void> Scenario::PlaySelect(const ScriptCommand& c) {
    GameController* gc = app.Board();
    if (!gc) {
        return Failure("no board");
    }
    // The pair is an index from 0: with four entries in startTileList, pair 3 is accepted and pair
    // 4 refused.
    if (c.pair >= static_cast<int>(gc->startTileList.size())) {
        return Failure("this board has no pair " + std::to_string(c.pair));
    }
    gc->SelectPower(c.pair);
    return {};
}

// The run ends here; the program starts the application again on the same data folder.
Result<void> Scenario::PlayRestart(const ScriptCommand&) {
    restartRequested = true;
    return {};
}

// The window minimised or the page hidden, and back; focus lost and gained. While paused a
// wait passes no game time.
Result<void> Scenario::PlayAppEvent(const ScriptCommand& c) {
    if (c.kind == ScriptCommand::Kind::PAUSE)
        app.SetPaused(c.on);
    else
        app.SetFocus(c.on);
    return {};
}

Result<void> Scenario::PlayDump(const ScriptCommand&) {
    Emit({{"dump", GameSnapshot::Take()}});
    return {};
}

// The zone moves first, so a clock given with it is a local time in the new zone.
Result<void> Scenario::PlayClock(const ScriptCommand& c) {
    if (!c.zone.empty()) {
        // An unknown zone fails before anything is changed, so the clock keeps both its zone and
        // its time.
        if (!CivilTime::IsKnownZone(c.zone)) return Failure("unknown time zone \"" + c.zone + "\"");
        WallClock::SetZone(c.zone);
    }
    int64_t local = 0;
    // Text that does not parse leaves the time as it was. The line printed next is read back from
    // the clock, so it shows the state after the command, not the request.
    if (CivilTime::ParseDateTime(c.clock, local)) WallClock::SetLocal(local);
    Emit({{"clock", CivilTime::DateTimeText(WallClock::LocalNow())}, {"tz", WallClock::Zone()}});
    return {};
}

namespace {
// Finds the stage's record by number, skipping null entries. Null means no stage data or no match,
// which PlaySolve reports as no board.
StagePtr RecordOf(const GameController& gc) {
    if (!gc.stageData) return nullptr;
    for (auto& s : gc.stageData->Stages())
        if (s && s->stageNumber == gc.stageNum) return s;
    return nullptr;
}
} // namespace

// Plays the stage one pair at a time: wait for a runner at rest, plan its route, then send the
// plan as real finger swipes, so the moves go through the game's own input. The grid is built once
// from the stage record and handed to SolvePair for each pair.
Result<void> Scenario::PlaySolve(const ScriptCommand&) {
    GameController* gc = app.Board();
    StagePtr record = gc ? RecordOf(*gc) : nullptr;
    if (!record) {
        return Failure("no board is built");
    }
    BoardGrid grid(*record);
    // Looks the instances up afresh on each call because frames pass between calls. A win or the
    // clear state also counts, otherwise the wait after the last pair would run into its limit.
    auto inPlay = [] {
        GameController* g = GameController::instance;
        GameManager* s = GameManager::instance;
        return g && s &&
               (g->isWin || s->state == State::CLEAR ||
                (s->state == State::PLAY && g->player && !g->player->isMoving));
    };
    // The bound keeps a stage that never reports a win from looping forever; after it, the final
    // wait for the clear state decides the result.
    for (int guard = 0; guard < 1000; ++guard) {
        if (!WaitFor(inPlay, 10.0)) {
            return Failure("no pair came into play");
        }
        gc = app.Board();
        // Tested before the player is touched: inPlay can be true through a win alone, without
        // having checked that a player exists.
        if (gc->isWin || GameManager::instance->state == State::CLEAR) break;
        Player* runner = gc->player;
        PairSolution plan = SolvePair(grid, runner->index, runner->num);
        if (!plan.solvable) {
            return Failure("pair " + std::to_string(runner->num) + " cannot reach its building");
        }
        for (SwapDirection d : plan.swipes) {
            pointer.FingerSwipe(SwipeVector(d));
            RunPointer();
            // Arrows and teleports chain further moves; wait until the runner rests or connects.
            WaitFor([runner] { return !runner->isMoving; }, 10.0);
            // A runner at rest may start a chained move on the next frame, so one frame is stepped
            // and the rest awaited again; otherwise the next swipe could arrive in mid-chain. Both
            // waits use the same runner pointer, which has to stay valid for the whole plan.
            app.Step();
            WaitFor([runner] { return !runner->isMoving; }, 10.0);
        }
    }
    // The clear wave ends with the clear state.
    if (!WaitFor(
            [] { return GameManager::instance && GameManager::instance->state == State::CLEAR; },
            20.0)) {
        return Failure("the stage did not clear");
    }
    return {};
}

Result<void> Scenario::PlayTap(const ScriptCommand& c) {
    // Without a control name the tap is an ordinary pointer gesture.
    if (c.control.empty()) return PlayPointer(c);
    if (!UIController::instance) {
        return Failure("this run has no interface");
    }
    InterfaceControl control = InterfaceControl::Find(c.control);
    if (!control.Found()) {
        return Failure("no control named \"" + c.control + "\"");
    }
    // A control that exists but refuses the tap is not a script error: the reason is printed as
    // "ignored" and the command succeeds. A name that finds nothing fails.
    if (const char* why = control.Refusal()) {
        Emit({{"tap", c.control}, {"ignored", why}});
        return {};
    }
    // Press and release are only queued here; RunPointer steps the frames that deliver them.
    pointer.Press(control.Centre());
    pointer.Release();
    RunPointer();
    return {};
}
