// What the fuzz targets share: a failed property ends the run the way a sanitizer report does.
#pragma once

#include <cstdio>
#include <cstdlib>

// Prints the failed condition and a printf-style message to stderr, then aborts, which libFuzzer
// treats as a crash and keeps the input for. The do/while wrapper makes it one statement, usable
// in an unbraced if/else; the message arguments are evaluated only on failure.
#define FUZZ_CHECK(cond, ...)                                                                      \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "property failed: %s\n  ", #cond);                                \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
            std::fprintf(stderr, "\n");                                                            \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
