// The VIEW menu shared by the graphic utilities.
#include <string>
#include <vector>

#include "graphics/model_draw.h"
#include "graphics/screen.h"
#include "graphics/startup.h"
#include "graphics/view.h"
#include "graphics/view_prompt.h"
#include "ui/line_editor_graphics.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

constexpr int FieldWidth = 16;

// Returns a reference into the session, so SetHardCopyCommand and RunHardCopy work on the same
// slot.
std::function<bool()>& HardCopyCommand() { return GraphicsSession().hardCopyCommand; }

// False when the hard copy showed a failure.
bool RunHardCopy() {
    if (!HardCopyCommand()) {
        ShowNotAvailable();
        return true;
    }
    // The result is held until the output device has been reset, so the reset happens after a
    // failed copy as well.
    const bool done = HardCopyCommand()();
    ResetOutputDevice();
    return done;
}

// With autoFit the window is fitted again, which also drops any zoom and sets the zoom allowance
// back to 2000. Without it the world window stays and the turned model may reach outside.
void ApplyAngles(double ax, double ay, double az) {
    SetOrientation(View(), ax, ay, az);
    if (Settings().autoFit) FitView(View());
}

void StandardView(double ax, double ay, double az) {
    ShowProcessing();
    ApplyAngles(ax, ay, az);
    Redraw();
}

// Asks three angles until Esc; `rotate` adds them to the current angles.
void AnglesCommand(const std::string& title, const std::string& line, bool rotate) {
    ViewState& v = View();
    TitleMessageWindow(title);
    ShowMessageAt(false, 10, line);
    for (;;) {
        ActivateMessageWindow(false);
        // The prompt offers the last increments when rotating, otherwise the current angles.
        const std::optional<Vec3> t = AskCurrentTriple(GraphicRenderer(), 5, 20, FieldWidth, "X,Y,Z > ",
                                                       rotate ? v.rotationIncrements : Vec3{v.ax, v.ay, v.az});
        if (!t) {
            v.cancelled = true;
            return;
        }
        const auto [a, b, c] = *t;
        if (rotate) {
            v.rotationIncrements = *t;
            // Increments add up: from aX = 30, entering 15 twice gives 45 and then 60.
            // SetOrientation folds the sums.
            ApplyAngles(v.ax + a, v.ay + b, v.az + c);
        } else {
            ApplyAngles(a, b, c);
        }
        ShowProcessing();
        Redraw();
    }
}

void ZoomCentreNotice() {
    ShowMessageAt(true, 10, "Select a zoom center");
    if (Mouse().active) return;
    ShowMessageAt(false, 20, " with the arrow keys");
    ShowMessageAt(false, 30, " . . .  press return");
    ShowPromptLine(false, "Ins:Accel | Del:Decel");
}

// Zooms about picked points with factor f until a pick is cancelled or the
// allowance is used up; false when the cross-hair found no memory (shown).
bool ZoomLoop(double f) {
    ViewState& v = View();
    for (;;) {
        ZoomCentreNotice();
        // The picked pixel must be relative to the view window, because ZoomAt converts it with
        // that window's corner and scale. The notice has just used the message window, so this is
        // repeated for each pick.
        SetClientViewport(ViewWindow, false);
        int cx = 0, cy = 0;
        // A false return means either a cancelled pick or a failure; ErrorShown tells them apart.
        if (!PointAtSpot(cx, cy)) return !ErrorShown;
        // With an allowance of 2000 and a factor of 10, three picks leave 200, 20 and 2; the
        // fourth is refused and ends the loop normally.
        if (!ZoomAt(v, f, cx, cy)) return true;
        Redraw();
    }
}

// False when the zoom showed a failure.
bool Zoom() {
    ViewState& v = View();
    TitleMessageWindow("Zoom");
    // A default above the allowance would lie outside the range asked for below. Dividing by an
    // accepted factor leaves an allowance of at least 1, so 1.0 still fits.
    if (v.zoomFactor > v.zoomAllowance) v.zoomFactor = 1.0;
    ShowMessageAt(false, 10, "Enter zoom factor");
    ShowPromptLine(false, "0.000 - " + RealToFixed(v.zoomAllowance, 3));
    ActivateMessageWindow(false);
    const std::optional<double> answer =
        AskCurrentReal(GraphicRenderer(), 5, 20, 14, " > ", v.zoomFactor, 0, v.zoomAllowance);
    if (!answer) {
        v.cancelled = true;
        return true;
    }
    const double f = *answer;
    // The factor typed is kept as the next default, 0 included.
    v.zoomFactor = f;
    if (f == 0) return true;
    return ZoomLoop(f);
}

// Writes over the picture without redrawing it, counting up from the bottom edge: a view 300 high
// puts the rows at 250, 260 and 270.
void ShowOrientation() {
    const ViewState& v = View();
    ShowProcessing();
    SetClientViewport(ViewWindow, false);
    gr::SetColor(CurrentDeviceColours().foreground);
    DrawText(1, v.height - 50, "aX=" + RealToFixed(v.ax, 1));
    DrawText(1, v.height - 40, "aY=" + RealToFixed(v.ay, 1));
    DrawText(1, v.height - 30, "aZ=" + RealToFixed(v.az, 1));
}

}  // namespace

std::string TripleText(const Vec3& v, int decimals) {
    return RealToFixed(v.x, decimals) + "," + RealToFixed(v.y, decimals) + "," + RealToFixed(v.z, decimals);
}

bool ZoomAt(ViewState& v, double f, int cx, int cy) {
    // Written as !(f > 0) so that NaN is refused along with zero and negative factors.
    if (!(f > 0) || v.zoomAllowance < f) return false;
    // Factors below 1 zoom out and give allowance back: 200 divided by 0.5 is 400.
    v.zoomAllowance /= f;
    // The inverse of the projection, taken with the old window before it is replaced. For x from 0
    // to 100, a pick at 30 and f = 4, the half width of 50 shrinks to 12.5 and the new range is
    // 17.5 to 42.5.
    const double px = v.x0 + cx * v.sx, py = v.y1 - cy * v.sy;
    const double hw = (v.x1 - v.x0) / 2, hh = (v.y1 - v.y0) / 2;
    const Vec3 lo{px - hw / f, py - hh / f, v.z0};
    const Vec3 hi{px + hw / f, py + hh / f, v.z1};
    SetWorldWindow(v, lo, hi, 0);
    return true;
}

// Stores the point only. The translation in `t` is derived from it by SetOrientation, which must
// run before the view turns about the new origin.
void AskViewOrigin() {
    ViewState& v = View();
    TitleMessageWindow("Set View Origin");
    ShowMessageAt(false, 10, "Enter view origin");
    ActivateMessageWindow(false);
    const std::optional<Vec3> t =
        AskCurrentTriple(GraphicRenderer(), 5, 20, FieldWidth, "X,Y,Z > ", v.origin);
    if (!t) {
        v.cancelled = true;
        return;
    }
    v.origin = *t;
}

void SetHardCopyCommand(std::function<bool()> command) { HardCopyCommand() = std::move(command); }

ViewOutcome ViewMenu() {
    const std::vector<CommandEntry> left = {{"Top"},    {"Front"}, {"VAngle"},  {"Dynamic"},
                                            {"SFit"},   {"XClear"}, {"HardCopy"}};
    const std::vector<CommandEntry> right = {
        {"Isometric"}, {"Right"},       {"ARotate"}, {"Zoom"},
        {"Update"},    {"Orientation"}, {"QGoUp"},   {"", true, Key::AltV}};
    for (;;) {
        // Cleared for each command, so the flag tells of the latest one only.
        View().cancelled = false;
        const int key = RunCommandMenu("VIEW", left, right);
        bool done = true;  // false: the command showed a failure
        switch (key) {
            // These angles give Top with x right and y up, Front with x right and z up, and Right
            // with y right and z up.
            case 'T': StandardView(0, 0, 0); break;
            case 'F': StandardView(-90, 0, 0); break;
            case 'R': StandardView(-90, -90, 0); break;
            // 35.264 degrees is the arctangent of 1/sqrt(2); together with the 45 degree turn it
            // shortens all three axes equally.
            case 'I': StandardView(-45, -35.264, 0); break;
            case 'V': AnglesCommand("View Orientation by Angles", "Enter orientation angles", false); break;
            case 'A': AnglesCommand("View Rotation by Angles", "Enter rotation angles", true); break;
            case 'D': DynamicRotation(); break;
            case 'Z': done = Zoom(); break;
            // Fits whether or not autoFit is on, and so also restores the zoom allowance.
            case 'S': ShowProcessing(); FitView(View()); Redraw(); break;
            case 'U': ShowProcessing(); Redraw(); break;
            case 'X': ShowProcessing(); ClearLayers(); Redraw(); break;
            case 'O': ShowOrientation(); break;
            case 'H': done = RunHardCopy(); break;
            // Only flips the setting; the window is not fitted until a later command does so.
            case Key::AltV: Settings().autoFit = !Settings().autoFit; break;
            case 'Q': return ViewOutcome::Done;
            default: break;
        }
        // Only Zoom and HardCopy can clear `done`. MainMenu answers Failed by ending the utility,
        // after which the save question is still asked.
        if (!done) return ViewOutcome::Failed;
    }
}
