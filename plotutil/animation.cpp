/*
 * Plays the structure moving between rest and full displacement. Animate asks for factor and frame
 * count, fits the view to the whole motion, and zooms out until the requested number of images
 * fits the memory budget. SaveFrames then draws each frame and stores the same pixel rectangle,
 * and PlayBack puts the images back until a key is pressed. The steps share the global view state,
 * so Animate saves its window first and restores it on both the successful and the failing path.
 */
#include "plotutil/animation.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <string>

#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "plotutil/displaced_shape.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

namespace {

constexpr int MaxFrames = 40;
// Widening the window by 1/0.95 draws the picture at 95 % of its former size.
constexpr double ZoomOutStep = 1 / 0.95;
// Zooming out by 5 % a step, this many steps shrink any picture the pixel
// range can hold to a single pixel.
constexpr int MaxZoomOuts = 1000;

// The stored count is capped before the loops use it as a table index.
int NodeCount() { return std::min<int>(Model().nodeCount, MaxNodes); }

// Calls visit(position) for every node at rest and displaced by f.
template <class Visit> void ForEachMotionPoint(double f, Visit visit) {
    for (int n = 1; n <= NodeCount(); ++n) {
        if (!Model().nodes[n]) continue;
        visit(NodePosition(n));
        visit(DisplacedPosition(n, f));
    }
}

unsigned FrameSize(const FrameRect& r) { return gr::ImageSize(r.x1, r.y1, r.x2, r.y2); }

// A picture of one pixel plus the one-pixel border of MotionPixelBox is 3 x 3, so the inclusive
// corners differ by 2.
bool Smallest(const FrameRect& r) { return r.x2 - r.x1 <= 2 && r.y2 - r.y1 <= 2; }

std::optional<int32_t> AskFrames() {
    std::string text = "5";
    return AskWhole(GraphicRenderer(), 5, 30, 14, "#Frame > ", text, 2, MaxFrames);
}

// Puts the images back to and fro, each one shown whole, until a key.
void PlayBack(FrameImages& images, const FrameRect& rect) {
    Backend& b = CurrentBackend();
    SetClientViewport(ViewWindow, false);
    for (long k = 0;; ++k) {
        // Image numbers start at 1, while Data counts from 0.
        const int i = PlaybackImage(k, images.Count());
        gr::PutImage(rect.x1, rect.y1, std::span<const uint8_t>(images.Data(i - 1), images.Size()),
                     gr::CopyPut);
        // Presenting before the key test shows at least one image even if a key is already
        // waiting.
        b.PresentFrame();
        if (b.KeyPressed()) break;
    }
    // The key only stops the playback; the menu does not take it as a command.
    ReadKeyCode();
}

}  // namespace

// For n = 4 the period is 6 and k = 0 to 6 gives 1, 2, 3, 4, 3, 2, 1, so neither end image is
// shown twice in a row. The early return also avoids a division by a zero period at n = 1.
int PlaybackImage(long k, int n) {
    if (n <= 1) return 1;
    const long period = 2L * (n - 1);
    const long p = k % period;
    return int(p < n ? p + 1 : period - p + 1);
}

void SetMotionWindow(ViewState& v, double f) {
    // Only the two view axes are measured; the depth range is carried over from v.
    Vec3 lo{1e35, 1e35, v.z0}, hi{-1e35, -1e35, v.z1};
    ForEachMotionPoint(f, [&](const Vec3& p) {
        double u, w;
        ViewCoordinates(v, p, u, w);
        lo[0] = std::min(lo[0], u);
        hi[0] = std::max(hi[0], u);
        lo[1] = std::min(lo[1], w);
        hi[1] = std::max(hi[1], w);
    });
    for (int i = 0; i < 2; ++i) {
        // Points that share one coordinate would give a window of no width, so it is opened by 1
        // to each side.
        if (hi[i] - lo[i] < 1e-15) {
            lo[i] -= 1.0;
            hi[i] += 1.0;
        }
    }
    SetWorldWindow(v, lo, hi, 0);
}

FrameRect MotionPixelBox(const ViewState& v, double f) {
    // The box starts inside out, so the first point sets all four edges. Points at (10, 20) and
    // (50, 40) give the corners (9, 19) and (51, 41).
    FrameRect r{32767, 32767, -32768, -32768};
    ForEachMotionPoint(f, [&](const Vec3& p) {
        const Pixel px = Project(v, p);
        r.x1 = std::min<int>(r.x1, px.x);
        r.y1 = std::min<int>(r.y1, px.y);
        r.x2 = std::max<int>(r.x2, px.x);
        r.y2 = std::max<int>(r.y2, px.y);
    });
    return {r.x1 - 1, r.y1 - 1, r.x2 + 1, r.y2 + 1};
}

// Zooms before the first test, so even a picture that fits at once shrinks by one step. A window
// from 0 to 190 becomes -5 to 195, about the same centre. v stays changed whether or not a frame
// fits; the caller must restore it.
bool FitFrameToBudget(ViewState& v, double f, size_t budget, FrameRect& rect) {
    for (int step = 0; step < MaxZoomOuts; ++step) {
        const double cx = (v.x0 + v.x1) / 2, cy = (v.y0 + v.y1) / 2;
        const double hx = (v.x1 - v.x0) / 2 * ZoomOutStep, hy = (v.y1 - v.y0) / 2 * ZoomOutStep;
        const Vec3 lo{cx - hx, cy - hy, v.z0}, hi{cx + hx, cy + hy, v.z1};
        SetWorldWindow(v, lo, hi, 0);
        rect = MotionPixelBox(v, f);
        const unsigned size = FrameSize(rect);
        // A size of 0 is treated as unusable, and the zoom goes on.
        if (size != 0 && size < budget) return true;
        // A frame of one pixel that still does not fit: no zoom will help.
        if (size != 0 && Smallest(rect)) return false;
    }
    return false;
}

int FrameImages::Take(int n, unsigned size) {
    // Must come before size_ changes, because Release gives back the old size for each image held.
    Release();
    size_ = size;
    for (int i = 0; i < n; ++i) {
        // Each image kept stands for one successful MemTake. If the allocation then fails, its
        // share is returned at once so that Release does not have to know of it.
        if (!MemTake(size)) break;
        std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[size]);
        if (!p) {
            MemGive(size);
            break;
        }
        images_.push_back(std::move(p));
    }
    return Count();
}

void FrameImages::Release() {
    // Clearing the list afterwards makes a second call harmless, such as the destructor's after
    // Animate has released the images.
    for (size_t i = 0; i < images_.size(); ++i) MemGive(size_);
    images_.clear();
}

void DrawFrame(double s) {
    SetClientViewport(ViewWindow, true);
    const DrawingColours& c = CurrentDrawingColours();
    gr::SetColor(c.elementLines);
    gr::SetLineStyle(gr::SolidLine, 0, c.elementThickness);
    DrawDisplacedElements(s);
    gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
}

// Needs at least two images, since the factor divides by n - 1; Animate checks this. With 5 images
// and f = 100 the factors are 0, 25, 50, 75 and 100.
bool SaveFrames(FrameImages& images, const FrameRect& rect, double f) {
    const int n = images.Count();
    for (int i = 1; i <= n; ++i) {
        ShowPromptLine(true, " Processing # " + std::to_string(i));
        DrawFrame(double(i - 1) / double(n - 1) * f);
        if (!gr::GetImage(rect.x1, rect.y1, rect.x2, rect.y2,
                          std::span<uint8_t>(images.Data(i - 1), images.Size())))
            return false;
    }
    gr::SetColor(CurrentDeviceColours().foreground);
    return true;
}

void Animate() {
    TitleMessageWindow("Animation");
    // The factor stays local to the animation; the displaced-shape layer keeps its own.
    const std::optional<double> factor = AskDisplacedFactor();
    if (!factor) return;
    const std::optional<int32_t> frames = AskFrames();
    if (!frames) return;
    const double f = *factor;
    const int n = int(*frames);
    ShowProcessing();
    ViewState& v = View();
    const Vec3 savedMin{v.x0, v.y0, v.z0}, savedMax{v.x1, v.y1, v.z1};
    SetMotionWindow(v, f);
    // FitFrameToBudget fills rect, and the order of the && chain makes sure that Take and
    // SaveFrames use it only after that.
    FrameRect rect;
    FrameImages images;
    // When the budget gives fewer images than asked (it never should after the
    // fit), the animation runs with the frames it got, from rest to full.
    const bool fits = FitFrameToBudget(v, f, MaxAvail() / size_t(n), rect) &&
                      images.Take(n, FrameSize(rect)) >= 2 && SaveFrames(images, rect, f);
    if (fits) {
        ShowPromptLine(true, "Press a key to quit . . .");
        PlayBack(images, rect);
    }
    ShowProcessing(true);
    images.Release();
    // Undoes both the motion window and the zoom steps before the normal picture is drawn again.
    SetWorldWindow(v, savedMin, savedMax, 0);
    Redraw();
    if (!fits) ReportNoMemory();
}
