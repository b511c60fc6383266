// The persistent key-value preference store the game reads and writes everywhere: integers and
// texts by key, each write saved at once through the current backend.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/Callback.h"
#include "platform/PrefsBackend.h"

// One completed write, as listeners see it.
struct PrefsChange {
    enum class Kind { Int, Text, Deleted, DeletedAll };
    Kind kind = Kind::Int;
    std::string key; // "*" for DeletedAll
    int intValue = 0;
    std::string textValue;
    // The backend holds the write (false when its save failed: the value lives in memory only).
    bool saved = true;

    // The scenario runner's line: {"pref":"Coin","value":2}, {"pref":"Coin","deleted":true},
    // {"pref":"*","deleted":true}.
    std::string ToJsonLine() const;
};

// One store: the values, the backend they are saved through and the listeners. Each world's
// context holds its own.
struct PrefsState {
    PrefsData values;
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
    std::map<int, Callback<void(const PrefsChange&)>> listeners;
    int nextHandle = 1;
    // The last save failed: the backend holds an older store, so the next write saves even if
    // it changes nothing.
    bool unsaved = false;
};

// The current world's store; main thread only. Until a program picks a backend the store lives
// in memory and is lost with its world, which is what tests and headless runs want.
class Prefs {
  public:
    // A read of the other kind answers the default: GetInt of a text key gives def.
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Replaces the backend and loads every value from it; the values held before are dropped.
    static void UseBackend(std::unique_ptr<PrefsBackend> backend);

    // Called after each Set/Delete has been handed to the backend. Returns a handle for
    // RemoveListener.
    static int AddListener(Callback<void(const PrefsChange&)> listener);
    static void RemoveListener(int handle);
};
