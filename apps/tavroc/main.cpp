// TAVROC: the batch solver. The front end gathers the names; the analysis follows.
#include <string>
#include <vector>

#include "apps/common/batch_front_end.h"
#include "ui/console.h"

namespace {
// Exit code of a run that could not analyse: this build has no solver yet.
constexpr int NoAnalysisCode = 3;

int RunBatchAnalysis(const BatchNames&) {
    ShowError("The analysis is not available in this version yet");
    return NoAnalysisCode;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    BatchNames names;
    if (!RunBatchFrontEnd(args, names)) HaltProgram(0);
    HaltProgram(RunBatchAnalysis(names));
}
