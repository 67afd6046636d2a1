#pragma once
// The SDL2 window backend: the text screen (8 x 16 cells, 640 x 400) or the
// graphics raster in one integer-scaled window, keys and mouse translated to the
// program's key codes, the speaker as a square-wave tone.
#include <memory>

#include "platform/backend.h"

// A window backend, or nullptr when no window can be opened.
std::unique_ptr<Backend> MakeWindowBackend();
// True when a display can be reached (an X11 or Wayland display is set and SDL
// can start its video subsystem).
bool WindowDisplayAvailable();
