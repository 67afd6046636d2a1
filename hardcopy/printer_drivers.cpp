/*
 * Maps a printer and its mode to a driver and the page it draws on, mostly by table. DriverFor
 * gives a driver name and base mode, ComposeDriverMode packs the base mode with port, orientation
 * and form feed into one number, and DecodeDriverMode takes that number apart again. PageFormatFor
 * then finds the page by name and base mode. The tables depend on each other: a name and base mode
 * chosen by DriverFor needs a row in kRows, and a driver must also be in kNames to be registered.
 */
#include "hardcopy/printer_drivers.h"

#include <array>
#include <cstring>

namespace {

// Epson 24-pin and its colour twin list their resolutions out of order.
constexpr int Epson24Bases[6] = {0, 2, 1, 4, 3, 5};
// Base mode 4 is skipped because HP75853 has no row for it: printer mode 4 gives base 3 and mode 5
// gives base 5.
constexpr int Plotter7585Bases[7] = {0, 1, 2, 3, 5, 6, 7};

// The base must stay within 0 to 7, since the composed mode number leaves it three bits.
DriverChoice Pick(const char* name, int base) { return {name, base}; }

}  // namespace

// Modes count from 1, and the limits in each case are tested in rising order, so a later test sees
// just the modes the earlier ones left. An unknown printer or mode gives an empty name and base
// mode -1.
DriverChoice DriverFor(int printer, int mode) {
    // Without this, mode 0 would read before the start of the base tables.
    if (mode < 1) return {};
    switch (printer) {
        case 1:
            if (mode <= 6) return Pick("EP9PIN3", mode - 1);
            if (mode <= 12) return Pick("EP9CLR3", mode - 7);
            break;
        case 2:
            if (mode <= 6) return Pick("EP24PIN3", Epson24Bases[mode - 1]);
            // Mode 8 takes entry 1 of the table, base 2, which is 360 x 180 dpi on the narrow
            // page.
            if (mode <= 12) return Pick("EP24CLR3", Epson24Bases[mode - 7]);
            break;
        case 3:
            if (mode <= 6) return Pick("EP9PIN3", mode - 1);
            break;
        case 4:
            if (mode <= 4) return Pick("X243", mode - 1);
            break;
        case 5:
        case 6:
            if (mode <= 4) return Pick("HPLJ23", mode - 1);
            if (mode <= 8) return Pick("HPLJA43", mode - 5);
            // Printers 5 and 6 share their first eight modes, and only 6 goes on to colour. Mode
            // 13 gives base 4, the first A4 row of DJ500C3.
            if (printer == 6 && mode <= 16) return Pick("DJ500C3", mode - 9);
            break;
        case 7:
            if (mode <= 4) return Pick("HPPJ3", mode - 1);
            break;
        case 8:
            if (mode <= 4) return Pick("PSBGI3", mode - 1);
            break;
        case 9:
            if (mode <= 4) return Pick("HP74753", mode - 1);
            break;
        case 10:
            if (mode <= 7) return Pick("HP75853", Plotter7585Bases[mode - 1]);
            break;
        case 11:
            // Shares the driver of printer 9 but starts at base 4, where its rows change to the
            // PlotterHpgl2 family.
            if (mode <= 3) return Pick("HP74753", mode + 3);
            break;
        case 12:
            // Both modes give base 0, because the bitmap's size and colours are taken from the job
            // instead.
            if (mode <= 2) return Pick("BITMAP3", 0);
            break;
        default: break;
    }
    return {};
}

// The parts occupy separate bits, so adding them loses nothing: base 3, LPT2, landscape and no
// form feed make 3 + 32 + 16 + 128 = 179.
int ComposeDriverMode(int baseMode, int port, int orientation, bool formFeed) {
    // Indexed by port number from 1, so entry 0 is a filler. Port 5, the file, adds 0 just as LPT1
    // does, and so does a number out of range.
    static constexpr int PortOffsets[6] = {0, 0, 32, 8, 40, 0};
    int portOffset = port >= 1 && port <= 5 ? PortOffsets[port] : 0;
    return baseMode + portOffset + (orientation == 2 ? 16 : 0) + (formFeed ? 0 : 128);
}

DriverMode DecodeDriverMode(int mode) {
    DriverMode d;
    d.base = mode & 7;
    d.landscape = (mode & 16) != 0;
    // The bit is inverted: set means no form feed, so a plain base mode ejects its page.
    d.formFeed = (mode & 128) == 0;
    bool second = (mode & 32) != 0;
    // Bit 8 chooses COM over LPT and bit 32 the second port of either. A job to a file reads back
    // as LPT1, which does no harm because DeliverOutput ignores the port when the job names a
    // file.
    d.port = (mode & 8) ? (second ? "COM2" : "COM1") : (second ? "LPT2" : "LPT1");
    return d;
}

namespace {

// The name and base together are the key. The format is filled in member order, so rows that stop
// after the height leave a4 and grey false.
struct DriverRow {
    const char* name;
    int base;
    PageFormat format;
};

using F = PrinterFamily;
// Inches: two carriage widths and the page length shared by the Epson and X243 rows. At 120 dpi
// the narrow width makes 959 pixels.
constexpr double Narrow = 7.99, Wide = 13.59, Long = 10;

// dpi, colours and the printable area (portrait) of every driver mode.
const DriverRow kRows[] = {
    {"EP9PIN3", 0, {F::Epson9, 60, 72, 2, Narrow, Long}},
    {"EP9PIN3", 1, {F::Epson9, 120, 144, 2, Narrow, Long}},
    {"EP9PIN3", 2, {F::Epson9, 240, 216, 2, Narrow, Long}},
    {"EP9PIN3", 3, {F::Epson9, 60, 72, 2, Wide, Long}},
    {"EP9PIN3", 4, {F::Epson9, 120, 144, 2, Wide, Long}},
    {"EP9PIN3", 5, {F::Epson9, 240, 216, 2, Wide, Long}},
    {"EP9CLR3", 0, {F::Epson9, 60, 72, 8, Narrow, Long}},
    {"EP9CLR3", 1, {F::Epson9, 120, 144, 8, Narrow, Long}},
    {"EP9CLR3", 2, {F::Epson9, 240, 216, 8, Narrow, Long}},
    {"EP9CLR3", 3, {F::Epson9, 60, 72, 8, Wide, Long}},
    {"EP9CLR3", 4, {F::Epson9, 120, 144, 8, Wide, Long}},
    {"EP9CLR3", 5, {F::Epson9, 240, 216, 8, Wide, Long}},
    {"EP24PIN3", 0, {F::Epson24, 180, 180, 2, Narrow, Long}},
    {"EP24PIN3", 1, {F::Epson24, 360, 360, 2, Narrow, Long}},
    {"EP24PIN3", 2, {F::Epson24, 360, 180, 2, Narrow, Long}},
    {"EP24PIN3", 3, {F::Epson24, 360, 180, 2, Wide, Long}},
    {"EP24PIN3", 4, {F::Epson24, 180, 180, 2, Wide, Long}},
    {"EP24PIN3", 5, {F::Epson24, 360, 360, 2, Wide, Long}},
    {"EP24CLR3", 0, {F::Epson24, 180, 180, 8, Narrow, Long}},
    {"EP24CLR3", 1, {F::Epson24, 360, 360, 8, Narrow, Long}},
    {"EP24CLR3", 2, {F::Epson24, 360, 180, 8, Narrow, Long}},
    {"EP24CLR3", 3, {F::Epson24, 360, 180, 8, Wide, Long}},
    {"EP24CLR3", 4, {F::Epson24, 180, 180, 8, Wide, Long}},
    {"EP24CLR3", 5, {F::Epson24, 360, 360, 8, Wide, Long}},
    {"X243", 0, {F::Proprinter24, 180, 180, 2, Narrow, Long}},
    {"X243", 1, {F::Proprinter24, 360, 180, 2, Narrow, Long}},
    {"X243", 2, {F::Proprinter24, 180, 180, 2, Wide, Long}},
    {"X243", 3, {F::Proprinter24, 360, 180, 2, Wide, Long}},
    {"HPLJ23", 0, {F::LaserJet, 75, 75, 2, 8, 10}},
    {"HPLJ23", 1, {F::LaserJet, 100, 100, 2, 8, 10}},
    {"HPLJ23", 2, {F::LaserJet, 150, 150, 2, 8, 10}},
    {"HPLJ23", 3, {F::LaserJet, 300, 300, 2, 8, 10}},
    {"HPLJA43", 0, {F::LaserJet, 75, 75, 2, 7.78, 10.66, true}},
    {"HPLJA43", 1, {F::LaserJet, 100, 100, 2, 7.78, 10.66, true}},
    {"HPLJA43", 2, {F::LaserJet, 150, 150, 2, 7.78, 10.66, true}},
    {"HPLJA43", 3, {F::LaserJet, 300, 300, 2, 7.78, 10.66, true}},
    {"DJ500C3", 0, {F::DeskJetColour, 75, 75, 8, 8, 9.6}},
    {"DJ500C3", 1, {F::DeskJetColour, 100, 100, 8, 8, 9.6}},
    {"DJ500C3", 2, {F::DeskJetColour, 150, 150, 8, 8, 9.6}},
    {"DJ500C3", 3, {F::DeskJetColour, 300, 300, 8, 8, 9.6}},
    {"DJ500C3", 4, {F::DeskJetColour, 75, 75, 8, 7.78, 10.26, true}},
    {"DJ500C3", 5, {F::DeskJetColour, 100, 100, 8, 7.78, 10.26, true}},
    {"DJ500C3", 6, {F::DeskJetColour, 150, 150, 8, 7.78, 10.26, true}},
    {"DJ500C3", 7, {F::DeskJetColour, 300, 300, 8, 7.78, 10.26, true}},
    {"HPPJ3", 0, {F::PaintJet, 90, 90, 2, 8, 10}},
    {"HPPJ3", 1, {F::PaintJet, 90, 90, 16, 8, 10}},
    {"HPPJ3", 2, {F::PaintJet, 180, 180, 2, 8, 10}},
    {"HPPJ3", 3, {F::PaintJet, 180, 180, 8, 8, 10}},
    // PostScript draws in 300 units per inch; the device scales them.
    {"PSBGI3", 0, {F::PostScript, 300, 300, 2, 8, 10}},
    {"PSBGI3", 1, {F::PostScript, 300, 300, 16, 8, 10, false, true}},
    {"PSBGI3", 2, {F::PostScript, 300, 300, 2, 7.78, 10.66, true}},
    {"PSBGI3", 3, {F::PostScript, 300, 300, 16, 7.78, 10.66, true, true}},
    // Plotters draw in quarter plotter units (254 per inch), which keeps the
    // largest sheet within the library's 16-bit window coordinates.
    {"HP74753", 0, {F::Plotter7475, 254, 254, 16, 7.8, 10.15}},
    {"HP74753", 1, {F::Plotter7475, 254, 254, 16, 10.15, 16.3}},
    {"HP74753", 2, {F::Plotter7475, 254, 254, 16, 7.56, 10.81, true}},
    {"HP74753", 3, {F::Plotter7475, 254, 254, 16, 10.81, 15.82, true}},
    {"HP74753", 4, {F::PlotterHpgl2, 254, 254, 16, 8, 10}},
    {"HP74753", 5, {F::PlotterHpgl2, 254, 254, 16, 8, 13}},
    {"HP74753", 6, {F::PlotterHpgl2, 254, 254, 16, 7.8, 11, true}},
    {"HP75853", 0, {F::Plotter7585, 254, 254, 16, 6, 9.5}},
    {"HP75853", 1, {F::Plotter7585, 254, 254, 16, 9.5, 14.5}},
    {"HP75853", 2, {F::Plotter7585, 254, 254, 16, 6.1, 10, true}},
    {"HP75853", 3, {F::Plotter7585, 254, 254, 16, 10, 14, true}},
    {"HP75853", 5, {F::Plotter7585, 254, 254, 16, 14.5, 20}},
    {"HP75853", 6, {F::Plotter7585, 254, 254, 16, 20, 31}},
    {"HP75853", 7, {F::Plotter7585, 254, 254, 16, 32, 41}},
    // The bitmap's size and colours come with the job.
    {"BITMAP3", 0, {F::Bitmap, 96, 96, 16, 0, 0}},
};

// A new driver needs its name here as well as rows above. A name without rows would still be
// registered, but opening it would give no device.
const char* const kNames[] = {"EP9PIN3", "EP9CLR3", "EP24PIN3", "EP24CLR3", "X243",    "HPLJ23",
                              "HPLJA43", "DJ500C3", "HPPJ3",    "PSBGI3",   "HP74753", "HP75853",
                              "BITMAP3"};

}  // namespace

// The name must match exactly, letter case included. The caller gets a copy, so MakeDevice can
// change the colour count without touching the table.
std::optional<PageFormat> PageFormatFor(const std::string& driver, int baseMode) {
    for (const DriverRow& r : kRows)
        if (driver == r.name && baseMode == r.base) return r.format;
    return std::nullopt;
}

// The array has no end marker, so the caller must go by count. It is static and needs no freeing.
const char* const* DriverNames(int& count) {
    count = int(std::size(kNames));
    return kNames;
}
