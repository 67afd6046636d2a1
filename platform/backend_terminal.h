#pragma once
// The text screen on an ANSI terminal, or plain-text dumps when output is not one.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/text_screen.h"

// Turns input bytes into key codes. A terminal sends escape sequences for the
// extended keys; piped input is taken byte by byte, with only "ESC [" sequences
// decoded (and only when the whole sequence is already there).
class KeyDecoder {
public:
    explicit KeyDecoder(bool terminal) : terminal_(terminal) {}
    // Adds bytes and appends every key they complete.
    void Feed(const std::string& bytes, std::vector<int>& keys);
    // No more bytes are coming soon: an unfinished sequence is taken as it stands
    // (a lone ESC is Esc).
    void Flush(std::vector<int>& keys);
    bool HasPending() const { return !pending_.empty(); }

private:
    bool terminal_;
    bool lastWasCR_ = false;
    std::string pending_;
    // Decodes from the front of pending_; returns bytes used, 0 when more are needed.
    size_t DecodeOne(std::vector<int>& keys, bool final);
    size_t DecodeEscape(std::vector<int>& keys, bool final);
    size_t DecodeUtf8(std::vector<int>& keys, bool final);
};

// Key code of a complete escape sequence (without the leading ESC), 0 when unknown.
int KeyOfEscapeSequence(const std::string& seq);

// The visible rows as UTF-8 text: trailing blanks trimmed, empty rows at the end
// dropped, each row ending in a line feed.
std::string ScreenDump(const TextScreen& screen);

// The escape codes that bring a terminal from the shown screen to the new one,
// changed cells only (all cells when shown is null).
// The screen starts at cell (originX, originY) (0-based) of the terminal; `mono`
// shows the attributes as a monochrome adapter does.
std::string ScreenUpdate(const TextScreen* shown, const TextScreen& now, int termCols, int termRows,
                         int originX = 0, int originY = 0, bool mono = false);

std::unique_ptr<Backend> MakeTerminalBackend();
// True when standard output is a terminal that says it is dumb (TERM=dumb).
bool DumbTerminal();
// On given descriptors (tests): input fd, output fd.
std::unique_ptr<Backend> MakeTerminalBackend(int inFd, int outFd);
