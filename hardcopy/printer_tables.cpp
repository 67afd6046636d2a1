/*
 * Answers what a hard copy can be set to: the names of printers, modes, ports and orientations,
 * and the largest picture for a combination. Numbers count from 1 and are checked before they
 * index the zero-based tables. The mode counts, the name lists and the sizes describe the same
 * modes in the same order, so a change to one needs the others changed too.
 */
#include "hardcopy/printer_tables.h"

#include <array>
#include <vector>

namespace {

// The position is the printer number less one. Each count must equal the number of names ModesOf
// returns, since MaxPrintSize checks a mode against the count alone.
const std::array<PrinterEntry, PrinterCount> kPrinters = {{
    {"Epson 9 Pin", 12},
    {"Epson 24 pin", 12},
    {"IBM Proprinter 9 Pin", 6},
    {"IBM Proprinter 24 Pin", 4},
    {"HP LaserJet", 8},
    {"HP DeskJet", 16},
    {"HP PaintJet", 4},
    {"Postscript", 4},
    {"HPGL 7475", 4},
    {"HPGL 7585", 7},
    {"HPGL/2", 3},
    {"BITMAP", 2},
}};

// Narrow modes come first and wide ones after them; SizeOf tells the paper width from that order.
const std::vector<std::string> kEpson9 = {
    "60x72 dpi narrow", "120x144 dpi narrow", "240x216 dpi narrow",
    "60x72 dpi wide",   "120x144 dpi wide",   "240x216 dpi wide"};
const std::vector<std::string> kEpson24 = {
    "180x180 dpi narrow", "360x180 dpi narrow", "360x360 dpi narrow",
    "180x180 dpi wide",   "360x180 dpi wide",   "360x360 dpi wide"};
const std::vector<std::string> kProprinter24 = {
    "180x180 dpi narrow", "360x180 dpi narrow", "180x180 dpi wide", "360x180 dpi wide"};
const std::vector<std::string> kLaser = {
    "Letter 75 dpi", "Letter 100 dpi", "Letter 150 dpi", "Letter 300 dpi",
    "A4 75 dpi",     "A4 100 dpi",     "A4 150 dpi",     "A4 300 dpi"};
const std::vector<std::string> kPaintJet = {
    "90 dpi 2 color", "90 dpi 16 color", "180 dpi 2 color", "180 dpi 8 color"};
const std::vector<std::string> kPostscript = {
    "Letter 2 color", "Letter 16 grayscale", "A4 2 color", "A4 16 grayscale"};
const std::vector<std::string> kPlotter7585 = {
    "A size", "B size", "A4 size", "A3 size", "C size", "D size", "E size"};
const std::vector<std::string> kBitmap = {"PCX Bitmap 2 color", "PCX Bitmap 16 color"};

// The colour variants repeat the first names with " 8 color" behind them.
std::vector<std::string> WithColour(const std::vector<std::string>& names) {
    // Six names become twelve, so mode 8 is the name of mode 2 with the colour suffix.
    std::vector<std::string> all = names;
    for (const std::string& n : names) all.push_back(n + " 8 color");
    return all;
}

std::vector<std::string> ModesOf(int printer) {
    switch (printer) {
        case 1: return WithColour(kEpson9);
        case 2: return WithColour(kEpson24);
        case 3: return kEpson9;
        case 4: return kProprinter24;
        case 5: return kLaser;
        case 6: return WithColour(kLaser);
        case 7: return kPaintJet;
        case 8: return kPostscript;
        case 9:
        // The 7475 offers the first four sizes of the 7585 and HPGL/2 the first three, so
        // inserting a size near the front would shift the modes of all three.
        case 11: return {kPlotter7585.begin(), kPlotter7585.begin() + (printer == 9 ? 4 : 3)};
        case 10: return kPlotter7585;
        case 12: return kBitmap;
        default: return {};
    }
}

struct SizePair {
    double portrait, landscape;
};

// One row per mode of the printers whose size changes mode by mode.
const std::vector<SizePair> kSizes9 = {{7.8, 10.15}, {10.15, 16.3}, {7.56, 10.81}, {10.81, 15.82}};
// Same order as the size names: A, B, A4, A3, C, D, E.
const std::vector<SizePair> kSizes10 = {{6, 9.5},    {9.5, 14.5}, {6.1, 10}, {10, 14},
                                        {14.5, 20},  {20, 31},    {32, 41}};
const std::vector<SizePair> kSizes11 = {{8, 10}, {8, 13}, {7.8, 11}};

// The mode must already lie in the printer's range, because the size rows are indexed with mode -
// 1 unchecked.
SizePair SizeOf(int printer, int mode) {
    const SizePair narrow{7.99, 10}, wide{13.59, 10};
    const SizePair letter{8, 10}, a4{7.78, 10.66};
    switch (printer) {
        case 1:
        // Colour variants repeat the paper widths: mode 10 gives (10 - 1) % 6 = 3, wide like mode
        // 4.
        case 2: return ((mode - 1) % 6) < 3 ? narrow : wide;
        case 3: return mode <= 3 ? narrow : wide;
        case 4: return mode <= 2 ? narrow : wide;
        case 5:
        // Letter covers the first four LaserJet modes but only the first two PostScript modes; the
        // rest are A4.
        case 8: return mode <= (printer == 5 ? 4 : 2) ? letter : a4;
        // Mode 13 gives 12 % 8 = 4, the first A4 mode in colour.
        case 6: return ((mode - 1) % 8) < 4 ? SizePair{8, 9.6} : SizePair{7.78, 10.26};
        case 7: return letter;
        case 9: return kSizes9[mode - 1];
        case 10: return kSizes10[mode - 1];
        case 11: return kSizes11[mode - 1];
        case 12: return {640, 640};
        default: return {0, 0};
    }
}

}  // namespace

PrinterEntry PrinterName(int printer) {
    if (printer < 1 || printer > PrinterCount) return {};
    return kPrinters[printer - 1];
}

std::string ModeName(int printer, int mode) {
    std::vector<std::string> modes = ModesOf(printer);
    // An unknown printer has an empty list, so this test turns down every mode for it as well.
    if (mode < 1 || mode > static_cast<int>(modes.size())) return {};
    return modes[mode - 1];
}

std::string PortName(int port) {
    static const std::array<const char*, PortCount> names = {"LPT1", "LPT2", "COM1", "COM2",
                                                             "Binary file"};
    if (port < 1 || port > PortCount) return {};
    return names[port - 1];
}

std::string OrientationName(int orientation) {
    if (orientation == 1) return "Portrait";
    if (orientation == 2) return "Landscape";
    return {};
}

double MaxPrintSize(int printer, int mode, int orientation) {
    // A printer outside the table has a count of 0, so this single test rejects it too and keeps
    // SizeOf within its rows.
    if (mode < 1 || mode > PrinterName(printer).modeCount) return 0;
    SizePair size = SizeOf(printer, mode);
    if (orientation == 1) return size.portrait;
    if (orientation == 2) return size.landscape;
    return 0;
}
