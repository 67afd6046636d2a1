// The analysis run in-process on hand-spoiled copies of the bundled example: whatever
// the verification accepts, the run's own second reading must accept too, and what
// either refuses ends with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/dos_system.h"
#include "tests/support/temp_dir.h"
#include "ui/console.h"
#include "ui/flags.h"

namespace fs = std::filesystem;

namespace {

// Answers every question and every wait with Y; no key is ever waiting.
struct YesBackend : Backend {
    BackendKind Kind() const override { return BackendKind::Script; }
    void Present() override {}
    int ReadKey() override { return 'Y'; }
    bool KeyPressed() override { return false; }
    void Tone(int, int) override {}
    void Delay(int) override {}
};

std::string shownError;
void RecordError(const std::string& text) { shownError = text; }

struct Edit {
    const char* file;
    const char* from;
    const char* to;
};

struct InputCase {
    const char* name;
    std::vector<Edit> edits;
    const char* error;     // the message shown, or "" for a successful run
    const char* inReport;  // a line the report holds afterwards, or null
};

class AnalysisRunInput : public ::testing::Test {
protected:
    std::optional<TempDir> temp;
    fs::path dir;

    void SetUp() override {
        dir = temp.emplace("run-input").path;
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
            fs::copy_file(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f, dir / f);
        InstallBackend(std::make_unique<YesBackend>());
        SetErrorDisplay(RecordError);
        MemReset(64u << 20);
    }
    void TearDown() override {
        SetErrorDisplay(nullptr);
        temp.reset();
    }

    void Apply(const Edit& e) {
        std::string text = ReadBytes(dir / e.file);
        size_t at = text.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.from;
        std::ofstream(dir / e.file, std::ios::binary) << text.replace(at, std::string(e.from).size(), e.to);
    }

    AnalysisOutcome Run() {
        AnalysisFileNames n;
        n.family = FamilyOf((dir / "FRAME3D").string());
        n.family.modelExists = n.family.loadExists = true;
        n.material = (dir / "MATERIAL.PRO").string(), n.geometry = (dir / "GEOMETRY.PRO").string();
        shownError.clear();
        ClearFlags();
        AnalysisOutcome o = RunAnalysis(n, ConsoleAnalysisScreen());
        ReleaseAnalysisTables(o);
        ReleaseAll();
        return o;
    }
};

TEST_F(AnalysisRunInput, VerifiedFilesAreAnalysedAndRefusedOnesReported) {
    const InputCase cases[] = {
        // A negative count reads no lines in the verification; the run reads none either
        // instead of calling the unchanged files changed.
        {"negative moment count",
         {{"FRAME3D.Z3L", "   1          TOTAL NUMBER OF MOMENTS", "  -1          TOTAL NUMBER OF MOMENTS"},
          {"FRAME3D.Z3L", "   8      2.5000E+03          5\r\n", ""}},
         "",
         "Number of Moments                             -1"},
        {"negative spring count",
         {{"FRAME3D.Z3L", "   2          TOTAL NUMBER OF SPRINGS", "  -2          TOTAL NUMBER OF SPRINGS"},
          {"FRAME3D.Z3L", "   3      5.0000E+03          4\r\n   3      5.0000E+03          6\r\n", ""}},
         "",
         "Number of Spring Boundaries                   -2"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const Edit& e : c.edits) Apply(e);
        const AnalysisOutcome o = Run();
        EXPECT_EQ(shownError, c.error);
        EXPECT_EQ(o.failed, *c.error != 0);
        EXPECT_TRUE(o.verified);
        if (c.inReport) {
            EXPECT_NE(ReadBytes(dir / "FRAME3D.Z3O").find(c.inReport), std::string::npos) << ReadBytes(dir / "FRAME3D.Z3O");
        }
    }
}

}  // namespace
