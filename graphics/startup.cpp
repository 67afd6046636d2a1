/*
 * Turns a card setting into a driver and mode kept in the shared graphics state, then opens the
 * graphics library with them. StartGraphics reads that state, so a choice made by SelectDriver
 * takes effect at the next start. A successful start moves the text-mode flag, mouse coordinates
 * and error display over to graphics; StopGraphics moves them back.
 */
#include "graphics/startup.h"

#include "platform/backend.h"
#include "platform/graph.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/menu.h"

namespace {

struct CardRow {
    const char* name;
    int driver, mode;
};
constexpr CardRow Cards[CardSettings] = {
    {"Auto Detect", gr::Detect, 0}, {"CGA mono", gr::CGA, 4},       {"MCGA mono", gr::MCGA, 5},
    {"EGA color", gr::EGA, 1},      {"EGA64 mono", gr::EGA64, 1},   {"EGA mono", gr::EGAMono, 3},
    {"IBM8514 color", gr::IBM8514, 0}, {"Hercules", gr::HercMono, 0}, {"ATT400 mono", gr::ATT400, 5},
    {"VGA color", gr::VGA, 2},      {"PC3270 mono", gr::PC3270, 0},
};

void ReportStartFailure(int code) {
    ClearTextScreen();
    WriteAt(1, 23, ">> " + gr::GraphErrorText(code));
    // The backend may know the way out (a terminal without pictures).
    if (std::string hint = CurrentBackend().GraphicsRefusal(); !hint.empty()) WriteAt(1, 24, hint);
    ShowError(">> Could not initialize graphic.");
}

}  // namespace

std::string CardName(int setting) {
    if (setting < 0 || setting >= CardSettings) return "";
    return Cards[setting].name;
}

void SelectDriver(int32_t& setting) {
    GraphicsState& g = Graphics();
    // Row 0 is not copied from the table: 0, -1 and 11 alike go on to detection.
    if (setting >= 1 && setting < CardSettings) {
        g.driver = Cards[setting].driver;
        g.mode = Cards[setting].mode;
        return;
    }
    gr::DetectGraph(g.driver, g.mode);
    setting = 0;
}

bool StartGraphics(const std::string& directory) {
    GraphicsState& g = Graphics();
    if (!CurrentBackend().GraphicsAvailable()) {
        ReportStartFailure(gr::NotDetected);
        return false;
    }
    // The library gets copies, so a failed start leaves the selected driver and mode as they were.
    int driver = g.driver, mode = g.mode;
    gr::OpenGraph(driver, mode, directory);
    int result = gr::GraphResult();
    if (result != gr::Ok) {
        ReportStartFailure(result);
        return false;
    }
    g.driver = driver;
    g.mode = mode;
    int xa = 1, ya = 1;
    gr::GetAspectRatio(xa, ya);
    g.aspect = ya != 0 ? double(xa) / double(ya) : 1.0;
    CurrentBackend().SetGraphicsMode(true);
    gr::ClearDevice();
    g.textMode = false;
    Mouse().textCoords = false;
    ResetOutputDevice();
    ResetDrawing(false);
    // Installed last: the failure paths above return earlier and report through the display set
    // before.
    SetErrorDisplay(ShowGraphicError);
    return true;
}

void StopGraphics() {
    gr::CloseGraph();
    Graphics().textMode = true;
    Mouse().textCoords = true;
    SetErrorDisplay(nullptr);
    CurrentBackend().SetGraphicsMode(false);
}
