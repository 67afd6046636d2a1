// The analysis's second reading of the files it verified: whatever the verification
// would have refused is told as the files having changed, and nothing else; what
// still fits the model is analysed. The run is driven through a recording screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "model/model_file.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "tests/model/model_fixture.h"
#include "tests/support/temp_dir.h"
#include "ui/console.h"
#include "ui/flags.h"

namespace {

// The last error text, whether it came through the console's error display or the run's screen. It
// has to be cleared before each run, or an old message would pass for a new one.
std::string shown;
void Record(const std::string& text) { shown = text; }

struct Edit {
    const char* from;
    const char* to;
};
// An edit and the message it brings; "" for a reading that goes through.
struct EditCase {
    Edit edit;
    std::string message;
};

// Replaces the first match only, so the pattern must be long enough to pick out the wanted row. A
// pattern that is not found fails the test, since the unchanged text would otherwise be analysed
// as if it had been edited.
std::string Edited(std::string text, const Edit& e) {
    const size_t at = text.find(e.from);
    EXPECT_NE(at, std::string::npos) << e.from;
    if (at != std::string::npos) text.replace(at, std::string(e.from).size(), e.to);
    return text;
}

// Answers Y and, at the first question (after the verification), changes a file.
struct ChangingScreen : AnalysisScreen {
    std::function<void()> change;
    bool succeeded = false;
    void Begin(const std::string&) override {}
    void Write(int, int, const std::string&) override {}
    void WriteCentred(int, const std::string&) override {}
    std::optional<bool> AskYesNo(int, int, const std::string&, char&) override {
        if (change) change();
        // Dropped after the first use, so later questions do not write the file again.
        change = nullptr;
        return true;
    }
    void Error(const std::string& text) override {
        // This screen draws nothing through the console, so it sets the error flag itself.
        MarkErrorShown();
        shown = text;
    }
    void Success(const std::string&) override { succeeded = true; }
    void Tone(int, int) override {}
    void StartClock() override {}
    std::string Elapsed() override { return "00:00:00.00"; }
    // No Esc is ever waiting, so a run ends only by finishing or failing.
    bool EscWaiting() override { return false; }
};

// Holds the example model and load as unchanged text; each case edits a copy and writes it to the
// temporary directory. The backend, error display, memory budget and flags are program-wide, so
// SetUp puts them in a known state and TearDown clears up what a test could leave to the next.
class Recheck : public ::testing::Test {
protected:
    TempDir dir{"recheck"};
    std::string model, load;

    void SetUp() override {
        InstallBackend(std::make_unique<QuietBackend>());
        SetErrorDisplay(Record);
        MemReset(64u << 20);
        for (const char* f : {"MATERIAL.PRO", "GEOMETRY.PRO"})
            dir.Put(f, ReadText(std::string(TAVRO_TEST_SOURCE_DIR) + "/examples/" + f));
        model = ReadText(std::string(TAVRO_TEST_SOURCE_DIR) + "/examples/FRAME3D.Z3E");
        load = ReadText(std::string(TAVRO_TEST_SOURCE_DIR) + "/examples/FRAME3D.Z3L");
        shown.clear();
        ClearFlags();
    }
    void TearDown() override {
        SetErrorDisplay(nullptr);
        ReleaseAll();
        ClearFlags();
        // Reads away a pending I/O result.
        IOResult();
    }

    // The whole model file in the recheck mode; the failure's text, or "".
    std::string RecheckModel(const std::string& text) {
        dir.Put("F.Z3E", text);
        ModelFileReader r(ReadChecks::Recheck);
        std::string title;
        ModelCounts c;
        Status s = r.Open(dir / "F.Z3E");
        // The sections are read in file order, each only while the status is good, so the first
        // failure is the one returned.
        if (s.Ok()) s = r.ReadTitle(title);
        if (s.Ok()) s = r.ReadCounts(c);
        // The callbacks accept every node and element, so a refusal can only come from the
        // reader's own checks.
        if (s.Ok()) s = r.ReadNodes([](int, const Vec3&) { return Status(); });
        if (s.Ok()) s = r.ReadElements([](int, const ModelElementLine&) { return Status(); });
        if (s.Ok()) s = r.Close();
        return FailureText(s);
    }
};

// The first case replaces a text with itself and so reads the model unchanged; the second moves a
// coordinate, which still fits. With the largest difference cut to 3, the element from node 1 to 5
// spans 4 and no longer fits. The count "1x" is no number at all and keeps its own message.
TEST_F(Recheck, ModelThatNoLongerFitsIsToldAsChanged) {
    const std::string changed = FilesChangedText;
    const EditCase cases[] = {
        {{"   8          TOTAL NUMBER OF NODES", "   8          TOTAL NUMBER OF NODES"}, ""},
        {{" 1.2000E+02   0.0000E+00   0.0000E+00", " 9.9000E+02   0.0000E+00   0.0000E+00"}, ""},
        {{"   8          TOTAL NUMBER OF NODES", "   0          TOTAL NUMBER OF NODES"}, changed},
        {{"   8          TOTAL NUMBER OF NODES", " 601          TOTAL NUMBER OF NODES"}, changed},
        {{"  11          TOTAL NUMBER OF ELEMENTS", "   0          TOTAL NUMBER OF ELEMENTS"}, changed},
        {{"   5          LARGEST", "   0          LARGEST"}, changed},
        {{"   5          LARGEST", "   3          LARGEST"}, changed},  // element 1 to 5 leaves the band
        {{" 1        2     6   ", " 1        2     9   "}, changed},
        {{" 1        2     6   ", " 2        2     6   "}, changed},
        {{"0.0000E+00         1          2\r\n 1        2", "0.0000E+00         0          2\r\n 1        2"},
         changed},
        {{"0.0000E+00         1          2\r\n 1        2", "0.0000E+00         1        256\r\n 1        2"},
         changed},
        {{"  11          TOTAL NUMBER OF ELEMENTS", "  1x          TOTAL NUMBER OF ELEMENTS"},
         "Invalid numeric format"},
    };
    for (const auto& c : cases) {
        // Names the failing case by its replacement text.
        SCOPED_TRACE(c.edit.to);
        EXPECT_EQ(RecheckModel(Edited(model, c.edit)), c.message);
    }
}

// The load file is valid when verified and is replaced at the first question, so only the second
// reading meets the edit. The first case changes just a value, 1000 to 2000, and must go through;
// the others must end the run with the message that the files changed.
TEST_F(Recheck, LoadChangedAfterTheVerificationStopsTheRun) {
    const std::string changed = FilesChangedText;
    const EditCase cases[] = {
        {{"   5      1.0000E+03          1", "   5      2.0000E+03          1"}, ""},
        {{"  11      5.0000E+01", "  12      5.0000E+01"}, changed},
        {{"   6     -2.0000E+00", "   9     -2.0000E+00"}, changed},  // a truss
        {{"   5      0.0000E+00   -1.5000E+00", "   0      0.0000E+00   -1.5000E+00"}, changed},
        {{"   3      13\r\n", "   9      13\r\n"}, changed},
        {{"   3      13\r\n", "   3      17\r\n"}, changed},
        {{"   3      5.0000E+03          4", "   3      5.0000E+03          7"}, changed},
        {{"   5      1.0000E+03          1", "   5      1.0000E+03          4"}, changed},
        {{"   8      2.5000E+03          5", "   8      2.5000E+03          3"}, changed},
        {{"   3     -5.0000E-02          2", "   0     -5.0000E-02          2"}, changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.to);
        // Written anew for each case, because the one before left its edited load file on disk.
        // This must come before LookUpFamily, which looks for the files.
        dir.Put("F.Z3E", model);
        dir.Put("F.Z3L", load);
        AnalysisFileNames files{FamilyOf(dir / "F"), dir / "MATERIAL.PRO", dir / "GEOMETRY.PRO"};
        LookUpFamily(files.family);
        ChangingScreen screen;
        const std::string spoiled = Edited(load, c.edit);
        // Holds `spoiled` by reference, which therefore has to live until RunAnalysis returns.
        screen.change = [&] { dir.Put("F.Z3L", spoiled); };
        shown.clear();
        const AnalysisOutcome o = RunAnalysis(files, screen);
        // Released in each round, before the checks, so no case starts with the tables of the one
        // before.
        ReleaseAnalysisTables(o);
        // Expected of the refused cases too: it shows that the first reading passed and the
        // refusal came afterwards.
        EXPECT_TRUE(o.verified);
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(o.failed, !c.message.empty());
        EXPECT_EQ(screen.succeeded, c.message.empty());
        // The error flag set by a refused case must not carry over into the next run.
        ClearFlags();
    }
}

}  // namespace
