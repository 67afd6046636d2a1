#pragma once
// The whole screen kept in memory while a printer driver draws: horizontal
// strips of the graphics library's image format, the strip height halved (and
// the count doubled, up to 1024) until a strip is an image of at most 64 kB and
// the memory budget holds them all.
#include <cstddef>
#include <cstdint>
#include <vector>

class ScreenImage {
public:
    ScreenImage() = default;
    ~ScreenImage() { Release(); }
    ScreenImage(const ScreenImage&) = delete;
    ScreenImage& operator=(const ScreenImage&) = delete;

    // False when no strip size fits.
    bool Save();
    // Puts the strips back in the same order and releases them.
    void Restore();
    int StripCount() const { return int(strips_.size()); }

private:
    void Release();
    int height_ = 0;  // each strip covers height_ + 1 rows
    std::vector<std::vector<uint8_t>> strips_;
    size_t budget_ = 0;
};

bool SaveScreenImage(ScreenImage& image);
void RestoreScreenImage(ScreenImage& image);
