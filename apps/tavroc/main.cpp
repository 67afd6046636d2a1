// TAVROC: the batch solver. The front end gathers the names; the analysis follows.
// Exit codes: 0 analysis successful or ended by the user's Esc, 1 fatal error,
// 2 the analysis stopped with a reported error (verification, memory, I/O, instability).
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "apps/common/batch_front_end.h"
#include "ui/console.h"

namespace {
const char* const HelpText =
    "Usage: tavroc MODEL MATERIAL GEOMETRY\n"
    "Analyses MODEL.Z3E with its load case MODEL.Z3L and writes the report MODEL.Z3O\n"
    "and the plot results file MODEL.Z3P beside them. MATERIAL and GEOMETRY name the\n"
    "property files (.PRO) in the program directory. Missing names are asked for.\n"
    "Exit codes: 0 analysis successful or ended with Esc, 1 fatal error,\n"
    "2 the analysis stopped with a reported error (model check, memory, file, unstable model).\n";

int RunBatchAnalysis(const BatchNames& names) {
    AnalysisFileNames files;
    files.family = names.model;
    files.material = names.materialFile, files.geometry = names.geometryFile;
    UseAnalysisFiles(files);
    AnalysisOutcome outcome = RunAnalysis();
    ReleaseAnalysisTables(outcome);
    return AnalysisExitCode(outcome);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    BatchNames names;
    if (!RunBatchFrontEnd(args, names)) HaltProgram(0);
    HaltProgram(RunBatchAnalysis(names));
}
