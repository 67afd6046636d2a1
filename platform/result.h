#pragma once
// Outcomes as values. An operation that can fail returns a Status (its values,
// if any, go to out-parameters or the session); TAVRO_TRY passes a failure on.
// A failure carries either an I/O result code (its text comes from the I/O error
// table when it is shown) or a finished message such as "Node 12. ..." or
// "Empty load case! ". Nothing is shown here: the entry point of a facility
// shows a failure once, in its place, with ShowStatus (ui/console.h), which goes
// to the graphics message area while graphics are open, and that sets ErrorShown.
#include <optional>
#include <string>
#include <utility>

class [[nodiscard]] Status {
public:
    Status() = default;  // success
    static Status Io(int code, std::string file = std::string()) {
        Status s;
        s.ioCode_ = code;
        if (code != 0) s.file_ = std::move(file);
        return s;
    }
    static Status Message(std::string text) {
        Status s;
        s.message_ = std::move(text);
        s.hasMessage_ = true;
        return s;
    }

    // No conversion to bool on purpose: a caller that tested the old bool
    // results must now show the failure, so it has to say Ok() or ShowStatus.
    bool Ok() const { return ioCode_ == 0 && !hasMessage_; }
    bool IsIo() const { return ioCode_ != 0; }
    int IoCode() const { return ioCode_; }
    // The message of a message failure; empty for success and I/O failures.
    const std::string& Text() const { return message_; }
    // The file the failure concerns, as it was named; empty when not known.
    const std::string& File() const { return file_; }
    // The same failure, said to concern `file` unless it names one already.
    Status About(const std::string& file) const {
        Status s = *this;
        if (!s.Ok() && s.file_.empty()) s.file_ = file;
        return s;
    }

private:
    int ioCode_ = 0;
    std::string file_;
    bool hasMessage_ = false;
    std::string message_;
};

// Returns the failure of `expr` (a Status) from the enclosing function; goes on
// after a success.
#define TAVRO_TRY(expr)                                                  \
    do {                                                                 \
        if (Status tavro_try_status_ = (expr); !tavro_try_status_.Ok()) \
            return tavro_try_status_;                                    \
    } while (0)

// The failure of an allocation the memory budget refused.
inline Status NoMemory() { return Status::Message("Not enough memory for operation!"); }

// A failure the program cannot go on from: its cause, shown first like any
// failure (none when the cause is Status()), then the fatal text ("" for the
// standard one). Only the program's entry point acts on it (EndFatally).
struct FatalFailure {
    FatalFailure(Status c, std::string t, std::string f = std::string())
        : cause(std::move(c)), text(std::move(t)), file(std::move(f)) {}
    Status cause;
    std::string text;
    std::string file;  // the file concerned, named in the line left on the terminal
};
using FatalOutcome = std::optional<FatalFailure>;  // nothing: all went well
