#pragma once
// What the hard copy hands its printer driver and what the driver reports back,
// both kept in memory: the output file (when printing to a file), the bitmap's
// size and colour count, and the driver's outcome when it finishes.
#include <string>

#include "platform/result.h"

struct PrintJob {
    std::string outputFile;  // empty: the port of the driver mode
    int bitmapWidth = 0, bitmapHeight = 0, bitmapColours = 0;
    std::string prologPath;  // the PostScript prolog
    Status outcome;          // a failure the driver met; success until it meets one

    // Whether the job goes to a file whose name ends in `extension` (".PNG"),
    // whatever its letter case: the bitmap and PostScript printers then write a
    // PNG or a PDF of the same page.
    bool OutputNamedAs(const std::string& extension) const;
};

// The hard copy session: the job of the print in progress, which PrintView fills
// in and the drivers it opens draw for. ResetHardCopySession() puts it back to
// its start.
struct HardCopySessionState {
    PrintJob job;
};
HardCopySessionState& HardCopySession();
void ResetHardCopySession();

// The driver's failures, in the driver's own words.
Status PrinterNoMemory();
Status PrinterFileWriteError();
Status PrinterIoError();

// The driver's last step: the finished output goes to the job's file (written
// through a temporary name, so a failed write leaves no partial file under the
// chosen name) or to the port.
Status DeliverOutput(const PrintJob& job, const std::string& bytes, const std::string& port);
