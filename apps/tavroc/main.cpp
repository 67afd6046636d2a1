// TAVROC: the batch solver. The front end gathers the names; the analysis follows.
// Exit codes: 0 analysis successful or ended by the user's Esc, 1 fatal error,
// 2 the analysis stopped with a reported error (verification, memory, I/O, instability).
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "apps/common/batch_front_end.h"
#include "apps/common/program_options.h"
#include "apps/common/results_csv.h"
#include "platform/backend.h"
#include "ui/console.h"

namespace {
// Handed to AnswerProgramOptions as the text for --help. The exit codes named at its end have to
// agree with those main and RunBatchAnalysis return.
const char* const HelpText =
    "Usage: tavroc MODEL MATERIAL GEOMETRY\n"
    "       tavroc --csv MODEL\n"
    "       tavroc --help | --version\n"
    "Analyses MODEL.Z3E with its load case MODEL.Z3L and writes the report MODEL.Z3O\n"
    "and the plot results file MODEL.Z3P beside them. MATERIAL and GEOMETRY name the\n"
    "property files (.PRO) in the program directory; the default MATERIAL and\n"
    "GEOMETRY tables are created there when missing. Missing names are asked for.\n"
    "An argument after -- is a name even when it starts with --.\n"
    "The final message is left on standard error; an error reads\n"
    "'tavroc: FILE: TEXT' where a file is concerned.\n"
    "--csv MODEL writes the results of the last analysis (MODEL.Z3E and MODEL.Z3P,\n"
    "no analysis is run) to standard output as CSV: the node displacements, a blank\n"
    "line, then the element end loads and stresses, with every stored digit; results\n"
    "older than the model, or a CSV that cannot be written whole, end with 2.\n"
    "\n"
    "Environment:\n"
    "  TAVRO_HOME      the program directory (property files, TAVRO.CFG);\n"
    "                  default $XDG_CONFIG_HOME/tavro, i.e. ~/.config/tavro\n"
    "  TAVRO_DISPLAY   terminal (default) or script\n"
    "  TAVRO_MEMORY    the memory budget in bytes\n"
    "  TAVRO_DATE, TAVRO_TIME  pin the clock of the report\n"
    "\n"
    "Exit codes: 0 analysis successful or ended with Esc, 1 fatal error,\n"
    "2 the analysis stopped with a reported error (model check, memory, file, unstable model)\n"
    "or an unknown option.\n";

// The run's last word stays in the terminal after its screen is gone: the
// outcome on standard error, the files written on standard output.
void LeaveOutcome(const AnalysisOutcome& outcome, const ModelFamily& family) {
    // Three endings: success names the report and plot files, a failure with a text gives one
    // error line, and Esc or a failure without a text sets no closing lines here.
    if (!outcome.failed)
        SetClosingLines("ANALYSIS SUCCESSFUL.", family.outputPath + "\n" + family.plotPath);
    else if (!outcome.userEsc && !outcome.failureText.empty())
        SetClosingLines(ClosingErrorLine(outcome.failedFile, outcome.failureText), "");
}

int RunBatchAnalysis(const BatchNames& names) {
    AnalysisFileNames files;
    files.family = names.model;
    files.material = names.materialFile, files.geometry = names.geometryFile;
    AnalysisOutcome outcome = RunAnalysis(files, ConsoleAnalysisScreen());
    // The outcome is kept past the release of the tables, because the closing lines and the exit
    // code are both still taken from it.
    ReleaseAnalysisTables(outcome);
    LeaveOutcome(outcome, names.model);
    return AnalysisExitCode(outcome);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = ArgumentsOf(argc, argv);
    // "-h" is rewritten only when it stands alone; beside other arguments it is passed on as it
    // is.
    if (args.size() == 1 && args[0] == "-h") args[0] = "--help";
    // Has to come before the general option parsing, which refuses "--" arguments it does not
    // know. It is recognised only in first place.
    if (!args.empty() && args[0] == "--csv") {
        // The remaining arguments get the usual option rules, so "--csv -- --x" exports the model
        // named "--x". "--csv --help" yields an action other than Run and ends with the message
        // below and code 2.
        ProgramOptions rest = ParseProgramOptions("tavroc", {args.begin() + 1, args.end()});
        if (rest.action == ProgramOptions::Action::Run && rest.args.size() == 1)
            return ExportResultsCsv(rest.args[0], stdout, stderr);
        std::fputs("tavroc: --csv takes one model name (try 'tavroc --help')\n", stderr);
        return 2;
    }
    ProgramOptions options = ParseProgramOptions("tavroc", args);
    int answered = AnswerProgramOptions(options, "tavroc", HelpText);
    if (answered >= 0) return answered;
    BatchNames names;
    // False means Esc at a prompt, which counts as a normal end; no default property file has been
    // created at this point.
    if (!RunBatchFrontEnd(options.args, names)) HaltProgram(0);
    // Runs ahead of the analysis so that default tables that were named but missing exist when it
    // starts.
    if (FatalOutcome fatal = EnsureDefaultPropertyFiles(names)) EndFatally(*fatal);
    // The analysis is the argument, so it has finished and set its closing lines before
    // HaltProgram is entered with its exit code.
    HaltProgram(RunBatchAnalysis(names));
}
