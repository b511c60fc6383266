// Durable writes: every byte handed to the file, synced, and a replacement that readers see
// whole or not at all.
#include "platform/DurableFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Replaces a file by writing a temp copy, syncing and closing it, renaming it over the target and
// syncing the folder. A failed step skips the later ones, though the temp file is still closed and
// removed. SystemError reads errno, so call it straight after the failing call, before another one
// can change it.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}
} // namespace

bool SyncFolder(const std::string& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot open folder", folder);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = SystemError("cannot sync folder", folder);
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A short write moves the start on: if 4 of 10 bytes went out, the next call offers the 6
        // from offset 4.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteFileAtomic(const std::string& folder, const std::string& path, const std::string& bytes,
                     std::string& error) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("cannot create", temp);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = SystemError("cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = SystemError("cannot sync", temp);
    }
    // close reports late write errors on some file systems.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = SystemError("cannot rename over", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // A false from here means the new file is already in place, but the rename may not survive a
    // power loss.
    return SyncFolder(folder, error);
}
