#pragma once
// One text print job on LPT1: the port is opened with the first line and closed
// when the job ends, so each job reaches the spooler whole and a dead spooler or a
// missing device is noticed during the job. Every failure is shown on row 25 with
// its device error text (ErrorShown set) and ends the job.
#include <string>

#include "platform/printer_port.h"

class TextPrintJob {
public:
    TextPrintJob();
    ~TextPrintJob();
    TextPrintJob(const TextPrintJob&) = delete;
    TextPrintJob& operator=(const TextPrintJob&) = delete;

    // Sends the text followed by CR LF; false after a failure (shown).
    bool Line(const std::string& text = "");
    // Sends the text as it is.
    bool Send(const std::string& bytes);
    // A form feed and a line end.
    bool FormFeed();
    // Closes the port; false when the close shows a failure. A job that never
    // sent anything has nothing to close.
    bool Finish();

private:
    PrinterPort port_;
    bool open_ = false;
    bool failed_ = false;
    bool Fail(int code);
};
