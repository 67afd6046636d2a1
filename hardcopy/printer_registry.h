#pragma once
// Registers every built-in printer driver with the graphics library, so that a
// hard copy installs one by name and opens graphics on it.
void RegisterPrinterDrivers();

struct PageFormat;
struct DriverMode;
// The page size in device pixels of a driver mode with a printable area (not
// the bitmap, whose size comes with the job), turned for landscape (whose device
// x then runs along the paper's length).
void PagePixels(const PageFormat& format, const DriverMode& mode, int& width, int& height);
