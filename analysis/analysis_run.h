#pragma once
// The analysis run shared by the interactive program and the batch solver: the RUN
// ANALYSIS screen, verification, the four output questions, the build of the banded
// system, the solution and the results, written to the report and the plot results
// file of the model family as they are computed.

#include <string>

#include "analysis/analysis_screen.h"
#include "model/model_files.h"

struct AnalysisOutcome {
    bool verified = false;   // the property tables are loaded: the caller releases them
    bool failed = false;     // an error was reported, or the run was abandoned
    bool abandoned = false;  // Esc at one of the output questions
    bool userEsc = false;    // the user's own Esc, at a question or while working
    std::string failedFile;  // the file the reported I/O failure concerns, when known
    std::string failureText; // the last failure reported on the screen
};

struct AnalysisFileNames {
    ModelFamily family;              // the four files of the model family and their flags
    std::string material, geometry;  // full names of the property files
};
// The current model family and property files (the interactive program's choice).
AnalysisFileNames CurrentAnalysisFiles();

// Makes the files the current model family and property files, as the verification
// reads those, then runs on the screen. The solver workspace is released before it returns.
AnalysisOutcome RunAnalysis(const AnalysisFileNames& files, AnalysisScreen& screen);

// Exit code of the batch solver for an outcome: 0 success or the user's Esc,
// 2 when the run stopped with a reported error.
int AnalysisExitCode(const AnalysisOutcome& outcome);

// Releases the property tables when the run verified the model.
void ReleaseAnalysisTables(const AnalysisOutcome& outcome);
