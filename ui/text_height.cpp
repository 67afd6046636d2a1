/*
 * Measures a capital H at unit scale, then scales the font by percentages of that height.
 */
#include "ui/text_height.h"

#include <cmath>

#include "platform/graph.h"

void SetTextHeight(int height) {
    const gr::TextSettings t = gr::GetTextSettings();
    gr::SetTextStyle(t.font, t.direction, gr::UserCharSize);
    gr::SetUserCharSize(1, 1, 1, 1);
    const int natural = gr::TextHeight("H");
    if (natural <= 0) return;
    // Height 30 over a natural 20 gives k = 150, applied vertically as 150/100; width also takes
    // the aspect ratio.
    const int k = int(std::lround(100.0 * height / natural));
    int xAspect = 1, yAspect = 1;
    gr::GetAspectRatio(xAspect, yAspect);
    const double a = t.direction == gr::HorizDir ? double(yAspect) / xAspect : double(xAspect) / yAspect;
    gr::SetUserCharSize(int(std::lround(k * a)), 100, k, 100);
}
