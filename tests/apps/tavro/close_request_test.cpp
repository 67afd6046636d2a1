// The window manager's close request (the script's <close>, as the window's
// close button gives it) and Ctrl-C leave tavro the way its menus do: the save
// question of a utility comes first, and nothing unsaved is dropped unasked.
#include <gtest/gtest.h>

#include <string>

#include "tests/apps/tavro/shell_support.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const FourNodes = "a c CLOSED <Enter> y <Enter> m n l 4 <Enter> 0,0,0 <Enter> 10,0,0 <Enter> 2 <Enter> ";

TEST(CloseRequest, ModelUtilityAsksToSaveThenTheProgramEnds) {
    struct Case { const char* name; std::string script; bool saved; };
    const Case cases[] = {
        // Closed while a prompt of the NODE menu waits; nothing after the answer:
        // the program leaves on its own, so the script is never used up.
        {"answered Y", std::string(FourNodes) + "<close> <snap asked> y", true},
        {"answered N", std::string(FourNodes) + "<close> <snap asked> n", false},
        // Closed again at the question: the question stays until answered.
        {"closed twice", std::string(FourNodes) + "<close> <close> <snap asked> y", true},
        // From the MAIN menu of the utility.
        {"from the menu", std::string(FourNodes) + "<Esc> q <close> <snap asked> y", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavroRun t;
        EXPECT_EQ(t.Run(c.script), 0);
        EXPECT_EQ(t.Screen("asked")[21], "    Save Beam Model File (Y/N) > Y");
        EXPECT_EQ(t.Exists("CLOSED.Z3E"), c.saved);
        if (c.saved) {
            EXPECT_NE(t.Read("CLOSED.Z3E").find("   4          TOTAL NUMBER OF NODES"), std::string::npos);
        }
    }
}

TEST(CloseRequest, ShellMenusEndTheProgram) {
    for (const char* script : {"<close>", "a <close>", "a c <close>", "a c NEW <Enter> <close>", "a p <close>",
                               "a c NEW <Enter> y <Enter> g <close>", "a c NEW <Enter> y <Enter> g m <close>"}) {
        TavroRun t;
        EXPECT_EQ(t.Run(script), 0) << script;
    }
}

// The property file utility and the configuration screen offer their edits too.
TEST(CloseRequest, PropertyAndConfigurationEditsAreOffered) {
    TavroRun t;
    EXPECT_EQ(t.Run("a c NEW <Enter> y <Enter> g m <F3> 7 <Enter> <close> <snap asked> n"), 0);
    EXPECT_NE(t.Screen("asked")[24].find("Save Material File (Y/N) > Y"), std::string::npos) << t.Screen("asked")[24];
}

}  // namespace

namespace {

// Ctrl-C on a terminal is the same request: it no longer ends tavro at once.
TEST(CloseRequest, CtrlCOnTheTerminalLeavesAsTheMenusDo) {
    TempDir d("ctrlc");
    Launch l;
    l.program = "tavro";
    l.dir = d.path;
    l.env = {{"TAVRO_HOME", d.Dir()}, {"TAVRO_DISPLAY", "terminal"}, {"TERM", "xterm"}};
    l.seconds = 60;
    TerminalRun first = RunOnTerminal(l, "a\x03");
    EXPECT_EQ(first.outcome.exitCode, 0) << "signal " << first.outcome.signal;
    const std::string before = ReadBytes(d / "TAVRO.CFG");
    // In the configuration form, after one value was entered: the save question.
    TerminalRun edit = RunOnTerminal(l, "apy7\r\x03y");
    EXPECT_EQ(edit.outcome.exitCode, 0) << "signal " << edit.outcome.signal;
    // Only the changed cells are sent: "Save" over the question's "Edit".
    EXPECT_NE(edit.received.find("Save"), std::string::npos);
    EXPECT_NE(ReadBytes(d / "TAVRO.CFG"), before) << "the entered value was saved on Y";
}

}  // namespace
