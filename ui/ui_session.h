#pragma once
// The ui session: the state of the screens and the pointing device in one
// owned object. The open driver, the output device with its colours, the
// interface colours, the mouse, the three titled windows of a utility screen,
// the two flags, the installed error display and the line editor's two
// renderers. UiSession() reaches it; the names the ui code
// uses (Graphics(), CurrentOutputDevice(), CurrentDeviceColours(),
// CurrentUiColours(), Mouse(), ViewWindow, MessageWindow, MenuWindow,
// ErrorShown, EscPressed, TextRenderer(), GraphicRenderer()) are its parts.
// ResetUiSession() puts it back to its start, the error display back on the
// text screen.
#include <cstdint>
#include <string>

#include "platform/colour.h"
#include "ui/line_editor.h"
#include "ui/line_editor_graphics.h"

struct GraphicsState {
    int driver = 9;          // graphics driver number (VGA unless configured)
    int mode = 2;
    double aspect = 1.0;     // pixel width over pixel height
    bool textMode = true;    // graphics closed
};

struct OutputDevice {
    int printer = 0;         // 0 screen, 1..12 the printers
    int mode = 0;
    int port = 0;
    int orientation = 0;
    bool toFile = false;
};

struct DeviceColours {
    int foreground = White;
    int background = Black;
};

struct UiColours {
    int titleText = White;
    int titleBar = Magenta;
    int keyLetter = White;
    int keyLetterBar = Red;
    int menuText = Green;
};

// Mouse state, one per program.
struct MouseStatus {
    bool present = false;      // a driver answered at start-up
    bool active = false;       // menus use it (Alt-M toggles)
    bool textCoords = true;    // positions in cells (text mode) or pixels (graphics)
    int lastX = 0, lastY = 0;  // last polled position
    int lastButtons = 0;       // 0 none, 1 left, 2 right, 3 both
};

struct TitledWindow {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // outer corners in screen pixels
    int16_t innerWidth = 0, innerHeight = 0;
    int16_t border = 0;
    int16_t titleHeight = 0;
    std::string title;  // at most 79 characters
    bool exists = false;
};

struct UiSessionState {
    GraphicsState graphics;
    OutputDevice outputDevice;
    DeviceColours deviceColours;
    UiColours uiColours;
    MouseStatus mouse;
    TitledWindow viewWindow, messageWindow, menuWindow;
    bool errorShown = false, escPressed = false;         // read as ErrorShown, EscPressed
    void (*errorDisplay)(const std::string&) = nullptr;  // SetErrorDisplay; none: the text screen
    TextLineRenderer textRenderer;
    GraphicLineRenderer graphicRenderer;
};

UiSessionState& UiSession();
void ResetUiSession();

// Its parts, by the names the ui code uses.
GraphicsState& Graphics();
OutputDevice& CurrentOutputDevice();
DeviceColours& CurrentDeviceColours();
UiColours& CurrentUiColours();
MouseStatus& Mouse();
// The three windows of a utility screen (built by EnterGraphicsScreen).
extern TitledWindow& ViewWindow;
extern TitledWindow& MessageWindow;
extern TitledWindow& MenuWindow;
