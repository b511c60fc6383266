// Runs a shell command and gives its first line of output, for tests that check our results
// against a system tool (GNU date, md5sum).
#pragma once

#include <cstdio>
#include <string>

inline std::string ShellLine(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char buf[256] = {};
    std::string out = fgets(buf, sizeof buf, p) ? buf : "";
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}
