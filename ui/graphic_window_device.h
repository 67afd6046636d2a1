#pragma once
// Graphics state shared by every drawing routine: the open driver, the output
// device (screen or a printer during a hard copy) with its colours, and the
// interface colours of the utility screen.
#include <cstdint>

#include "ui/ui_session.h"

// Graphics(), CurrentOutputDevice() and the colours are parts of the ui
// session (ui/ui_session.h).
bool DrawingForScreen();     // printer number 0
void ResetOutputDevice();    // back to the screen

// Device colours from the output device; with apply also the current colours.
void ChooseDeviceColours(bool apply);
// Interface colours from the device colours and the driver.
void DeriveUiColours();
// Library defaults, then ChooseDeviceColours(apply).
void ResetDrawing(bool apply);
// Text width of "0123456789" div 10.
int DigitWidth();
bool StrokedFontActive();
