// The native preference backend: one JSON file in the user's data folder, replaced atomically on
// every save, with a backup copy to fall back on when the file turns out damaged.
#pragma once

#include <string>

#include "platform/PrefsBackend.h"

// The web build keeps preferences, events and the device id only in the stores its backend
// brings (the browser's storage): a build-time choice (cmake/Web.cmake), so that its program
// carries no file store.
#ifdef GRIDGLOW_NO_FILE_STORES
inline constexpr bool kKeepsFileStores = false;
#else
inline constexpr bool kKeepsFileStores = true;
#endif

// Files in the folder:
//   prefs.json               the store (PrefsFormat)
//   prefs.json.bak           a copy of the last good store, refreshed on every save and load
//   prefs.json.tmp, .bak.tmp the next version while it is written; left only by a crash
//   prefs.json.damaged-<n>   a damaged store kept aside for a person to look at, never reused
// One process owns a folder at a time: Load locks it, and a backend that finds it locked by
// another process reads but never saves.
class FilePrefsBackend : public PrefsBackend {
  public:
    // An empty folder means the working folder.
    explicit FilePrefsBackend(std::string folder = DefaultFolder());
    ~FilePrefsBackend() override;
    FilePrefsBackend(const FilePrefsBackend&) = delete;
    FilePrefsBackend& operator=(const FilePrefsBackend&) = delete;

    // $XDG_DATA_HOME/gridglow, else $HOME/.local/share/gridglow; what --data-dir overrides.
    static std::string DefaultFolder();

    const std::string& Folder() const { return folder; }
    std::string FilePath() const { return folder + "/prefs.json"; }
    std::string BackupPath() const { return folder + "/prefs.json.bak"; }

    // Creates the folder if missing. Falls back from a damaged or unreadable file to the backup,
    // then to an empty store, logging each step; never fails.
    PrefsData Load() override;

    // Writes the file, then the backup, each through a temp file, fsync and rename, so a crash
    // at any moment leaves every completed save on disk and no file half-written.
    bool Save(const PrefsData& data) override;

    // Why the last Load could not lock the folder (another process holds it); empty when it did.
    const std::string& LockError() const { return lockError; }

  private:
    struct StoreFile;
    StoreFile Read(const std::string& path) const;
    bool KeepAside(const std::string& path, const std::string& reason);
    void RefreshBackup(const std::string& bytes);
    void ReportFailure(const std::string& text);

    std::string folder;
    std::string lockKey;   // the folder's lock, held from the first Load
    std::string lockError; // why it could not be taken
    // Off when a file we must not overwrite could not be moved out of the way.
    bool writable = true;
    // A save failed and was logged; further failures stay quiet until one succeeds.
    bool failing = false;
};
