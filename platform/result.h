#pragma once
// Outcomes as values. An operation that can fail returns a Status, or a Result<T>
// that holds its value on success. A failure carries either an I/O result code
// (its text comes from the I/O error table when it is shown) or a finished
// message such as "Node 12 ..." or "Cannot read default parameter!". Nothing is
// shown here: the entry point of a facility shows a failure once, in its place
// (ShowStatus of ui/console.h, or the graphics screen's twin), and that sets
// ErrorShown.
#include <optional>
#include <string>
#include <utility>

class [[nodiscard]] Status {
public:
    Status() = default;  // success
    static Status Io(int code) {
        Status s;
        s.ioCode_ = code;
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

private:
    int ioCode_ = 0;
    bool hasMessage_ = false;
    std::string message_;
};

// The failure of an allocation the memory budget refused.
inline Status NoMemory() { return Status::Message("Not enough memory for operation!"); }

// A failure the program cannot go on from: its cause, shown first like any
// failure (none when the cause is Status()), then the fatal text ("" for the
// standard one). Only the program's entry point acts on it (EndFatally).
struct FatalFailure {
    Status cause;
    std::string text;
};
using FatalOutcome = std::optional<FatalFailure>;  // nothing: all went well

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : status_(std::move(failure)) {}  // a failure, never Status()

    bool Ok() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    Status StatusOf() const { return Ok() ? Status() : status_; }

private:
    std::optional<T> value_;
    Status status_;
};
