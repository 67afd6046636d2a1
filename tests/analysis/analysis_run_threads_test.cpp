// The analysis run with its reduction on several threads: the same Esc polls and
// elapsed-time updates as on one thread, the same files, and Esc during the reduction
// ends the run at the poll that saw it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "analysis/analysis_run.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/dos_system.h"
#include "tests/support/temp_dir.h"
#include "ui/console.h"
#include "ui/flags.h"

namespace fs = std::filesystem;

namespace {

// Answers every question with Y; the Esc poll numbered escAt (from 1) finds Esc waiting.
struct CountingBackend : Backend {
    int polls = 0, escAt = 0;
    bool escWaiting = false;
    BackendKind Kind() const override { return BackendKind::Script; }
    void Present() override {}
    int ReadKey() override {
        // The comma expression clears the flag and still returns 27, the code of Esc, so one Esc
        // is handed out once and the next read answers Y.
        if (escWaiting) return escWaiting = false, 27;
        return 'Y';
    }
    bool KeyPressed() override {
        // The count goes up before the comparison, so the first poll is number 1 and an escAt of 0
        // never matches. Each poll sets the flag anew, so an Esc left unread is gone at the next
        // poll.
        escWaiting = ++polls == escAt;
        return escWaiting;
    }
    void Tone(int, int) override {}
    void Delay(int) override {}
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened adds nothing to the stream, so a missing file and an empty one
    // both read as "".
    s << in.rdbuf();
    return s.str();
}

struct RunResult {
    AnalysisOutcome outcome;
    int polls = 0;
    std::string report, plot;
};

class AnalysisRunThreads : public ::testing::Test {
protected:
    TempDir temp{"run-threads"};

    void SetUp() override {
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
            fs::copy_file(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f, temp.path / f);
        MemReset(64u << 20);
        // Date and time are held fixed because whole reports of separate runs are compared as
        // strings.
        setenv("TAVRO_DATE", "2024-01-02", 1);
        setenv("TAVRO_TIME", "10:00:00.00", 1);
    }
    void TearDown() override {
        unsetenv("TAVRO_THREADS");
        unsetenv("TAVRO_DATE");
        unsetenv("TAVRO_TIME");
    }

    RunResult Run(const char* threads, int escAt) {
        setenv("TAVRO_THREADS", threads, 1);
        auto backend = std::make_unique<CountingBackend>();
        // Ownership moves to InstallBackend below; this reference is kept to read the poll count
        // after the run, before another Run installs its own backend.
        CountingBackend& keys = *backend;
        keys.escAt = escAt;
        InstallBackend(std::move(backend));
        AnalysisFileNames n;
        n.family = FamilyOf((temp.path / "FRAME3D").string());
        n.family.modelExists = n.family.loadExists = true;
        n.material = (temp.path / "MATERIAL.PRO").string(), n.geometry = (temp.path / "GEOMETRY.PRO").string();
        ClearFlags();
        RunResult r;
        r.outcome = RunAnalysis(n, ConsoleAnalysisScreen());
        ReleaseAnalysisTables(r.outcome);
        ReleaseAll();
        r.polls = keys.polls;
        // Runs within a test share one directory, so the files are read into the result before the
        // next Run.
        r.report = ReadAll(temp.path / "FRAME3D.Z3O");
        r.plot = ReadAll(temp.path / "FRAME3D.Z3P");
        return r;
    }
};

TEST_F(AnalysisRunThreads, SameFilesAndPollsAsOneThread) {
    RunResult one = Run("1", 0);
    ASSERT_FALSE(one.outcome.failed);
    for (const char* threads : {"2", "4", "40"}) {
        RunResult many = Run(threads, 0);
        SCOPED_TRACE(threads);
        EXPECT_FALSE(many.outcome.failed);
        EXPECT_EQ(many.polls, one.polls);
        EXPECT_EQ(many.report, one.report);
        EXPECT_EQ(many.plot, one.plot);
    }
}

TEST_F(AnalysisRunThreads, EscDuringTheReductionEndsTheRunAtThatPoll) {
    // 11 elements are polled before the 47 rows of the forward reduction.
    for (int escAt : {12, 20, 58}) {
        RunResult one = Run("1", escAt);
        RunResult many = Run("4", escAt);
        SCOPED_TRACE(escAt);
        EXPECT_TRUE(one.outcome.userEsc);
        EXPECT_TRUE(many.outcome.userEsc);
        EXPECT_TRUE(many.outcome.failed);
        // Equality with escAt also shows that nothing polls again once Esc was seen.
        EXPECT_EQ(one.polls, escAt);
        EXPECT_EQ(many.polls, escAt);
        EXPECT_EQ(many.report, one.report);
        EXPECT_EQ(many.plot, "");  // no results before the reduction is over
    }
}

}  // namespace
