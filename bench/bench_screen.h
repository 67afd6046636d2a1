#pragma once
// The benchmarks' utility screen: the backend TAVRO_DISPLAY names (the script
// backend when unset, which shows nothing), the result grid in an isometric
// view fitted into the view window, layers cleared.
#include <cstdio>
#include <cstdlib>

#include "bench/result_grid.h"
#include "graphics/model_draw.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "platform/dos_system.h"

inline bool OpenBenchScreen(const char* banner) {
    if (!std::getenv("TAVRO_HOME")) setenv("TAVRO_HOME", ExecutableDir().c_str(), 1);
    if (!std::getenv("TAVRO_DISPLAY")) setenv("TAVRO_DISPLAY", "script", 1);
    if (!std::getenv("TAVRO_SCRIPT")) setenv("TAVRO_SCRIPT", "", 1);
    BuildResultGrid(true);
    if (!EnterGraphicsScreen(banner, "600 nodes, 600 elements", "", "")) {
        std::fprintf(stderr, "graphics did not start\n");
        return false;
    }
    SetOrientation(View(), -45, -35.264, 0);
    FitView();
    ClearLayers();
    return true;
}
