#pragma once
// The utility screen: title bar, view window, message window and menu window.
#include <string>

struct ScreenLayout {
    int maxX = 0, maxY = 0;
    int splitX = 0, splitY = 0;
};
// Corners of the layout for the given largest pixel coordinates.
ScreenLayout ComputeLayout(int maxX, int maxY);

// Builds the graphics screen; false (error shown) when the utility cannot run.
bool EnterGraphicsScreen(const std::string& banner, const std::string& viewTitle,
                         const std::string& messageTitle, const std::string& menuTitle);
void LeaveGraphicsScreen();

// A plain notice in the message window for commands that are not available yet.
void ShowNotAvailable();
