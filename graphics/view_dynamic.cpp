// Dynamic rotation of the view by keys (or clicks on the key labels).
#include <string>

#include "graphics/model_draw.h"
#include "graphics/startup.h"
#include "graphics/view.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/menu.h"

namespace {

// `hot` equals the length of the key name that opens `text`: 4 for "Home", 3 for "Ins".
struct DynamicLabel {
    int x, y, hot;
    const char* text;
    int key;
};
const DynamicLabel Labels[] = {
    {10, 20, 4, "Home: -X  |", Key::Home}, {10, 35, 4, "LArr: -Y  |", Key::Left},
    {10, 50, 4, "End : -Z  |", Key::End},  {10, 65, 3, "Ins:Accel |", Key::Ins},
    {106, 20, 4, "PgUp: +X", Key::PgUp},   {106, 35, 4, "RArr: +Y", Key::Right},
    {106, 50, 4, "PgDn: +Z", Key::PgDn},   {106, 65, 3, "Del:Decel", Key::Del},
};

// Fills ten items, the eight labels and two keys without one, so MenuItems must have room for
// them.
int BuildLabels(MenuItems& items) {
    const UiColours& ui = CurrentUiColours();
    int count = 0;
    gr::SetColor(ui.menuText);
    for (const DynamicLabel& l : Labels)
        items[count++] = AddGraphicItem(l.x, l.y, ui.keyLetter, ui.keyLetterBar, l.hot, l.text, l.key);
    // Up and Down change the step as Ins and Del do; they have no label.
    items[count++] = MenuItem{uint8_t(Key::Up), -10000, -10000, -10000, -10000};
    // At -10000 no click in the window can hit the item; it answers to its key alone.
    items[count++] = MenuItem{uint8_t(Key::Down), -10000, -10000, -10000, -10000};
    gr::SetColor(CurrentDeviceColours().foreground);
    return count;
}

// The trailing blanks reach over the end of a longer line written before, as when the step goes
// from 10 to 9.
std::string StepLine(int step, bool rewritten) {
    return ". . . +/-" + std::to_string(step) + " degrees" + (rewritten ? "   " : "");
}

// The angle change of a rotation key, or false for keys that do not rotate.
bool RotationOf(int key, int step, double d[3]) {
    // Cleared for every key, so the caller can add all three values although one key turns about
    // one axis.
    d[0] = d[1] = d[2] = 0;
    switch (key) {
        case Key::Home: d[0] = -step; return true;
        case Key::PgUp: d[0] = step; return true;
        case Key::Left: d[1] = -step; return true;
        case Key::Right: d[1] = step; return true;
        case Key::End: d[2] = -step; return true;
        case Key::PgDn: d[2] = step; return true;
        default: return false;
    }
}

}  // namespace

void DynamicRotation() {
    ViewState& v = View();
    TitleMessageWindow("View Dynamic");
    MenuItems items{};
    const int count = BuildLabels(items);
    bool rewritten = false;
    // Set when the angles have changed but the picture has not. Three quick presses with a step of
    // 5 turn the view by 15 degrees and can cost a single Redraw.
    bool redrawPending = false;
    for (;;) {
        // Pictures that a waiting key would replace at once are not drawn.
        if (redrawPending && !CurrentBackend().KeyPressed()) {
            Redraw();
            redrawPending = false;
        }
        ActivateMessageWindow(false);
        const int key = RunGraphicMenu({.escAllowed = true}, 5, PromptLineY(),
                                       StepLine(v.dynamicStep, rewritten), 0, items, count);
        if (key == Key::Esc) break;
        double d[3];
        if (RotationOf(key, v.dynamicStep, d)) {
            // Angles are updated at once even if drawing waits, so no key press is lost. With
            // autoFit the window follows each turn; otherwise it keeps its place and scale.
            SetOrientation(v, v.ax + d[0], v.ay + d[1], v.az + d[2]);
            if (Settings().autoFit) FitView(v);
            v.noRedraw = false;
            redrawPending = true;
            continue;
        }
        if (key == Key::Ins || key == Key::Up) {
            // The step stays within 1 to 45 degrees; further presses at either end change nothing.
            if (v.dynamicStep < 45) ++v.dynamicStep;
        } else if (key == Key::Down || key == Key::Del) {
            if (v.dynamicStep > 1) --v.dynamicStep;
        }
        rewritten = true;
        // Keys that did not rotate leave this set; a rotation clears it above.
        v.noRedraw = true;
    }
    // Esc may already have been waiting when the last turn was made, which held back its picture.
    // Drawing it now makes the screen agree with the stored angles.
    if (redrawPending) Redraw();
}
