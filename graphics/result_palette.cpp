// The result palettes of every output device.
#include "graphics/result_palette.h"

#include <algorithm>

#include "platform/colour.h"
#include "platform/graph.h"
#include "ui/graphic_window_device.h"

namespace {

// Printers and mode ranges with their set; a printer listed without a mode
// range (0..0) takes its set for every mode.
struct DeviceRow {
    int printer, modeLo, modeHi;
    ResultSet set;
};
// The mode ranges of one printer do not overlap, so the order of the rows does not matter. Printer
// 7 needs two rows for R7 because its modes 1 and 3 are not adjacent.
constexpr DeviceRow Devices[] = {
    {1, 1, 6, ResultSet::R7},  {1, 7, 12, ResultSet::R2}, {2, 1, 6, ResultSet::R7},
    {2, 7, 12, ResultSet::R2}, {3, 0, 0, ResultSet::R7},  {4, 0, 0, ResultSet::R7},
    {5, 0, 0, ResultSet::R7},  {6, 1, 8, ResultSet::R7},  {6, 9, 16, ResultSet::R3},
    {7, 1, 1, ResultSet::R7},  {7, 3, 3, ResultSet::R7},  {7, 2, 2, ResultSet::R5},
    {7, 4, 4, ResultSet::R4},  {8, 1, 1, ResultSet::R7},  {8, 3, 3, ResultSet::R7},
    {8, 2, 2, ResultSet::R6},  {8, 4, 4, ResultSet::R6},  {9, 0, 0, ResultSet::R1},
    {10, 0, 0, ResultSet::R1}, {11, 0, 0, ResultSet::R1}, {12, 1, 1, ResultSet::R7},
    {12, 2, 2, ResultSet::R1},
};

// R1 in the 16 colours of the screen; R2 to R6 in palette indices of their printers.
constexpr int BandColours[6][8] = {
    {Blue, LightBlue, Cyan, LightCyan, DarkGray, Brown, Red, LightRed},
    {2, 2, 5, 5, 3, 3, 1, 1},
    {3, 3, 1, 1, 2, 2, 6, 6},
    {4, 4, 6, 6, 5, 5, 1, 1},
    {4, 13, 6, 11, 10, 9, 5, 1},
    {1, 3, 5, 7, 9, 11, 13, 15},
};
}  // namespace

// Fills in the values for a coloured palette first, with solid lines throughout; the monochrome
// set then replaces the ones that differ.
ResultPalette MakeResultPalette(ResultSet set, int foreground, int background) {
    ResultPalette p;
    p.labelColour = foreground;
    p.displacedColour = foreground;
    p.displacedStyle = gr::SolidLine;
    std::fill(std::begin(p.bandStyle), std::end(p.bandStyle), gr::SolidLine);
    if (set != ResultSet::R7) {
        // The set's number is the row index, so R1 to R6 must keep the values 0 to 5 in the order
        // of the table. R7 has no row and must not get here.
        std::copy(std::begin(BandColours[int(set)]), std::end(BandColours[int(set)]), p.bandColour);
        return p;
    }
    // Monochrome: the bands are told apart by their line style alone.
    static const int styles[8] = {gr::DottedLine, gr::DottedLine, gr::DashedLine, gr::DashedLine,
                                  gr::CenterLine, gr::CenterLine, gr::SolidLine,  gr::SolidLine};
    // With one colour for the eight bands, the styles go in pairs: bands 0 and 1 dotted, 2 and 3
    // dashed, 4 and 5 centre line, 6 and 7 solid. Two bands of a pair look the same.
    std::fill(std::begin(p.bandColour), std::end(p.bandColour), foreground);
    std::copy(std::begin(styles), std::end(styles), p.bandStyle);
    p.labelColour = background;
    p.displacedStyle = gr::DashedLine;
    return p;
}

// Searches the table for the printer and mode, and leaves `set` untouched when it returns false.
// For printer 6 and mode 12 the row 1 to 8 is passed over and the row 9 to 16 gives R3.
bool ResultSetFor(int printer, int mode, int driver, ResultSet& set) {
    // The screen has no row in the table, so it is settled here by the driver alone.
    if (printer == 0) {
        const bool colour = driver == gr::EGA || driver == gr::VGA || driver == gr::IBM8514;
        set = colour ? ResultSet::R1 : ResultSet::R7;
        return true;
    }
    for (const DeviceRow& r : Devices) {
        if (r.printer != printer) continue;
        // A low mode of 0 marks a row for every mode, so the high mode is not looked at: printer 9
        // gives R1 in mode 7 as in mode 1.
        if (r.modeLo == 0 || (mode >= r.modeLo && mode <= r.modeHi)) {
            set = r.set;
            return true;
        }
    }
    // Reached for an unknown printer and for a known one in an unlisted mode, such as printer 12
    // with mode 3.
    return false;
}

void ChooseResultPalette() {
    const OutputDevice& dev = CurrentOutputDevice();
    ResultSet set;
    // Runs only after a match, as `set` has no value otherwise; without one the current palette
    // stays. The device's two colours are copied in, so the palette must be chosen again after
    // they change.
    if (ResultSetFor(dev.printer, dev.mode, Graphics().driver, set))
        CurrentResultPalette() = MakeResultPalette(set, CurrentDeviceColours().foreground,
                                    CurrentDeviceColours().background);
}
