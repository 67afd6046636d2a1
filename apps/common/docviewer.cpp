/*
 * Pages through a document of fixed length and prints all of it or only its form. RunDocViewer
 * owns the loop: it reads a key, runs a print job for F1 or F2, lets NextFirstLine move the top
 * line and draws the page again. Printed bytes leave through a PrintSink, and the first failing
 * piece ends the job because each sender passes false upward.
 */
#include "apps/common/docviewer.h"

#include <algorithm>

#include "platform/dos_system.h"
#include "platform/keys.h"
#include "ui/console.h"

namespace {

const char* const DocTitle = " O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  TAVRODOC ";
const char* const LineEnd = "\r\n";
const char FormFeed = '\f';

// The result has exactly the given width, so a short line also wipes what a longer one left on the
// screen.
std::string PadCut(const std::string& text, size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// Sends one piece; a fault is shown on the error line and ends the printing.
bool Send(const PrintSink& sink, const std::string& bytes) {
    int code = sink(bytes);
    if (code == 0) return true;
    ShowError(IOErrorTextOf(code));
    return false;
}

bool SendLine(const PrintSink& sink, const std::string& text) { return Send(sink, text + LineEnd); }

bool SendEmptyLines(const PrintSink& sink, int count) {
    for (int i = 0; i < count; ++i)
        if (!SendLine(sink, "")) return false;
    return true;
}

std::string PageText(int page) { return "    Page " + WholeToText(page); }

// The foot of a full sheet: its number where every sheet has it, then a new sheet.
bool SendSheetFoot(const PrintSink& sink, int page) {
    return SendEmptyLines(sink, 2) && SendLine(sink, PageText(page)) &&
           Send(sink, std::string(1, FormFeed) + LineEnd);
}

// The last sheet of the document is padded so its number stands at the same height.
bool SendLastSheetFoot(const PrintSink& sink, int page) {
    // The 451 lines fill 8 sheets of 55 and put 11 on the ninth, so padding is 55 * 9 - 449 = 46:
    // the 44 unused lines plus the 2 empty ones that SendSheetFoot sends before a number.
    int padding = DocLinesPerSheet * page - (DocFormFirst - 2);
    if (padding > 0 && !SendEmptyLines(sink, padding)) return false;
    return Send(sink, PageText(page) + FormFeed + LineEnd);
}

}  // namespace

// The lines are allocated up front, so Line(n) is valid from 1 to DocLineCount however little text
// is given. A null entry becomes an empty line.
DocumentText MakeDocumentText(const char* const* text, size_t count) {
    DocumentText doc;
    doc.lines.resize(DocLineCount);
    for (size_t i = 0; i < count && i < doc.lines.size(); ++i)
        doc.lines[i] = std::string(text[i] ? text[i] : "").substr(0, 79);
    return doc;
}

int NextFirstLine(int first, int key) {
    switch (key) {
        case Key::Home: first = 1; break;
        case Key::End: first = DocLastFirst; break;
        case Key::Up: first -= 1; break;
        case Key::Down: first += 1; break;
        case Key::PgUp: first -= DocPageRows; break;
        case Key::PgDn: first += DocPageRows; break;
        default: break;
    }
    // Holds the last page full: PgDn from 480 gives 503, which becomes 485. PgUp from 10 gives
    // -13, which becomes 1.
    return std::clamp(first, 1, DocLastFirst);
}

void ShowDocBanner() {
    SetTextColors(15, 5);
    WriteCentered(1, Blanks(78));
    WriteCentered(1, DocTitle);
    SetTextColors(15, 0);
}

void ShowDocPage(const DocumentText& doc, int first) {
    SetTextColors(15, 1);
    int line = first;
    for (int row = 2; row <= 24 && line <= DocLineCount; ++row, ++line)
        WriteAt(1, row, PadCut(doc.Line(line), 78));
    // The loop leaves line one past the last row drawn, so a page starting at 485 reports 507.
    int last = line - 1;
    SetTextColors(15, 2);
    std::string bar = std::string(" Esc-Quit  ") + char(24) + char(25) +
                      "/PgUp/PgDn/Home/End   F1-Print FILE   F2-Print FORM     " +
                      WholeToText(last) + "/" + WholeToText(DocLineCount);
    WriteAt(1, 25, PadCut(bar, 78));
    SetTextColors(15, 0);
}

void ShowPrintingNotice(bool form) {
    SetTextColors(1, 7);
    WriteCentered(10, Blanks(39));
    WriteCentered(11, form ? "       P R I N T I N G   F O R M       "
                           : "       P R I N T I N G   F I L E       ");
    WriteCentered(12, Blanks(39));
    SetTextColors(15, 0);
}

bool PrintDocForm(const DocumentText& doc, const PrintSink& sink) {
    ShowPrintingNotice(true);
    for (int n = DocFormFirst; n <= DocLineCount; ++n) {
        // Esc is looked for between lines, so a stop does not split one.
        if (KeyIs(Key::Esc)) return false;
        if (!SendLine(sink, doc.Line(n))) return false;
    }
    return Send(sink, std::string(1, FormFeed) + LineEnd);
}

bool PrintDocFile(const DocumentText& doc, const PrintSink& sink) {
    ShowPrintingNotice(false);
    if (!SendEmptyLines(sink, 2)) return false;
    int page = 1;
    for (int n = 1; n <= DocFormFirst; ++n) {
        if (KeyIs(Key::Esc)) return false;
        if (!SendLine(sink, doc.Line(n))) return false;
        if (n % DocLinesPerSheet == 0) {
            if (!SendSheetFoot(sink, page)) return false;
            ++page;
        }
    }
    if (!SendLastSheetFoot(sink, page)) return false;
    return PrintDocForm(doc, sink);
}

namespace {
// One print job: a spooler that fails only at its end must not go unnoticed.
void PrintJob(const DocumentText& doc, const PrintSink& sink, const PrintJobEnd& endJob, bool form) {
    // The print functions return false for Esc as well as for a fault, so the wrapped sink
    // remembers whether a fault occurred and was therefore shown.
    bool faultShown = false;
    const PrintSink tracked = [&](const std::string& bytes) {
        int code = sink(bytes);
        faultShown = faultShown || code != 0;
        return code;
    };
    if (form) PrintDocForm(doc, tracked);
    else PrintDocFile(doc, tracked);
    // The job is ended even after Esc or a fault. An empty endJob counts as success.
    int code = endJob ? endJob() : 0;
    if (code != 0 && !faultShown) ShowError(IOErrorTextOf(code));
}
}  // namespace

int RunDocViewer(const DocumentText& doc, const PrintSink& sink, const PrintJobEnd& endJob) {
    ClearTextScreen();
    ShowDocBanner();
    // Bytes taken here are given back after the loop, so a new exit from the loop must still reach
    // MemGive.
    if (MemAvail() < DocBufferBytes || !MemTake(DocBufferBytes)) {
        ShowError("Not enough memory");
        return 0;
    }
    int first = 1;
    ShowDocPage(doc, first);
    for (;;) {
        int key = ReadKeyCode();
        if (key == Key::Esc) break;
        if (key == Key::F1 || key == Key::F2) PrintJob(doc, sink, endJob, key == Key::F2);
        // F1 and F2 leave first unchanged, so the redraw puts the same page back over the printing
        // notice.
        first = NextFirstLine(first, key);
        ShowDocPage(doc, first);
    }
    MemGive(DocBufferBytes);
    return 0;
}
