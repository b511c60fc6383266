// localStorage access for the preference store. Storage can throw (disabled, private modes,
// quota), so every call is guarded in JavaScript and reports failure instead.
#include "platform/app/web/LocalStoragePrefs.h"

#include <emscripten/emscripten.h>

#include "base/Log.h"
#include "platform/PrefsFormat.h"

// Length in bytes of the stored text plus one, 0 when absent, -1 when storage is unusable.
// clang-format off
EM_JS(int, gg_storage_size, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? 0 : lengthBytesUTF8(v) + 1;
    } catch (e) { return -1; }
});
// clang-format on

// clang-format off
EM_JS(void, gg_storage_read, (const char* key, char* out, int size), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        stringToUTF8(v === null ? "" : v, out, size);
    } catch (e) { stringToUTF8("", out, size); }
});
// clang-format on

// 1 on success, 0 when the browser refused.
// clang-format off
EM_JS(int, gg_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) { return 0; }
});
// clang-format on

LocalStoragePrefs::LocalStoragePrefs(std::string k) : key(std::move(k)) {}

PrefsData LocalStoragePrefs::Load() {
    int size = gg_storage_size(key.c_str());
    if (size < 0) {
        Log::Error("Prefs: the browser's storage cannot be read; preferences will not be kept");
        return {};
    }
    if (size == 0) return {};
    std::string text(static_cast<size_t>(size), '\0');
    gg_storage_read(key.c_str(), text.data(), size);
    text.resize(static_cast<size_t>(size - 1));
    auto data = PrefsFormat::Decode(text);
    if (data) return std::move(data).Value();
    Log::Error("Prefs: the stored preferences are damaged (" + data.Error() + "); kept aside as " +
               key + ".damaged, starting empty");
    gg_storage_write((key + ".damaged").c_str(), text.c_str());
    return {};
}

bool LocalStoragePrefs::Save(const PrefsData& data) {
    std::string text = PrefsFormat::Encode(data);
    if (gg_storage_write(key.c_str(), text.c_str())) {
        failing = false;
        return true;
    }
    if (!failing) Log::Error("Prefs: the browser refused to store the preferences");
    failing = true;
    return false;
}
