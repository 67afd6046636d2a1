#pragma once
// "HardCopy" of the VIEW menu: the view window with every shown layer on a
// printer, a pen plotter, a PostScript device or a PCX file.
#include <functional>
#include <string>

#include "platform/result.h"

struct HardCopyPlaces {
    std::string programDirectory;  // the data files; current while printing
    std::string fileDirectory;     // where a plain output file name goes
    std::string modelBaseName;     // the default output file is this + ".000"
};

// The answers of the dialog.
struct HardCopyRequest {
    int printer = 1, mode = 1, port = 1, orientation = 1;
    double size = 0;  // 1 .. MaxPrintSize
    bool formFeed = true;
    bool toFile = false;  // port 5 or printer 12
    std::string outputFile;
    bool outputExisted = false;
};

// Prints the view window as answered (the steps after the dialog); the screen is
// back as before when it returns. A failure is returned, not shown.
Status PrintView(const HardCopyRequest& request, const HardCopyPlaces& places);

// The dialog and the print; false when it showed a failure (in the message
// window, ErrorShown set), so the calling utility ends after its VIEW menu.
bool HardCopy(const HardCopyPlaces& places);

// Registers the printer drivers and the VIEW menu's "HardCopy"; `places` is asked
// at each hard copy. The file directory is made current again afterwards.
void InstallHardCopy(std::function<HardCopyPlaces()> places);

// The print window's corners for a page (the view window's x2, y2; the
// top-left corner is 1, 1): widest first, narrowed in steps of 10 device pixels
// until the height also fits.
struct PrintWindow {
    int x2 = 0, y2 = 0, titleHeight = 0;
};
PrintWindow PrintWindowFor(int pageMaxX, int pageMaxY, double size, double maxSize, double printerAspect,
                           int screenWidth, int screenHeight, double screenAspect);
