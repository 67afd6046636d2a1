// The session owners: one reset point puts every part back to its start, and
// the configuration stays the record graphics reads.
#include <gtest/gtest.h>

#include "analysis/analysis_session.h"
#include "graphics/graphics_session.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "hardcopy/print_job.h"
#include "model/model_session.h"
#include "platform/io_result.h"
#include "plotutil/plot_session.h"
#include "platform/text_screen.h"
#include "shell/shell_session.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/line_editor.h"
#include "ui/menu.h"
#include "ui/ui_session.h"

namespace {
// These two give the callback slots something to hold. The checks look only at whether a slot is
// filled, so what the functions do does not matter.
void IgnoreError(const std::string&) {}
void PaintNothing() {}
}  // namespace

// Each part of the program's state: a change away from its start, and the check
// that it is at its start. Every change is seen to take before the one reset.
TEST(Session, ResetAllSessionsPutsEveryPartBackToItsStart) {
    // The lambdas in the table capture nothing, which lets them convert to plain function
    // pointers. They reach the state through the same global accessors as the program.
    struct Part {
        const char* name;
        void (*change)();
        bool (*atStart)();
    };
    // The changes pile up without a reset between them, and each part is checked just before its
    // own change. A new row must therefore not disturb the start value of a row below it.
    const Part parts[] = {
        {"configuration", [] { Config().autoFit = true; }, [] { return !Config().autoFit; }},
        {"material name", [] { Config().materialName = "STEEL"; },
         [] { return Config().materialName == "MATERIAL"; }},
        {"current file", [] { Shell().currentFileName = "FRAME"; },
         [] { return Shell().currentFileName.empty(); }},
        {"node count", [] { Model().nodeCount = 3; }, [] { return Model().nodeCount == 0; }},
        {"title", [] { Model().title = "T"; }, [] { return Model().title.empty(); }},
        {"family", [] { CurrentFamily().modelExists = true; }, [] { return !CurrentFamily().modelExists; }},
        {"property files", [] { CurrentPropertyFiles().materialPath = "/x/M.PRO"; },
         [] { return CurrentPropertyFiles().materialPath.empty(); }},
        {"view", [] { View().ax = 30; }, [] { return View().ax == 0; }},
        {"kept view", [] { KeptView.firstFit = false; }, [] { return KeptView.firstFit; }},
        {"layers", [] { Layers()[Layer::NodeNumbers] = true; }, [] { return !Layers()[Layer::NodeNumbers]; }},
        {"shrink factor", [] { ShrinkFactor() = 0.5; }, [] { return ShrinkFactor() == 0.08; }},
        {"displaced factor", [] { PlotSession().displacedFactor = 7; },
         [] { return PlotSession().displacedFactor == 100; }},
        {"view window", [] { ViewWindow.exists = true; }, [] { return !ViewWindow.exists; }},
        {"mouse", [] { Mouse().active = true; }, [] { return !Mouse().active; }},
        {"graphics mode", [] { Graphics().textMode = false; }, [] { return Graphics().textMode; }},
        {"error flag", [] { MarkErrorShown(); }, [] { return !ErrorShown; }},
        {"Esc flag", [] { MarkEscPressed(); }, [] { return !EscPressed; }},
        {"I/O result", [] { SetIOResult(2); }, [] { return !IOPending(); }},
        {"error display", [] { SetErrorDisplay(IgnoreError); }, [] { return !UiSession().errorDisplay; }},
        {"text renderer", [] { TextRenderer().Begin(10, 5, "> ", 4); },
         [] {
             // The renderer's start is seen by its effect: placing the cursor at position 1 must
             // land in column 1, row 1, which it does not after Begin(10, 5, ...). The check
             // itself moves the screen's cursor.
             TextRenderer().PlaceCursor(1, CursorStyle::Hidden);
             return Screen().cursorX == 1 && Screen().cursorY == 1;
         }},
        {"layer painter", [] { SetLayerPainter(Layer::Constraints, PaintNothing); },
         [] { return !GraphicsSession().painters[int(Layer::Constraints)]; }},
        {"erased picture", [] { NoteErasure(); }, [] { return !GraphicsSession().damaged; }},
        {"full redraw", [] { GraphicsSession().fullRedraw = true; }, [] { return !FullRedrawRunning(); }},
        {"hard copy", [] { SetHardCopyCommand([] { return true; }); }, [] { return !GraphicsSession().hardCopyCommand; }},
        {"print job", [] { HardCopySession().job.outputFile = "X.PCL"; },
         [] { return HardCopySession().job.outputFile.empty(); }},
        {"result extremes", [] { PlotExtremes().node[1] = {0.5, 2}; },
         [] { return PlotExtremes().node[1].number == 0 && PlotExtremes().node[1].value == 0; }},
    };
    // Tests that ran earlier in this process may have left state behind, so the start is
    // established before it is checked.
    ResetAllSessions();
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(p.atStart());
        p.change();
        // Without this a check that holds whatever the state is would pass unnoticed, and the
        // second loop would prove nothing about that part.
        EXPECT_FALSE(p.atStart());
    }
    // One call has to undo all the changes together. It also leaves the start state to the tests
    // that follow.
    ResetAllSessions();
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(p.atStart());
    }
}

// Settings() and Config() must reach the same stored values, which is tried in both directions: a
// write through Settings read back through Config, then, after a reset, a write through Config
// read back through Settings. If the reset left either one on a separate record, the second half
// would fail.
TEST(Session, AToggleInGraphicsIsTheConfigurationsValueAlsoAfterAReset) {
    ResetAllSessions();
    Config();  // the shell session binds its record on first use
    Settings().autoInfo = true;
    EXPECT_TRUE(Config().autoInfo);
    ResetAllSessions();
    Config().loadId = false;
    EXPECT_FALSE(Settings().loadId);
    // autoInfo was switched on before the reset, so this shows that the reset value is visible
    // through Settings as well.
    EXPECT_FALSE(Settings().autoInfo);
    ResetAllSessions();
}
