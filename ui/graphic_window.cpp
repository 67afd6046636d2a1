/*
 * Draws titled windows and text through the graphics library, for the screen or for a printer.
 * Creating a window sets its geometry, resets the drawing settings and draws frame and title; the
 * title step ends by making the client area the viewport, so later text coordinates are relative
 * to it. The library's colour, fill, line style, justification and viewport are shared state: the
 * coloured text routines put the drawing colour back, but justification stays as last set, so the
 * text routines set it before they write.
 */
#include "ui/graphic_window.h"

#include <algorithm>
#include <cmath>

#include "platform/dos_system.h"
#include "platform/graph.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window_device.h"
#include "ui/text_height.h"

namespace {

constexpr size_t MaxText = 79;

std::string Cut(const std::string& text, size_t n = MaxText) {
    return text.size() > n ? text.substr(0, n) : text;
}

// Window corners are screen pixels, so frame and title need this viewport; with a client viewport
// still active they would be shifted and clipped.
void FullScreenViewport() { gr::SetViewport(0, 0, gr::MaxX(), gr::MaxY(), true); }

// A title for a printer: thick outline, the bar filled except for a gap
// around the title, the title in stroked text at 0.8 of the bar's height.
void DrawPrinterTitle(const TitledWindow& w, const std::string& shown) {
    int barBottom = w.y1 + w.titleHeight;
    gr::SetLineStyle(gr::SolidLine, 0, gr::ThickWidth);
    gr::Rectangle(w.x1, w.y1, w.x2, barBottom);
    gr::SetTextStyle(gr::SmallFont, gr::HorizDir, gr::UserCharSize);
    SetTextHeight(int(std::lround(0.8 * w.titleHeight)));
    int centre = (w.x1 + w.x2) / 2;
    // Half the title plus half an M: for a title 100 wide and an M of 8 the gap is 54, leaving 4
    // pixels free on each side. A title too wide for the bar gets no filled part beside it.
    int gap = (gr::TextWidth(shown) + gr::TextWidth("M")) / 2;
    gr::SetFillStyle(gr::SolidFill, gr::GetColor());
    if (centre - gap > w.x1) gr::Bar(w.x1, w.y1, centre - gap, barBottom);
    if (centre + gap < w.x2) gr::Bar(centre + gap, w.y1, w.x2, barBottom);
    gr::SetTextJustify(gr::CenterText, gr::TopText);
    gr::OutTextXY(centre, w.y1 + 1, shown);
    gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
}

void DrawScreenTitle(const TitledWindow& w, const std::string& shown) {
    // The title is written in the background colour on a bar of the drawing colour, so the drawing
    // colour is kept here and put back at the end.
    int colour = gr::GetColor();
    gr::SetFillStyle(gr::SolidFill, colour);
    gr::Bar(w.x1, w.y1, w.x2, w.y1 + w.titleHeight);
    gr::SetColor(gr::GetBkColor());
    gr::SetTextJustify(gr::CenterText, gr::TopText);
    gr::OutTextXY((w.x1 + w.x2) / 2, w.y1 + 1, shown);
    gr::SetColor(colour);
}

// The text on a bar of `barColour` that covers what was there before.
void DrawTextOnBar(int x, int y, int barColour, const std::string& text) {
    std::string t = Cut(text);
    int pattern = 0, fillColour = 0;
    gr::GetFillStyle(pattern, fillColour);
    gr::SetFillStyle(gr::SolidFill, barColour);
    // The bar reaches one pixel beyond the text at the left and top. Text 40 wide and 8 high at
    // (5, 10) gets a bar from (4, 9) to (45, 17).
    gr::Bar(x - 1, y - 1, x + gr::TextWidth(t), y + gr::TextHeight(t) - 1);
    gr::SetFillStyle(pattern, fillColour);
    gr::SetTextJustify(gr::LeftText, gr::TopText);
    gr::OutTextXY(x, StrokedFontActive() ? y - 3 : y, t);
}

}  // namespace

void SetWindowGeometry(TitledWindow& w, int x1, int y1, int x2, int y2, int titleHeight,
                       int border) {
    w.x1 = int16_t(x1);
    w.y1 = int16_t(y1);
    w.x2 = int16_t(x2);
    w.y2 = int16_t(y2);
    w.titleHeight = int16_t(titleHeight);
    w.border = int16_t(border);
    // With x1 = 0, x2 = 639 and a border of 2 this is 635, which is also the largest x inside the
    // client viewport, as that runs from 2 to 637 inclusive. The inner height works the same way
    // below the title bar.
    w.innerWidth = int16_t(x2 - x1 - 2 * border);
    w.innerHeight = int16_t(y2 - y1 - 2 * border - titleHeight);
}

bool CreateTitledWindow(TitledWindow& w, int x1, int y1, int x2, int y2, int titleHeight,
                        int border, const std::string& title) {
    // The memory is claimed before the window is touched, so a refusal leaves w as it was.
    // DestroyTitledWindow gives the same amount back.
    if (!MemTake(sizeof(TitledWindow))) return false;
    SetWindowGeometry(w, x1, y1, x2, y2, titleHeight, border);
    w.title = Cut(title);
    w.exists = true;
    // The device colours are applied only for a printer; on the screen they are chosen but not
    // set.
    ResetDrawing(!DrawingForScreen());
    DrawWindowFrame(w);
    return true;
}

void DestroyTitledWindow(TitledWindow& w) {
    // A window that does not exist gives nothing back, which keeps MemGive paired with MemTake.
    // Nothing is erased from the picture.
    if (!w.exists) return;
    MemGive(sizeof(TitledWindow));
    w = TitledWindow{};
}

void DrawWindowFrame(TitledWindow& w) {
    FullScreenViewport();
    bool thick = !DrawingForScreen();
    gr::SetLineStyle(gr::SolidLine, 0, thick ? gr::ThickWidth : gr::NormalWidth);
    gr::Rectangle(w.x1, w.y1 + w.titleHeight, w.x2, w.y2);
    gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
    DrawWindowTitle(w, true, w.title);
}

void DrawWindowTitle(TitledWindow& w, bool clear, const std::string& title) {
    w.title = Cut(title);
    int digit = std::max(1, DigitWidth());
    // The window keeps the title of up to 79 characters, but only what fits is drawn: an inner
    // width of 160 with digits 8 wide shows 20. The lower bounds prevent a division by zero and a
    // negative width turning into a huge size_t.
    std::string shown = Cut(w.title, size_t(std::max(0, w.innerWidth / digit)));
    FullScreenViewport();
    if (DrawingForScreen())
        DrawScreenTitle(w, shown);
    else
        DrawPrinterTitle(w, shown);
    SetClientViewport(w, clear);
}

void SetClientViewport(const TitledWindow& w, bool clear) {
    gr::SetViewport(w.x1 + w.border, w.y1 + w.titleHeight + w.border, w.x2 - w.border,
                    w.y2 - w.border, true);
    if (clear) gr::ClearViewport();
    if (!DrawingForScreen() && gr::CurrentDriver() >= gr::FirstInstalledDriver) {
        // Window text on a printer: stroked, at 0.7 of the title bar's height.
        gr::SetTextStyle(gr::SmallFont, gr::HorizDir, gr::UserCharSize);
        // The printer title leaves its larger text height behind, so it is set anew here: a title
        // bar of 20 gives a title height of 16 and a window text height of 14.
        SetTextHeight(int(std::lround(0.7 * w.titleHeight)));
    }
}

int GraphTextWidth(const std::string& text) { return gr::TextWidth(text); }
int GraphTextHeight(const std::string& text) { return gr::TextHeight(text); }

void ViewportOrigin(int& left, int& top) {
    gr::ViewportInfo v = gr::GetViewport();
    left = v.x1;
    top = v.y1;
}

void DrawText(int x, int y, const std::string& text) { DrawTextOnBar(x, y, gr::GetBkColor(), text); }

void DrawTextColored(int x, int y, int textColor, int barColor, const std::string& text) {
    int colour = gr::GetColor();
    gr::SetColor(textColor);
    DrawTextOnBar(x, y, barColor, text);
    gr::SetColor(colour);
}

// No bar is drawn, so whatever was under the text stays visible around the letters.
void DrawTextAligned(int x, int y, int horizontal, int vertical, const std::string& text) {
    gr::SetTextJustify(horizontal, vertical);
    gr::OutTextXY(x, StrokedFontActive() ? y - 3 : y, Cut(text));
}

void DrawTextAlignedColored(int x, int y, int horizontal, int vertical, int color,
                            const std::string& text) {
    int colour = gr::GetColor();
    gr::SetColor(color);
    DrawTextAligned(x, y, horizontal, vertical, text);
    gr::SetColor(colour);
}

void DrawHotText(int x, int y, int hotColor, int barColor, int n, const std::string& text) {
    std::string t = Cut(text);
    size_t hot = size_t(std::clamp(n, 0, int(t.size())));
    if (hot == 0) {
        DrawText(x, y, t);
        return;
    }
    std::string head = t.substr(0, hot);
    DrawTextColored(x, y, hotColor, barColor, head);
    // The offset of 2 makes the two bars meet: the bar of the head ends at x + width, and that of
    // the rest starts one pixel left of its text, at x + width + 1. The rest uses the current
    // colours, not barColor.
    if (hot < t.size()) DrawText(x + gr::TextWidth(head) + 2, y, t.substr(hot));
}
