#pragma once
// The "Animation" command: frames from the undeformed to the fully displaced
// structure, saved as images of one rectangle of the view window and played
// back to and fro until a key is pressed. The frames come out of the memory
// budget; when it is short the picture is zoomed out until a frame fits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct ViewState;

// A rectangle of the view window's client area in pixels (inclusive corners).
struct FrameRect {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

// The image shown at step k (from 0) of a playback of n images: 1, 2, .. n,
// n - 1, .. 2, then 1 again (1-based image numbers).
int PlaybackImage(long k, int n);

// The view window that shows every node at rest and displaced by f (margin 0).
void SetMotionWindow(ViewState& v, double f);
// The pixel box of every node at rest and displaced by f, one pixel wider on each side.
FrameRect MotionPixelBox(const ViewState& v, double f);
// Zooms v out about its centre, step by step, until the image of the frame
// rectangle is smaller than `budget`. False when no zoom makes a frame fit.
bool FitFrameToBudget(ViewState& v, double f, size_t budget, FrameRect& rect);

// Frame images taken from the memory budget and given back on destruction.
class FrameImages {
public:
    FrameImages() = default;
    FrameImages(const FrameImages&) = delete;
    FrameImages& operator=(const FrameImages&) = delete;
    ~FrameImages() { Release(); }
    // Takes up to n images of `size` bytes; returns how many it got.
    int Take(int n, unsigned size);
    void Release();
    int Count() const { return int(images_.size()); }
    uint8_t* Data(int i) { return images_[size_t(i)].get(); }
    unsigned Size() const { return size_; }

private:
    std::vector<std::unique_ptr<uint8_t[]>> images_;
    unsigned size_ = 0;
};

// Clears the view window and draws every element displaced by s.
void DrawFrame(double s);
// Draws frame i of n (factor (i - 1) / (n - 1) * f) and saves it as image i.
bool SaveFrames(FrameImages& images, const FrameRect& rect, double f);

void Animate();
