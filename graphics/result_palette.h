#pragma once
// Colours and line styles of the result pictures: the eight bands of the stress
// and load diagrams, the label colour of their highlights, and the displaced
// shape. One palette per output device, chosen when graphics start and before
// a hard copy is drawn. The palette in use is part of the graphics session
// (CurrentResultPalette).
#include "graphics/graphics_session.h"

// The seven palettes R1..R7 (colour numbers are the device's palette indices).
enum class ResultSet { R1, R2, R3, R4, R5, R6, R7 };
ResultPalette MakeResultPalette(ResultSet set, int foreground, int background);
// The set for an output device (printer 0 = screen with `driver`); false for a
// printer/mode pair outside the tables (the palette then stays as it was).
bool ResultSetFor(int printer, int mode, int driver, ResultSet& set);
// Chooses the palette for the current output device and its device colours.
void ChooseResultPalette();
