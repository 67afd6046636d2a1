// The document viewer: the built-in text, paging, the page layout and the printed
// layout with its page numbers, padding and form feeds.
#include "apps/common/docviewer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "cvtdoc_support.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/console.h"

// Declared outside the unnamed namespace, as the definitions have external linkage; inside it
// these would name other objects.
extern const char* const EmbeddedText_userdoc[];
extern const std::size_t EmbeddedTextLines_userdoc;

namespace {

// A document whose lines name themselves, so a printed sheet shows which lines it holds.
DocumentText NumberedDocument() {
    std::vector<std::string> text;
    for (int n = 1; n <= DocLineCount; ++n) text.push_back("L" + std::to_string(n));
    // Pointers are taken only once all strings exist: growing the vector moves the strings, and
    // short ones usually keep their characters inside the object, so earlier pointers could
    // dangle.
    std::vector<const char*> ptrs;
    for (const std::string& s : text) ptrs.push_back(s.c_str());
    return MakeDocumentText(ptrs.data(), ptrs.size());
}

// Keeps empty parts: text that ends in sep yields a last empty string, which the expected lists
// below include. sep must not be empty, or find would match at start for ever.
std::vector<std::string> Split(const std::string& bytes, const std::string& sep) {
    std::vector<std::string> parts;
    size_t start = 0, at;
    while ((at = bytes.find(sep, start)) != std::string::npos) {
        parts.push_back(bytes.substr(start, at - start));
        start = at + sep.size();
    }
    parts.push_back(bytes.substr(start));
    return parts;
}

std::vector<std::string> Lines(int from, int to) {
    std::vector<std::string> v;
    for (int n = from; n <= to; ++n) v.push_back("L" + std::to_string(n));
    return v;
}

std::vector<std::string> Blank(int count) { return std::vector<std::string>(size_t(count), ""); }

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Collects what is printed and reports success with 0. The sink holds this object's address, so
// the Capture must outlive it; a temporary Capture lasts until the full expression that uses it
// ends.
struct Capture {
    std::string bytes;
    PrintSink Sink() {
        return [this](const std::string& b) {
            bytes += b;
            return 0;
        };
    }
};

// Starts each test with an empty key queue, full memory and no error. An exhausted queue reads as
// Esc, so a viewer loop ends rather than hangs.
class DocViewer : public ::testing::Test {
protected:
    QueueBackend* keys = nullptr;
    void SetUp() override {
        keys = &UseQueueBackend();
        MemReset();
        ClearErrorShown();
        SetTextColors(15, 0);
        ClearTextScreen();
    }
};

}  // namespace

TEST(DocumentTextTest, BuiltInDocumentHas507LinesThatFitTheScreen) {
    ASSERT_EQ(EmbeddedTextLines_userdoc, size_t(DocLineCount));
    for (size_t i = 0; i < EmbeddedTextLines_userdoc; ++i)
        EXPECT_LE(std::string(EmbeddedText_userdoc[i]).size(), 78u) << "line " << i + 1;
    DocumentText doc = MakeDocumentText(EmbeddedText_userdoc, EmbeddedTextLines_userdoc);
    // The shared line is the rule that opens the form, and the form has its heading.
    EXPECT_EQ(doc.Line(DocFormFirst).find("====="), 1u);
    EXPECT_NE(doc.Line(DocFormFirst + 1).find("PROBLEM REPORT FORM"), std::string::npos);
}

TEST(DocumentTextTest, ShortOrLongInputIsMadeExactly507Lines) {
    std::string longLine(100, 'x');
    const char* text[] = {"one", longLine.c_str()};
    DocumentText doc = MakeDocumentText(text, 2);
    ASSERT_EQ(doc.lines.size(), size_t(DocLineCount));
    EXPECT_EQ(doc.Line(1), "one");
    EXPECT_EQ(doc.Line(2), std::string(79, 'x'));
    EXPECT_EQ(doc.Line(507), "");
}

TEST(DocViewerKeys, FirstLineStaysWithinTheDocument) {
    struct Case { int first, key, expected; };
    // A page is 23 lines, so the last first line is 507 - 23 + 1 = 485. Steps past either end are
    // clamped: 470 + 23 = 493 becomes 485, and 10 - 23 becomes 1. Other keys leave the position
    // alone.
    const Case cases[] = {
        {1, Key::Up, 1},        {1, Key::Down, 2},     {10, Key::PgUp, 1},
        {30, Key::PgUp, 7},     {470, Key::PgDn, 485}, {100, Key::PgDn, 123},
        {200, Key::Home, 1},    {1, Key::End, 485},    {485, Key::Down, 485},
        {40, 'x', 40},          {40, Key::F3, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextFirstLine(c.first, c.key), c.expected) << c.first << " key " << c.key;
}

TEST_F(DocViewer, PageShowsTwentyThreeLinesAndTheCounter) {
    DocumentText doc = NumberedDocument();
    ShowDocBanner();
    ShowDocPage(doc, DocLastFirst);
    std::string title = " O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  TAVRODOC ";
    std::string row1 = Screen().RowText(1);
    // The title has 58 characters: (79 - 58) / 2 is 10 in integer division, less 1 because find
    // counts from 0.
    EXPECT_EQ(row1.substr(0, 78).find(title), size_t((79 - int(title.size())) / 2 - 1));
    // cells is indexed from 0 and RowText from 1. The high digit of an attribute is the
    // background, the low one the text colour.
    EXPECT_EQ(Screen().cells[0][0].attr, 0x5F);
    EXPECT_EQ(Screen().RowText(2), "L485" + std::string(76, ' '));
    EXPECT_EQ(Screen().RowText(24), "L507" + std::string(76, ' '));
    // Characters 24 and 25 are the up and down arrows of the PC character set. The counter shows
    // the last visible line: 485 + 22 = 507.
    std::string bar = std::string(" Esc-Quit  ") + char(24) + char(25) +
                      "/PgUp/PgDn/Home/End   F1-Print FILE   F2-Print FORM     507/507";
    EXPECT_EQ(Screen().RowText(25), bar + std::string(80 - bar.size(), ' '));
    EXPECT_EQ(Screen().cells[1][0].attr, 0x1F);   // white on blue
    EXPECT_EQ(Screen().cells[1][77].attr, 0x1F);
    EXPECT_EQ(Screen().cells[24][0].attr, 0x2F);  // white on green
}

TEST_F(DocViewer, PrintFileNumbersFullSheetsPadsTheLastAndAddsTheForm) {
    DocumentText doc = NumberedDocument();
    Capture out;
    ASSERT_TRUE(PrintDocFile(doc, out.Sink()));
    std::vector<std::string> sheets = Split(out.bytes, "\f\r\n");
    ASSERT_EQ(sheets.size(), 11u);  // nine document sheets, the form, nothing after it
    EXPECT_EQ(sheets[10], "");
    auto sheetLines = [](const std::string& s) { return Split(s, "\r\n"); };

    // Only the first sheet opens with two empty lines. The empty string at the end comes from the
    // line end between page number and form feed.
    EXPECT_EQ(sheetLines(sheets[0]),
              Join({Blank(2), Lines(1, 55), Blank(2), {"    Page 1", ""}}));
    for (int k = 2; k <= 8; ++k)
        EXPECT_EQ(sheetLines(sheets[size_t(k - 1)]),
                  Join({Lines(55 * (k - 1) + 1, 55 * k), Blank(2),
                        {"    Page " + std::to_string(k), ""}}))
            << "sheet " << k;
    // Lines 441 to 451 and 46 empty lines put the number where full sheets have it.
    EXPECT_EQ(sheetLines(sheets[8]), Join({Lines(441, 451), Blank(46), {"    Page 9"}}));
    EXPECT_EQ(sheetLines(sheets[9]), Join({Lines(451, 507), {""}}));
}

TEST_F(DocViewer, PrintFormSendsItsLinesAndOneFormFeed) {
    DocumentText doc = NumberedDocument();
    Capture out;
    ASSERT_TRUE(PrintDocForm(doc, out.Sink()));
    std::string expected;
    for (int n = 451; n <= 507; ++n) expected += "L" + std::to_string(n) + "\r\n";
    EXPECT_EQ(out.bytes, expected + "\f\r\n");
    EXPECT_EQ(Screen().RowText(11).substr(19, 39), "       P R I N T I N G   F O R M       ");
    EXPECT_EQ(Screen().cells[10][19].attr, 0x71);  // blue on light grey
}

TEST_F(DocViewer, EscDuringPrintFileStopsBeforeTheNextLine) {
    DocumentText doc = NumberedDocument();
    keys->keys = {'a', Key::Esc};
    keys->pollsBeforeKey = 10;  // ten lines go out, then a stray key, then Esc
    Capture out;
    EXPECT_FALSE(PrintDocFile(doc, out.Sink()));
    EXPECT_EQ(out.bytes.find('\f'), std::string::npos);
    EXPECT_EQ(Split(out.bytes, "\r\n"), Join({Blank(2), Lines(1, 11), {""}}));
    EXPECT_FALSE(ErrorShown);
}

TEST_F(DocViewer, PrinterFaultShowsTheDeviceTextAndStops) {
    DocumentText doc = NumberedDocument();
    int calls = 0;
    // The sixth send fails. calls must stay at 6 then, so nothing is sent after a fault.
    PrintSink failing = [&](const std::string&) { return ++calls > 5 ? 160 : 0; };
    keys->keys = {Key::Down};  // the key that answers the error line
    EXPECT_FALSE(PrintDocFile(doc, failing));
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(ErrorShown);
    EXPECT_EQ(Screen().RowText(25).substr(0, 38), "Device write fault . . . press any key");
    EXPECT_EQ(Screen().cells[24][0].attr, 0xF4);  // blinking red on light grey
    EXPECT_TRUE(keys->keys.empty());
}

TEST_F(DocViewer, KeysPageThroughAndEscEnds) {
    DocumentText doc = NumberedDocument();
    // The first line goes to 485, then 484, then 484 - 23 = 461, which makes the counter 461 + 22
    // = 483.
    keys->keys = {Key::End, Key::Up, Key::PgUp, Key::Esc};
    EXPECT_EQ(RunDocViewer(doc, Capture().Sink()), 0);
    EXPECT_EQ(Screen().RowText(2).substr(0, 4), "L461");
    EXPECT_NE(Screen().RowText(25).find("483/507"), std::string::npos);
}

TEST_F(DocViewer, F2PrintsTheFormAndThePageComesBack) {
    DocumentText doc = NumberedDocument();
    keys->keys = {Key::PgDn, Key::F2, Key::Esc};
    keys->pollsBeforeKey = 1000;  // the Esc is typed after the printing
    Capture out;
    EXPECT_EQ(RunDocViewer(doc, out.Sink()), 0);
    EXPECT_EQ(out.bytes.substr(0, 6), "L451\r\n");
    EXPECT_EQ(Screen().RowText(11).substr(0, 4), "L33 ");  // the notice is gone
}

TEST_F(DocViewer, TooLittleMemoryEndsWithTheMessage) {
    // One byte short of the buffer, the tightest case that must fail.
    MemReset(DocBufferBytes - 1);
    keys->keys = {Key::Enter};
    EXPECT_EQ(RunDocViewer(NumberedDocument(), Capture().Sink()), 0);
    EXPECT_EQ(Screen().RowText(25).substr(0, 37), "Not enough memory . . . press any key");
    MemReset();
}

// A job ends with its destination checked: a fault found only then is shown, once,
// and a job that showed its fault already shows no second one.
TEST_F(DocViewer, EachPrintJobEndsWithItsDestinationChecked) {
    struct Case { int failAfter; int tones; };
    // With failAfter 0 the sends succeed and only the end check fails; with 5 the sixth send fails
    // first.
    for (const Case c : {Case{0, 1}, Case{5, 1}}) {
        keys->keys = {Key::F2, Key::Down, Key::Esc};
        keys->pollsBeforeKey = 1 << 30;  // no Esc poll takes a key
        keys->tones = 0;
        int calls = 0, ends = 0;
        PrintSink sink = [&](const std::string&) { return c.failAfter && ++calls > c.failAfter ? 160 : 0; };
        PrintJobEnd endJob = [&] { return ++ends, 160; };
        EXPECT_EQ(RunDocViewer(NumberedDocument(), sink, endJob), 0);
        EXPECT_EQ(ends, 1) << c.failAfter;
        // A second error line would take the Esc, but an empty queue reads as Esc as well, so the
        // key check alone would not show it; the tone count does.
        EXPECT_EQ(keys->tones, c.tones) << c.failAfter;
        EXPECT_TRUE(keys->keys.empty()) << c.failAfter;
    }
}
