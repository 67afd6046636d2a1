#pragma once
// Scales the current stroked font to a height in pixels, keeping its font and
// direction and making up for pixels that are not square.
void SetTextHeight(int height);
