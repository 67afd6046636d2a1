#pragma once
// A display backend presents the text screen (or, while graphics are open, the
// screen raster) and delivers keys and mouse input. Chosen once at start from
// TAVRO_DISPLAY=window|terminal|script; nothing above platform/ knows which runs.
#include <memory>
#include <string>

enum class BackendKind { Window, Terminal, Script };

struct MouseState {
    int x = 0, y = 0;       // cells (1-based column/row) in text mode, pixels in graphics mode
    bool left = false;
    bool right = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual BackendKind Kind() const = 0;

    // Shows what changed on the text screen or the raster since the last call.
    virtual void Present() = 0;
    // Shows the raster as one whole frame of an animation, paced to the
    // display's refresh where the backend has a display.
    virtual void PresentFrame() { Present(); }

    // Blocks for the next key code (0..255). End of input counts as Esc
    // (the script backend instead ends the program with code 99).
    virtual int ReadKey() = 0;
    // True when a key is waiting; never blocks. End of input is not a key.
    virtual bool KeyPressed() = 0;

    virtual void Tone(int frequency, int milliseconds) = 0;
    virtual void Delay(int milliseconds) = 0;

    // Mouse: present only where the backend has one (window, script).
    virtual bool MouseAvailable() const { return false; }
    virtual MouseState ReadMouse() { return {}; }
    // True while a button is held down; takes no event (a pending click stays pending).
    virtual bool MouseButtonHeld() { return false; }
    virtual void SetMousePosition(int /*x*/, int /*y*/) {}
    virtual void ShowMousePointer(bool /*on*/) {}

    // Graphics: the raster is shown instead of the text screen while on.
    virtual bool GraphicsAvailable() const { return false; }
    virtual void SetGraphicsMode(bool /*on*/) {}
    // Why graphics cannot start here and the way out; empty when nothing to add.
    virtual std::string GraphicsRefusal() const { return ""; }

    // Called once before the program ends (restores the user's terminal).
    virtual void Shutdown() {}
};

// The program's backend; created on first use from the environment.
// ReadKey, KeyPressed and Delay present the screen first, so callers need not.
Backend& CurrentBackend();
// The backend a program takes when TAVRO_DISPLAY is not set (call before first use).
// Window falls back to terminal when there is no display. Without a call, a program
// named "tavro" prefers the window, every other one the terminal.
void SetDefaultBackend(BackendKind kind);
// The backend named by TAVRO_DISPLAY or the default, not yet created.
BackendKind ChosenBackendKind();
// True once a backend exists (so shutdown paths do not create one).
bool BackendStarted();
// Replaces the backend (tests); takes ownership.
void InstallBackend(std::unique_ptr<Backend> backend);
// Ends the program through the backend's shutdown, with the exit code.
[[noreturn]] void EndProgram(int code);

// What the user's terminal keeps once the program's screen is gone (the terminal's
// alternate screen, or the window): a status line for standard error and result
// lines (paths of the files written) for standard output. Printed at shutdown (not by
// the script backend): the status line always, the result lines when standard output
// is a terminal (a plain screen dump already holds them otherwise).
void SetClosingLines(const std::string& message, const std::string& results);
