#pragma once
// The view of the model: a parallel projection seen from three angles, the
// world window that maps view coordinates to pixels, fitting and zooming, the
// VIEW menu, and the kept view that travels from one utility to the next.
#include <cstdint>

struct ViewState {
    // World window in view coordinates.
    double x0 = -25, y0 = -25, z0 = -25;
    double x1 = 25, y1 = 25, z1 = 25;
    double sx = 1, sy = 1;            // world units per pixel
    double ax = 0, ay = 0, az = 0;    // orientation angles in degrees
    double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // rotation, row by row
    double t[3] = {0, 0, 0};          // translation after the rotation
    double zoomAllowance = 2000;
    double zoomFactor = 2.0;
    double rotationIncrements[3] = {5, 5, 5};
    int16_t dynamicStep = 15;         // 1..45 degrees
    double origin[3] = {0, 0, 0};     // centre of rotation, foot of the model triad
    bool cancelled = false;
    bool noRedraw = false;
    // Inner area of the view window in pixels and the pixel aspect ratio.
    int width = 1, height = 1;
    double aspect = 1.0;
};

// The view state of the open view window.
ViewState& View();

struct KeptViewRecord {
    double min[3] = {-25, -25, -25};
    double max[3] = {25, 25, 25};
    double angles[3] = {0, 0, 0};
    bool firstFit = true;  // set whenever a model is opened
};
extern KeptViewRecord KeptView;

struct Pixel {
    int16_t x = 0, y = 0;
};

// Sets the size and aspect of the view, then the world window from the
// configured view box (margin 0.1) and the orientation from the configured
// angles. Called when the view window is created (after ViewWindow exists;
// sizes come from ViewWindow when width is 0).
void CreateViewState(int width = 0, int height = 0, double aspect = 0);
// The same on a given state, with explicit configuration values.
void InitViewState(ViewState& v, int width, int height, double aspect, const double min[3],
                   const double max[3], const double angles[3]);

void SetOrientation(ViewState& v, double ax, double ay, double az);
// View coordinates (u right, w up) of a model point before scaling.
void ViewCoordinates(const ViewState& v, double x, double y, double z, double& u, double& w);
Pixel Project(const ViewState& v, double x, double y, double z);
void SetWorldWindow(ViewState& v, const double min[3], const double max[3], double margin);
// Fits the projected model (and the view origin) into the window.
void FitView(ViewState& v);
void FitView();
// Zooms by f about the pixel (cx, cy) of the window, which becomes its centre;
// false (nothing changed) when the zoom allowance is smaller than f.
bool ZoomAt(ViewState& v, double f, int cx, int cy);
bool LabelFits(const ViewState& v, int px, int py, int hw, int hh);

// Drawing in the view window's client area (current viewport).
void DrawLine3D(double xa, double ya, double za, double xb, double yb, double zb);
void DrawAxis3D(double xa, double ya, double za, double xb, double yb, double zb, char letter);

// Load symbol size, computed at each fit from the load display factor.
double& LoadDisplayFactor();  // 1.0 whenever a model is opened
double& LoadSymbolSize();

void ViewMenu();
// First view of a utility: clear layers, fit or restore the kept view, redraw.
void StartView();
// Copies the world window and angles into KeptView (LeaveGraphicsScreen).
void KeepView();
// A model was opened: the next utility fits, per-file factors start afresh.
void ResetViewForNewModel();
