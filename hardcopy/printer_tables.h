#pragma once
// The printers, their modes, the ports and the orientations that the hard copy
// and the configuration screen offer, with the largest picture each can print.
#include <string>

constexpr int PrinterCount = 12;
constexpr int PortCount = 5;
constexpr int OrientationCount = 2;

struct PrinterEntry {
    std::string name;  // empty outside 1..PrinterCount
    int modeCount = 0;
};

// Numbers outside the tables give an empty name (and no modes).
PrinterEntry PrinterName(int printer);
std::string ModeName(int printer, int mode);
std::string PortName(int port);
std::string OrientationName(int orientation);

// Widest picture in inches (pixels for the bitmap printer); 0 for a
// combination outside the tables. Orientation 1 portrait, 2 landscape.
double MaxPrintSize(int printer, int mode, int orientation);
