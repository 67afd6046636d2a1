#pragma once
// The graphics screen of a benchmark: the script backend with no keys, the
// program directory beside the benchmark unless TAVRO_HOME says otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/screen.h"
#include "platform/dos_system.h"

inline bool OpenBenchScreen(const std::string& title, const std::string& viewTitle) {
    if (!std::getenv("TAVRO_HOME")) setenv("TAVRO_HOME", ExecutableDir().c_str(), 1);
    setenv("TAVRO_DISPLAY", "script", 1);
    setenv("TAVRO_SCRIPT", "", 1);
    if (EnterGraphicsScreen(title, viewTitle, "", "")) return true;
    std::fprintf(stderr, "graphics did not start\n");
    return false;
}
