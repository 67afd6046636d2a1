#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/open_temporaries.h"
#include "tests/platform/run_rewrites.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace {

// What the fatal-signal path does: the temporaries of the rewrites in progress go,
// the old files stay, and the interrupted rewrites can no longer replace them.
TEST(OpenTemporaries, RemovedWhileTheirRewritesAreOpen) {
    TempDir d{"platform"};
    d.Put("RUN.Z3O", "old report");
    d.Put("RUN.Z3P", "old plot");
    RunRewrites run(d);
    TextFile& report = run.report;
    BinaryFile& plot = run.plot;
    plot.Write("new", 3);
    ASSERT_EQ(IOResult(), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path), std::filesystem::directory_iterator()), 4);
    RemoveOpenTemporaries();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path), std::filesystem::directory_iterator()), 2);
    EXPECT_NE(report.Close(), 0);
    EXPECT_NE(plot.Close(), 0);
    IOResult();
    EXPECT_EQ(d.Get("RUN.Z3O"), "old report");
    EXPECT_EQ(d.Get("RUN.Z3P"), "old plot");
}

// A finished rewrite is forgotten: removing the open temporaries afterwards
// touches nothing, however many files were replaced before.
TEST(OpenTemporaries, FinishedRewritesAreForgotten) {
    TempDir d{"platform"};
    IOResult();
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(WriteFileAtomically(d / "MODEL.Z3E", "model " + std::to_string(i)));
    RemoveOpenTemporaries();
    EXPECT_EQ(d.Get("MODEL.Z3E"), "model 39");
}

// Whatever backend runs (here the script backend, as with the window), a fatal
// signal during a rewrite ends the program with that signal and leaves the old file.
TEST(OpenTemporaries, AFatalSignalRemovesThemUnderEveryBackend) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir d{"platform"};
        d.Put("RUN.Z3O", "old report");
        const Outcome o = RunInChild([&] {
            setenv("TAVRO_DISPLAY", "script", 1);
            setenv("TAVRO_SCRIPT", "/dev/null", 1);
            CurrentBackend();
            TextFile report;
            report.Assign(d / "RUN.Z3O");
            report.Rewrite();
            report.WriteLine("new report");
            raise(sig);
            return 0;
        });
        ASSERT_NE(o.signal, 0) << "exit code " << o.exitCode << (o.timedOut ? ", timed out" : "");
        EXPECT_EQ(o.signal, sig);
        EXPECT_EQ(d.Get("RUN.Z3O"), "old report");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path), std::filesystem::directory_iterator()), 1);
    }
}

}  // namespace

namespace {

volatile sig_atomic_t g_arrived = 0;
void NoteArrival(int) { g_arrived = 1; }

// Each signal a hold covers waits while the hold lasts and arrives when it ends.
TEST(FatalSignalHold, SignalsWaitUntilTheHoldEnds) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGXCPU}) {
        SCOPED_TRACE(strsignal(sig));
        struct sigaction mine {}, old {};
        mine.sa_handler = NoteArrival;
        sigaction(sig, &mine, &old);
        g_arrived = 0;
        {
            FatalSignalHold hold;
            kill(getpid(), sig);
            EXPECT_EQ(g_arrived, 0);
        }
        EXPECT_EQ(g_arrived, 1);
        sigaction(sig, &old, nullptr);
    }
}

}  // namespace
