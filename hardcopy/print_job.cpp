#include "hardcopy/print_job.h"

#include <cctype>

#include "platform/dos_files.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "ui/console.h"

PrintJob& CurrentPrintJob() {
    static PrintJob job;
    return job;
}

int DeliverOutput(const std::string& bytes, const std::string& port) {
    PrintJob& job = CurrentPrintJob();
    if (!job.outputFile.empty()) {
        bool written = WriteFileAtomically(job.outputFile, bytes);
        IOResult();
        return job.status = written ? StatusNormal : StatusFileWrite;
    }
    PrinterPort out(port, [] { return KeyIs(Key::Esc); });  // a stuck destination can be left with Esc
    bool ok = out.Open() == 0;
    ok = ok && out.Write(bytes) == 0;
    ok = out.Close() == 0 && ok;
    return job.status = ok ? StatusNormal : StatusPrinterIO;
}

bool OutputNamedAs(const std::string& extension) {
    const std::string& name = CurrentPrintJob().outputFile;
    if (name.size() <= extension.size()) return false;
    for (size_t i = 0; i < extension.size(); ++i)
        if (std::toupper(uint8_t(name[name.size() - extension.size() + i])) != std::toupper(uint8_t(extension[i])))
            return false;
    return true;
}

std::string PrinterStatusText(int status) {
    switch (status) {
        case StatusNormal: return "BGIPRT: Normal completion";
        case StatusNoMemory: return "BGIPRT: Insufficient Memory";
        case StatusFileWrite: return "BGIPRT: File write error";
        case StatusFileOpen: return "BGIPRT: File open error";
        case StatusNoPaper: return "BGIPRT: Printer has no paper";
        case StatusPrinterIO: return "BGIPRT: Printer i/o error";
        case StatusOffline: return "BGIPRT: Printer is offline";
        case StatusAborted: return "BGIPRT: User aborted plot";
        case StatusNone: return "BGIPRT: No status (disk full?)";
        default: return "BGIPRT: Unknown condition";
    }
}
