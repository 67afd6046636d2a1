// The batch solver driven as a whole program: exit codes and screens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/apps/tavroc/run_program.h"

namespace {

const std::string Title = "O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  TAVROC";
// The 54 characters of Title give (79 - 54) / 2 - 1 = 11 leading spaces, so the banner starts in
// column 12. The integer division drops the odd half column.
std::string BannerRow() { return Padded80(std::string((79 - Title.size()) / 2 - 1, ' ') + Title); }
const std::string Usage = " Usage: TAVROC filename material geometry";

TEST(TavrocProgram, WithoutArgumentsShowsUsageAndAsksEscEndsWithZero) {
    ProgramRun run;
    EXPECT_EQ(run.Script("tavroc", {}, "<snap start> <Esc>"), 0);
    EXPECT_EQ(run.SnapRow("start", 1), BannerRow());
    // An empty row still has to exist as 80 spaces: SnapRow returns a "<no row ...>" text when the
    // snapshot has fewer lines, so a short screen fails here.
    EXPECT_EQ(run.SnapRow("start", 2), Padded80(""));
    EXPECT_EQ(run.SnapRow("start", 3), Padded80(Usage));
    EXPECT_EQ(run.SnapRow("start", 4), Padded80(" Model filename    > "));
    EXPECT_EQ(run.SnapRow("start", 5), Padded80(""));
}

TEST(TavrocProgram, RefusedNamesAreAskedAgainAndEscWritesNothing) {
    ProgramRun run;
    // The blank makes the first name unacceptable. Its prompt comes back empty in the same row 4,
    // where case1.xyz is then taken. Esc arrives at the third prompt, after two accepted names.
    const std::string script =
        "MY<Space>FILE <Enter> <snap refused> case1.xyz <Enter> mat <Enter> <snap typed> <Esc>";
    EXPECT_EQ(run.Script("tavroc", {}, script), 0);
    EXPECT_EQ(run.SnapRow("refused", 3), Padded80(Usage));
    EXPECT_EQ(run.SnapRow("refused", 4), Padded80(" Model filename    > "));
    EXPECT_EQ(run.SnapRow("typed", 4), Padded80(" Model filename    > case1.xyz"));
    EXPECT_EQ(run.SnapRow("typed", 5), Padded80(" Material filename > mat"));
    EXPECT_EQ(run.SnapRow("typed", 6), Padded80(" Geometry filename > "));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(run.dir)) left.push_back(e.path().filename());
    // Directory iteration has no defined order, so the names are sorted before the comparison. The
    // listing doesn't descend, so the snapshots inside snaps don't appear in it.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"err.txt", "home", "out.txt", "script.txt", "snaps"}));
}

TEST(TavrocProgram, UnreadableStartUpDirectoryIsFatal) {
    ProgramRun run;
    std::filesystem::create_directory(run.dir + "gone");
    // Output goes to run.dir because "gone" has to stay empty for rmdir to remove it. With all
    // three names given, no prompt comes before the failure.
    Launch l{"tavroc", {"a", "b", "c"}, run.dir + "gone", {{"TAVRO_HOME", run.dir + "home"}, {"TAVRO_DISPLAY", "terminal"}},
             {}, "/dev/null", run.dir + "out.txt", ""};
    // The relative path names the right directory only from inside "gone", so the hook depends on
    // running after the change of directory.
    l.atStart = [] { rmdir("../gone"); };  // the program starts in a directory that is no more
    EXPECT_EQ(RunProgram(l).exitCode, 1);
    EXPECT_NE(run.Read("out.txt").find("FATAL EXITING: Cannot initialize start-up directory! . . . press any key"),
              std::string::npos)
        << run.Read("out.txt");
}

// The whole RUN ANALYSIS screen of the bundled example when the run is through.
TEST(TavrocProgram, AnalysisScreenShowsEachLineInItsPlace) {
    ProgramRun run;
    namespace fs = std::filesystem;
    fs::path ex = fs::path(TAVRO_TEST_SOURCE_DIR) / "examples";
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L"}) fs::copy_file(ex / f, run.dir + f);
    for (const char* f : {"MATERIAL.PRO", "GEOMETRY.PRO"}) fs::copy_file(ex / f, run.dir + "home/" + f);
    // Script() takes no extra variables, so the script backend is set up by hand here. The fixed
    // clock and memory size keep the time and MEMORY rows the same on every machine.
    const Env pinned = {{"TAVRO_TIME", "10:00:00.00"}, {"TAVRO_MEMORY", "500000"}, {"TAVRO_DISPLAY", "script"},
                        {"TAVRO_SCRIPT", "script.txt"}, {"TAVRO_SNAPDIR", "snaps"}};
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts. Its four letters are the answers expected in rows 5 to 8, and
    // Enter answers the final key wait.
    std::ofstream(run.dir + "script.txt") << "YNYN <snap done> <Enter>";
    ASSERT_EQ(run.Run("tavroc", {"frame3d", "material", "geometry"}, "out.txt", "", pinned), 0);
    const std::string base = run.dir + "FRAME3D";
    const std::string banner = "O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  RUN ANALYSIS";
    const std::string title = "Bundled example: 3D frame with beams and truss braces";
    // The text may have at most 77 characters. Beyond that the unsigned count wraps and the string
    // constructor throws, which also limits the length of the temporary directory's path in base.
    auto centred = [](const std::string& t) { return std::string((79 - t.size()) / 2 - 1, ' ') + t; };
    const std::vector<std::string> want = {
        centred(banner),
        centred(base),
        centred(title),
        "",
        "Output Node/Element  (Y/N) > Y",
        "Output Displacements (Y/N) > N",
        "Output Local Loads   (Y/N) > Y",
        "Output Local Stress  (Y/N) > N",
        "",
        "MEMORY AVAILABLE     461088 bytes",
        "MEMORY USED           38584 bytes",
        "80387 DETECTED",
        "",
        "ELEMENT      11",
        "",
        "FORWARD REDUCTION",
        "BACK SUBSTITUTION",
        "",
        "GLOBAL REACTIONS",
        "LOADS & STRESSES",
        "",
        "                                Analysis Time",
        "                                 00:00:00.00",
        "",
        "                  ANALYSIS SUCCESSFUL. . . . press any key",
    };
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(run.SnapRow("done", y), Padded80(want[y - 1])) << "row " << y;

    // Row 2 in green, the notice in blue on light grey.
    std::istringstream attr(run.Read("snaps/done.attr"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(attr, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 25u);
    // An attribute takes two hex digits per screen cell, background first: "71" is blue (1) on
    // light grey (7). Column c, counted from 0, therefore starts at character 2 * c.
    auto cells = [](const char* a, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += a;
        return s;
    };
    size_t at = centred(base).size() - base.size();
    EXPECT_EQ(rows[1].substr(2 * at, 2 * base.size()), cells("02", base.size()));
    // The notice is 40 characters long and has (79 - 40) / 2 - 1 = 18 spaces before it.
    EXPECT_EQ(rows[24].substr(2 * 18, 2 * 40), cells("71", 40));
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
    // The directory holds no case1 model, so only the echoed names are checked and the exit code
    // of this run is ignored.
    std::string out = run.Read("out.txt");
    EXPECT_NE(out.find("Model filename    > case1"), std::string::npos) << out;
    EXPECT_NE(out.find("Geometry filename > geo"), std::string::npos) << out;
}

}  // namespace
