#pragma once
// The displaced shape of the analysed structure: the suggested display factor,
// the displaced-shape layer of the full redraw and its "Displace" command.
// Only translations are shown; rotations are not.
#include <optional>

#include "platform/vec3.h"

// The range of a typed display factor (the displaced shape and the animation).
constexpr double DisplacedFactorMin = 1e-15, DisplacedFactorMax = 1e15;
// The factor of the displaced-shape layer; 100 whenever a model is opened.
double& DisplacedFactor();
void ResetDisplacedFactor();

// 0.25 * longest / |displacement|, or 0 when the displacement vector is zero:
// the largest displacement is drawn as about a quarter of the longest element.
double SuggestedFactorOf(const Vec3& displacement, double longest);
// The same from the translation node extremes of the results read and the
// element lengths of the model.
double SuggestedFactor();
// True when the translation node extremes are not all zero ("Displace" and
// "Animation" can be chosen).
bool DisplacementsShown();
// "Factor > " in the message window with the suggested factor; none after Esc.
std::optional<double> AskDisplacedFactor();

// The "Displace" command: toggles the layer, asking the factor when it goes on.
void ToggleDisplacedShape();
// Draws every element between its displaced end nodes.
void DrawDisplacedShape();
// The lines between the displaced positions of every drawn element's end nodes
// for factor s, in the colour and line style already set.
void DrawDisplacedElements(double s);
