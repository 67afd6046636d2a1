#pragma once
// Printer ports LPT1, LPT2, COM1, COM2 map to TAVRO_LPT1 ... : a file or device path,
// or "|command" for a spooler pipe. LPT1 defaults to the system spooler when present.
//
// One PrinterPort carries one print job at a time: Open, Write, Close. Every call
// returns an I/O result code (0 on success; 160 "Device write fault" when the
// destination cannot be opened or written, or the spooler fails). Nothing blocks
// for ever: destinations are opened without waiting for a reader, and a write or
// the end of a spooler that makes no progress is waited for at most `waitMs`, with
// `cancelled` (the caller's Esc test) asked in between; either ends in a fault, and
// a stuck spooler is stopped.
#include <sys/types.h>

#include <functional>
#include <string>

std::string PrinterDestination(const std::string& port);

class PrinterPort {
public:
    explicit PrinterPort(const std::string& port = "LPT1", std::function<bool()> cancelled = {},
                         int waitMs = 30000);
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    int Open();
    int Write(const std::string& bytes);
    // Ends the job: closes the destination and, for a spooler, waits for it and
    // takes its exit status. A job with a failed write is a fault here too.
    int Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    std::string port_;
    std::function<bool()> cancelled_;
    int waitMs_;
    int fd_ = -1;
    pid_t spooler_ = -1;
    bool failed_ = false;

    int StartSpooler(const std::string& command);
    bool WaitWritable();
    int EndSpooler();
    int Fault();
};
