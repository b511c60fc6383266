// The files of a build without a file system (the browser's): whole files kept in memory by
// path, put there by the program's start-up and by its downloads, and read by ReadTextFile.
#pragma once

#include <string>

namespace MemoryFiles {
// Keeps `bytes` as the file at `path`, in place of any earlier one.
void Put(const std::string& path, std::string bytes);
// The file at `path`, or null when none was put there.
const std::string* Find(const std::string& path);
} // namespace MemoryFiles
