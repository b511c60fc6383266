// The in-memory files: one table for the whole process, as a file system would be.
#include "base/MemoryFiles.h"

#include <unordered_map>

namespace {
std::unordered_map<std::string, std::string>& Table() {
    static std::unordered_map<std::string, std::string> files;
    return files;
}
} // namespace

void MemoryFiles::Put(const std::string& path, std::string bytes) {
    Table()[path] = std::move(bytes);
}

const std::string* MemoryFiles::Find(const std::string& path) {
    auto it = Table().find(path);
    return it == Table().end() ? nullptr : &it->second;
}
