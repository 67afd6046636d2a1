// The session owners: one reset point puts every part back to its start, and
// the configuration stays the record graphics reads.
#include <gtest/gtest.h>

#include "graphics/graphics_session.h"
#include "model/model_session.h"
#include "platform/io_result.h"
#include "plotutil/plot_session.h"
#include "shell/shell_session.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/menu.h"

// Fills the shared session records with values that differ from their start values, calls one
// reset, and checks what the accessors give back afterwards. The second test writes through one
// accessor and reads through another, which shows that both reach the same record before and after
// a reset. This state outlives a single test, so the second one resets at its beginning and again
// at its end.
TEST(Session, ResetAllSessionsPutsEveryPartBackToItsStart) {
    Config().autoFit = true;
    Config().materialName = "STEEL";
    Shell().currentFileName = "FRAME";
    Model().nodeCount = 3;
    Model().title = "T";
    CurrentFamily().modelExists = true;
    CurrentPropertyFiles().materialPath = "/x/M.PRO";
    View().ax = 30;
    KeptView.firstFit = false;
    Layers()[Layer::NodeNumbers] = true;
    ShrinkFactor() = 0.5;
    PlotSession().displacedFactor = 7;
    ViewWindow.exists = true;
    Mouse().active = true;
    Graphics().textMode = false;
    MarkErrorShown();
    MarkEscPressed();
    SetIOResult(2);

    ResetAllSessions();

    EXPECT_FALSE(Config().autoFit);
    EXPECT_EQ(Config().materialName, "MATERIAL");
    EXPECT_EQ(Shell().currentFileName, "");
    EXPECT_EQ(Model().nodeCount, 0);
    EXPECT_EQ(Model().title, "");
    EXPECT_FALSE(CurrentFamily().modelExists);
    EXPECT_EQ(CurrentPropertyFiles().materialPath, "");
    EXPECT_EQ(View().ax, 0);
    EXPECT_TRUE(KeptView.firstFit);
    EXPECT_FALSE(Layers()[Layer::NodeNumbers]);
    // Several parts start at something other than zero, here 0.08 and below 100, so a reset that
    // merely cleared the memory would fail.
    EXPECT_EQ(ShrinkFactor(), 0.08);
    EXPECT_EQ(PlotSession().displacedFactor, 100);
    EXPECT_FALSE(ViewWindow.exists);
    EXPECT_FALSE(Mouse().active);
    EXPECT_TRUE(Graphics().textMode);
    EXPECT_FALSE(ErrorShown);
    EXPECT_FALSE(EscPressed);
    EXPECT_EQ(IOResult(), 0);
}

TEST(Session, AToggleInGraphicsIsTheConfigurationsValueAlsoAfterAReset) {
    ResetAllSessions();
    Config();  // the shell session binds its record on first use
    Settings().autoInfo = true;
    EXPECT_TRUE(Config().autoInfo);
    ResetAllSessions();
    // This time the write goes through Config() and the read through Settings(), so the binding
    // has to survive the reset in both directions.
    Config().loadId = false;
    EXPECT_FALSE(Settings().loadId);
    EXPECT_FALSE(Settings().autoInfo);
    ResetAllSessions();
}
