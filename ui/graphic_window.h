#pragma once
// Graphic windows with a title bar, the text primitives of the graphics screen,
// the message/prompt area on the message window, its error display, and the
// crosshair for pointing into the view.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_session.h"

// ViewWindow, MessageWindow and MenuWindow are parts of the ui session
// (ui/ui_session.h).

// Computes the inner sizes, resets the drawing settings and draws the window.
// False (no window) when memory is short.
bool CreateTitledWindow(TitledWindow& w, int x1, int y1, int x2, int y2, int titleHeight,
                        int border, const std::string& title);
void DestroyTitledWindow(TitledWindow& w);
void DrawWindowFrame(TitledWindow& w);
// Draws the title bar (reverse video) and makes the client area the viewport.
void DrawWindowTitle(TitledWindow& w, bool clear, const std::string& title);
void SetClientViewport(const TitledWindow& w, bool clear);
// Geometry setters for code that moves a window (hard copy).
void SetWindowGeometry(TitledWindow& w, int x1, int y1, int x2, int y2, int titleHeight, int border);

// Small queries of the graphics library used by menus and prompts.
int GraphTextWidth(const std::string& text);
int GraphTextHeight(const std::string& text);
void ViewportOrigin(int& left, int& top);  // screen pixel of the viewport's (0, 0)

// Text primitives; x, y in the current viewport; texts cut to 79 characters.
void DrawText(int x, int y, const std::string& text);
void DrawTextColored(int x, int y, int textColor, int barColor, const std::string& text);
void DrawTextAligned(int x, int y, int horizontal, int vertical, const std::string& text);
void DrawTextAlignedColored(int x, int y, int horizontal, int vertical, int color,
                            const std::string& text);
void DrawHotText(int x, int y, int hotColor, int barColor, int n, const std::string& text);

// Message/prompt area (client area of MessageWindow); prompt line y = inner height - 10.
int PromptLineY();
// The fixed rows of the message window's texts and prompts (5 the status line,
// then 20, 30 ... 100) on this screen: as given while the client area holds
// them above the prompt line; on a smaller one (640 x 200) one text line apart
// from the top, the lowest above the prompt line.
int MessageRow(int y);
void ActivateMessageWindow(bool clear);  // makes its client area the viewport
void ShowMessageAt(bool clear, int y, const std::string& text);
void ShowPromptLine(bool clear, const std::string& text);
int PromptAnyKey(bool clear, const std::string& text);
void ShowProcessing(bool clear = false);
void ClearPromptLine();
// Titles the message window (with clearing) and leaves its client area active.
void TitleMessageWindow(const std::string& title);
void TitleMenuWindow(const std::string& title);

// Error display of the graphics screen; installed as the console's error
// display while graphics are open.
void ShowGraphicError(const std::string& text);

// The blinking cursor of the graphics prompts: a bar one character wide at
// (x, y) of the current viewport, drawn over a saved copy of the screen
// underneath, 100 ms on and 100 ms off until a key is waiting. Block when
// `block`, else a two-pixel line at the bottom of the cell.
void BlinkCursorUntilKey(int x, int y, bool block);

// Crosshair: a cross of two lines over a saved copy of the screen.
struct Crosshair {
    int x = 0, y = 0;
    int halfWidth = 0, halfHeight = 0;
    int step = 1, maxStep = 1;
    std::vector<uint8_t> saved;  // screen image under the bounding box
    bool exists = false;
};
bool CreateCrosshair(Crosshair& c, int x, int y, int halfWidth, int step, int maxStep);
void MoveCrosshair(Crosshair& c, int dx, int dy, int minX, int minY, int maxX, int maxY);
// Tracks navigation keys until Enter (true) or Esc (false).
bool TrackCrosshair(Crosshair& c, int minX, int minY, int maxX, int maxY);
void DestroyCrosshair(Crosshair& c);

// Navigation keys: direction of a key (false for keys that do not move),
// step change (+1 Ins, -1 Del).
bool NavigationDirection(int key, int& dx, int& dy);
int NavigationStepChange(int key);

// Points at a spot in the current view client area: mouse when active
// (right button cancels), crosshair otherwise (Esc cancels). Returns false
// when cancelled; x, y relative to the viewport.
bool PointAtSpot(int& x, int& y);
