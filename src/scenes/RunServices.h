// What a run of the game owns outside every scene: the HTTP client, polled each frame so the
// main thread never waits; timed waits on the game's real clock; and the publisher's reporting
// library, started before the first scene with the device as this target reports it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Callback.h"
#include "platform/services/Http.h"
#include "reporting/ReportingPlatform.h"

class World;

struct ServiceOptions {
    // This target's HTTP client; none means no network (nothing is posted).
    Callback<std::unique_ptr<HttpClient>()> http;
    // What the device layer reports: "android", "ios", "desktop" or "web"; empty keeps what the
    // backend said.
    std::string platform;
    // The advertising-identifier request: "refuse" (at once, as desktops and browsers do),
    // "silent" (accepted, never answered) or the identifier to answer with.
    std::string adId = "refuse";
    bool noTracking = false;
    std::string locale; // empty: the user's environment (LC_ALL, LC_TIME/LC_MESSAGES, LANG)
    std::map<std::string, std::string> settings; // overrides of assets/settings/reporting.json
    // The reporting settings file; empty: assetDir/settings/reporting.json.
    std::string reportingPath;
    // The target's own keeper of the device's identifier (the browser's storage); without it
    // the identifier lives in a file of the data folder.
    Callback<std::string()> deviceId;
    // The target's own short date of a UTC day (the browser's locale); without it the C
    // library's, under the user's LC_TIME.
    Callback<std::string(int64_t utcTicks)> shortDate;
    // Now, in 100-ns ticks since 0001-01-01 UTC; without it the system clock.
    Callback<int64_t()> utcNow;
    // On a virtual clock (the scenario runner): each frame waits for the transfers under way
    // to end, so answers land on the same frame whatever the network's speed.
    bool settleEachFrame = false;
};

class RunServices {
  public:
    // Reads the reporting settings; on a bad setting `error` says which.
    RunServices(ServiceOptions options, const std::string& assetDir, const std::string& dataDir,
                std::string& error);
    ~RunServices();
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    // The reporting library's start-up hook, then the object that polls every frame.
    void BeforeFirstScene(World& world);
    // Moves transfers on and runs the waits that are due; `now` is real seconds of the run.
    void Poll(double now);
    HttpClient* Http() { return http.get(); }
    // Where play events are sent: the development endpoint's events path; empty sends none.
    const std::string& EventsUrl() const { return eventsUrl; }
    const Vorlane::ReportingPlatform& Platform() const { return platform; }

    // Everything posted and every outcome, as the scenario runner prints them.
    Callback<void(const std::string& url, const std::string& contentType, const std::string& body)>
        onPost;
    Callback<void(const std::string& url, const HttpResult&)> onDone;

  private:
    class ObservedHttp;
    void Wait(double seconds, Callback<void()> then);

    ServiceOptions options;
    std::unique_ptr<HttpClient> http;
    Vorlane::ReportingPlatform platform;
    std::string eventsUrl;
    struct Timer {
        double at;
        Callback<void()> then;
    };
    std::vector<Timer> timers;
    double now = 0;
    bool started = false;
};

// The reporting settings as read from the file (with overrides), checked: host names are bare
// names or addresses, the port a number, so no setting can point a report elsewhere than a
// host of that name. Exposed for tests.
struct ReportingSettings {
    std::string applicationIdentifier = "com.gridglow.game";
    std::string reportHost; // the publisher's reporting server (https)
    std::string devHost = "127.0.0.1";
    int devPort = 8090;
    std::string eventsPath = "/events"; // on the development endpoint; empty: events stay queued
};
bool ReadReportingSettings(const std::string& text, const std::map<std::string, std::string>& set,
                           ReportingSettings& out, std::string& error);
