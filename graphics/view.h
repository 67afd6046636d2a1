#pragma once
// The view of the model: a parallel projection seen from three angles, the
// world window that maps view coordinates to pixels, fitting and zooming, the
// VIEW menu, and the kept view that travels from one utility to the next
// (View(), KeptView and the load factors are parts of the graphics session).
#include <cstdint>
#include <functional>

#include "graphics/graphics_session.h"

struct Pixel {
    int16_t x = 0, y = 0;
};

// Sets the size and aspect of the view, then the world window from the
// configured view box (margin 0.1) and the orientation from the configured
// angles. Called when the view window is created (after ViewWindow exists;
// sizes come from ViewWindow when width is 0).
void CreateViewState(int width = 0, int height = 0, double aspect = 0);
// The same on a given state, with explicit configuration values.
void InitViewState(ViewState& v, int width, int height, double aspect, const Vec3& min,
                   const Vec3& max, const Vec3& angles);

void SetOrientation(ViewState& v, double ax, double ay, double az);
// View coordinates (u right, w up) of a model point before scaling.
void ViewCoordinates(const ViewState& v, const Vec3& p, double& u, double& w);
Pixel Project(const ViewState& v, const Vec3& p);
void SetWorldWindow(ViewState& v, const Vec3& min, const Vec3& max, double margin);
// Fits the projected model (and the view origin) into the window.
void FitView(ViewState& v);
void FitView();
// Zooms by f about the pixel (cx, cy) of the window, which becomes its centre;
// false (nothing changed) when the zoom allowance is smaller than f.
bool ZoomAt(ViewState& v, double f, int cx, int cy);
bool LabelFits(const ViewState& v, int px, int py, int hw, int hh);

// Drawing in the view window's client area (current viewport). A figure of
// many lines projects its points once and joins them on the screen.
struct ScreenPoint {
    double x = 0, y = 0;  // pixels, not rounded
};
ScreenPoint ScreenPosition(const Vec3& p);
void DrawScreenLine(ScreenPoint a, ScreenPoint b);
void DrawLine3D(const Vec3& a, const Vec3& b);
void DrawAxis3D(const Vec3& a, const Vec3& b, char letter);

// How the VIEW menu ended: by its Quit, or at once after a command showed a
// failure (a hard copy, no memory for the zoom's cross-hair), which ends the
// utility too.
enum class ViewOutcome { Done, Failed };
ViewOutcome ViewMenu();
// The VIEW menu's "HardCopy", installed by the hard-copy facility (it lies
// above this layer); false when it showed a failure. Without one the command
// shows the not-available notice.
void SetHardCopyCommand(std::function<bool()> command);
// Copies the world window and angles into KeptView (LeaveGraphicsScreen).
void KeepView();
// StartView and ResetViewForNewModel, which also touch the layers, are in
// graphics/view_start.h.
