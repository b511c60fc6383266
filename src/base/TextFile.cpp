// Whole-file reads, with stdio: the web build then carries no iostreams. A build without a file
// system (GRIDGLOW_MEMORY_FILES) reads its in-memory files instead.
#include "base/TextFile.h"

#if GRIDGLOW_MEMORY_FILES
#include "base/MemoryFiles.h"
#else
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool ReadTextFile(const std::string& path, std::string& out, std::string* why) {
    out.clear();
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
#if GRIDGLOW_MEMORY_FILES
    const std::string* file = MemoryFiles::Find(path);
    if (!file) return fail("cannot be opened");
    out = *file;
    return true;
#else
    // Opened without waiting and looked at first: a named pipe or a device in the file's place
    // would otherwise block the read for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail("cannot be opened");
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("is not a regular file");
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return fail("cannot be opened");
    }
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        out.clear();
        return fail("cannot be read");
    }
    return true;
#endif
}
