// The run's services: settings, the device's identity, the advertising-identifier answer, the
// observed HTTP client and the waits, and the start of the reporting library.
#include "scenes/RunServices.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>
#include <thread>

#include "base/BakedJson.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "platform/Component.h"
#include "platform/DurableFile.h"
#include "platform/FilePrefsBackend.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/CivilTime.h"
#include "platform/services/Device.h"
#include "platform/services/Locale.h"
#include "reporting/Tallyday.h"

// Tells the run's observers of every post and its outcome, and passes everything on.
class RunServices::ObservedHttp : public HttpClient {
  public:
    // Owns the inner client but only refers to the owner, which has to outlive it; RunServices
    // holds this object as its own http member.
    ObservedHttp(std::unique_ptr<HttpClient> inner, RunServices& owner)
        : inner(std::move(inner)), owner(owner) {}
    void Post(const std::string& url, std::string body, const std::string& contentType,
              Done done) override {
        // Has to come before the forwarding call, which moves the body away.
        if (owner.onPost) owner.onPost(url, contentType, body);
        // The callback captures the owner instead of this wrapper, so it touches nothing of the
        // wrapper when the answer arrives.
        RunServices* o = &owner;
        inner->Post(url, std::move(body), contentType,
                    [o, url, done = std::move(done)](const HttpResult& r) {
                        // Observers hear of the result before the requester does, so anything the
                        // requester posts in response is reported after it.
                        if (o->onDone) o->onDone(url, r);
                        if (done) done(r);
                    });
    }
    void Poll() override { inner->Poll(); }
    int Pending() const override { return inner->Pending(); }

  private:
    std::unique_ptr<HttpClient> inner;
    RunServices& owner;
};

namespace {
// Polls the run's services once a frame; kept alive across every scene.
class ServicesPump : public Component {
  public:
    // Set by BeforeFirstScene right after the component is added; until then Update does nothing.
    RunServices* services = nullptr;
    void Update() override {
        if (services) services->Poll(Time::realtimeSinceStartup);
    }
};

// Dot-separated labels of letters, digits and inner hyphens. Checked by hand: a regular
// expression engine would add tens of kilobytes to the browser's download.
bool IsHostName(const std::string& host) {
    // 253 characters is the longest host name DNS allows in text form.
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    while (true) {
        size_t end = host.find('.', start);
        if (end == std::string::npos) end = host.size();
        // The empty-label test comes first because the hyphen tests read the label's first and
        // last characters. It also catches a trailing dot: for "a." the second round has start =
        // end = 2 and fails.
        if (end == start || host[start] == '-' || host[end - 1] == '-') return false;
        for (size_t i = start; i < end; ++i)
            if (!std::isalnum(static_cast<unsigned char>(host[i])) && host[i] != '-') return false;
        if (end == host.size()) return true;
        start = end + 1;
    }
}

// One or more "/segment" of letters, digits and . _ ~ - (no query, no empty segment).
bool IsUrlPath(const std::string& path) {
    if (path.size() < 2 || path[0] != '/' || path.back() == '/') return false;
    for (size_t i = 1; i < path.size(); ++i) {
        const char c = path[i];
        // A slash is judged by the character before it, so "/v1//x" fails at its second slash in a
        // row. Starting at 1 keeps path[i - 1] in range, and the cast is there because isalnum is
        // undefined for negative values.
        if (c == '/' ? path[i - 1] == '/'
                     : !std::isalnum(static_cast<unsigned char>(c)) &&
                           std::string_view("._~-").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

// 32 hex digits of 4 bits each, so 128 bits.
std::string NewDeviceId() {
    std::random_device rd;
    std::string id;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        id += hex[rd() % 16];
    return id;
}

// The device's identifier: made on the first run and kept in its own file beside the
// preferences, so deleting every preference does not make a new device.
std::string StoredDeviceId(const std::string& dataDir) {
    // Without file stores, or without a data directory, the identifier lasts only for this run.
    if (!kKeepsFileStores || dataDir.empty()) return NewDeviceId();
    std::string path = dataDir + "/device-id";
    std::string text;
    if (ReadTextFile(path, text)) {
        // The file is written with a final newline, which is not part of the identifier.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // An empty or overlong file falls through and is replaced by a new identifier.
        if (!text.empty() && text.size() <= 64) return text;
    }
    std::string id = NewDeviceId();
    // The error code is not examined: if the directory could not be made, the write below fails
    // and logs it.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string error;
    // A failed write is logged but does not stop the run; the new identifier is still returned.
    if (!WriteFileAtomic(dataDir, path, id + "\n", error))
        Log::Error("Device id: cannot keep it: " + error);
    return id;
}

std::string PlatformName(const std::string& option) {
    if (option == "android") return "Android";
    if (option == "ios") return "iOS";
    if (option == "web") return "WebGL";
    return "Linux";
}

// Expects the names PlatformName returns, not the raw options; "WebGL" and "Linux" both end up as
// Other.
Vorlane::PlatformKind KindOf(const std::string& platform) {
    if (platform == "Android") return Vorlane::PlatformKind::Android;
    if (platform == "iOS") return Vorlane::PlatformKind::IOS;
    return Vorlane::PlatformKind::Other;
}

int64_t SystemUtcNow() {
    using namespace std::chrono;
    auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // A tick is 100 nanoseconds, so one microsecond is 10 ticks: 1.5 s after the Unix epoch adds
    // 15,000,000.
    return CivilTime::kUnixEpochTicks + us * 10;
}
} // namespace

// Merges the file with the overrides in set, then checks the merged values. On failure error holds
// the reason and out may already be partly filled, so callers should use out only after true.
bool ReadReportingSettings(const std::string& text, const std::map<std::string, std::string>& set,
                           ReportingSettings& out, std::string& error) {
    auto doc = ParseDataJson(text);
    if (!doc || !doc->is_object()) {
        error = "reporting settings: " + (doc ? std::string("not a JSON object") : doc.Error());
        return false;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc->items()) {
        // Whole numbers become text, so a value from the file and one from an override pass
        // through the same checks. Booleans, fractions, null and nested values are rejected.
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number_integer())
            values[key] = std::to_string(value.get<long long>());
        else {
            error = "reporting settings: " + key + " is neither text nor a whole number";
            return false;
        }
    }
    // Runs after the file is read so that overrides win. A file value that gets overridden is not
    // checked for its host, port or path form.
    for (const auto& [key, value] : set)
        values[key] = value;
    for (const auto& [key, value] : values) {
        if (key == "applicationIdentifier") {
            out.applicationIdentifier = value;
        } else if (key == "reportHost" || key == "devHost") {
            if (!IsHostName(value)) {
                error = "reporting settings: " + key + " is not a host name: \"" + value + "\"";
                return false;
            }
            (key == "reportHost" ? out.reportHost : out.devHost) = value;
        } else if (key == "devPort") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            // Each part catches a different case: empty text, leftovers as in "80x", and numbers
            // outside the port range. An overflowing number is clamped by strtol and so fails the
            // range test.
            if (value.empty() || *end || port < 1 || port > 65535) {
                error = "reporting settings: devPort is not a port number: \"" + value + "\"";
                return false;
            }
            out.devPort = static_cast<int>(port);
        } else if (key == "eventsPath") {
            // Empty is allowed here and means no events address; the constructor then leaves
            // eventsUrl alone.
            if (!value.empty() && !IsUrlPath(value)) {
                error = "reporting settings: eventsPath is not a path: \"" + value + "\"";
                return false;
            }
            out.eventsPath = value;
        } else {
            // Unknown keys are errors, so a misspelt setting is reported instead of being ignored.
            error = "reporting settings: unknown setting " + key;
            return false;
        }
    }
    // Catches a key that is absent; one present but empty has already failed the host name check.
    if (out.reportHost.empty()) {
        error = "reporting settings: reportHost is missing";
        return false;
    }
    return true;
}

// Failure is reported through error, not by an exception. After an early return http is null and
// platform is not filled in, so the caller has to check error before BeforeFirstScene.
RunServices::RunServices(ServiceOptions o, const std::string& assetDir, const std::string& dataDir,
                         std::string& error)
    : options(std::move(o)) {
    std::string text;
    ReportingSettings settings;
    const std::string path = options.reportingPath.empty() ? assetDir + "/settings/reporting.json"
                                                           : options.reportingPath;
    if (!ReadTextFile(path, text)) {
        error = "cannot read " + path;
        return;
    }
    if (!ReadReportingSettings(text, options.settings, settings, error)) return;

    if (options.http) http = std::make_unique<ObservedHttp>(options.http(), *this);
    // Comes before platform.kind and platformName are set below, since both read Device::platform.
    if (!options.platform.empty()) Device::platform = PlatformName(options.platform);
    std::string locale = options.locale;
    // The region follows LC_MESSAGES and the date format follows LC_TIME, as the two may differ;
    // an explicit locale option overrides both.
    if (locale.empty()) locale = Locale::FromEnvironment("LC_MESSAGES");
    Device::regionCode = Locale::RegionCode(locale, Device::regionCode.Get());
    Device::applicationIdentifier = settings.applicationIdentifier;
    Device::uniqueIdentifier = options.deviceId ? options.deviceId() : StoredDeviceId(dataDir);

    const std::string timeLocale =
        options.locale.empty() ? Locale::FromEnvironment("LC_TIME") : options.locale;
    auto utcNow = options.utcNow ? options.utcNow : SystemUtcNow;
    auto shortDate = options.shortDate;
    platform.kind = KindOf(Device::platform);
    platform.platformName = Device::platform;
    platform.deviceId = [] { return std::string(Device::uniqueIdentifier.Get()); };
    platform.regionCode = Device::regionCode;
    platform.applicationIdentifier = settings.applicationIdentifier;
    // The clock is captured by value, so it outlives the constructor. The integer division drops
    // the fraction of a second.
    platform.unixSecondsUtc = [utcNow] {
        return (utcNow() - CivilTime::kUnixEpochTicks) / CivilTime::kTicksPerSecond;
    };
    platform.utcShortDate = [utcNow, shortDate, timeLocale] {
        return shortDate ? shortDate(utcNow()) : Locale::ShortDate(utcNow(), timeLocale);
    };
    const std::string adId = options.adId;
    const bool tracking = !options.noTracking;
    platform.requestAdvertisingId = [this, adId,
                                     tracking](Vorlane::ReportingPlatform::AdIdAnswer a) {
        // Three outcomes: "refuse" returns false and gives no answer, "silent" returns true but
        // never answers, and any other value is delivered as the identifier through a zero-second
        // wait.
        if (adId == "refuse") return false;
        // The platform's answer comes later, from the frame loop, as a device's would.
        if (adId != "silent") Wait(0, [a, adId, tracking] { a(adId, tracking, ""); });
        return true;
    };
    platform.http = http.get();
    // Captures this, as the identifier request does, so the object has to stay at one address for
    // as long as the platform may call back.
    platform.wait = [this](double seconds, Callback<void()> then) {
        Wait(seconds, std::move(then));
    };
    platform.accessUrlPhone = "https://" + settings.reportHost + "/client/access";
    const std::string dev = "http://" + settings.devHost + ":" + std::to_string(settings.devPort);
    platform.accessUrlOther = dev + "/client/access";
    if (!settings.eventsPath.empty()) eventsUrl = dev + settings.eventsPath;
}

RunServices::~RunServices() {
    // Skips End when the reporting library was never started, for example after a failed
    // constructor.
    if (started) Vorlane::Tallyday::End();
}

void RunServices::BeforeFirstScene(World& world) {
    SceneObject* pump = world.CreateObject("RunServices");
    // Without this the pump would go with its scene, and requests and waits would no longer be
    // polled.
    world.DontDestroyOnLoad(pump);
    pump->AddComponent<ServicesPump>()->services = this;
    // The platform has to be in place before AfterSceneLoad starts the library.
    Vorlane::Tallyday::UsePlatform(platform);
    started = true;
    Vorlane::Tallyday::AfterSceneLoad();
}

void RunServices::Wait(double seconds, Callback<void()> then) {
    // Counts from the time of the latest Poll, not from the current clock: after a Poll at 10.0, a
    // wait of 2 is due in the first Poll at 12.0 or later.
    timers.push_back({now + seconds, std::move(then)});
}

void RunServices::Poll(double t) {
    // Updated first, so waits requested by HTTP callbacks below count from this frame.
    now = t;
    if (http) http->Poll();
    // Holds the frame until no request is pending, so answers land in the frame that asked for
    // them. The limit is 60 seconds of real time on a steady clock; after that the frame goes on
    // with requests still open.
    if (http && options.settleEachFrame) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (http->Pending() > 0 && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            http->Poll();
        }
    }
    // Waits that came due run in the order they were asked for; they may ask for more.
    for (size_t i = 0; i < timers.size();) {
        if (timers[i].at <= now) {
            // The callback is moved out and its entry erased before it runs, because it may call
            // Wait, and the push_back can reallocate timers. The index stays put since the next
            // entry has slid into this place. A zero-second wait added here is already due and
            // runs in the same pass.
            auto then = std::move(timers[i].then);
            timers.erase(timers.begin() + static_cast<long>(i));
            then();
        } else {
            ++i;
        }
    }
}
