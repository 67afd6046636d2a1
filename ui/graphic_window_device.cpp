/*
 * Works out which colours to draw with from the current output device, its mode and the open
 * graphics driver. The steps build on each other through shared session state: the device colours
 * are chosen first, and DeriveUiColours reads that pair, so it has to run after
 * ChooseDeviceColours whenever the device changes.
 */
#include "ui/graphic_window_device.h"

#include "platform/graph.h"

namespace {

struct DeviceColourRow {
    int printer;
    // Both ends are included: printer 1 in mode 7 fails the 1 to 6 row and takes the next one,
    // foreground 7 on background 0.
    int modeLo, modeHi;  // 0, 0: any mode
    int foreground, background;
};

// Paper and ink of each printer and mode; pairs not listed keep the colours.
constexpr DeviceColourRow DeviceColourTable[] = {
    {1, 1, 6, 1, 0},   {1, 7, 12, 7, 0},  {2, 1, 6, 1, 0},  {2, 7, 12, 7, 0},
    {3, 0, 0, 1, 0},   {4, 0, 0, 1, 0},   {5, 0, 0, 1, 0},  {9, 0, 0, 1, 0},
    {10, 0, 0, 1, 0},  {11, 0, 0, 1, 0},  {6, 1, 8, 1, 0},  {6, 9, 16, 7, 0},
    {7, 1, 1, 15, 0},  {7, 3, 3, 15, 0},  {7, 2, 2, 0, 15}, {7, 4, 4, 0, 7},
    {8, 1, 1, 1, 0},   {8, 3, 3, 1, 0},   {8, 2, 2, 15, 0}, {8, 4, 4, 15, 0},
    {12, 1, 1, 0, 1},  {12, 2, 2, 0, 15},
};

bool ColourDriver(int driver) { return driver == 3 || driver == 9 || driver == 6; }

}  // namespace

bool DrawingForScreen() { return CurrentOutputDevice().printer == 0; }
void ResetOutputDevice() { CurrentOutputDevice() = OutputDevice{}; }

void ChooseDeviceColours(bool apply) {
    const OutputDevice& d = CurrentOutputDevice();
    if (d.printer == 0) {
        CurrentDeviceColours() = {White, Black};
    } else {
        for (const DeviceColourRow& r : DeviceColourTable) {
            bool anyMode = r.modeLo == 0;
            if (r.printer == d.printer && (anyMode || (d.mode >= r.modeLo && d.mode <= r.modeHi))) {
                CurrentDeviceColours() = {r.foreground, r.background};
                break;
            }
        }
    }
    if (apply) {
        gr::SetColor(CurrentDeviceColours().foreground);
        gr::SetBkColor(CurrentDeviceColours().background);
    }
}

void DeriveUiColours() {
    const DeviceColours& d = CurrentDeviceColours();
    // Drivers that fail this test get an interface made of the two device colours alone.
    if (ColourDriver(Graphics().driver))
        CurrentUiColours() = {d.foreground, Magenta, d.foreground, Red, Green};
    else
        CurrentUiColours() = {d.background, d.foreground, d.background, d.foreground, d.foreground};
}

void ResetDrawing(bool apply) {
    // Must come first, because the library defaults also replace the current colours.
    gr::ResetGraphDefaults();
    ChooseDeviceColours(apply);
}

// The division drops the fraction, so a total of 83 pixels gives 8.
int DigitWidth() { return gr::TextWidth("0123456789") / 10; }

bool StrokedFontActive() { return gr::GetTextSettings().font != gr::BitmapFont; }
