// The crosshair and pointing at a spot in the view.
#include <algorithm>
#include <cmath>

#include "platform/backend.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/menu.h"

namespace {

// The rectangle counts both ends, so it is 2 * halfWidth + 1 pixels wide and 2 * halfHeight + 1
// high, the size CreateCrosshair reserved. It must be read before DrawCross, or the cross itself
// would be saved and PutBack would leave it on the screen.
void SaveUnder(Crosshair& c) {
    gr::GetImage(c.x - c.halfWidth, c.y - c.halfHeight, c.x + c.halfWidth, c.y + c.halfHeight,
                 c.saved);
}

void PutBack(const Crosshair& c) {
    gr::PutImage(c.x - c.halfWidth, c.y - c.halfHeight, c.saved, gr::CopyPut);
}

void DrawCross(const Crosshair& c) {
    gr::Line(c.x - c.halfWidth, c.y, c.x + c.halfWidth, c.y);
    gr::Line(c.x, c.y - c.halfHeight, c.x, c.y + c.halfHeight);
}

}  // namespace

// Pixel rows grow downwards, so Up is -1. For other keys dx and dy keep what the caller put in
// them.
bool NavigationDirection(int key, int& dx, int& dy) {
    struct Move {
        int key, dx, dy;
    };
    static constexpr Move Moves[] = {
        {Key::Up, 0, -1},    {Key::Down, 0, 1},   {Key::Left, -1, 0}, {Key::Right, 1, 0},
        {Key::Home, -1, -1}, {Key::PgUp, 1, -1},  {Key::End, -1, 1},  {Key::PgDn, 1, 1},
    };
    for (const Move& m : Moves) {
        if (m.key == key) {
            dx = m.dx;
            dy = m.dy;
            return true;
        }
    }
    return false;
}

int NavigationStepChange(int key) {
    if (key == Key::Ins) return 1;
    if (key == Key::Del) return -1;
    return 0;
}

bool CreateCrosshair(Crosshair& c, int x, int y, int halfWidth, int step, int maxStep) {
    c.x = x;
    c.y = y;
    c.halfWidth = halfWidth;
    // Scaling by the aspect keeps the two arms in proportion on the screen: 10 at an aspect of
    // 0.75 gives 7.5, rounded to 8.
    c.halfHeight = int(std::lround(halfWidth * Graphics().aspect));
    // std::clamp needs its upper bound not below the lower one, so a maxStep of 0 or less counts
    // as 1.
    c.step = std::clamp(step, 1, std::max(1, maxStep));
    c.maxStep = std::max(1, maxStep);
    unsigned size = gr::ImageSize(x - c.halfWidth, y - c.halfHeight, x + c.halfWidth,
                                  y + c.halfHeight);
    // On failure nothing has been drawn and exists is not set. The size taken here is given back
    // as saved.size(), so saved must keep this length.
    if (size == 0 || !MemTake(size)) return false;
    c.saved.assign(size, 0);
    c.exists = true;
    SaveUnder(c);
    DrawCross(c);
    return true;
}

void MoveCrosshair(Crosshair& c, int dx, int dy, int minX, int minY, int maxX, int maxY) {
    // The inner max makes the lower bound win when the area is narrower than the cross: limits 1
    // to 15 with halfWidth 10 pin x to 11.
    int nx = std::clamp(c.x + dx, minX + c.halfWidth, std::max(minX + c.halfWidth, maxX - c.halfWidth));
    int ny = std::clamp(c.y + dy, minY + c.halfHeight,
                        std::max(minY + c.halfHeight, maxY - c.halfHeight));
    // The old background goes back at the old position before x and y change, and the new spot is
    // saved only after that.
    PutBack(c);
    c.x = nx;
    c.y = ny;
    SaveUnder(c);
    DrawCross(c);
}

bool TrackCrosshair(Crosshair& c, int minX, int minY, int maxX, int maxY) {
    for (;;) {
        int key = ReadKeyCode();
        if (key == Key::Enter) return true;
        if (key == Key::Esc) return false;
        c.step = std::clamp(c.step + NavigationStepChange(key), 1, c.maxStep);
        int dx = 0, dy = 0;
        if (NavigationDirection(key, dx, dy))
            MoveCrosshair(c, dx * c.step, dy * c.step, minX, minY, maxX, maxY);
    }
}

// The size is read before the reset, which empties saved.
void DestroyCrosshair(Crosshair& c) {
    if (!c.exists) return;
    PutBack(c);
    MemGive(c.saved.size());
    c = Crosshair{};
}

namespace {

bool PointWithMouse(int& x, int& y) {
    gr::ViewportInfo v = gr::GetViewport();
    SetMousePos(v.x1 + (v.x2 - v.x1) / 2, v.y1 + (v.y2 - v.y1) / 2);
    ShowMousePointer();
    MouseStatus& m = Mouse();
    Backend& b = CurrentBackend();
    // The click that chose the command may still be held: only a new press counts.
    // Ask the mouse itself: the last poll may be older than a release read elsewhere.
    bool released = !b.MouseButtonHeld();
    for (;;) {
        // Esc cancels as the right button does, so a keyboard user is never stuck.
        if (b.KeyPressed() && ReadKeyCode() == Key::Esc) {
            HideMousePointer();
            return false;
        }
        b.Delay(5);
        PollMouse();
        if (m.lastButtons == 0)
            released = true;
        else if (released)
            break;
    }
    HideMousePointer();
    // The mouse reports screen pixels, while the caller works inside the viewport.
    x = m.lastX - v.x1;
    y = m.lastY - v.y1;
    // Only the right button alone cancels; left (1) or both (3) accept. x and y are set in either
    // case, but not after Esc.
    return m.lastButtons != 2;
}

}  // namespace

bool PointAtSpot(int& x, int& y) {
    SetClientViewport(ViewWindow, false);
    if (Mouse().active) return PointWithMouse(x, y);
    Crosshair c;
    int w = ViewWindow.innerWidth, h = ViewWindow.innerHeight;
    if (!CreateCrosshair(c, w / 2, h / 2, 10, 20, 50)) {
        ReportNoMemory();
        return false;
    }
    bool picked = TrackCrosshair(c, 1, 1, w, h);
    x = c.x;
    y = c.y;
    // The position must be copied out before this call resets c. After Esc x and y still receive
    // the last position.
    DestroyCrosshair(c);
    return picked;
}
