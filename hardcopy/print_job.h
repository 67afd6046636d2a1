#pragma once
// What the hard copy hands its printer driver and what the driver reports back,
// both kept in memory: the output file (when printing to a file), the bitmap's
// size and colour count, and the status the driver leaves when it finishes.
#include <string>

// Driver status codes.
constexpr int StatusNormal = 0;
constexpr int StatusNoMemory = 16;
constexpr int StatusFileWrite = 17;
constexpr int StatusFileOpen = 18;
constexpr int StatusNoPaper = 19;
constexpr int StatusPrinterIO = 20;
constexpr int StatusOffline = 21;
constexpr int StatusAborted = 22;
constexpr int StatusNone = -1;  // the driver left no status

struct PrintJob {
    std::string outputFile;  // empty: the port of the driver mode
    int bitmapWidth = 0, bitmapHeight = 0, bitmapColours = 0;
    std::string prologPath;  // the PostScript prolog
    int status = StatusNone;
};
// The job of the hard copy in progress.
PrintJob& CurrentPrintJob();

// The driver's last step: the finished output goes to the job's file (written
// through a temporary name, so a failed write leaves no partial file under the
// chosen name) or to the port. Sets and returns the job status.
int DeliverOutput(const std::string& bytes, const std::string& port);

// Whether the job goes to a file whose name ends in `extension` (".PNG"),
// whatever its letter case: the bitmap and PostScript printers then write a PNG
// or a PDF of the same page.
bool OutputNamedAs(const std::string& extension);

// The status text of a driver status.
std::string PrinterStatusText(int status);
