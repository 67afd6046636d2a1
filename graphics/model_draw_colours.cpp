// Drawing colours of the model for every output device.
#include "graphics/model_draw.h"
#include "platform/colour.h"
#include "platform/graph.h"
#include "ui/graphic_window_device.h"

// Picks one row of 18 numbers and copies it into the fields by position, so the column order of
// the rows and the c[0] to c[17] assignments below must change together. A column put in the
// middle of one row would shift each later value into the wrong field. Only the Mono row uses fg.
DrawingColours MakeColourSet(ColourSet set, int fg) {
    // Columns: node, element, node no., element no., beam triad, property,
    // model triad, constraint, spring, temperature, nodal load, trapezoidal,
    // uniform, moment, displacement, acceleration, element and load thickness.
    // Col in the 16 colours of the screen; the other sets in ribbon and palette
    // numbers of their printers.
    struct Row { int c[18]; };
    static const Row col = {{LightGreen, Green, LightRed, Cyan, LightBlue, LightCyan, Blue, Yellow,
                             Yellow, Red, Red, Brown, Brown, Red, LightRed, Red, 1, 1}};
    static const Row dot = {{6, 6, 5, 5, 2, 5, 2, 4, 4, 1, 1, 3, 3, 1, 1, 1, 1, 1}};
    static const Row ink = {{5, 5, 1, 1, 3, 1, 3, 4, 4, 6, 6, 2, 2, 6, 6, 6, 1, 1}};
    static const Row pj8 = {{2, 2, 6, 6, 4, 6, 4, 3, 3, 1, 1, 5, 5, 1, 1, 1, 1, 1}};
    static const Row pj16 = {{2, 2, 6, 6, 13, 6, 4, 3, 3, 1, 1, 9, 9, 1, 1, 1, 1, 1}};
    // Not static like the rows above, because it holds fg: a static row would keep the foreground
    // of the first call. Its last column gives loads thickness 3 against 1 for elements, while the
    // other rows have 1 for both.
    Row mono = {{fg, fg, fg, fg, fg, fg, fg, fg, fg, fg, fg, fg, fg, fg, fg, fg, 1, 3}};
    // Starts at a valid row, so a value outside the enum still yields the Col colours and not an
    // unset pointer.
    const Row* r = &col;
    switch (set) {
        case ColourSet::Col: r = &col; break;
        case ColourSet::Mono: r = &mono; break;
        case ColourSet::Dot: r = &dot; break;
        case ColourSet::Ink: r = &ink; break;
        case ColourSet::PJ8: r = &pj8; break;
        case ColourSet::PJ16: r = &pj16; break;
    }
    const int* c = r->c;
    DrawingColours d;
    d.nodeMarks = c[0];
    d.elementLines = c[1];
    d.nodeNumbers = c[2];
    d.elementNumbers = c[3];
    d.beamTriads = c[4];
    d.propertyLabels = c[5];
    d.modelTriad = c[6];
    d.constraints = c[7];
    d.springs = c[8];
    d.temperature = c[9];
    d.nodalLoads = c[10];
    d.trapezoidal = c[11];
    d.uniform = c[12];
    d.moments = c[13];
    d.displacements = c[14];
    d.acceleration = c[15];
    d.elementThickness = c[16];
    d.loadThickness = c[17];
    return d;
}

// Writes `set` only on the paths that return true; after false the caller's variable is as it was.
// For example printer 6 with mode 9 gives Ink, and with mode 17 gives false.
bool ColourSetFor(int printer, int mode, int driver, ColourSet& set) {
    // Both ends count as inside: for printer 1, mode 6 is still Mono and mode 7 is already Dot.
    auto in = [mode](int lo, int hi) { return mode >= lo && mode <= hi; };
    switch (printer) {
        case 0:
            // The screen is the one case that looks at the driver, and it ignores the mode.
            set = (driver == gr::EGA || driver == gr::VGA || driver == gr::IBM8514)
                      ? ColourSet::Col
                      : ColourSet::Mono;
            return true;
        case 1:
        case 2:
            if (in(1, 6)) { set = ColourSet::Mono; return true; }
            if (in(7, 12)) { set = ColourSet::Dot; return true; }
            return false;
        case 3:
        case 4:
        case 5:
            // The mode is not tested for these printers, so each mode is accepted.
            set = ColourSet::Mono;
            return true;
        case 6:
            if (in(1, 8)) { set = ColourSet::Mono; return true; }
            if (in(9, 16)) { set = ColourSet::Ink; return true; }
            return false;
        case 7:
            if (mode == 1 || mode == 3) { set = ColourSet::Mono; return true; }
            if (mode == 2) { set = ColourSet::PJ16; return true; }
            if (mode == 4) { set = ColourSet::PJ8; return true; }
            return false;
        case 8:
            if (mode == 1 || mode == 3) { set = ColourSet::Mono; return true; }
            if (mode == 2 || mode == 4) { set = ColourSet::Col; return true; }
            return false;
        case 9:
        case 10:
        case 11:
            set = ColourSet::Col;
            return true;
        case 12:
            if (mode == 1) { set = ColourSet::Mono; return true; }
            if (mode == 2) { set = ColourSet::Col; return true; }
            return false;
        default:
            return false;
    }
}

void ChooseDrawingColours() {
    const OutputDevice& dev = CurrentOutputDevice();
    // Left unset on purpose of the test below: it is read only after ColourSetFor has returned
    // true.
    ColourSet set;
    // The foreground is copied into the colours here, so a later change of device or foreground
    // shows in them only after another call.
    if (ColourSetFor(dev.printer, dev.mode, Graphics().driver, set))
        CurrentDrawingColours() = MakeColourSet(set, CurrentDeviceColours().foreground);
}
