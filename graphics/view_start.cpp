// The first view of a utility and the start of a new model: they set the view
// and the layers together, so they sit above both.
#include "graphics/view_start.h"

#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "ui/graphic_window.h"

void StartView() {
    ShowProcessing(true);
    ClearLayers();
    if (KeptView.firstFit) {
        FitView(View());
        KeptView.firstFit = false;
    } else {
        SetWorldWindow(View(), KeptView.min, KeptView.max, 0);
        SetOrientation(View(), KeptView.angles[0], KeptView.angles[1], KeptView.angles[2]);
    }
    Redraw();
}

void ResetViewForNewModel() {
    KeptView.firstFit = true;
    LoadDisplayFactor() = 1.0;
    ShrinkFactor() = 0.08;
}
