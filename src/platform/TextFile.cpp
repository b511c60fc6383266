// Whole-file reads.
#include "platform/TextFile.h"

#include <fstream>
#include <sstream>

// Reads a file's bytes without newline translation; out stays empty whenever the result is false.
bool ReadTextFile(const std::string& path, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    out = text.str();
    return true;
}
