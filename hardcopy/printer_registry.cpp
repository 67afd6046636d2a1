/*
 * Registers a device factory for each built-in driver name. When a factory is called with a
 * composed mode, MakeDevice decodes it, looks up the page format, works out the pixel size and
 * reports it in info. It then returns a canvas that records vectors or one that holds a raster
 * page.
 */
#include "hardcopy/printer_registry.h"

#include <cmath>

#include "hardcopy/page_canvas.h"
#include "hardcopy/print_job.h"
#include "hardcopy/printer_drivers.h"
#include "hardcopy/vector_canvas.h"
#include "platform/graph.h"

namespace {

bool IsVector(PrinterFamily f) {
    return f == PrinterFamily::PostScript || f == PrinterFamily::Plotter7475 || f == PrinterFamily::Plotter7585 ||
           f == PrinterFamily::PlotterHpgl2;
}

std::unique_ptr<Canvas> MakeDevice(const std::string& name, int mode, gr::DeviceInfo& info) {
    DriverMode m = DecodeDriverMode(mode);
    std::optional<PageFormat> found = PageFormatFor(name, m.base);
    if (!found) return nullptr;
    PageFormat& format = *found;
    PrintJob& job = HardCopySession().job;
    int w = job.bitmapWidth, h = job.bitmapHeight;
    // A bitmap keeps the width and height read from the job, so the job must be filled in before
    // the device is opened. Any colour count but 2 becomes 16.
    if (format.family == PrinterFamily::Bitmap) format.colours = job.bitmapColours == 2 ? 2 : 16;
    else PagePixels(format, m, w, h);
    // Landscape turns the page, and with it the resolutions of its axes.
    int dpiAcross = m.landscape ? format.dpiY : format.dpiX, dpiDown = m.landscape ? format.dpiX : format.dpiY;
    info.width = w;
    info.height = h;
    info.colours = format.colours;
    // Pixel shape relative to 10000: 240 x 216 dpi in portrait gives 9000.
    info.xAspect = int(std::lround(10000.0 * dpiDown / dpiAcross));
    info.yAspect = 10000;
    if (IsVector(format.family)) return std::make_unique<VectorCanvas>(job, w, h, format, m);
    return PageCanvas::Make(job, w, h, format, m);
}

}  // namespace

// In landscape both the sides and their resolutions swap: 7.99 x 10 inches at 240 x 216 dpi
// becomes 2160 x 1918 pixels.
void PagePixels(const PageFormat& format, const DriverMode& mode, int& width, int& height) {
    double across = mode.landscape ? format.height : format.width, down = mode.landscape ? format.width : format.height;
    int dpiAcross = mode.landscape ? format.dpiY : format.dpiX, dpiDown = mode.landscape ? format.dpiX : format.dpiY;
    width = int(std::lround(across * dpiAcross));
    height = int(std::lround(down * dpiDown));
}

void RegisterPrinterDrivers() {
    int count = 0;
    const char* const* names = DriverNames(count);
    for (int k = 0; k < count; ++k) {
        std::string name = names[k];
        // The name is captured by value because the factory outlives this loop's string.
        gr::RegisterDriverFactory(name, [name](int mode, gr::DeviceInfo& info) { return MakeDevice(name, mode, info); });
    }
}
