// A model named on the command line in the terminal's UTF-8: shown on the screen
// and named in the final error line as it was typed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(TavrocNames, Utf8ArgumentIsShownAndReportedAsTyped) {
    TempDir d("utf8");
    Launch l;
    l.program = "tavroc";
    l.args = {"Tr\xC3\xA4ger", "MATERIAL", "GEOMETRY"};
    l.dir = d.path;
    l.env = {{"TAVRO_HOME", d.Dir()}, {"TAVRO_DISPLAY", "terminal"}};
    l.output = d / "out.txt";
    l.errors = d / "err.txt";
    l.seconds = 60;
    EXPECT_EQ(RunProgram(l).exitCode, 2);
    EXPECT_EQ(ReadBytes(d / "err.txt"), "tavroc: TR\xC3\xA4GER.Z3E: File not found\n");
    EXPECT_NE(ReadBytes(d / "out.txt").find("/TR\xC3\xA4GER"), std::string::npos) << "the screen's heading";
}

}  // namespace
