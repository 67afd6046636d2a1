#pragma once
// View commands that other menus share.
// Rotation of the view by keys until Esc.
void DynamicRotation();
// Asks the view origin ("Set View Origin"); Esc keeps it.
void AskViewOrigin();
