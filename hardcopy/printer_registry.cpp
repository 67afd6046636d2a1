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
    PageSpec spec;
    if (!PageSpecFor(name, m.base, spec)) return nullptr;
    const PrintJob& job = CurrentPrintJob();
    if (spec.family == PrinterFamily::Bitmap) spec.colours = job.bitmapColours == 2 ? 2 : 16;
    int w = 0, h = 0;
    PagePixels(spec, m, w, h);
    // Landscape turns the page, and with it the resolutions of its axes.
    int dpiAcross = m.landscape ? spec.dpiY : spec.dpiX, dpiDown = m.landscape ? spec.dpiX : spec.dpiY;
    info.width = w;
    info.height = h;
    info.colours = spec.colours;
    info.xAspect = int(std::lround(10000.0 * dpiDown / dpiAcross));
    info.yAspect = 10000;
    if (IsVector(spec.family)) return std::make_unique<VectorCanvas>(w, h, spec, m);
    return PageCanvas::Make(w, h, spec, m);
}

}  // namespace

void PagePixels(const PageSpec& spec, const DriverMode& mode, int& width, int& height) {
    if (spec.family == PrinterFamily::Bitmap) {
        width = CurrentPrintJob().bitmapWidth;
        height = CurrentPrintJob().bitmapHeight;
        return;
    }
    double across = mode.landscape ? spec.height : spec.width, down = mode.landscape ? spec.width : spec.height;
    int dpiAcross = mode.landscape ? spec.dpiY : spec.dpiX, dpiDown = mode.landscape ? spec.dpiX : spec.dpiY;
    width = int(std::lround(across * dpiAcross));
    height = int(std::lround(down * dpiDown));
}

void RegisterPrinterDrivers() {
    int count = 0;
    const char* const* names = DriverNames(count);
    for (int k = 0; k < count; ++k) {
        std::string name = names[k];
        gr::RegisterDriverFactory(name, [name](int mode, gr::DeviceInfo& info) { return MakeDevice(name, mode, info); });
    }
}
