/*
 * Pins the printer lookup tables to literal values: names, mode counts, ports, orientations and
 * the largest print size. Printers, modes, ports and orientations are numbered from 1, and a
 * number outside its table must give an empty name, a zero count or a zero size. The tests share
 * no state and may run in any order. Since the numbers are positions in the tables, inserting or
 * moving an entry shows up here as a wrong name or size.
 */
#include "hardcopy/printer_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterTables, NamesAndModeCounts) {
    struct Case {
        int printer;
        const char* name;
        int modes;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {1, "Epson 9 Pin", 12, "60x72 dpi narrow", "240x216 dpi wide 8 color"},
        {2, "Epson 24 pin", 12, "180x180 dpi narrow", "360x360 dpi wide 8 color"},
        {3, "IBM Proprinter 9 Pin", 6, "60x72 dpi narrow", "240x216 dpi wide"},
        {4, "IBM Proprinter 24 Pin", 4, "180x180 dpi narrow", "360x180 dpi wide"},
        {5, "HP LaserJet", 8, "Letter 75 dpi", "A4 300 dpi"},
        {6, "HP DeskJet", 16, "Letter 75 dpi", "A4 300 dpi 8 color"},
        {7, "HP PaintJet", 4, "90 dpi 2 color", "180 dpi 8 color"},
        {8, "Postscript", 4, "Letter 2 color", "A4 16 grayscale"},
        {9, "HPGL 7475", 4, "A size", "A3 size"},
        {10, "HPGL 7585", 7, "A size", "E size"},
        {11, "HPGL/2", 3, "A size", "A4 size"},
        {12, "BITMAP", 2, "PCX Bitmap 2 color", "PCX Bitmap 16 color"},
    };
    // Each printer is tried at both ends of its mode list and one step beyond: printer 1 has names
    // for modes 1 and 12 and empty ones for 0 and 13.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        EXPECT_EQ(PrinterName(c.printer).name, c.name);
        EXPECT_EQ(PrinterName(c.printer).modeCount, c.modes);
        EXPECT_EQ(ModeName(c.printer, 1), c.first);
        EXPECT_EQ(ModeName(c.printer, c.modes), c.last);
        EXPECT_EQ(ModeName(c.printer, c.modes + 1), "");
        EXPECT_EQ(ModeName(c.printer, 0), "");
    }
    // Modes inside the lists are pinned too, as the ends alone would not show a swap. DeskJet mode
    // 9 has the paper and resolution of mode 1 with colour added.
    EXPECT_EQ(ModeName(2, 3), "360x360 dpi narrow");
    EXPECT_EQ(ModeName(2, 8), "360x180 dpi narrow 8 color");
    EXPECT_EQ(ModeName(6, 9), "Letter 75 dpi 8 color");
    EXPECT_EQ(PrinterName(0).name, "");
    EXPECT_EQ(PrinterName(13).modeCount, 0);
}

TEST(PrinterTables, PortsAndOrientations) {
    // The index is the port number, so the empty strings at 0 and 6 are the numbers just outside
    // the range.
    const char* ports[] = {"", "LPT1", "LPT2", "COM1", "COM2", "Binary file", ""};
    for (int p = 0; p <= 6; ++p) EXPECT_EQ(PortName(p), ports[p]) << p;
    EXPECT_EQ(OrientationName(0), "");
    EXPECT_EQ(OrientationName(1), "Portrait");
    EXPECT_EQ(OrientationName(2), "Landscape");
    EXPECT_EQ(OrientationName(3), "");
}

TEST(PrinterTables, MaxPrintSize) {
    struct Case {
        int printer, mode;
        double portrait, landscape;
    };
    // For printers 1 to 4 the landscape size is 10 in each row here, while the portrait size is
    // 7.99 or 13.59 depending on the mode.
    const Case cases[] = {
        {1, 3, 7.99, 10},  {1, 4, 13.59, 10}, {1, 9, 7.99, 10},   {2, 12, 13.59, 10},
        {3, 3, 7.99, 10},  {3, 4, 13.59, 10}, {4, 2, 7.99, 10},   {4, 3, 13.59, 10},
        {5, 4, 8, 10},     {5, 5, 7.78, 10.66}, {6, 12, 8, 9.6},  {6, 13, 7.78, 10.26},
        {6, 8, 7.78, 10.26}, {7, 4, 8, 10},   {8, 2, 8, 10},      {8, 3, 7.78, 10.66},
        {9, 1, 7.8, 10.15}, {9, 2, 10.15, 16.3}, {9, 3, 7.56, 10.81}, {9, 4, 10.81, 15.82},
        {10, 1, 6, 9.5},   {10, 2, 9.5, 14.5}, {10, 3, 6.1, 10},  {10, 4, 10, 14},
        {10, 5, 14.5, 20}, {10, 6, 20, 31},   {10, 7, 32, 41},    {11, 1, 8, 10},
        {11, 2, 8, 13},    {11, 3, 7.8, 11},  {12, 1, 640, 640},  {12, 2, 640, 640},
        // Outside the tables.
        {3, 7, 0, 0},      {11, 4, 0, 0},     {0, 1, 0, 0},       {13, 1, 0, 0},
        {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.printer << "/" << c.mode);
        // The last argument uses the numbering of OrientationName, 1 for portrait and 2 for
        // landscape. Sizes are compared exactly, without a tolerance.
        EXPECT_EQ(MaxPrintSize(c.printer, c.mode, 1), c.portrait);
        EXPECT_EQ(MaxPrintSize(c.printer, c.mode, 2), c.landscape);
        // An orientation of 3 gives 0 even when the printer and mode are valid.
        EXPECT_EQ(MaxPrintSize(c.printer, c.mode, 3), 0);
    }
}

}  // namespace
