/*
 * Gives access to the session object and its parts; the functions look it up on each call, while
 * the three window references are bound once at start-up.
 */
#include "ui/ui_session.h"

#include "platform/session.h"

UiSessionState& UiSession() { return SessionOf<UiSessionState>(); }

// Assigns into the existing object instead of replacing it, so references to its parts stay valid.
void ResetUiSession() { UiSession() = UiSessionState{}; }

GraphicsState& Graphics() { return UiSession().graphics; }
OutputDevice& CurrentOutputDevice() { return UiSession().outputDevice; }
DeviceColours& CurrentDeviceColours() { return UiSession().deviceColours; }
UiColours& CurrentUiColours() { return UiSession().uiColours; }
MouseStatus& Mouse() { return UiSession().mouse; }
TitledWindow& ViewWindow = UiSession().viewWindow;
TitledWindow& MessageWindow = UiSession().messageWindow;
TitledWindow& MenuWindow = UiSession().menuWindow;
