#pragma once
// The two files one analysis run replaces, RUN.Z3O and RUN.Z3P in a test's
// directory, both being rewritten; the report already holds its line.
#include "platform/dos_files.h"
#include "tests/support/temp_dir.h"

struct RunRewrites {
    TextFile report;
    BinaryFile plot;
    explicit RunRewrites(const TempDir& d) {
        IOResult();
        report.Assign(d / "RUN.Z3O");
        plot.Assign(d / "RUN.Z3P");
        report.Rewrite();
        plot.Rewrite();
        report.WriteLine("new report");
    }
};
