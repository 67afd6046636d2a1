#pragma once
// The headless backend of the tests: keys and mouse clicks come from a script,
// screens are written to files on request. Token syntax and when snapshots are
// taken: see backend_script.cpp.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

struct ScriptToken {
    enum Kind { KeyPress, Click, Snap, Wait, Close };
    Kind kind = KeyPress;
    int key = 0;           // KeyPress
    bool visible = false;  // KeyPress marked '!': seen by a key test
    int x = 0, y = 0;      // Click
    bool right = false;    // Click with the right button
    std::string name;      // Snap
};

// Parses a script; on a malformed token returns false with a message naming it.
bool ParseScript(const std::string& text, std::vector<ScriptToken>& tokens, std::string& error);

class ScriptBackend : public Backend {
public:
    // onEnd runs when the program asks for input the script no longer has
    // (default: EndProgram); it must not return to the backend's caller normally.
    ScriptBackend(std::vector<ScriptToken> tokens, std::string snapDir,
                  std::function<void(int)> onEnd = {});

    BackendKind Kind() const override { return BackendKind::Script; }
    void Present() override {}
    void PresentFrame() override;
    int ReadKey() override;
    bool KeyPressed() override;
    void Tone(int, int) override {}
    void Delay(int) override {}  // scripts never wait
    bool MouseAvailable() const override { return true; }
    MouseState ReadMouse() override;
    bool MouseButtonHeld() override { return pressed_; }
    void SetMousePosition(int x, int y) override;
    bool GraphicsAvailable() const override { return true; }
    void SetGraphicsMode(bool on) override { graphics_ = on; }

    bool Exhausted() const { return next_ >= tokens_.size(); }
    // Writes the current screen as NAME.txt + NAME.attr (text) or NAME.png (graphics).
    bool WriteSnapshot(const std::string& name);

private:
    std::vector<ScriptToken> tokens_;
    size_t next_ = 0;
    std::string snapDir_;
    std::function<void(int)> onEnd_;
    bool graphics_ = false;
    bool pressed_ = false;     // the click at next_ is down
    bool keyShown_ = false;    // a mouse poll met a key: the next key test sees it
    long idlePolls_ = 0;
    long frames_ = 0;          // animation frames shown since a key test last saw a key
    MouseState mouse_;

    void RunSnaps();
    void End();
};

std::unique_ptr<Backend> MakeScriptBackendFromEnvironment();

// The text screen as a snapshot writes it: 25 lines of 80 UTF-8 characters, and
// the attribute grid as two lowercase hex digits per cell.
std::string SnapshotText();
std::string SnapshotAttributes();
