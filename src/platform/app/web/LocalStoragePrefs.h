// The browser's preference backend: the whole store as one text in localStorage, written
// synchronously on every save so that a reload or a closed tab keeps every completed write.
#pragma once

#include <string>

#include "platform/PrefsBackend.h"

class LocalStoragePrefs : public PrefsBackend {
  public:
    // The store's key in localStorage; a damaged store is moved to key + ".damaged".
    explicit LocalStoragePrefs(std::string key = "gridglow.prefs");

    // An absent, unreadable or damaged store answers an empty one (logged; a damaged text is
    // kept aside, never reused).
    PrefsData Load() override;
    // False when the browser refuses the write (storage disabled, quota full); logged once
    // until a save succeeds again.
    bool Save(const PrefsData& data) override;

  private:
    std::string key;
    bool failing = false;
};
