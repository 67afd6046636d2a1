// The batch solver driven as a whole program: exit codes and screens.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tavroc/run_program.h"

namespace {

// Runs the solver as a separate program and checks its exit code together with what it showed or
// left behind. Scripted runs send named keys and compare snapshots row by row; piped runs send raw
// bytes and search the printed text. Each test has its own ProgramRun, so the files of one run
// cannot disturb another.
const std::string Title = "O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  TAVROC";
// The title has 54 characters: (79 - 54) / 2 - 1 gives 11 blanks, so it begins in column 12.
std::string BannerRow() { return Padded80(std::string((79 - Title.size()) / 2 - 1, ' ') + Title); }
const std::string Usage = " Usage: TAVROC filename material geometry";

TEST(TavrocProgram, WithoutArgumentsShowsUsageAndAsksEscEndsWithZero) {
    ProgramRun run;
    EXPECT_EQ(run.Script("tavroc", {}, "<snap start> <Esc>"), 0);
    EXPECT_EQ(run.SnapRow("start", 1), BannerRow());
    EXPECT_EQ(run.SnapRow("start", 2), Padded80(""));
    EXPECT_EQ(run.SnapRow("start", 3), Padded80(Usage));
    EXPECT_EQ(run.SnapRow("start", 4), Padded80(" Model filename    > "));
    EXPECT_EQ(run.SnapRow("start", 5), Padded80(""));
}

TEST(TavrocProgram, RefusedNamesAreAskedAgainAndEscWritesNothing) {
    ProgramRun run;
    const std::string script =
        "MY<Space>FILE <Enter> <snap refused> case1.xyz <Enter> mat <Enter> <snap typed> <Esc>";
    EXPECT_EQ(run.Script("tavroc", {}, script), 0);
    EXPECT_EQ(run.SnapRow("refused", 3), Padded80(Usage));
    // The name with a blank in it was refused, so the same row shows the prompt with nothing typed
    // after it.
    EXPECT_EQ(run.SnapRow("refused", 4), Padded80(" Model filename    > "));
    EXPECT_EQ(run.SnapRow("typed", 4), Padded80(" Model filename    > case1.xyz"));
    EXPECT_EQ(run.SnapRow("typed", 5), Padded80(" Material filename > mat"));
    EXPECT_EQ(run.SnapRow("typed", 6), Padded80(" Geometry filename > "));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(run.dir)) left.push_back(e.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    // The list is compared whole, so any further file, for instance one named after case1, makes
    // the test fail.
    EXPECT_EQ(left, (std::vector<std::string>{"err.txt", "home", "out.txt", "script.txt", "snaps"}));
}

TEST(TavrocProgram, PipedEscEndsWithZeroAndPrintsTheScreen) {
    ProgramRun run;
    EXPECT_EQ(run.Piped("tavroc", {}, "\033"), 0);
    std::string out = run.Read("out.txt");
    EXPECT_NE(out.find(Title), std::string::npos) << out;
    EXPECT_NE(out.find("Usage: TAVROC filename material geometry"), std::string::npos) << out;
    EXPECT_NE(out.find("Model filename    >"), std::string::npos) << out;
    EXPECT_EQ(out.find('\033'), std::string::npos);  // plain text, no escape codes
}

TEST(TavrocProgram, PipedNamesAndEndOfInput) {
    ProgramRun run;
    // End of input counts as Esc, at a prompt and at the final key wait alike.
    EXPECT_EQ(run.Piped("tavroc", {}, "case1\r"), 0);
    EXPECT_EQ(run.Piped("tavroc", {}, ""), 0);
    // Carriage returns end the typed names; what follows belongs to the analysis.
    run.Piped("tavroc", {}, "case1\rmat\rgeo\r");
    std::string out = run.Read("out.txt");
    EXPECT_NE(out.find("Model filename    > case1"), std::string::npos) << out;
    EXPECT_NE(out.find("Geometry filename > geo"), std::string::npos) << out;
}

}  // namespace
