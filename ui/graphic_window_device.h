#pragma once
// Graphics state shared by every drawing routine: the open driver, the output
// device (screen or a printer during a hard copy) with its colours, and the
// interface colours of the utility screen.
#include <cstdint>

struct GraphicsState {
    int driver = 9;          // graphics driver number (VGA unless configured)
    int mode = 2;
    double aspect = 1.0;     // pixel width over pixel height
    bool textMode = true;    // graphics closed
};
GraphicsState& Graphics();

struct OutputDevice {
    int printer = 0;         // 0 screen, 1..12 the printers
    int mode = 0;
    int port = 0;
    int orientation = 0;
    bool toFile = false;
};
OutputDevice& CurrentOutputDevice();
bool DrawingForScreen();     // printer number 0
void ResetOutputDevice();    // back to the screen

struct DeviceColours {
    int foreground = 15;
    int background = 0;
};
DeviceColours& CurrentDeviceColours();

struct UiColours {
    int titleText = 15;
    int titleBar = 5;
    int keyLetter = 15;
    int keyLetterBar = 4;
    int menuText = 2;
};
UiColours& CurrentUiColours();

// Device colours from the output device; with apply also the current colours.
void ChooseDeviceColours(bool apply);
// Interface colours from the device colours and the driver.
void DeriveUiColours();
// Library defaults, then ChooseDeviceColours(apply).
void ResetDrawing(bool apply);
// Text width of "0123456789" div 10.
int DigitWidth();
bool StrokedFontActive();
