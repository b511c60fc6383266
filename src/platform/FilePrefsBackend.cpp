// The preference file on disk: atomic replacement, the backup, and recovery from damaged files.
#include "platform/FilePrefsBackend.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"
#include "platform/DurableFile.h"
#include "platform/PrefsFormat.h"

namespace fs = std::filesystem;

namespace {
enum class ReadStatus { Ok, Missing, Unreadable, Damaged };

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

ReadStatus ReadAll(const std::string& path, std::string& out, std::string& error) {
    // Non-blocking, so that a named pipe in the file's place cannot hold the open for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = SystemError("cannot open", path);
        return ReadStatus::Unreadable;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("cannot read", path);
            ::close(fd);
            return ReadStatus::Unreadable;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// One lock per data folder and process: the backends of one process share it (a test may
// hold two at once), and another process finds it taken. The kernel drops it when the
// process dies, however it dies.
struct FolderLock {
    int fd = -1;
    int holders = 0;
};
std::map<std::string, FolderLock>& FolderLocks() {
    static std::map<std::string, FolderLock> locks;
    return locks;
}

std::string LockKey(const std::string& folder) {
    std::error_code ec;
    fs::path real = fs::canonical(folder, ec);
    return ec ? folder : real.string();
}

bool AcquireFolderLock(const std::string& key, std::string& error) {
    FolderLock& lock = FolderLocks()[key];
    if (lock.holders == 0) {
        int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = SystemError("cannot open folder", key);
            FolderLocks().erase(key);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno == EWOULDBLOCK ? key + " is in use by another Gridglow process"
                                         : SystemError("cannot lock folder", key);
            ::close(fd);
            FolderLocks().erase(key);
            return false;
        }
        lock.fd = fd;
    }
    ++lock.holders;
    return true;
}

void ReleaseFolderLock(const std::string& key) {
    auto it = FolderLocks().find(key);
    if (it == FolderLocks().end() || --it->second.holders > 0) return;
    ::close(it->second.fd);
    FolderLocks().erase(it);
}

bool EnsureFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    bool created = fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        error = folder + " is not a folder";
        return false;
    }
    if (created) {
        std::string parent = fs::path(folder).parent_path().string();
        std::string ignored; // the folder exists; a failed sync only weakens power-loss safety
        SyncFolder(parent.empty() ? "." : parent, ignored);
    }
    return true;
}
} // namespace

struct FilePrefsBackend::StoreFile {
    ReadStatus status = ReadStatus::Missing;
    PrefsData data;
    std::string bytes;
    std::string problem; // why it is unreadable or damaged
};

FilePrefsBackend::FilePrefsBackend(std::string where)
    : folder(where.empty() ? "." : std::move(where)) {}

FilePrefsBackend::~FilePrefsBackend() {
    if (!lockKey.empty()) ReleaseFolderLock(lockKey);
}

std::string FilePrefsBackend::DefaultFolder() {
    // The base directory rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "gridglow").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local/share/gridglow").string();
    return "gridglow-data";
}

FilePrefsBackend::StoreFile FilePrefsBackend::Read(const std::string& path) const {
    StoreFile file;
    file.status = ReadAll(path, file.bytes, file.problem);
    if (file.status != ReadStatus::Ok) return file;
    auto data = PrefsFormat::Decode(file.bytes);
    if (!data) {
        file.status = ReadStatus::Damaged;
        file.problem = data.Error();
        return file;
    }
    file.data = std::move(data).Value();
    return file;
}

// Renames a damaged file to the first free prefs.json.damaged-<n>. If that fails the file stays
// where it is, so this run saves nothing rather than overwrite it.
bool FilePrefsBackend::KeepAside(const std::string& path, const std::string& reason) {
    std::string error;
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        struct stat st;
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (errno != ENOENT) {
            error = SystemError("cannot look at", aside);
            break;
        }
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            error = SystemError("cannot rename", path);
            break;
        }
        SyncFolder(folder, error);
        Log::Error("Prefs: " + path + " is damaged (" + reason + "); kept as " + aside);
        return true;
    }
    writable = false;
    Log::Error("Prefs: " + path + " is damaged (" + reason + ") and could not be kept aside (" +
               error + "); nothing will be saved this run");
    return false;
}

void FilePrefsBackend::RefreshBackup(const std::string& bytes) {
    StoreFile backup = Read(BackupPath());
    if (backup.status == ReadStatus::Ok && backup.bytes == bytes) return;
    if (backup.status == ReadStatus::Damaged && !KeepAside(BackupPath(), backup.problem)) return;
    std::string error;
    if (!WriteFileAtomic(folder, BackupPath(), bytes, error))
        Log::Error("Prefs: could not refresh the backup: " + error);
}

PrefsData FilePrefsBackend::Load() {
    writable = true;
    failing = false;
    std::string error;
    if (!EnsureFolder(folder, error)) {
        Log::Error("Prefs: " + error + "; starting from defaults");
        return {};
    }
    if (lockKey.empty()) {
        std::string key = LockKey(folder);
        if (AcquireFolderLock(key, lockError)) {
            lockKey = key;
            lockError.clear();
        } else {
            // Another process saves here: its progress must not be overwritten with ours.
            writable = false;
            Log::Error("Prefs: " + lockError + "; nothing will be saved this run");
        }
    }
    // A crash mid-save leaves these; they never held a completed save.
    ::unlink((FilePath() + ".tmp").c_str());
    ::unlink((BackupPath() + ".tmp").c_str());

    StoreFile main = Read(FilePath());
    if (main.status == ReadStatus::Ok) {
        // The backup must match what we just read, or a crash between a save's two renames
        // would leave it one save behind.
        RefreshBackup(main.bytes);
        return std::move(main.data);
    }
    if (main.status == ReadStatus::Damaged) {
        KeepAside(FilePath(), main.problem);
    } else if (main.status == ReadStatus::Unreadable) {
        // It may be fine once the fault clears: do not replace it with an older copy.
        writable = false;
        Log::Error("Prefs: " + main.problem + "; nothing will be saved this run");
    }

    StoreFile backup = Read(BackupPath());
    if (backup.status == ReadStatus::Ok) {
        if (main.status == ReadStatus::Missing)
            Log::Error("Prefs: " + FilePath() + " is missing; using " + BackupPath());
        else
            Log::Error("Prefs: falling back to " + BackupPath());
        // Put the file back at once, so the folder no longer depends on the backup alone.
        if (writable && !WriteFileAtomic(folder, FilePath(), backup.bytes, error))
            Log::Error("Prefs: could not restore " + FilePath() + ": " + error);
        return std::move(backup.data);
    }
    if (backup.status == ReadStatus::Damaged) {
        KeepAside(BackupPath(), backup.problem);
    } else if (backup.status == ReadStatus::Unreadable) {
        writable = false;
        Log::Error("Prefs: " + backup.problem + "; nothing will be saved this run");
    }
    if (main.status != ReadStatus::Missing || backup.status != ReadStatus::Missing)
        Log::Error("Prefs: no good copy in " + folder + "; starting from defaults");
    return {};
}

void FilePrefsBackend::ReportFailure(const std::string& text) {
    if (!failing) Log::Error(text);
    failing = true;
}

bool FilePrefsBackend::Save(const PrefsData& data) {
    if (!writable) return false; // logged when the file could not be set aside
    std::string error;
    if (!EnsureFolder(folder, error)) {
        ReportFailure("Prefs: could not save: " + error);
        return false;
    }
    std::string bytes = PrefsFormat::Encode(data);
    if (!WriteFileAtomic(folder, FilePath(), bytes, error)) {
        ReportFailure("Prefs: could not save: " + error);
        return false;
    }
    // The save is complete once the file is in place; the backup follows it, and a crash in
    // between is repaired by the next Load.
    if (!WriteFileAtomic(folder, BackupPath(), bytes, error)) {
        ReportFailure("Prefs: could not update the backup: " + error);
        return true;
    }
    if (failing) Log::Info("Prefs: saving to " + folder + " works again");
    failing = false;
    return true;
}
