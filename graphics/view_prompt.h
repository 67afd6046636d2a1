#pragma once
// View commands that other menus share.
#include <string>

#include "platform/vec3.h"

// Three reals with the given decimals, separated by commas ("0.0,0.0,0.0").
std::string TripleText(const Vec3& v, int decimals);
// Rotation of the view by keys until Esc.
void DynamicRotation();
// Asks the view origin ("Set View Origin"); Esc keeps it.
void AskViewOrigin();
