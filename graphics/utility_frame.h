#pragma once
// The frame every graphic utility runs in: the files read with their progress
// lines, the graphics screen, the MAIN menu (View first, Quit last) and the save
// question. A utility is a UtilitySpec and its commands.
#include <vector>

#include "platform/result.h"
#include "ui/menu.h"

// What a run reads besides the model; settled before the reading.
struct UtilityFiles {
    bool load = false;
    bool results = false;
};

// A menu row: its label (the first letter is the key), its command, and when it
// is offered (no predicate: always).
struct MenuRow {
    const char* label;
    void (*run)();
    bool (*available)(const UtilityFiles&) = nullptr;
};
// The rows as menu entries, the ones not offered dimmed.
std::vector<CommandEntry> MenuEntries(const std::vector<MenuRow>& rows, const UtilityFiles& files = {});
// The row offered under `key`, or none.
const MenuRow* RowOfKey(const std::vector<MenuRow>& rows, int key, const UtilityFiles& files = {});

enum class Wanted { No, IfPresent, Always };

struct UtilitySpec {
    const char* name;  // ends the banner: "MODEL UTILITY"
    Wanted load = Wanted::No;
    Wanted results = Wanted::No;
    Status (*readResults)() = nullptr;                // the plot file's reader
    void (*beforeReading)(UtilityFiles&) = nullptr;  // may give a file up
    void (*afterReading)() = nullptr;                 // before the graphics screen
    void (*onScreen)() = nullptr;                     // before the first view
    std::vector<MenuRow> main;                        // the MAIN rows between View and Quit
    const char* saveQuestion = nullptr;               // none: nothing is written
    // Shows its own failure and returns false; the question is then asked again.
    bool (*save)(const UtilityFiles&) = nullptr;
};

// Runs the utility once. The tables still hold the model on return; the caller
// releases them. ErrorShown is set when reading failed or graphics did not start.
void RunUtility(const UtilitySpec& spec);
