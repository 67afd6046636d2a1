/*
 * Lets the user pick the material or geometry file and edit its numbered entries on one screen
 * that serves both kinds. The chosen table is read, shown entry by entry, changed in memory by the
 * function keys, and written back only if the user agrees on leaving. EntryScreen holds the
 * current number and the changed flag, while KindTexts supplies the wording. The table must be
 * loaded before the screen runs and is released after it.
 */
#include "shell/property_utility.h"

#include <vector>

#include "model/property_tables.h"
#include "platform/close_request.h"
#include "platform/keys.h"
#include "shell/key_bar.h"
#include "shell/property_file_writer.h"
#include "shell/shell_screen.h"
#include "shell/shell_state.h"
#include "shell/text_printer.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/line_editor.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

constexpr int FirstValueRow = 12;

// The texts in which the two screens differ.
struct KindTexts {
    const char* screenTitle;
    const char* numberLine;
    std::vector<const char*> labels;
    const char* newNumberPrompt;
    const char* existsWord;
    const char* deleteQuestion;
    const char* printedTitle;
    const char* printedHead;
    std::vector<const char*> printedLabels;  // the values', then the comment's
    const char* printingNotice;
    const char* saveQuestion;
    const char* writingNotice;
};

const KindTexts MaterialTexts{
    " MANAGE MATERIAL FILE ",
    "Material Number     = ",
    {"Young's Modulus     = ", "Poisson's Ratio     = ", "Thermal Coeff.      = ",
     "Density             = "},
    "New Material Number > ",
    "Material #",
    "Delete Material (Y/N) > ",
    "3D Beam Element Material Property Table",
    "  MATERIAL  # ",
    {"      Young's Modulus  = ", "      Poisson's Ratio  = ", "      Thermal Coeff.   = ",
     "      Density          = ", "      Comment          = "},
    "Print material #",
    "Save Material File (Y/N) > ",
    "Writing Material File . . .",
};

const KindTexts GeometryTexts{
    " MANAGE GEOMETRY FILE ",
    "Geometry Number     = ",
    {"Cross Section Area  = ", "J  - Inertia        = ", "YY - Inertia        = ",
     "ZZ - Inertia        = ", "Y - Recovery Dist.  = ", "Z - Recovery Dist.  = ",
     "T - Recovery Dist.  = "},
    "New Geometry Number > ",
    "Geometry #",
    "Delete Geometry > ",
    "3D Beam Cross Section Geometry Property Table",
    "  GEOMETRY  # ",
    {"      Cross Section Area  = ", "      J  - Inertia        = ",
     "      YY - Inertia        = ", "      ZZ - Inertia        = ",
     "      Y - Recovery Dist.  = ", "      Z - Recovery Dist.  = ",
     "      T - Recovery Dist.  = ", "      Comment             = "},
    "Print geometry #",
    "Save Geometry File (Y/N) > ",
    "Writing Geometry File . . .",
};

const char* const CommentLabel = "Comment             = ";

// One entry screen's state.
struct EntryScreen {
    PropertyKind kind;
    const KindTexts& texts;
    int current = 1;
    // Set as soon as F3 to F6 is chosen, even if the command is then abandoned; it decides whether
    // leaving asks about saving.
    bool changed = false;

    // The comment follows the last value: row 12 + 4 = 16 for materials, 12 + 7 = 19 for geometry.
    int CommentRow() const { return FirstValueRow + ValueCount(kind); }
    bool Defined() const { return EntryDefined(kind, current); }

    // A value of 0 or less appears as an empty text, both on the screen and as the default in
    // Edit. The cut to 30 matches the width of the edit field.
    std::string ValueText(int n, int i) const {
        double v = EntryValue(kind, n, i);
        return v > 0 ? RealToSciTrim(v, 4, 2).substr(0, 30) : std::string();
    }

    // Redraws only rows 10 to the comment row, so the title and the key bars stay. It must run
    // after each command, since the current number or its values may have changed.
    void Show() const {
        SetTextColors(White, Black);
        for (int row = 10; row <= CommentRow(); ++row) ClearLine(row);
        WriteAt(20, 10, texts.numberLine + WholeToText(current));
        for (int i = 0; i < ValueCount(kind); ++i)
            WriteAt(20, FirstValueRow + i, texts.labels[size_t(i)] + ValueText(current, i));
        WriteAt(20, CommentRow(), CommentLabel + EntryComment(kind, current));
    }

    int ChooseKey() const {
        SetTextColors(White, Black);
        // Removes the prompt or printing notice that the last command left on row 22.
        ClearLine(22);
        // Printing a page, copying, renumbering and deleting need a defined entry. F3 stays
        // available on an undefined one, which is how a new entry is made.
        bool defined = Defined();
        std::vector<KeyBarKey> bottom = NavigationKeys();
        bottom.push_back({36, "F1-Print File", Key::F1});
        bottom.push_back({51, "F2-Print Page", Key::F2, defined});
        std::vector<KeyBarKey> top = {{12, "F3-Edit", Key::F3},
                                      {21, "F4-Copy", Key::F4, defined},
                                      {30, "F5-Renumber", Key::F5, defined},
                                      {43, "F6-Delete", Key::F6, defined}};
        MenuItems items;
        int n = AddFilledKeyBar(items, 0, 25, bottom);
        n = AddFilledKeyBar(items, n, 24, top);
        int key = RunTextMenu({}, 1, 25, "", 0, items, n);
        SetTextColors(White, Black);
        return key;
    }

    // The answers are collected first and stored only after the comment is confirmed, so Esc in
    // any field leaves the entry as it was. Entered values are limited to 1e-50 to 1e50, which
    // rules out zero and negative numbers.
    void Edit() {
        std::vector<double> values(size_t(ValueCount(kind)));
        for (int i = 0; i < ValueCount(kind); ++i) {
            std::string text = ValueText(current, i);
            if (!Answered(AskReal(40, FirstValueRow + i, 30, "> ", text, 1e-50, 1e50), values[size_t(i)]))
                return;
        }
        std::string comment = EntryComment(kind, current);
        std::string result;
        EditLine(40, CommentRow(), 30, "> ", comment, result, false);
        if (EscPressed) return;
        for (int i = 0; i < ValueCount(kind); ++i) SetEntryValue(kind, current, i, values[size_t(i)]);
        SetEntryComment(kind, current, result);
    }

    // The number a copy or renumber goes to; 0 after Esc or when it is taken.
    int AskTarget() const {
        // With 1, 2 and 4 defined, the field proposes 3; with all 255 defined it opens empty.
        int free = FirstFreeNumber(kind);
        std::string text = free > 0 ? WholeToText(free) : std::string();
        int32_t target = 0;
        do {
            if (!Answered(AskWhole(20, 22, 30, texts.newNumberPrompt, text, 1, MaxPropertyNumber), target))
                return 0;
        } while (target == current);
        if (!EntryDefined(kind, target)) return target;
        ShowError(texts.existsWord + WholeToText(target) + " exist!");
        return 0;
    }

    void Copy() {
        if (int target = AskTarget()) CopyPropertyEntry(kind, current, target);
    }

    void Renumber() {
        int target = AskTarget();
        if (target == 0) return;
        // The copy must come before the clear, or the values would be lost. The screen then
        // follows the entry to its new number.
        CopyPropertyEntry(kind, current, target);
        ClearPropertyEntry(kind, current);
        current = target;
    }

    void Delete() {
        char answer = 'N';
        if (AskKey(20, 22, texts.deleteQuestion, "YN", answer) == 'Y') ClearPropertyEntry(kind, current);
    }

    // False means that a line could not be printed and the job should stop. An undefined entry
    // prints nothing and returns true, so a table print goes on past it.
    bool PrintEntry(TextPrintJob& job, int n) const {
        if (!EntryDefined(kind, n)) return true;
        SetTextColors(White, Black);
        WriteAt(20, 22, texts.printingNotice + WholeToText(n) + "   ");
        if (!job.Line(texts.printedHead + WholeToText(n))) return false;
        for (int i = 0; i < ValueCount(kind); ++i)
            if (!job.Line(texts.printedLabels[size_t(i)] + RealToSci(EntryValue(kind, n, i), 4, 2)))
                return false;
        return job.Line(texts.printedLabels.back() + EntryComment(kind, n)) && job.Line() &&
               job.Line();
    }

    bool PrintHead(TextPrintJob& job) const {
        return job.Line(texts.printedTitle) && job.Line() && job.Line();
    }

    void PrintCurrent() const {
        TextPrintJob job;
        // Each step runs only if the one before it succeeded, so Finish is reached only after the
        // form feed.
        if (PrintHead(job) && PrintEntry(job, current) && job.FormFeed()) job.Finish();
    }

    void PrintTable() const {
        TextPrintJob job;
        if (!PrintHead(job)) return;
        for (int n = 1; n <= MaxPropertyNumber; ++n) {
            // Esc is looked for before each number, so a stopped print ends between entries and
            // not inside one.
            if (KeyIs(Key::Esc)) {  // stopped: no form feed
                job.Finish();
                return;
            }
            if (!PrintEntry(job, n)) return;
        }
        if (job.FormFeed()) job.Finish();
    }

    // Steps past an end land on the other end itself without carrying the rest over: PgDn from 250
    // gives 260 and then 1, and PgUp from 5 gives -5 and then 255.
    void Step(int key) {
        switch (key) {
            case Key::Home: current = 1; break;
            case Key::Up: --current; break;
            case Key::Down: ++current; break;
            case Key::PgUp: current -= 10; break;
            case Key::PgDn: current += 10; break;
            case Key::End: current = MaxPropertyNumber; break;
            default: break;
        }
        // The numbers wrap around to the table's other end.
        if (current > MaxPropertyNumber) current = 1;
        if (current < 1) current = MaxPropertyNumber;
    }

    void Act(int key) {
        switch (key) {
            case Key::F1: PrintTable(); break;
            case Key::F2: PrintCurrent(); break;
            case Key::F3: changed = true, Edit(); break;
            case Key::F4: changed = true, Copy(); break;
            case Key::F5: changed = true, Renumber(); break;
            case Key::F6: changed = true, Delete(); break;
            // Any key that is not a command goes to Step, which ignores those it doesn't know.
            default: Step(key); break;
        }
    }

    // A failed write asks again, until the write succeeds, N or Esc.
    void OfferSave() const {
        const CloseHold hold;  // closing the window asks this too
        for (;;) {
            ClearLine(25);
            char answer = 'Y';
            if (AskKey(5, 25, texts.saveQuestion, "YN", answer) != 'Y') return;
            WriteAt(5, 25, texts.writingNotice);
            // Clears what the question and its answer left behind the notice; the material notice
            // has 27 characters, so clearing starts at column 32.
            ClearToEol(5 + int(std::string(texts.writingNotice).size()), 25);
            if (ShowStatus(WritePropertyFile(kind))) return;
        }
    }
};

}  // namespace

// Edits live only in the loaded table until OfferSave writes it. Answering N leaves the file
// untouched, and the next visit reads it again.
void ManagePropertyFile(PropertyKind kind) {
    // After a failed read no screen opens, and the caller still releases the table.
    if (!ShowStatus(ReadPropertyTable(kind))) return;
    EntryScreen screen{kind, kind == PropertyKind::Material ? MaterialTexts : GeometryTexts};
    BeginTitledScreen(screen.texts.screenTitle, PropertyFilePath(kind));
    screen.Show();
    for (;;) {
        int key = screen.ChooseKey();
        if (key == Key::Esc) break;
        screen.Act(key);
        screen.Show();
    }
    SetTextColors(White, Black);
    ClearLine(24);
    ClearLine(25);
    if (screen.changed) screen.OfferSave();
}

void PropertyFileUtility() {
    for (;;) {
        BeginTitledScreen(" PROPERTY FILE UTILITY ", FitFromLeft(Shell().programDirectory, TitledLineWidth));
        MenuItems items;
        int n = AddShellItems(items, 5, 10,
                              {{" M aterial", 'M'}, {" G eometry", 'G'}, {" Q uit", 'Q'}});
        SetTextColors(Green, Black);
        int letter = RunTextMenu({.echo = true}, 5, 16, "Please select a file > ", 0,
                                 items, n);
        SetTextColors(White, Black);
        if (letter == 'Q') return;
        // Anything other than Q and M is taken as geometry, so a further menu item needs its own
        // case here.
        PropertyKind kind = letter == 'M' ? PropertyKind::Material : PropertyKind::Geometry;
        ManagePropertyFile(kind);
        ReleasePropertyTable(kind);
    }
}
