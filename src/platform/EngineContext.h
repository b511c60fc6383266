// The engine's state for one world: clock, settings, pointer, screen, device, preference store,
// random source, log sinks and the game's single instances. The world owns it; code reaches the
// current world's through the plain names (Time::time, Prefs::GetInt, GameController::instance).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Log.h"
#include "platform/ContextSlot.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"

// What the backend reports about the device (services/Device.h reads it).
struct DeviceState {
    bool isHandheld = false; // a phone or tablet
    std::string platform = "Linux";
    std::string model = "desktop";
    std::string uniqueIdentifier;
    std::string regionCode = "US";
    std::string applicationIdentifier = "com.gridglow.game";
};

// The wall clock as this world reads it (services/WallClock.h): the machine's, unless a test or
// the runner set a time or a zone. A set time runs on with the game's real (unscaled) time.
struct ClockState {
    std::optional<int64_t> setUtc; // UTC ticks at the moment it was set
    double setAtRealtime = 0;      // Time::realtimeSinceStartup at that moment
    std::optional<std::string> zone;
};

class EngineContext {
  public:
    // Fresh state, except the screen and device, which describe the machine rather than a game:
    // they start as `machine` has them (a world's: as the backend reported them before any world).
    explicit EngineContext(const EngineContext* machine = nullptr);
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The current world's context; without a world, the process's own (the stage tool, the
    // rules' tests, a program before its world exists).
    static EngineContext& Current();
    static EngineContext& Process();

    TimeState time;
    ApplicationState application;
    InputState input;
    ScreenState screen;
    DeviceState device;
    ClockState clock;
    PrefsState prefs;
    RandomState random;
    Log::Sinks logSinks;
    InstanceRegistry instances;
};
