/*
 * Checks one-line text editing at three levels: the LineEditor state alone, EditLine drawing on
 * the text screen from scripted keys, and EditLineOn with a renderer that records its calls. Keys
 * go in one at a time and change the buffer, the cursor and a scrolled view. Positions count from
 * 1, and the cursor may stand one place past the last character. The caller's default text is
 * replaced when Enter ends the edit and kept when Esc does.
 */
#include <gtest/gtest.h>

#include "tests/ui/fake_keys.h"
#include "ui/line_editor.h"

namespace {

// Feeds keys to an editor until Enter or Esc.
struct Outcome {
    std::string buffer;
    // The cursor is a place in the buffer, the column a place in the visible field; they differ
    // once the view has scrolled.
    int cursor, column;
    bool insert;
    EditAction action;
};
// If the list ends without Enter or Esc the action stays Continue, so a case can look at the
// buffer in the middle of an edit. Keys after the ending key are not fed.
Outcome Edit(const std::string& initial, int width, const std::vector<int>& keys, bool upper = false) {
    LineEditor ed(initial, width, upper);
    EditAction a = EditAction::Continue;
    for (int k : keys) {
        a = ed.Key(k);
        if (a != EditAction::Continue) break;
    }
    return {ed.Buffer(), ed.Cursor(), ed.WindowColumn(), ed.InsertMode(), a};
}

// 79 characters, a full buffer. The z at the end shows which character an insertion pushes out.
const std::string Full79 = std::string(78, 'a') + "z";

TEST(LineEditor, KeySequences) {
    using namespace Key;
    struct Case { const char* name; std::string initial; int width; std::vector<int> keys; std::string buffer; int cursor; };
    // A character typed as the very first key replaces the default. Another key pressed first ends
    // that state, even one that does nothing else: F1 followed by c turns ab into cab, not c. A
    // new row that means to insert into its initial text therefore needs such a key in front.
    const Case cases[] = {
        {"typing replaces", "10", 10, {'5', Enter}, "5", 2},
        {"first key right keeps", "10", 10, {Right, '5', Enter}, "150", 3},
        {"end appends", "10", 10, {End, '5', Enter}, "105", 4},
        {"enter alone", "10", 10, {Enter}, "10", 1},
        {"overwrite", "abc", 10, {Ins, Right, 'X', 'Y', 'Z'}, "aXYZ", 5},
        {"backspace at start", "abc", 10, {Home, Backspace}, "abc", 1},
        {"backspace", "abc", 10, {End, Backspace}, "ab", 3},
        {"ctrl backspace", "abc", 10, {End, CtrlBackspace, CtrlBackspace}, "a", 2},
        {"del under cursor", "abc", 10, {Right, Del}, "ac", 2},
        {"del at end", "abc", 10, {End, Del}, "abc", 4},
        {"ctrl end", "abcdef", 10, {Right, Right, CtrlEnd}, "ab", 3},
        {"ctrl home", "abcdef", 10, {Right, Right, CtrlHome}, "cdef", 1},
        {"ctrl pgdn", "abcdef", 10, {Right, CtrlPgDn}, "", 1},
        {"ctrl pgup restores", "abcdef", 10, {End, Backspace, 'x', CtrlHome, CtrlPgUp}, "abcdef", 1},
        {"left bounded", "ab", 10, {Left, Left}, "ab", 1},
        {"right bounded", "ab", 10, {Right, Right, Right, Right}, "ab", 3},
        {"other keys ignored", "ab", 10, {F1, Tab, Extended + 200, NoCharacter, 'c'}, "cab", 2},
        // CP437 characters from 128 up are typed; the same low byte of an extended
        // key is not (132 is a-umlaut, Ctrl-PgUp is Extended + 132).
        {"cp437 characters typed", "old", 10, {'T', 'r', 0x84, 'g', 'e', 'r', Enter}, "Tr\x84ger", 7},
        {"a-umlaut is no restore", "old", 10, {End, 0x84, 0x82, 0xFF, Enter}, "old\x84\x82\xFF", 7},
        {"full insert pushes out", Full79, 10, {Home, 'Q'}, "Q" + Full79.substr(0, 78), 2},
        {"full append dropped", Full79, 10, {End, 'Q'}, Full79, 80},
        {"full overwrite at end dropped", Full79, 10, {Ins, End, 'Q'}, Full79, 80},
        {"upper", "", 10, {'a', 'b', '1'}, "AB1", 4},
    };
    for (const Case& c : cases) {
        // Upper case is switched on by the row's name, so renaming that row makes it fail. The
        // conversion to std::string compares the characters; two plain C strings would compare as
        // pointers.
        Outcome o = Edit(c.initial, c.width, c.keys, std::string(c.name) == "upper");
        EXPECT_EQ(o.buffer, c.buffer) << c.name;
        EXPECT_EQ(o.cursor, c.cursor) << c.name;
    }
}

TEST(LineEditor, InsertModeTogglesAndEscReports) {
    // Editing starts in insert mode, so one Ins gives overwrite and a second one returns to
    // insert.
    EXPECT_FALSE(Edit("x", 5, {Key::Ins}).insert);
    EXPECT_TRUE(Edit("x", 5, {Key::Ins, Key::Ins}).insert);
    EXPECT_EQ(Edit("x", 5, {'a', Key::Esc, 'b'}).action, EditAction::Esc);
    EXPECT_EQ(Edit("x", 5, {Key::Enter}).action, EditAction::Enter);
}

TEST(LineEditor, ScrollingView) {
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 characters
    LineEditor ed(text, 14, false);
    EXPECT_EQ(ed.Visible(), "ABCDEFGHIJKLMN");
    // End puts the cursor at 31, one past the 30 characters. With a width of 14 the view then
    // starts at 31 - 14 + 1 = 18, the R.
    ed.Key(Key::End);
    EXPECT_EQ(ed.Visible(), "RSTUVWXYZ1234 ");  // the last 13 and the cursor on a blank
    EXPECT_EQ(ed.WindowColumn(), 14);
    ed.Key(Key::Backspace);  // scrolled: the view shifts, the column stays
    EXPECT_EQ(ed.WindowColumn(), 14);
    EXPECT_EQ(ed.Visible(), "QRSTUVWXYZ123 ");
    ed.Key(Key::Home);
    EXPECT_EQ(ed.Visible(), "ABCDEFGHIJKLMN");
    // 15 steps lead from 1 to 16. The first 13 reach the right edge and the last two scroll, so
    // the view starts at 3, the C.
    for (int i = 0; i < 15; ++i) ed.Key(Key::Right);
    EXPECT_EQ(ed.Cursor(), 16);
    EXPECT_EQ(ed.WindowColumn(), 14);
    EXPECT_EQ(ed.Visible(), "CDEFGHIJKLMNOP");
    ed.Key(Key::Left);  // moves inside the field without scrolling back
    EXPECT_EQ(ed.WindowColumn(), 13);
    // Place 15 at column 13 gives 15 - 13 + 1 = 3, the same start as before the step.
    EXPECT_EQ(ed.ViewStart(), 3);
}

TEST(EditLine, TextScreenFieldCursorAndResults) {
    // Right keeps the default and moves to the e, Ins switches to overwrite, and Z takes the place
    // of the e.
    UseKeys({Key::Right, Key::Ins, 'Z'});
    // The result starts non-empty so that the clearing on Esc can be seen.
    std::string text = "hello", result = "old";
    // Ends with Esc once the keys are used up: the default stays, the result is empty.
    EditLine(5, 10, 8, "Name > ", text, result, false);
    EXPECT_TRUE(EscPressed);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(result, "");
    EXPECT_EQ(Row(10), Padded("    Name > hZllo   "));
    // The field begins after the prompt at 5 + 7 = 12, and the cursor at place 3 stands two
    // columns further.
    EXPECT_EQ(Screen().cursorX, 5 + 7 + 2);
    EXPECT_EQ(Screen().cursorY, 10);
    EXPECT_EQ(Screen().cursorStart, 6);  // underline again after the edit

    UseKeys({'a', 'b', Key::Enter});
    EditLine(1, 3, 10, "> ", text, result, true);
    EXPECT_FALSE(EscPressed);
    EXPECT_EQ(text, "AB");
    EXPECT_EQ(result, "AB");
    EXPECT_EQ(Row(3), Padded("> AB"));
}

// Records what a renderer is asked to do, for the editing loop itself.
struct RecordingRenderer : LineRenderer {
    std::vector<int> keys;
    size_t next = 0;
    std::vector<std::string> fields;
    std::vector<CursorStyle> styles;
    bool ended = false;
    void Begin(int, int, const std::string&, int) override {}
    void ShowField(const std::string& v) override { fields.push_back(v); }
    void PlaceCursor(int, CursorStyle s) override { styles.push_back(s); }
    // Esc after the last key ends the editing loop even when a list has no Enter.
    int ReadKey() override { return next < keys.size() ? keys[next++] : Key::Esc; }
    void End() override { ended = true; }
};

TEST(EditLine, RedrawsOnlyWhenTheFieldChanges) {
    RecordingRenderer r;
    r.keys = {Key::Right, Key::Ins, 'x', Key::Enter};
    std::string text = "ab", result;
    EditLineOn(r, 1, 1, 4, "", text, result, false);
    EXPECT_EQ(text, "ax");
    // One entry for the first drawing and one for the x. Right and Ins touch only the cursor, so
    // they must add none.
    EXPECT_EQ(r.fields, (std::vector<std::string>{"ab  ", "ax  "}));
    EXPECT_EQ(r.styles.back(), CursorStyle::Overwrite);
    EXPECT_EQ(r.styles.front(), CursorStyle::Insert);
    EXPECT_TRUE(r.ended);
}

}  // namespace
