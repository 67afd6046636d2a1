// One run of a graphic utility as its UtilitySpec describes it.
#include "graphics/utility_frame.h"

#include <string>

#include "graphics/edit_prompts.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "graphics/view_start.h"
#include "model/load_file.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/records.h"
#include "ui/console.h"
#include "ui/flags.h"

namespace {

bool Offered(const MenuRow& row, const UtilityFiles& files) { return !row.available || row.available(files); }

bool Wants(Wanted w, bool present) { return w == Wanted::Always || (w == Wanted::IfPresent && present); }

// Reads in a fixed order: model, load, plot. The first status that ShowStatus turns down ends the
// reading, so later readers do not run.
bool ReadFiles(const UtilitySpec& spec, const UtilityFiles& files) {
    ShowProgressLine(21, "Reading Beam Model File . . .");
    if (!ShowStatus(ReadModelFile({.loads = files.load, .results = files.results}))) return false;
    if (files.load) {
        ShowProgressLine(22, "Reading Beam Load File . . .");
        if (!ShowStatus(ReadLoadFile(false))) return false;
    }
    if (!files.results) return true;
    ShowProgressLine(23, "Reading Beam Plot File . . .");
    // Called without a null check, so a spec that can want results must set readResults.
    return ShowStatus(spec.readResults());
}

// The MAIN menu until Quit, or until a VIEW command fails: that ends the utility at once.
void MainMenu(const UtilitySpec& spec, const UtilityFiles& files) {
    std::vector<MenuRow> rows = {{"View", nullptr}};
    rows.insert(rows.end(), spec.main.begin(), spec.main.end());
    rows.push_back({"Quit", nullptr});
    for (;;) {
        const int key = RunCommandColumn("MAIN", 65, MenuEntries(rows, files));
        if (key == 'Q') return;
        if (key == 'V') {
            // V and Q are handled before the spec's own rows, so a row in spec.main starting with
            // either letter would not be reached. The lookup below uses spec.main because the
            // added View and Quit rows have no command to run.
            if (ViewMenu() == ViewOutcome::Failed) return;
        } else if (const MenuRow* row = RowOfKey(spec.main, key, files)) {
            row->run();
        }
    }
}

}  // namespace

std::vector<CommandEntry> MenuEntries(const std::vector<MenuRow>& rows, const UtilityFiles& files) {
    std::vector<CommandEntry> entries;
    for (const MenuRow& row : rows) entries.push_back({row.label, Offered(row, files)});
    return entries;
}

// The first offered match wins, so two rows can share a letter if their predicates do not hold
// together. The result points into `rows` and is valid only as long as that vector is unchanged.
const MenuRow* RowOfKey(const std::vector<MenuRow>& rows, int key, const UtilityFiles& files) {
    for (const MenuRow& row : rows)
        if (row.label[0] == key && Offered(row, files)) return &row;
    return nullptr;
}

void RunUtility(const UtilitySpec& spec) {
    ClearTextScreen();
    ClearErrorShown();
    UtilityFiles files{Wants(spec.load, CurrentFamily().loadExists), Wants(spec.results, CurrentFamily().plotExists)};
    // The hook may clear a flag here; the changed flags then govern the reading, the menu rows and
    // the save alike.
    if (spec.beforeReading) spec.beforeReading(files);
    if (!ReadFiles(spec, files)) return;
    if (spec.afterReading) spec.afterReading();
    const std::string banner = std::string(BannerTitle) + "  -  " + spec.name;
    // Returning here skips both LeaveGraphicsScreen and the save question, as no edit menu has run
    // yet.
    if (!EnterGraphicsScreen(banner, Model().title, "", "")) return;
    if (spec.onScreen) spec.onScreen();
    StartView();
    // The edits are still offered for saving after a failed VIEW command.
    MainMenu(spec, files);
    LeaveGraphicsScreen();
    if (spec.save) AskToSave(spec.saveQuestion, [&] { return spec.save(files); });
}
