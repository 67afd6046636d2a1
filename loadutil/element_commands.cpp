// Element loads, acceleration and load factors.
#include <algorithm>
#include <array>

#include "graphics/model_draw.h"
#include "loadutil/load_commands.h"
#include "loadutil/load_edits.h"
#include "model/records.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

// Passes no value labels to LoadPass, because its own askValues draws the label with the field.
// The text and the number are captured by reference and so outlive each round of the pass, which
// ends before this function returns.
void InputTemperature() {
    RangePass pass = LoadPass("Input Temperature", "Temperature Pattern >", Layer::TemperatureChanges,
                              LoadItems::Elements, " | ntemp=", CurrentLoadCounts().temperatures, {});
    std::string text = "0";
    double t = 0;
    pass.askValues = [&] {
        return Answered(AskReal(GraphicRenderer(), 5, PassRow(1), 14, "    T = ", text, -1e50, 1e50), t);
    };
    pass.apply = [&](int e) {
        SetElementTemperature(e, t);
        return true;
    };
    RunRangePass(pass);
}

// The values arrive in the order of the labels, so v[0] to v[3] are Y1, Y2, Z1 and Z2; reordering
// one list means reordering the other. The lambda must stay without captures, as RunRealColumn
// takes a plain function pointer.
void InputTrapezoidal() {
    RunRealColumn(LoadPass("Input Trapezoidal", "Trapezoidal Pattern >", Layer::TrapezoidalLoads,
                           LoadItems::Elements, " | ntrap=", CurrentLoadCounts().trapezoidal,
                           {"    Y1 = ", "    Y2 = ", "    Z1 = ", "    Z2 = "}),
                  -1e50, 1e50, [](int e, const std::vector<double>& v) {
                      SetElementTrapezoid(e, v[0], v[1], v[2], v[3]);
                  });
}

void InputUniformLoads() {
    RunRealColumn(LoadPass("Input G. Uniform Loads", "Global Uniform Pattern >", Layer::UniformLoads,
                           LoadItems::Elements, " | nunif=", CurrentLoadCounts().uniform,
                           {"     X = ", "     Y = ", "     Z = "}),
                  -1e50, 1e50,
                  [](int e, const std::vector<double>& v) { SetElementUniform(e, v[0], v[1], v[2]); });
}

// Acceleration belongs to the load case as a whole, so there is no range of items to ask for. The
// answers wait in a local array and reach the load case through the three pointers only once the
// last is given.
void InputAcceleration() {
    TitleMessageWindow("Input Acceleration");
    SetLayer(Layer::Acceleration, true);
    LoadCounts& c = CurrentLoadCounts();
    double* const stored[3] = {&c.accelerationX, &c.accelerationY, &c.accelerationZ};
    const char* const labels[3] = {" Acc.X = ", " Acc.Y = ", " Acc.Z = "};
    ActivateMessageWindow(true);
    for (int i = 0; i < 3; ++i) DrawText(5, PassRow(i), labels[i]);
    double a[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Nothing is stored before all three are given.
        if (!Answered(AskCurrentReal(GraphicRenderer(), 70, PassRow(i), 14, "", *stored[i], -1e50, 1e50),
                      a[i]))
            return;
    }
    ShowProcessing();
    // The stored values change while the layer is off; turning it on again comes after the last
    // store.
    SetLayer(Layer::Acceleration, false);
    for (int i = 0; i < 3; ++i) *stored[i] = a[i];
    SetLayer(Layer::Acceleration, true);
}

constexpr int FactorX = 135;

// Asks one factor for each kind the load case holds and scales everything in one go at the end, so
// leaving at any field changes nothing. The labels must follow the order of FactorKind, which
// indexes them.
void ApplyLoadFactors() {
    static const char* const labels[FactorKinds] = {
        " Load Factor   > ", " Moment Factor > ", " Disp. Factor  > ", " Trap. Factor  > ",
        " Unif. Factor  > ", " Temp. Factor  > ", " Accg. Factor  > "};
    TitleMessageWindow("Load Factor");
    bool present[FactorKinds];
    for (int k = 0; k < FactorKinds; ++k) {
        present[k] = FactorKindPresent(FactorKind(k));
        if (present[k]) DrawText(5, MessageRow(10 + 10 * k), labels[k]);
    }
    // Kinds that are not asked keep 1 and pass through the scaling unchanged.
    std::array<double, FactorKinds> factors;
    factors.fill(1.0);
    // The field ends at the window's edge; a longer answer scrolls in it.
    const int width = std::clamp((MessageWindow.innerWidth - FactorX) / std::max(1, GraphTextWidth("0")), 1, 14);
    for (int k = 0; k < FactorKinds; ++k) {
        if (!present[k]) continue;
        for (;;) {
            std::string text = "1";  // offered afresh after a refused factor too
            if (!Answered(AskReal(GraphicRenderer(), FactorX, MessageRow(10 + 10 * k), width, "", text,
                                  -1e50, 1e50),
                          factors[k]))
                return;
            // A factor that would carry a value beyond the reals is refused like
            // any other invalid input.
            if (FactorKeepsFinite(FactorKind(k), factors[k])) break;
        }
    }
    ScaleLoadCase(factors);
    Redraw();
}
