// A report and its results file replace their old ones together or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "tests/platform/file_size_limit.h"
#include "tests/platform/run_rewrites.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each value names one way to make the second file fail: a file size limit stops its bytes, or a
// directory in its place stops the final rename.
enum class Spoil { Nothing, SecondCannotBeWritten, SecondCannotBeRenamed };

TEST(CloseTogether, BothReplaceTheirOldFilesOrNeither) {
    struct Case {
        const char* what;
        bool oldFirst;  // the first file existed before
        Spoil spoil;
        bool replaced;
    } cases[] = {
        {"all well", true, Spoil::Nothing, true},
        {"all well, first file new", false, Spoil::Nothing, true},
        {"second's last write fails", true, Spoil::SecondCannotBeWritten, false},
        {"second cannot take its name", true, Spoil::SecondCannotBeRenamed, false},
        {"second cannot take its name, first file new", false, Spoil::SecondCannotBeRenamed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d{"platform"};
        if (c.oldFirst) d.Put("RUN.Z3O", "old report");
        d.Put("RUN.Z3P", "old plot");
        RunRewrites run(d);
        TextFile& report = run.report;
        BinaryFile& plot = run.plot;
        // 65536 bytes exceed the 4096 limit, while the report's 12 bytes stay below it, so the
        // limit fails the plot alone.
        const std::string results(64 * 1024, 'p');
        int code = 0;
        {
            // The limit must stay in force through CloseTogether, which writes what the stream
            // still buffers. The block ends before the checks, so the old limit is back by then.
            FileSizeLimit limit(c.spoil == Spoil::SecondCannotBeWritten ? 4096 : RLIM_INFINITY);
            plot.Write(results.data(), results.size());  // still in the stream's buffer in part
            if (c.spoil == Spoil::SecondCannotBeRenamed) {
                // The old plot goes first, since no directory can be made where a file stands. The
                // inner directory keeps the new one from being empty.
                fs::remove(d / "RUN.Z3P");
                fs::create_directories(d.path / "RUN.Z3P" / "in the way");
            }
            code = CloseTogether(report.Core(), plot.Core());
        }
        EXPECT_EQ(code != 0, !c.replaced);
        EXPECT_EQ(IOResult(), code);
        if (c.replaced) {
            EXPECT_EQ(d.Get("RUN.Z3O"), "new report\r\n");
            EXPECT_EQ(d.Get("RUN.Z3P"), results);
        } else {
            EXPECT_EQ(fs::exists(d / "RUN.Z3O"), c.oldFirst);
            if (c.oldFirst) {
                EXPECT_EQ(d.Get("RUN.Z3O"), "old report");
            }
            // Here the test itself deleted the old plot, so there is no old text to compare.
            if (c.spoil != Spoil::SecondCannotBeRenamed) {
                EXPECT_EQ(d.Get("RUN.Z3P"), "old plot");
            }
        }
        // Neither success nor failure may leave a temporary behind; their names contain ".~".
        for (const auto& e : fs::directory_iterator(d.path))
            EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
    }
}

}  // namespace
