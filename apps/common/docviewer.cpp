/*
 * Shows a fixed-length document in the pager and prints it through a caller's sink. RunDocViewer
 * leaves the paging to RunPager and handles F1 and F2 itself, each starting a PrintJob. The print
 * functions build their output from small senders that return false at the first fault, which ends
 * the whole chain. PrintDocFile numbers its sheets and then goes on to PrintDocForm, so the form
 * is printed in both jobs.
 */
#include "apps/common/docviewer.h"

#include "platform/dos_system.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/pager.h"

namespace {

const char* const DocTitle = " O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  TAVRODOC ";
const char* const LineEnd = "\r\n";
const char FormFeed = '\f';

// Lines and counter are cut at column 78; the bar names the keys before the counter.
PagerLayout DocLayout() {
    return {DocFirstRow, 78,
            std::string(" Esc-Quit  ") + char(24) + char(25) +
                "/PgUp/PgDn/Home/End   F1-Print FILE   F2-Print FORM     "};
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
    // Worked through: 451 lines fill 8 sheets of 55 and put 11 on sheet 9, so the padding is 55 *
    // 9 - 449 = 46. The 11 + 46 = 57 lines before the number equal the 55 + 2 of a full sheet.
    int padding = DocLinesPerSheet * page - (DocFormFirst - 2);
    if (padding > 0 && !SendEmptyLines(sink, padding)) return false;
    return Send(sink, PageText(page) + FormFeed + LineEnd);
}

}  // namespace

DocumentText MakeDocumentText(const char* const* text, size_t count) {
    DocumentText doc;
    doc.lines.resize(DocLineCount);
    // The lines were sized beforehand, so entries that are missing stay empty; a null entry
    // becomes an empty line too.
    for (size_t i = 0; i < count && i < doc.lines.size(); ++i)
        doc.lines[i] = std::string(text[i] ? text[i] : "").substr(0, 79);
    return doc;
}

int NextFirstLine(int first, int key) { return PagerFirstAfterKey(first, key, DocLineCount, DocPageRows); }

void ShowDocBanner() {
    SetTextColors(White, Magenta);
    WriteCentered(1, Blanks(78));
    WriteCentered(1, DocTitle);
    SetTextColors(White, Black);
}

void ShowDocPage(const DocumentText& doc, int first) { ShowPagerPage(DocLayout(), doc.lines, first); }

void ShowPrintingNotice(bool form) {
    SetTextColors(Blue, LightGray);
    WriteCentered(10, Blanks(39));
    WriteCentered(11, form ? "       P R I N T I N G   F O R M       "
                           : "       P R I N T I N G   F I L E       ");
    WriteCentered(12, Blanks(39));
    SetTextColors(White, Black);
}

bool PrintDocForm(const DocumentText& doc, const PrintSink& sink) {
    ShowPrintingNotice(true);
    for (int n = DocFormFirst; n <= DocLineCount; ++n) {
        // Esc is polled before each line; stopping here sends no form feed, so the sheet is left
        // as far as it was printed.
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
    bool faultShown = false;
    // The print functions return false for Esc as well as for a fault, so the wrapper notes faults
    // itself by watching each code on its way through.
    const PrintSink tracked = [&](const std::string& bytes) {
        int code = sink(bytes);
        faultShown = faultShown || code != 0;
        return code;
    };
    if (form) PrintDocForm(doc, tracked);
    else PrintDocFile(doc, tracked);
    // Runs after Esc or a fault as well, so the job is ended in each case. Without an endJob the
    // code counts as 0.
    int code = endJob ? endJob() : 0;
    if (code != 0 && !faultShown) ShowError(IOErrorTextOf(code));
}
}  // namespace

int RunDocViewer(const DocumentText& doc, const PrintSink& sink, const PrintJobEnd& endJob) {
    ClearTextScreen();
    ShowDocBanner();
    // Takes 507 * 80 = 40560 bytes for the time of the paging; the same figure must be given back
    // after RunPager.
    if (MemAvail() < DocBufferBytes || !MemTake(DocBufferBytes)) {
        ShowError("Not enough memory");
        return 0;
    }
    RunPager(DocLayout(), doc.lines, ReadKeyCode, [&](int key, int) {
        if (key == Key::F1 || key == Key::F2) PrintJob(doc, sink, endJob, key == Key::F2);
    });
    MemGive(DocBufferBytes);
    return 0;
}
