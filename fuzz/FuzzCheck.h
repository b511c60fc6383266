// A property check for the fuzz harnesses: a broken property aborts, so libFuzzer keeps the
// input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(cond, message)                                                                  \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "property broken: %s\n", std::string(message).c_str());           \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
