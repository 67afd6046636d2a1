/*
 * Reads one of the current model's files into TextPages, shows it through the pager and prints the
 * whole of it or the page on screen. TextReviewMenu loops over the choice of file until Quit and
 * also leads to the change of title. Each held line is charged to the memory budget at a fixed
 * size and given back by Release, which the destructor calls too. Failures are shown where they
 * happen, so the bool results only tell the caller to stop.
 */
#include "shell/text_review.h"

#include "model/model_file.h"
#include "model/model_files.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "shell/key_bar.h"
#include "shell/shell_screen.h"
#include "shell/shell_state.h"
#include "shell/text_printer.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/line_editor.h"
#include "ui/menu.h"
#include "ui/pager.h"

namespace {

constexpr int MaxLineLength = 79;
// A line held as the original line buffer of 80 bytes.
constexpr size_t LineBytes = 80;
// Headroom: loading stops while this much of the budget is still free, although a line takes only
// 80 bytes.
constexpr size_t MinFreeForLine = 1024;

std::string Padded(const std::string& text, int width) {
    return text.size() >= size_t(width) ? text : text + Blanks(width - int(text.size()));
}

// Padding to 79 characters wipes what a longer text left on the row. The colours stay white on
// green, so the caller has to set them back.
void ShowProgress(const std::string& what, int n, int of) {
    SetTextColors(White, Green);
    WriteAt(1, 25, Padded(what + WholeToText(n) + "/" + WholeToText(of), 79));
}

// Shares row 25 with ShowProgress, so the key bar is built again at each call.
int ViewerKey() {
    std::vector<KeyBarKey> keys = NavigationKeys();
    keys.push_back({36, "F1-Print File", Key::F1});
    keys.push_back({51, "F2-Print Page", Key::F2});
    MenuItems items;
    int n = AddKeyBar(items, 0, 25, keys);
    int key = RunTextMenu({}, 1, 25, "", 0, items, n);
    SetTextColors(White, Black);
    return key;
}

// The page on rows 3 to 24; lines and counter fill the row to column 79, the
// counter stands at column 67.
PagerLayout ReviewLayout() { return {TextFirstRow, 79, Blanks(66)}; }

struct ReviewRow {
    const char* text;
    char letter;
};
// A letter added here also needs its case in Available and in TextReviewMenu. Without them it
// counts as available and choosing it does nothing.
constexpr ReviewRow Rows[5] = {{" E lement File", 'E'},
                               {" L oad File", 'L'},
                               {" O utput File", 'O'},
                               {" U ser Title", 'U'},
                               {" Q uit", 'Q'}};

// Asked twice: for the state of each menu row and again before a choice is acted on.
bool Available(char letter) {
    const ModelFamily& f = CurrentFamily();
    switch (letter) {
        case 'E':
        case 'U': return f.modelExists;
        case 'L': return f.loadExists;
        case 'O': return f.outputExists;
        default: return true;
    }
}

int ReviewChoice() {
    ShellState& s = Shell();
    BeginTitledScreen(" TEXT FILE REVIEW ", FitFromLeft(s.fileDirectory + s.currentFileName, TitledLineWidth));
    std::vector<ShellEntry> entries;
    for (const ReviewRow& r : Rows) entries.push_back({r.text, r.letter, Available(r.letter)});
    MenuItems items;
    int n = AddShellItems(items, 5, 10, entries);
    SetTextColors(Green, Black);
    int letter = RunTextMenu({.echo = true}, 5, 20, "Please select a file > ", 0, items, n);
    SetTextColors(White, Black);
    return letter;
}

}  // namespace

TextPages::~TextPages() { Release(); }

bool TextPages::Add(const std::string& line) {
    // The budget is charged before the line is stored, so a refusal changes nothing and the amount
    // taken stays 80 bytes times the line count.
    if (!MemTake(LineBytes)) return false;
    lines_.push_back(line.substr(0, MaxLineLength));
    return true;
}

void TextPages::Release() {
    // The count must be read before the clear. A second Release finds no lines and gives back
    // zero.
    MemGive(LineBytes * lines_.size());
    lines_.clear();
}

bool LoadTextFile(const std::string& name, TextPages& pages) {
    pages.Release();
    TextFile f;
    f.Assign(name);
    f.Reset();
    if (!ShowStatus(IoStatus())) return false;
    while (!f.Eof()) {
        // Decided before reading, so a file of exactly 9999 lines ends at Eof without a message
        // and only a further line brings the truncation.
        bool fits = pages.Count() < MaxTextLines && MemAvail() >= MinFreeForLine;
        std::string line = fits ? f.ReadLine(MaxLineLength) : std::string();
        if (!ShowStatus(IoStatus())) return false;
        if (!fits || !pages.Add(line)) {
            // What was read is kept: the file is shown as far as it fits.
            ShowError("File too large, file truncated!");
            // A truncated file still counts as loaded, so the flag must not make later code take
            // it for a failure.
            ClearErrorShown();
            break;
        }
    }
    f.Close();
    return ShowStatus(IoStatus());
}

bool PrintPageLines(const TextPages& pages, int first) {
    TextPrintJob job;
    for (int k = 1, line = first; k <= TextPageRows && line <= pages.Count(); ++k, ++line) {
        // Leaves the loop only, so the lines already sent are still closed off as a job by Finish.
        if (KeyIs(Key::Esc)) break;
        ShowProgress(" Printing Page  -  ", k, TextPageRows);
        if (!job.Line(pages.Line(line))) return false;
    }
    SetTextColors(White, Black);
    return job.Finish();
}

bool PrintAllLines(const TextPages& pages) {
    TextPrintJob job;
    for (int line = 1; line <= pages.Count(); ++line) {
        if (KeyIs(Key::Esc)) return job.Finish();  // stopped: no form feed
        ShowProgress(" Printing File  -  ", line, pages.Count());
        if (!job.Line(pages.Line(line))) return false;
    }
    SetTextColors(White, Black);
    // An empty file skips the loop and sends the form feed alone.
    return job.FormFeed() && job.Finish();
}

void ReviewTextFile(const std::string& name) {
    ShellState& s = Shell();
    // Stays on the menu screen during the load; the viewer's screen is drawn only once the file
    // has been read.
    WriteAt(5, 23, "Reading " + name + " . . .");
    TextPages pages;
    if (!LoadTextFile(name, pages)) return;
    BeginShellScreen();
    WriteGreenCentered(2, FitFromLeft(s.fileDirectory + name, CentredRowWidth));
    SetTextColors(White, Blue);
    for (int row = 3; row <= 24; ++row) WriteAt(1, row, Blanks(79));
    // The print results are dropped because the job has already shown its failure, and the viewer
    // goes on. `first` is the 1-based line at the top of the page.
    RunPager(ReviewLayout(), pages.Lines(), ViewerKey, [&](int key, int first) {
        if (key == Key::F1) PrintAllLines(pages);
        if (key == Key::F2) PrintPageLines(pages, first);
    });
    SetTextColors(White, Black);
}

void RetitleCurrentModel() {
    RetitleModel([](std::string& title) {
        WriteAt(5, 23, "Please input the title of the file " + Shell().currentFileName);
        // Clears from where the prompt ended, so no rest of a longer text stays behind it.
        ClearToEol(Screen().cursorX, 23);
        std::string result;
        EditLine(5, 24, 70, "> ", title, result, false);
        return !EscPressed;
    });
}

void TextReviewMenu() {
    for (;;) {
        int letter = ReviewChoice();
        if (letter == 'Q') return;
        // No choice, or a file that does not exist, simply draws the menu again.
        if (letter == 0 || !Available(char(letter))) continue;
        const ModelFamily& f = CurrentFamily();
        switch (letter) {
            case 'E': ReviewTextFile(f.modelPath); break;
            case 'L': ReviewTextFile(f.loadPath); break;
            case 'O': ReviewTextFile(f.outputPath); break;
            case 'U': RetitleCurrentModel(); break;
            default: break;
        }
    }
}
