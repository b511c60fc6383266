// The preference store's facade: values in memory, every change saved through the backend
// before listeners hear of it.
#include "platform/Prefs.h"

#include <vector>

#include "base/JsonObjectWriter.h"

#include "platform/ContextSlot.h"

namespace {
PrefsState& State() {
    return CurrentState<PrefsState>();
}

void Notify(const PrefsChange& change) {
    // Look each listener up again so one may remove another (or add one) while we call them.
    std::vector<int> handles;
    for (const auto& [handle, listener] : State().listeners)
        handles.push_back(handle);
    for (int handle : handles) {
        auto it = State().listeners.find(handle);
        if (it == State().listeners.end()) continue;
        auto listener = it->second; // a copy: the listener may remove itself
        listener(change);
    }
}

// Saving an unchanged store costs fsyncs for nothing, so only a real change (or a retry after a
// failed save) goes to the backend; listeners still hear every write the game makes.
// True when the backend holds the store as it now is.
bool Persist(bool changed) {
    auto& s = State();
    if (changed || s.unsaved) s.unsaved = !s.backend->Save(s.values);
    return !s.unsaved;
}

void Store(const std::string& key, PrefsValue value, PrefsChange change) {
    auto& s = State();
    auto it = s.values.find(key);
    bool changed = it == s.values.end() || it->second != value;
    if (changed) s.values[key] = std::move(value);
    change.saved = Persist(changed);
    Notify(change);
}
} // namespace

std::string PrefsChange::ToJsonLine() const {
    JsonObjectWriter line;
    line.Field("pref", key);
    switch (kind) {
    case Kind::Int:
        line.Field("value", intValue);
        break;
    case Kind::Text:
        line.Field("value", textValue);
        break;
    case Kind::Deleted:
    case Kind::DeletedAll:
        line.Field("deleted", true);
        break;
    }
    return line.Text();
}

int Prefs::GetInt(const std::string& key, int def) {
    auto it = State().values.find(key);
    if (it == State().values.end()) return def;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    auto it = State().values.find(key);
    if (it == State().values.end()) return def;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : def;
}

void Prefs::SetInt(const std::string& key, int value) {
    Store(key, value, {PrefsChange::Kind::Int, key, value, {}});
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store(key, value, {PrefsChange::Kind::Text, key, 0, value});
}

bool Prefs::HasKey(const std::string& key) {
    return State().values.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    bool saved = Persist(State().values.erase(key) != 0);
    Notify({PrefsChange::Kind::Deleted, key, 0, {}, saved});
}

void Prefs::DeleteAll() {
    bool changed = !State().values.empty();
    State().values.clear();
    bool saved = Persist(changed);
    Notify({PrefsChange::Kind::DeletedAll, "*", 0, {}, saved});
}

void Prefs::UseBackend(std::unique_ptr<PrefsBackend> backend) {
    auto& s = State();
    s.backend = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
    s.values = s.backend->Load();
    s.unsaved = false;
}

int Prefs::AddListener(Callback<void(const PrefsChange&)> listener) {
    auto& s = State();
    int handle = s.nextHandle++;
    s.listeners.emplace(handle, std::move(listener));
    return handle;
}

void Prefs::RemoveListener(int handle) {
    State().listeners.erase(handle);
}
