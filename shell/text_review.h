#pragma once
// Text review: the small menu over the current model's model, load and output
// files, the page viewer with printing on LPT1, and the change of the model's title.
#include <span>
#include <string>
#include <vector>

#include "ui/pager.h"

constexpr int MaxTextLines = 9999;
constexpr int TextFirstRow = 3;
constexpr int TextPageRows = PagerRows(TextFirstRow);  // 22: rows 3 to 24

// A loaded file: lines cut to 79 characters, each taking its share of the memory
// budget while loaded.
class TextPages {
public:
    TextPages() = default;
    ~TextPages();
    TextPages(const TextPages&) = delete;
    TextPages& operator=(const TextPages&) = delete;

    bool Add(const std::string& line);  // false when the budget refuses it
    void Release();
    int Count() const { return int(lines_.size()); }
    const std::string& Line(int n) const { return lines_[size_t(n - 1)]; }  // 1-based
    std::span<const std::string> Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Reads the file; a file beyond 9999 lines or the memory budget shows "File too
// large, file truncated!" and keeps what was read. False after an I/O error (shown).
bool LoadTextFile(const std::string& name, TextPages& pages);
// Printing on LPT1; Esc waiting before a line stops it. False when a printer
// error was shown.
bool PrintAllLines(const TextPages& pages);
bool PrintPageLines(const TextPages& pages, int first);

void ReviewTextFile(const std::string& name);
// Asks for a new title of the current model and rewrites its files.
void RetitleCurrentModel();
void TextReviewMenu();
