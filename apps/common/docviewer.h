#pragma once
// TAVRODOC: pages through the built-in user document and prints it, or its
// form part, on LPT1.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/pager.h"

constexpr int DocLineCount = 507;
constexpr int DocFormFirst = 451;   // the document's last line is the form's first
constexpr int DocFirstRow = 2;
constexpr int DocPageRows = PagerRows(DocFirstRow);  // 23: rows 2 to 24
constexpr int DocLastFirst = DocLineCount - DocPageRows + 1;  // 485
constexpr int DocLinesPerSheet = 55;
constexpr size_t DocBufferBytes = size_t(DocLineCount) * 80;

// Exactly 507 lines of at most 79 characters; shorter input is padded with
// empty lines, longer input and longer lines are cut.
struct DocumentText {
    std::vector<std::string> lines;  // lines[0] is line 1
    const std::string& Line(int n) const { return lines[size_t(n - 1)]; }
};
DocumentText MakeDocumentText(const char* const* text, size_t count);

// Sends bytes to the printer; returns an I/O result code (0 = success).
using PrintSink = std::function<int(const std::string& bytes)>;
// Ends a print job (the destination closed and checked); an I/O result code.
using PrintJobEnd = std::function<int()>;

// The first line shown after a key; Esc and unknown keys leave it.
int NextFirstLine(int first, int key);

void ShowDocBanner();
void ShowDocPage(const DocumentText& doc, int first);
void ShowPrintingNotice(bool form);

// Printing. Each returns false when Esc stopped it or a printer fault was shown
// (ErrorShown set); the notice is left on the screen.
bool PrintDocForm(const DocumentText& doc, const PrintSink& sink);
bool PrintDocFile(const DocumentText& doc, const PrintSink& sink);  // then the form

// The whole program after start-up: returns the exit code. Each print job ends
// with endJob; a fault it reports is shown unless the job showed one already.
int RunDocViewer(const DocumentText& doc, const PrintSink& sink, const PrintJobEnd& endJob = {});
