/*
 * Builds the utility screen and takes it down again. Entering checks the memory, starts graphics,
 * derives the interface colours, draws the banner, creates the three windows from the computed
 * layout, and then picks the model and result colours for the device. A failed step undoes the
 * earlier ones, so leaving is meant only for a screen that was entered successfully.
 */
#include "graphics/screen.h"

#include <cmath>

#include "graphics/model_draw.h"
#include "graphics/result_palette.h"
#include "graphics/startup.h"
#include "graphics/view.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"

namespace {

constexpr size_t MinimumFreeMemory = 20479;  // the utilities need more than this

std::string Cut79(const std::string& s) { return s.size() > 79 ? s.substr(0, 79) : s; }

void DrawBanner(const std::string& banner, int maxX) {
    const UiColours& ui = CurrentUiColours();
    int colour = gr::GetColor();
    gr::SetFillStyle(gr::SolidFill, ui.titleBar);
    gr::Bar(0, 0, maxX, gr::TextHeight(banner));
    gr::SetColor(ui.titleText);
    gr::SetTextJustify(gr::CenterText, gr::TopText);
    gr::OutTextXY(maxX / 2, 1, banner);
    gr::SetColor(colour);
}

// Stops at the first window that fails and leaves those already created to the caller, which calls
// DestroyWindows.
bool CreateWindows(const ScreenLayout& l, const std::string& viewTitle,
                   const std::string& messageTitle, const std::string& menuTitle) {
    if (!CreateTitledWindow(ViewWindow, 0, 11, l.splitX, l.maxY, 9, 1, viewTitle)) return false;
    // Needs the view window to exist, because the view takes its size from the inside of that
    // window.
    CreateViewState();
    if (!CreateTitledWindow(MenuWindow, l.splitX + 3, l.splitY + 2, l.maxX, l.maxY, 9, 1, menuTitle))
        return false;
    return CreateTitledWindow(MessageWindow, l.splitX + 3, 11, l.maxX, l.splitY, 9, 1, messageTitle);
}

void DestroyWindows() {
    DestroyTitledWindow(MessageWindow);
    DestroyTitledWindow(MenuWindow);
    DestroyTitledWindow(ViewWindow);
}

}  // namespace

// The split point divides the view from the right-hand column, and the messages from the menu. For
// 639 by 479, splitX is 435 (from 434.52) and splitY is 263 (from 263.45).
ScreenLayout ComputeLayout(int maxX, int maxY) {
    ScreenLayout l;
    l.maxX = maxX;
    l.maxY = maxY;
    l.splitX = int(std::lround(0.68 * maxX));
    l.splitY = int(std::lround(0.55 * maxY));
    return l;
}

bool EnterGraphicsScreen(const std::string& banner, const std::string& viewTitle,
                         const std::string& messageTitle, const std::string& menuTitle) {
    if (MemAvail() <= MinimumFreeMemory) {
        ReportNoMemory();
        return false;
    }
    if (!StartGraphics(ProgramDir())) return false;
    DeriveUiColours();
    ScreenLayout layout = ComputeLayout(gr::MaxX(), gr::MaxY());
    DrawBanner(Cut79(banner), layout.maxX);
    if (!CreateWindows(layout, Cut79(viewTitle), Cut79(messageTitle), Cut79(menuTitle))) {
        DestroyWindows();
        // Return to text mode before reporting, since stopping graphics also removes the graphic
        // error display.
        StopGraphics();
        ReportNoMemory();
        return false;
    }
    ResetDrawing(false);
    ChooseDrawingColours();
    ChooseResultPalette();
    return true;
}

void LeaveGraphicsScreen() {
    // The view has to be saved first, while the view window and its state still exist.
    KeepView();
    StopGraphics();
    DestroyWindows();
}

// Needs the graphics screen to be open. The notice takes the last two text rows of the message
// window and stays until a key is pressed.
void ShowNotAvailable() {
    ActivateMessageWindow(true);
    DrawText(5, MessageWindow.innerHeight - 20, "Not available yet");
    DrawText(5, MessageWindow.innerHeight - 10, "Press a key . . .");
    WaitKey();
}
