#pragma once
// The built-in printer drivers: which driver prints a printer's mode and with
// which base mode, the mode number composed for it, and the page each driver
// mode draws on.
#include <optional>
#include <string>

struct DriverChoice {
    std::string name;   // driver name (the file name without extension)
    int baseMode = -1;  // -1: the printer has no such mode
};
DriverChoice DriverFor(int printer, int mode);

// Base mode + port (LPT1 0, LPT2 32, COM1 8, COM2 40, file 0) + orientation
// (landscape 16) + no form feed (128).
int ComposeDriverMode(int baseMode, int port, int orientation, bool formFeed);

// What a driver reads back out of the composed number.
struct DriverMode {
    int base = 0;
    bool landscape = false;
    bool formFeed = true;
    std::string port;  // LPT1, LPT2, COM1 or COM2
};
DriverMode DecodeDriverMode(int mode);

enum class PrinterFamily {
    Epson9, Epson24, Proprinter24, LaserJet, DeskJetColour, PaintJet, PostScript,
    Plotter7475, Plotter7585, PlotterHpgl2, Bitmap
};

struct PageFormat {
    PrinterFamily family = PrinterFamily::LaserJet;
    int dpiX = 300, dpiY = 300;
    int colours = 2;             // 2, 8 or 16
    double width = 8, height = 10;  // printable area in inches, portrait
    bool a4 = false;             // paper size for the page languages
    bool grey = false;           // PostScript 16 grey levels
};
// Nothing for a driver name or base mode that no built-in driver has.
std::optional<PageFormat> PageFormatFor(const std::string& driver, int baseMode);

// The registered driver names, for the registry.
const char* const* DriverNames(int& count);
