// Animation of a 600-node, 600-element model: making the frames, putting one
// frame image back (the blit), showing it through the display backend, and
// the paced playback rate.
// Usage: bench_animation [frames 2..40] [playback seconds]
// The backend is TAVRO_DISPLAY's (script when unset, which shows nothing);
// `TAVRO_DISPLAY=window xvfb-run -a bench_animation` measures the window
// backend on a virtual X display.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "bench/bench_results.h"
#include "bench/result_grid.h"
#include "bench/timing.h"
#include "graphics/model_draw.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "platform/backend.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "plotutil/animation.h"
#include "plotutil/displaced_shape.h"
#include "ui/graphic_window.h"

namespace {

void Put(FrameImages& images, const FrameRect& rect, int i) {
    gr::PutImage(rect.x1, rect.y1, std::span<const uint8_t>(images.Data(i - 1), images.Size()), gr::CopyPut);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, 40) : 20;
    const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 3.0;
    // The backend exists before the benchmark screen opens, so the window is
    // measured when TAVRO_DISPLAY names it.
    if (!std::getenv("TAVRO_DISPLAY")) setenv("TAVRO_DISPLAY", "script", 1);
    CurrentBackend();
    if (!OpenResultGridScreen("ANIMATION BENCHMARK")) return 1;
    FindResultExtremes();
    Backend& b = CurrentBackend();
    Redraw();
    const double f = SuggestedFactor();
    SetMotionWindow(View(), f);
    FrameRect rect;
    FrameImages images;
    if (!FitFrameToBudget(View(), f, MaxAvail() / size_t(frames), rect) ||
        images.Take(frames, gr::ImageSize(rect.x1, rect.y1, rect.x2, rect.y2)) != frames) {
        std::fprintf(stderr, "no memory for the frames\n");
        return 1;
    }
    const Timing make = Measure(1, [&](int) { SaveFrames(images, rect, f); });
    SetClientViewport(ViewWindow, false);
    const Timing blit = Measure(2000, [&](int k) { Put(images, rect, PlaybackImage(k, frames)); });
    const Timing shown = Measure(300, [&](int k) {
        Put(images, rect, PlaybackImage(k, frames));
        b.Present();
    });
    // Paced playback as the command runs it, with the longest gap between frames.
    long count = 0;
    double longest = 0;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    for (;; ++count) {
        Put(images, rect, PlaybackImage(count, frames));
        b.PresentFrame();
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
    }
    const double elapsed = std::chrono::duration<double>(last - start).count();
    std::printf("Backend %s, %d frames of %d x %d pixels (%u bytes each)\n",
                b.Kind() == BackendKind::Window ? "window" : "script", frames, rect.x2 - rect.x1 + 1,
                rect.y2 - rect.y1 + 1, images.Size());
    std::printf("Making the frames: %.1f ms\n", make.mean);
    std::printf("Frame blit (image put into the raster): mean %.3f ms, best %.3f ms\n", blit.mean, blit.best);
    std::printf("Blit and show (unpaced present): mean %.3f ms, best %.3f ms\n", shown.mean, shown.best);
    std::printf("Paced playback: %ld frames in %.2f s = %.1f frames/s, longest gap %.1f ms\n", count + 1,
                elapsed, (count + 1) / std::max(elapsed, 1e-9), longest);
    images.Release();
    LeaveGraphicsScreen();
    return 0;
}
