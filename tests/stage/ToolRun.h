// Runs one of our command-line programs as a test would from a shell: its exit code and what it
// printed on standard output and error together.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ToolRun {
    int exit = -1;
    std::string out;
};

inline ToolRun RunTool(const std::string& program, const std::string& args) {
    ToolRun r;
    FILE* p = popen((program + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int status = pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
