/*
 * Copies the full screen to memory in horizontal strips of equal height and puts it back. Save
 * chooses the strip size and takes its cost from the memory budget. Restore needs that same strip
 * height and ends by emptying the object.
 */
#include "hardcopy/screen_image.h"

#include "platform/dos_system.h"
#include "platform/graph.h"

namespace {
constexpr int MaxStrips = 1024;
void FullScreen() { gr::SetViewport(0, 0, gr::MaxX(), gr::MaxY(), true); }
}  // namespace

Status ScreenImage::Save() {
    Release();
    FullScreen();
    int height = gr::MaxY(), count = 1;
    unsigned size = 0;
    // With a bottom row of 479, two strips of 239 + 1 rows cover all 480.
    for (;;) {
        size = gr::ImageSize(0, 0, gr::MaxX(), height);
        if (size != 0 && MemTake(size_t(size) * size_t(count))) break;
        if (count >= MaxStrips || height == 0) return Status::Message("Cannot save video image");
        height /= 2;
        count *= 2;
    }
    // Recorded before allocating, so that Release returns the budget even if that throws.
    budget_ = size_t(size) * size_t(count);
    height_ = height;
    strips_.assign(size_t(count), std::vector<uint8_t>(size));
    for (int k = 0; k < count; ++k) {
        int top = k * (height + 1);
        gr::GetImage(0, top, gr::MaxX(), top + height, strips_[size_t(k)]);
    }
    return Status();
}

void ScreenImage::Restore() {
    FullScreen();
    for (size_t k = 0; k < strips_.size(); ++k) gr::PutImage(0, int(k) * (height_ + 1), strips_[k], gr::CopyPut);
    Release();
}

void ScreenImage::Release() {
    strips_.clear();
    if (budget_) MemGive(budget_);
    budget_ = 0;
}

Status SaveScreenImage(ScreenImage& image) { return image.Save(); }
void RestoreScreenImage(ScreenImage& image) { image.Restore(); }
