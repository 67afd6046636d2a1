/*
 * Holds the current print job as session state and sends a driver's finished bytes where that job
 * wants them. DeliverOutput prefers the job's file to the port and turns a failure into one of the
 * driver messages.
 */
#include "hardcopy/print_job.h"

#include "platform/dos_files.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "platform/session.h"
#include "platform/text_format.h"
#include "ui/console.h"

HardCopySessionState& HardCopySession() { return SessionOf<HardCopySessionState>(); }

void ResetHardCopySession() { HardCopySession() = HardCopySessionState{}; }

Status PrinterNoMemory() { return Status::Message("BGIPRT: Insufficient Memory"); }
Status PrinterFileWriteError() { return Status::Message("BGIPRT: File write error"); }
Status PrinterIoError() { return Status::Message("BGIPRT: Printer i/o error"); }

Status DeliverOutput(const PrintJob& job, const std::string& bytes, const std::string& port) {
    if (!job.outputFile.empty()) {
        bool written = WriteFileAtomically(job.outputFile, bytes);
        IOResult();
        return written ? Status() : PrinterFileWriteError();
    }
    PrinterPort out(port, [] { return KeyIs(Key::Esc); });  // a stuck destination can be left with Esc
    bool ok = out.Open() == 0;
    ok = ok && out.Write(bytes) == 0;
    // Close stands first so that it runs even after a failed Open or Write, and its own failure
    // also fails the job.
    ok = out.Close() == 0 && ok;
    return ok ? Status() : PrinterIoError();
}

bool PrintJob::OutputNamedAs(const std::string& extension) const {
    const std::string& name = outputFile;
    // The name must be longer than the extension, so a bare ".PNG" does not match and the substr
    // start cannot wrap.
    return name.size() > extension.size() &&
           UpperText(name.substr(name.size() - extension.size())) == UpperText(extension);
}
