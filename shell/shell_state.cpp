/*
 * Derives the current family's four file names from a base name and records which of those files
 * exist.
 */
#include "shell/shell_state.h"

#include "model/model_files.h"
#include "platform/dos_files.h"
#include "ui/console.h"
#include "ui/flags.h"

void SetFileNames(const std::string& base) { CurrentFamily() = FamilyOf(base); }

void CheckFilesExist() {
    ModelFamily& f = CurrentFamily();
    const std::string* names[] = {&f.modelPath, &f.loadPath, &f.outputPath, &f.plotPath};
    bool* flags[] = {&f.modelExists, &f.loadExists, &f.outputExists, &f.plotExists};
    // All flags are cleared first, so an early return leaves files not yet looked up marked as
    // missing.
    for (bool* flag : flags) *flag = false;
    for (int i = 0; i < 4; ++i) {
        *flags[i] = FileExists(*names[i]);
        if (!ShowStatus(IoStatus())) return;
    }
}
