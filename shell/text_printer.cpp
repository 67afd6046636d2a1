/*
 * Writes one job through Send, which opens the port on first use; Line and FormFeed only add their
 * control characters. The first failure sets failed_, after which Send refuses without touching
 * the port.
 */
#include "shell/text_printer.h"

#include "platform/keys.h"
#include "ui/console.h"

// A destination that takes nothing is waited for with Esc polled, so the user can end it.
TextPrintJob::TextPrintJob() : port_("LPT1", [] { return KeyIs(Key::Esc); }) {}

TextPrintJob::~TextPrintJob() {
    if (open_) port_.Close();
}

bool TextPrintJob::Fail(int code) {
    failed_ = true;
    ShowStatus(Status::Io(code));
    return false;
}

bool TextPrintJob::Send(const std::string& bytes) {
    if (failed_) return false;
    if (!open_) {
        int code = port_.Open();
        if (code != 0) return Fail(code);
        open_ = true;
    }
    int code = port_.Write(bytes);
    return code == 0 || Fail(code);
}

bool TextPrintJob::Line(const std::string& text) { return Send(text + "\r\n"); }

bool TextPrintJob::FormFeed() { return Send("\f\r\n"); }

bool TextPrintJob::Finish() {
    if (!open_) return !failed_;
    // Cleared before the close, so the destructor does not close the port a second time.
    open_ = false;
    int code = port_.Close();
    if (failed_) return false;
    return code == 0 || Fail(code);
}
