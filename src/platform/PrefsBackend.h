// Where the preference store keeps its values: the interface every backend implements, and the
// in-memory backend used by tests and headless runs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

// A key holds either an integer or a text, never both: setting one kind replaces the other.
using PrefsValue = std::variant<int, std::string>;
using PrefsData = std::map<std::string, PrefsValue>;

class PrefsBackend {
  public:
    virtual ~PrefsBackend() = default;

    // Everything stored so far; a backend with nothing readable answers an empty store and logs
    // why, it never fails.
    virtual PrefsData Load() = 0;

    // Persists the whole store and returns once it is durable. On failure the backend logs and
    // answers false; the caller's values stay as they are and the next Save writes them all.
    virtual bool Save(const PrefsData& data) = 0;
};

// Keeps the store in a shared block, so a test can hand the same block to a second backend to
// play a restart, or look at what was saved.
class MemoryPrefsBackend : public PrefsBackend {
  public:
    explicit MemoryPrefsBackend(std::shared_ptr<PrefsData> storage = std::make_shared<PrefsData>())
        : storage(std::move(storage)) {}

    PrefsData Load() override { return *storage; }
    bool Save(const PrefsData& data) override {
        *storage = data;
        ++saves;
        return true;
    }

    const std::shared_ptr<PrefsData>& Storage() const { return storage; }
    int Saves() const { return saves; }

  private:
    std::shared_ptr<PrefsData> storage;
    int saves = 0;
};
