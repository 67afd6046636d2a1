// The batch solver end to end on the bundled example: report bytes, plot file, and
// how each kind of failure ends (screen text, files, exit code).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/property_tables.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The date line is masked even though the date is pinned.
std::string MaskDate(std::string report) {
    size_t at = 0;
    for (int line = 1; line < 5 && at != std::string::npos; ++line) at = report.find("\r\n", at) + 2;
    size_t end = report.find("\r\n", at);
    if (at != std::string::npos && end != std::string::npos) report.replace(at, end - at, "<date>");
    return report;
}

class BatchRun : public ::testing::Test {
protected:
    std::optional<TempDir> temp;
    fs::path dir;
    std::string screen;

    void SetUp() override {
        dir = temp.emplace("analysis-run").path;
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
            fs::copy_file(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f, dir / f);
    }

    // Runs tavroc on FRAME3D with the given keys as standard input, the variables
    // `env` and the file size limit; returns the exit code, 128 + the signal that
    // ended it (as a shell says).
    int Run(const std::string& keys, const Env& env = {}, SizeLimit limit = {}) {
        WriteBytes(dir / "keys", keys);
        Env vars = {{"TAVRO_HOME", dir.string()}, {"TAVRO_DISPLAY", "terminal"}, {"TAVRO_DATE", "1993-03-05"}};
        vars.insert(vars.end(), env.begin(), env.end());
        Launch l{"tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, dir, vars, {}, (dir / "keys").string(),
                 (dir / "screen").string(), ""};
        l.fileSize = limit;
        const Outcome o = RunProgram(l);
        screen = ReadBytes(dir / "screen");
        return o.signal ? 128 + o.signal : o.exitCode;
    }
    std::string Report() { return ReadBytes(dir / "FRAME3D.Z3O"); }
    void Replace(const char* file, const std::string& from, const std::string& to) {
        std::string text = ReadBytes(dir / file);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteBytes(dir / file, text.replace(at, from.size(), to));
    }
};

TEST_F(BatchRun, ReportMatchesGoldenFileByteForByte) {
    ASSERT_EQ(Run("YYYY"), 0) << screen;
    EXPECT_NE(screen.find("ANALYSIS SUCCESSFUL."), std::string::npos);
    std::string golden = ReadBytes(fs::path(TAVRO_TEST_FIXTURES) / "analysis" / "FRAME3D.Z3O");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(MaskDate(Report()), MaskDate(golden));
    EXPECT_NE(Report().find("\r\nMarch 5, 1993\r\n"), std::string::npos);
    std::string plot = ReadBytes(dir / "FRAME3D.Z3P");

    // Each question offers the answer before it: Y then Enter three times is YYYY.
    ASSERT_EQ(Run("Y\r\r\r"), 0) << screen;
    EXPECT_EQ(MaskDate(Report()), MaskDate(golden));
    EXPECT_EQ(ReadBytes(dir / "FRAME3D.Z3P"), plot);
}

TEST_F(BatchRun, AllAnswersNoKeepsSummaryEchoReactionsAndFullPlotFile) {
    ASSERT_EQ(Run("NNNN"), 0) << screen;
    std::string r = Report();
    EXPECT_NE(r.find("Fixed Node   Axes"), std::string::npos);
    EXPECT_NE(r.find("Global Reactions"), std::string::npos);
    EXPECT_NE(r.find("Global Spring Reactions"), std::string::npos);
    EXPECT_EQ(r.find("Node    X-Coord."), std::string::npos);
    EXPECT_EQ(r.find("Element   1  Nodes"), std::string::npos);
    EXPECT_EQ(r.substr(r.size() - 4), "\r\n\r\n");  // one empty line closes the report
    std::string plot = ReadBytes(dir / "FRAME3D.Z3P");
    ASSERT_EQ(plot.size(), 8u * (6 * 8 + 24 * 11));
    std::vector<double> v(plot.size() / 8);
    std::memcpy(v.data(), plot.data(), plot.size());
    for (int d = 0; d < 6; ++d) EXPECT_EQ(v[d], 0.0);  // node 1 fixed: cut to zero
    EXPECT_DOUBLE_EQ(v[6 * 2 + 1], -0.05);                   // node 3 Y prescribed
    // Element 11 is a truss: its torsion and moment values are zero in both groups.
    size_t e11 = 6 * 8 + 24 * 10;
    for (int k = 6; k < 12; ++k) {
        EXPECT_EQ(v[e11 + k], 0.0);
        EXPECT_EQ(v[e11 + 12 + k], 0.0);
    }
    EXPECT_NE(v[e11], 0.0);
}

struct FailureCase {
    const char* name;
    const char* file;  // file to spoil (or null)
    const char* from;
    const char* to;
    std::string keys;
    Env env;
    SizeLimit limit;  // of the files it writes
    const char* shown;  // text on the screen, or null
    int code;
    bool reportWritten;
};

TEST_F(BatchRun, FailuresEndWithTheirMessagesFilesAndExitCodes) {
    const FailureCase cases[] = {
        {"verification", "FRAME3D.Z3E", "         1          3\r\n", "         1          9\r\n", "YYYY", {}, {},
         "Ele. 5. Invalid geometry specification (#9)! ", 2, false},
        {"band too wide", "FRAME3D.Z3E", "   5          LARGEST", " 200          LARGEST", "YYYY", {}, {},
         "More than 16M of memory required! ", 2, false},
        {"overflow", "FRAME3D.Z3E", " 1.2000E+02   0.0000E+00   0.0000E+00\r\n", " 1.2000E+300   0.0000E+00   0.0000E+00\r\n",
         "YYYY", {}, {}, "Numeric overflow, check node ", 2, true},
        {"esc at a question", nullptr, nullptr, nullptr, "YY\033", {}, {}, nullptr, 0, false},
        {"memory", nullptr, nullptr, nullptr, "YYYY", {{"TAVRO_MEMORY", "70000"}}, {},
         "Not enough memory, 38584 bytes required! ", 2, false},
        {"load file missing", nullptr, nullptr, nullptr, "YYYY", {}, {}, "File not found", 2, false},
        {"model and load file missing", nullptr, nullptr, nullptr, "YYYY", {}, {}, "File not found", 2, false},
        {"esc while working", nullptr, nullptr, nullptr, "YYYY\033", {}, {}, nullptr, 0, true},
        // Files stop growing at 8 KB; the report cannot be finished. Neither old file is
        // replaced then, so an old report never stands beside a new plot file.
        {"report cannot be written", nullptr, nullptr, nullptr, "YYYY", {}, {16 * 512, true}, nullptr, 2,
         false},
        // The report fits, the plot file's last write fails: the new report must not
        // stand beside the old plot file.
        {"plot file cannot be finished", nullptr, nullptr, nullptr, "NNNN", {}, {2400, true},
         "Disk write error", 2, false},
        // The same limit with its signal: the program dies of it and leaves nothing.
        {"file size signal", nullptr, nullptr, nullptr, "NNNN", {}, {2400, false}, nullptr, 128 + SIGXFSZ,
         false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteBytes(dir / "FRAME3D.Z3O", "OLD");
        WriteBytes(dir / "FRAME3D.Z3P", "OLD PLOT");
        if (c.file) Replace(c.file, c.from, c.to);
        std::string name = c.name;
        if (name.find("load file missing") != std::string::npos) fs::remove(dir / "FRAME3D.Z3L");
        if (name.find("model and") != std::string::npos) fs::remove(dir / "FRAME3D.Z3E");
        EXPECT_EQ(Run(c.keys, c.env, c.limit), c.code) << screen;
        if (c.shown) {
            EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
        }
        EXPECT_EQ(screen.find("ANALYSIS SUCCESSFUL."), std::string::npos);
        if (c.reportWritten) {
            EXPECT_NE(Report().find("Number of Nodes"), std::string::npos);
            EXPECT_EQ(Report().find("Global Reactions"), std::string::npos);
        } else {
            EXPECT_EQ(Report(), "OLD");
            EXPECT_EQ(ReadBytes(dir / "FRAME3D.Z3P"), "OLD PLOT");
        }
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(Has(e.path().filename().string(), ".~")) << e.path();  // no temporary left
    }
}

// A termination that arrives between the renames of the report and the results
// (the test has it sent exactly there) waits until both new files are in place;
// the old report is never lost and never stands beside new results.
TEST_F(BatchRun, TerminationBetweenTheRenamesWaitsForBoth) {
    ASSERT_EQ(Run("NNNN"), 0) << screen;
    const std::string report = MaskDate(Report()), plot = ReadBytes(dir / "FRAME3D.Z3P");
    WriteBytes(dir / "FRAME3D.Z3O", "OLD");
    WriteBytes(dir / "FRAME3D.Z3P", "OLD PLOT");
    EXPECT_EQ(Run("NNNN", {{"TAVRO_TEST_COMMIT_SIGNAL", std::to_string(SIGTERM)}}), 128 + SIGTERM) << screen;
    EXPECT_EQ(MaskDate(Report()), report);
    EXPECT_EQ(ReadBytes(dir / "FRAME3D.Z3P"), plot);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(Has(e.path().filename().string(), ".~")) << e.path();
}

TEST_F(BatchRun, UnstableModelLeavesAnEmptyPlotFile) {
    // A ninth node that no element reaches.
    Replace("FRAME3D.Z3E", "   8          TOTAL NUMBER OF NODES", "   9          TOTAL NUMBER OF NODES");
    Replace("FRAME3D.Z3E", " 0.0000E+00   1.4400E+02   1.2000E+02       8",
            " 0.0000E+00   1.4400E+02   1.2000E+02\r\n 5.0000E+01   5.0000E+01   5.0000E+01       9");
    ASSERT_EQ(Run("YYYY"), 2) << screen;
    EXPECT_NE(screen.find("Model is unstable, check node 9! "), std::string::npos) << screen;
    EXPECT_EQ(fs::file_size(dir / "FRAME3D.Z3P"), 0u);
    EXPECT_NE(screen.find("FORWARD REDUCTION"), std::string::npos);
}

// A fatal signal while the run waits at its instability message, with both new
// files still temporaries: the old files stay and nothing is left beside them.
TEST_F(BatchRun, FatalSignalRemovesTheTemporariesAndKeepsTheOldFiles) {
    Replace("FRAME3D.Z3E", "   8          TOTAL NUMBER OF NODES", "   9          TOTAL NUMBER OF NODES");
    Replace("FRAME3D.Z3E", " 0.0000E+00   1.4400E+02   1.2000E+02       8",
            " 0.0000E+00   1.4400E+02   1.2000E+02\r\n 5.0000E+01   5.0000E+01   5.0000E+01       9");
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        WriteBytes(dir / "FRAME3D.Z3O", "OLD");
        WriteBytes(dir / "FRAME3D.Z3P", "OLD PLOT");
        const fs::path keys = dir / "keys";
        fs::remove(keys);
        ASSERT_EQ(mkfifo(keys.c_str(), 0600), 0);
        StartedProgram p({"tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, dir,
                          {{"TAVRO_HOME", dir.string()}, {"TAVRO_DISPLAY", "terminal"}}, {}, keys.string(),
                          (dir / "screen").string(), ""});
        // The keys stay open, so the message waits for a key instead of taking the end of input as one.
        int writer = -1;
        for (int i = 0; i < 2000 && writer < 0; ++i, usleep(5000)) writer = open(keys.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, "NNNN", 4), 4);
        for (int i = 0; i < 2000 && !Has(ReadBytes(dir / "screen"), "Model is unstable"); ++i) usleep(5000);
        ASSERT_TRUE(Has(ReadBytes(dir / "screen"), "Model is unstable")) << ReadBytes(dir / "screen");
        kill(p.Pid(), sig);
        const Outcome o = p.Wait(10);
        close(writer);
        EXPECT_EQ(o.signal, sig);
        EXPECT_EQ(ReadBytes(dir / "FRAME3D.Z3O"), "OLD");
        EXPECT_EQ(ReadBytes(dir / "FRAME3D.Z3P"), "OLD PLOT");
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(Has(e.path().filename().string(), ".~")) << e.path();
    }
}

// The example's acceleration is in g, matching the weight densities of the default
// tables (Steel 0.28299 lb/in3): a column's axial force changes along it by its own
// weight, and no column carries more than the whole load on the frame.
TEST_F(BatchRun, BundledExampleColumnsCarryTheLoadsAndTheirOwnWeight) {
    ASSERT_EQ(Run("YYYY"), 0) << screen;
    const std::string report = Report();
    const double ownWeight = 0.28299 * 8.0 * 144.0;  // Steel, the 2x4 section, 144 in long
    const double wholeLoad = 1000 + 750 + 1.5 * 120 + 3.0 * 120 + 1700;  // loads plus all self-weight, lb
    for (int e = 1; e <= 4; ++e) {
        SCOPED_TRACE("column " + std::to_string(e));
        char head[64];
        std::snprintf(head, sizeof head, "Element %3d  Nodes", e);
        size_t at = report.find(head);
        ASSERT_NE(at, std::string::npos);
        at = report.find("Moment-Z\r\n", at);
        ASSERT_NE(at, std::string::npos);
        const double axialI = std::stod(report.substr(at + 10, 11));
        const double axialJ = std::stod(report.substr(report.find("\r\n", at + 10) + 2, 11));
        EXPECT_NEAR(axialI + axialJ, ownWeight, 1.0);
        EXPECT_LT(std::fabs(axialI), wholeLoad);
        EXPECT_LT(std::fabs(axialJ), wholeLoad);
    }
}

TEST(BundledExample, UsesTheDefaultPropertyFiles) {
    fs::path ex = fs::path(TAVRO_TEST_SOURCE_DIR) / "examples";
    EXPECT_EQ(ReadBytes(ex / "MATERIAL.PRO"), DefaultMaterialFileText());
    EXPECT_EQ(ReadBytes(ex / "GEOMETRY.PRO"), DefaultGeometryFileText());
}

TEST(BatchHelp, HelpNamesTheExitCodes) {
    TempDir d;
    const RunResult r = RunIn("tavroc", {"--help"}, d, {}, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("2 the analysis stopped with a reported error"), std::string::npos) << r.output;
}

}  // namespace
