// The browser's answers, each guarded so that a locked-down browser still runs the game.
#include "platform/app/web/WebIdentity.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/services/CivilTime.h"

// clang-format off
EM_JS(void, gg_device_id, (char* out, int size), {
    var key = 'gridglow-device-id', id = null;
    try { id = window.localStorage.getItem(key); } catch (e) {}
    if (!id || !/^[0-9a-f]{32}$/.test(id)) {
        var bytes = new Uint8Array(16);
        crypto.getRandomValues(bytes);
        id = Array.prototype.map.call(bytes, function(b) {
            return (b < 16 ? '0' : "") + b.toString(16);
        }).join("");
        try { window.localStorage.setItem(key, id); } catch (e) {}
    }
    stringToUTF8(id, out, size);
});
// clang-format on

// clang-format off
EM_JS(void, gg_short_date, (double ms, char* out, int size), {
    // The page's formatter gives what toLocaleDateString gives, without making one per call.
    var text = "";
    try {
        var f = typeof window !== 'undefined' && window.gridglowUtcDate;
        text = f ? f.format(new Date(ms)) : new Date(ms).toLocaleDateString(undefined, {timeZone: 'UTC'});
    }
    catch (e) { text = new Date(ms).toISOString().slice(0, 10); }
    stringToUTF8(text, out, size);
});
// clang-format on

// 1 Android, 2 iOS (iPadOS reports a desktop Mac with touch), 0 anything else.
// clang-format off
EM_JS(int, gg_phone_platform, (), {
    var ua = navigator.userAgent || "";
    if (/Android/i.test(ua)) return 1;
    if (/iPhone|iPad|iPod/.test(ua)) return 2;
    if (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1) return 2;
    return 0;
});
// clang-format on

// The port given as ?reportPort=N, or 0.
// clang-format off
EM_JS(int, gg_report_port, (), {
    try {
        var v = new URLSearchParams(window.location.search).get('reportPort');
        if (v && /^[0-9]{1,5}$/.test(v)) { var n = parseInt(v, 10); if (n > 0 && n < 65536) return n; }
    } catch (e) {}
    return 0;
});
// clang-format on

std::string WebDeviceId() {
    char id[64] = {};
    gg_device_id(id, sizeof id);
    return id;
}

std::string WebShortDate(int64_t utcTicks) {
    char text[64] = {};
    double ms = double(utcTicks - CivilTime::kUnixEpochTicks) / 10000.0;
    gg_short_date(ms, text, sizeof text);
    return text;
}

std::string WebPlatformName() {
    switch (gg_phone_platform()) {
    case 1:
        return "Android";
    case 2:
        return "iOS";
    default:
        return "WebGL";
    }
}

std::map<std::string, std::string> WebSettingOverrides() {
    int port = gg_report_port();
    if (port <= 0) return {};
    return {{"devPort", std::to_string(port)}};
}
