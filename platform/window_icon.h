#pragma once
// The program's icon, a small truss on the blue of the screen's background, drawn
// for the window manager; data/desktop/tavro.svg is the same picture for desktops.
#include <cstdint>
#include <vector>

constexpr int IconSize = 32;
// IconSize x IconSize pixels, row by row, as 0xAARRGGBB.
std::vector<uint32_t> IconPixels();
