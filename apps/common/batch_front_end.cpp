/*
 * Gathers the names a batch analysis needs and sees to its default property tables.
 * RunBatchFrontEnd fills a BatchNames in order: the directories first, then three names from
 * arguments or prompts, then the full paths built from them. EnsureDefaultPropertyFiles compares
 * those paths with programDir, so it has to be called on a BatchNames that RunBatchFrontEnd has
 * completed.
 */
#include "apps/common/batch_front_end.h"

#include "model/property_tables.h"
#include "platform/dos_paths.h"
#include "platform/dos_system.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/prompts.h"

namespace {
constexpr int NameFieldWidth = 50;

struct NameRow {
    int row;
    const char* prompt;
};
constexpr NameRow Rows[3] = {
    {4, "Model filename    > "},
    {5, "Material filename > "},
    {6, "Geometry filename > "},
};

// Shows a name given on the command line, or asks for it. False after Esc.
bool TakeName(const NameRow& r, std::string& name) {
    if (!name.empty()) {
        WriteAt(2, r.row, r.prompt + name);
        return true;
    }
    std::string typed;
    // A typed path is as long as a given one may be.
    return Answered(AskFileName(2, r.row, NameFieldWidth, r.prompt, typed,
                                {.dropExtension = true, .upper = true, .maxLength = MaxPathEditLength}),
                    name);
}
}  // namespace

FatalOutcome EnsureDefaultPropertyFiles(const BatchNames& names) {
    PropertyFiles& bound = CurrentPropertyFiles();
    const PropertyFiles before = bound;
    FatalOutcome fatal;
    // The Ensure calls take no path, so the shared property paths are set to this run's names for
    // them and put back below, even when a call fails.
    bound.materialPath = names.materialFile;
    if (names.materialFile == names.programDir + "MATERIAL.PRO") fatal = EnsureMaterialFile();
    bound.geometryPath = names.geometryFile;
    if (!fatal && names.geometryFile == names.programDir + "GEOMETRY.PRO") fatal = EnsureGeometryFile();
    bound = before;
    return fatal;
}

bool RunBatchFrontEnd(const std::vector<std::string>& args, BatchNames& names) {
    names.startupDir = DosCurrentDir(0);
    if (names.startupDir.empty()) FatalError("Cannot initialize start-up directory!");
    names.programDir = ProgramDir();
    EnsureProgramDir();

    SetTextColors(White, Black);
    ClearTextScreen();
    ShowBanner(1, "  -  TAVROC", true);
    if (args.size() < 3) WriteAt(2, 3, "Usage: TAVROC filename material geometry");

    std::string given[3];
    // A missing argument becomes an empty name, which TakeName answers with a prompt: with one
    // argument the model is shown and two names are asked for. A fourth argument is ignored.
    for (size_t i = 0; i < 3; ++i) given[i] = i < args.size() ? CommandLineName(args[i]) : "";
    for (int i = 0; i < 3; ++i)
        if (!TakeName(Rows[i], given[i])) return false;

    names.model = FamilyOf(ModelBaseOf(given[0]));
    LookUpFamily(names.model);
    names.materialFile = PropertyFileOf(names.programDir, given[1]);
    names.geometryFile = PropertyFileOf(names.programDir, given[2]);
    return true;
}
