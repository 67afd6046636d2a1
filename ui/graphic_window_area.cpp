// The message/prompt area of the utility screen, its error display and the
// blinking cursor of the graphics prompts.
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/graph.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"

int PromptLineY() { return MessageWindow.innerHeight - 10; }

// A text's bar takes the row above it too, so compact lines are 9 apart: the
// status line, a heading or prompt, six values and the range prompt fit 87
// lines, and the six values with "Press a key . . ." fit above the prompt line.
int MessageRow(int y) {
    constexpr int LowestRow = 100, TextLine = 8, Step = TextLine + 1;
    if (PromptLineY() >= LowestRow + Step) return y;
    return Step * (y < 20 ? 0 : std::min(8, (y - 10) / 10));
}

void ActivateMessageWindow(bool clear) { SetClientViewport(MessageWindow, clear); }

// A text too long for x = 5 moves left as far as it must (at most to the
// edge), so that its last letter stays inside the window.
void ShowMessageAt(bool clear, int y, const std::string& text) {
    ActivateMessageWindow(clear);
    DrawText(std::clamp(MessageWindow.innerWidth - GraphTextWidth(text), 0, 5), y, text);
}

void ShowPromptLine(bool clear, const std::string& text) { ShowMessageAt(clear, PromptLineY(), text); }

int PromptAnyKey(bool clear, const std::string& text) {
    ShowPromptLine(clear, text);
    return ReadKeyCode();
}

void ShowProcessing(bool clear) { ShowPromptLine(clear, " Processing . . . "); }

void ClearPromptLine() { ShowPromptLine(false, Blanks(19)); }

void TitleMessageWindow(const std::string& title) { DrawWindowTitle(MessageWindow, true, title); }

void TitleMenuWindow(const std::string& title) { DrawWindowTitle(MenuWindow, true, title); }

void ShowGraphicError(const std::string& text) {
    MarkErrorShown();
    Beep(200, 100);
    ActivateMessageWindow(true);
    DrawText(5, MessageWindow.innerHeight - 20, text);
    DrawText(5, MessageWindow.innerHeight - 10, "Press a key . . .");
    WaitKey();
    // A failure during a hard copy leaves the drawing set back to the screen.
    ResetOutputDevice();
    CurrentDeviceColours() = DeviceColours{White, Black};
}

namespace {

// Waits up to `ms` milliseconds in short slices; true as soon as a key waits.
// Reading the pointing device lets its queued events move on, so a key typed
// behind them becomes visible to the key test.
bool KeyWithin(int ms) {
    Backend& b = CurrentBackend();
    for (int waited = 0;; waited += 10) {
        if (b.MouseAvailable()) b.ReadMouse();
        if (b.KeyPressed()) return true;
        if (waited >= ms) return false;
        b.Delay(10);
    }
}

}  // namespace

void BlinkCursorUntilKey(int x, int y, bool block) {
    int w = gr::TextWidth("A");
    int h = gr::TextHeight("A");
    int left = x - 1, right = x - 1 + w - 1, bottom = y + h - 1;
    int top = block ? y : bottom - 1;
    unsigned size = gr::ImageSize(left, top, right, bottom);
    std::vector<uint8_t> saved(size);
    if (size == 0 || !gr::GetImage(left, top, right, bottom, saved)) {
        while (!KeyWithin(100)) {
        }
        return;
    }
    int pattern = 0, fillColour = 0;
    gr::GetFillStyle(pattern, fillColour);
    for (;;) {
        gr::SetFillStyle(gr::SolidFill, gr::GetColor());
        gr::Bar(left, top, right, bottom);
        bool key = KeyWithin(100);
        gr::PutImage(left, top, saved, gr::CopyPut);
        if (key || KeyWithin(100)) break;
    }
    gr::SetFillStyle(pattern, fillColour);
}
