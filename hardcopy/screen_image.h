#pragma once
// The whole screen kept in memory while a printer driver draws: horizontal
// strips of the graphics library's image format, the strip height halved (and
// the count doubled, up to 1024) until a strip is an image of at most 64 kB and
// the memory budget holds them all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/result.h"

class ScreenImage {
public:
    ScreenImage() = default;
    ~ScreenImage() { Release(); }
    ScreenImage(const ScreenImage&) = delete;
    ScreenImage& operator=(const ScreenImage&) = delete;

    // "Cannot save video image" when no strip size fits.
    Status Save();
    // Puts the strips back in the same order and releases them.
    void Restore();
    int StripCount() const { return int(strips_.size()); }

private:
    void Release();
    int height_ = 0;  // each strip covers height_ + 1 rows
    std::vector<std::vector<uint8_t>> strips_;
    size_t budget_ = 0;
};

Status SaveScreenImage(ScreenImage& image);
void RestoreScreenImage(ScreenImage& image);
