#pragma once
// View commands that other menus share.
#include <string>

// Three reals with the given decimals, separated by commas ("0.0,0.0,0.0").
std::string TripleText(double a, double b, double c, int decimals);
// Rotation of the view by keys until Esc.
void DynamicRotation();
// Asks the view origin ("Set View Origin"); Esc keeps it.
void AskViewOrigin();
