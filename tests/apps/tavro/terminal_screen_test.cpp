// tavro's text screens on terminals of every kind: one that shows no pictures,
// one that never answers, NO_COLOR, TERM=dumb.
#include <gtest/gtest.h>

#include "tests/apps/tavro/run_tavro.h"
#include "tests/apps/tavro/terminal_picture.h"

namespace {

struct TextTerminal : ::testing::Test {
    TempDir dir{"tt"};
    void SetUp() override {
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
            WriteBytes(dir.path / f, ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f));
        WriteBytes(dir.path / "LITT.CHR", ReadBytes(fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR"));
    }
    EmulatedRun Run(const std::vector<TerminalStep>& steps, const EmulatedTerminal& t, const Env& extra = {}) {
        Launch l;
        l.program = "tavro";
        l.dir = dir.path;
        l.env = {{"TAVRO_HOME", dir.path.string()}, {"TAVRO_DISPLAY", "terminal"}, {"TERM", "xterm"}};
        l.env.insert(l.env.end(), extra.begin(), extra.end());
        l.unset = {"TAVRO_MEMORY", "NO_COLOR", "TAVRO_GRAPHICS"};
        l.seconds = 60;
        return RunOnTerminal(l, steps, t);
    }
};

// A terminal of exactly 80 x 25 cells.
EmulatedTerminal Exact() {
    EmulatedTerminal t;
    t.rows = 25;
    return t;
}

std::vector<TerminalStep> operator+(std::vector<TerminalStep> a, const std::vector<TerminalStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Without pictures the graphics screens are refused as before, with the way out;
// a terminal that answers nothing costs a moment and takes every key.
TEST_F(TextTerminal, GraphicsRefusalNamesTheWayOut) {
    // The refusal waits for a key; the screen is read just before it is typed.
    const std::vector<TerminalStep> steps =
        Typed("AC") + std::vector<TerminalStep>{{"FRAME3D\r"}} + Typed("M") + std::vector<TerminalStep>{{"\r"}} + Typed("QQ");
    auto refusal = [&](const EmulatedRun& r) {
        const std::vector<std::string> rows = ShownText(r.received, r.marks.at(4), 80, 25);
        EXPECT_EQ(rows[22].substr(0, 33), ">> Graphics hardware not detected") << Joined(rows);
        EXPECT_EQ(rows[23].substr(0, 75), ">> Terminal shows no pictures: TAVRO_GRAPHICS=sixel|kitty, or use a window.");
    };
    for (bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "answers" : "silent");
        EmulatedTerminal t = Exact();
        t.sixel = false, t.answers = answers;
        const EmulatedRun r = Run(steps, t);
        EXPECT_EQ(r.outcome.exitCode, 0);
        refusal(r);
        EXPECT_EQ(r.received.find("\x1bP"), std::string::npos);
    }
    // TAVRO_GRAPHICS=none asks nothing and refuses.
    const EmulatedRun none = Run(steps, Exact(), {{"TAVRO_GRAPHICS", "none"}});
    EXPECT_EQ(none.received.find("\x1b[c"), std::string::npos);
    refusal(none);
}

// NO_COLOR: bold for bright, reverse for a coloured background, no colour codes.
TEST_F(TextTerminal, NoColorGivesMonochromeAttributes) {
    const EmulatedRun plain = Run(Typed("D"), Exact());
    EXPECT_NE(plain.received.find("\x1b[0;3"), std::string::npos);
    const EmulatedRun mono = Run(Typed("D"), Exact(), {{"NO_COLOR", "1"}});
    EXPECT_EQ(mono.received.find("\x1b[0;3"), std::string::npos);
    EXPECT_EQ(mono.received.find("\x1b[0;9"), std::string::npos);
    EXPECT_NE(mono.received.find("\x1b[0;1;7m"), std::string::npos);  // the title bar: white on magenta
    EXPECT_NE(Joined(ShownText(mono.received, mono.received.size(), 80, 25)).find("Agree"), std::string::npos);
}

TEST_F(TextTerminal, DumbTerminalRefusesTheFullScreenProgram) {
    const EmulatedRun r = Run(Typed("D"), Exact(), {{"TERM", "dumb"}});
    EXPECT_EQ(r.outcome.exitCode, 1);
    EXPECT_NE(r.received.find("tavro: this terminal (TERM=dumb) cannot show the full-screen program"),
              std::string::npos);
    EXPECT_EQ(r.received.find("\x1b["), std::string::npos);
}

// A larger terminal centres the 80 x 25 screen.
TEST_F(TextTerminal, LargerTerminalCentresTheScreen) {
    EmulatedTerminal t;
    t.cols = 120, t.rows = 40;
    const EmulatedRun r = Run(Typed("D"), t);
    EXPECT_NE(r.received.find("\x1b[8;21H"), std::string::npos);  // row 1, column 1 of the screen
    EXPECT_EQ(r.received.find("\x1b[1;1H\x1b["), std::string::npos);
}

// The mouse on a text screen centred on a larger terminal: a click on "Quit
// TAVRO" (row 15, columns 31 .. 41 of the file menu) ends the program.
TEST_F(TextTerminal, MouseClickOnACentredTextScreen) {
    EmulatedTerminal t;
    t.cols = 100, t.rows = 31;  // the screen from column 11, row 4
    const EmulatedRun r = Run({{"A"}, {"\x1b[<0;43;18M\x1b[<0;43;18m"}}, t);
    EXPECT_EQ(r.outcome.exitCode, 0);
    EXPECT_FALSE(r.outcome.timedOut);
    EXPECT_NE(r.received.find("\x1b[?1006h"), std::string::npos);
}

}  // namespace
