/*
 * Scripts are parsed into tokens, handed to a ScriptBackend and drawn out again through the calls
 * a program makes for input: ReadKey, KeyPressed, ReadMouse and MouseButtonHeld. The checks cover
 * which call uses up which token, when a snap is written and when the end code 99 arrives. Most of
 * the backends get an end function that only records the code, so a test can go on past the end of
 * its script; the last test lets a real process exit. Text snaps show the global Screen(), whose
 * state outlives a test, so a test that compares cells clears it first.
 */
#include <gtest/gtest.h>

#include "platform/backend_script.h"
#include "platform/keys.h"
#include "platform/raster.h"
#include "platform/text_screen.h"
#include "tests/support/temp_dir.h"

namespace {
// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. After a
// refused script the test goes on with whatever tokens there are, with the parser's own message in
// the log.
std::vector<ScriptToken> Parse(const std::string& text) {
    std::vector<ScriptToken> tokens;
    std::string error;
    EXPECT_TRUE(ParseScript(text, tokens, error)) << error;
    return tokens;
}

// A token that is no key press becomes -1 rather than being left out, so an unexpected click or
// snap shows up as a difference in the comparison.
std::vector<int> Keys(const std::string& text) {
    std::vector<int> k;
    for (auto& t : Parse(text)) k.push_back(t.kind == ScriptToken::KeyPress ? t.key : -1);
    return k;
}

// Records the end code instead of ending the test program.
struct Ended {
    int code = -1;
    // The function holds a pointer to this object, so an Ended must outlive its backend and stay
    // where it is. The tests declare it before the backend for that reason.
    std::function<void(int)> Fn() { return [this](int c) { code = c; }; }
};
}  // namespace

TEST(ScriptParse, KeysAndTexts) {
    // Blanks, tabs and line ends only separate tokens, so a space is typed with <Space>. Names
    // match in either letter case. A '<' that begins no token and a '!' before a plain character
    // are typed as themselves, so "a<b < !x" gives a, <, b, <, ! and x.
    struct { const char* script; std::vector<int> keys; } table[] = {
        {"ab <Enter>", {'a', 'b', Key::Enter}},
        {"FRAME\n<esc>\t<TAB>", {'F', 'R', 'A', 'M', 'E', Key::Esc, Key::Tab}},
        {"<Bksp> <Space> <Up> <Down> <Left> <Right>",
         {Key::Backspace, ' ', Key::Up, Key::Down, Key::Left, Key::Right}},
        {"<Home> <End> <PgUp> <PgDn> <Ins> <Del>",
         {Key::Home, Key::End, Key::PgUp, Key::PgDn, Key::Ins, Key::Del}},
        {"<F1> <F6> <F10>", {Key::F1, Key::F6, Key::F10}},
        {"<Ctrl-End> <Ctrl-Home> <Ctrl-PgUp> <Ctrl-PgDn>",
         {Key::CtrlEnd, Key::CtrlHome, Key::CtrlPgUp, Key::CtrlPgDn}},
        {"<Alt-M> <alt-v> <key 200> <Lt> <Gt>", {Key::AltM, Key::AltV, 200, '<', '>'}},
        {"1+2*PI a<b < !x", {'1', '+', '2', '*', 'P', 'I', 'a', '<', 'b', '<', '!', 'x'}},
        {"\xE2\x94\x82\xC3\xA9", {0xB3, 0x82}},  // UTF-8 typed as CP437
        {"", {}},
    };
    for (auto& t : table) EXPECT_EQ(Keys(t.script), t.keys) << t.script;
}

TEST(ScriptParse, ClicksSnapsAndMarks) {
    // The '!' is no token of its own but a mark on the key after it, so the script gives five
    // tokens and the fifth is an Esc with visible set. Extra blanks inside the brackets do no
    // harm, and 320 passes although a text screen has only 80 columns.
    auto tokens = Parse("<click 10 5> <rclick  320 200 > <snap menu1> <wait 500> !<Esc>");
    // Fatal, because the lines below index the tokens.
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].kind, ScriptToken::Click);
    EXPECT_EQ(tokens[0].x, 10);
    EXPECT_EQ(tokens[0].y, 5);
    EXPECT_FALSE(tokens[0].right);
    EXPECT_TRUE(tokens[1].right);
    EXPECT_EQ(tokens[1].x, 320);
    EXPECT_EQ(tokens[2].kind, ScriptToken::Snap);
    EXPECT_EQ(tokens[2].name, "menu1");
    EXPECT_EQ(tokens[3].kind, ScriptToken::Wait);
    EXPECT_EQ(tokens[4].key, Key::Esc);
    EXPECT_TRUE(tokens[4].visible);
}

TEST(ScriptParse, MalformedTokensAreRefused) {
    // A snap's name becomes part of a file name, so one with a path in it is refused. A token
    // without its closing '>' is an error and is not typed out as characters.
    for (const char* bad : {"<Entr>", "<click 1>", "<click a b>", "<snap ../x>", "<key 0>", "<Alt-1>",
                            "<snap>", "<click 1 2"}) {
        std::vector<ScriptToken> tokens;
        std::string error;
        EXPECT_FALSE(ParseScript(bad, tokens, error)) << bad;
        // A refusal must also say why, since the message is all a script's writer has to go by.
        EXPECT_FALSE(error.empty());
    }
}

TEST(ScriptBackend, KeysThenEndWith99) {
    Ended ended;
    ScriptBackend b(Parse("x <Enter>"), "", ended.Fn());
    EXPECT_FALSE(b.KeyPressed());  // polls see no key unless marked
    EXPECT_EQ(b.ReadKey(), 'x');
    EXPECT_EQ(b.ReadKey(), Key::Enter);
    EXPECT_EQ(ended.code, -1);
    EXPECT_FALSE(b.KeyPressed());
    EXPECT_EQ(ended.code, -1);  // a poll does not end the program
    // This read finds nothing left and calls the end function. Here that function returns, which
    // it would not do in a running program, so the key that comes back means nothing and is not
    // checked.
    b.ReadKey();
    EXPECT_EQ(ended.code, 99);
}

TEST(ScriptBackend, MarkedKeysAreSeenByPolls) {
    Ended ended;
    ScriptBackend b(Parse("a !<Esc>"), "", ended.Fn());
    // Only the next token counts for a poll: the marked Esc stays hidden as long as the unmarked
    // 'a' is in front of it.
    EXPECT_FALSE(b.KeyPressed());
    EXPECT_EQ(b.ReadKey(), 'a');
    EXPECT_TRUE(b.KeyPressed());
    EXPECT_TRUE(b.KeyPressed());  // still there until read
    EXPECT_EQ(b.ReadKey(), Key::Esc);
}

TEST(ScriptBackend, MenuPollingMouseSeesClickThenKey) {
    Ended ended;
    ScriptBackend b(Parse("<click 30 7> Q"), "", ended.Fn());
    // A menu with the mouse on: no key waiting, so it polls the mouse.
    EXPECT_FALSE(b.KeyPressed());
    // One click token serves two polls: the first reports the button down at 30,7, the second
    // reports it up at the same place and uses the token up.
    MouseState m = b.ReadMouse();
    EXPECT_TRUE(m.left);
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 7);
    m = b.ReadMouse();  // released, click used up
    EXPECT_FALSE(m.left);
    EXPECT_EQ(m.x, 30);
    // At a key, a mouse poll shows no button and lets the next key test see the key.
    EXPECT_FALSE(b.KeyPressed());
    // The mouse poll uses nothing up at a key but makes the unmarked Q visible to the next key
    // test. Without this a menu that alternates KeyPressed and ReadMouse, and reads only after a
    // successful test, would go round forever.
    m = b.ReadMouse();
    EXPECT_FALSE(m.left || m.right);
    EXPECT_TRUE(b.KeyPressed());
    EXPECT_EQ(b.ReadKey(), 'Q');
    EXPECT_EQ(ended.code, -1);
    b.ReadMouse();  // polling on after the script: ends
    EXPECT_EQ(ended.code, 99);
}

TEST(ScriptBackend, RightClickAndKeyReadSkippingAClick) {
    Ended ended;
    ScriptBackend b(Parse("<rclick 1 2> <click 3 4> z"), "", ended.Fn());
    // Asking whether a button is held does not move the script on: the answer is no until a
    // ReadMouse has delivered the press.
    EXPECT_FALSE(b.MouseButtonHeld());
    MouseState m = b.ReadMouse();
    EXPECT_TRUE(m.right);
    EXPECT_FALSE(m.left);
    EXPECT_TRUE(b.MouseButtonHeld());  // pressed, not yet released
    // Delivers the release, which completes the right click and leaves the left click as the next
    // token.
    b.ReadMouse();
    EXPECT_FALSE(b.MouseButtonHeld());
    b.ReadMouse();                     // the next click goes down...
    EXPECT_TRUE(b.MouseButtonHeld());
    EXPECT_EQ(b.ReadKey(), 'z');       // ...and a key read passes over the rest of it
    EXPECT_FALSE(b.MouseButtonHeld());
}

TEST(ScriptBackend, SnapsAreTakenWhenTheProgramAsksForInput) {
    TempDir d{"platform"};
    Ended ended;
    TextScreen& s = Screen();
    s.attr = 0x07;
    s.Clear();
    // A snap at the head of the script is not taken here but at the first wait for input, so
    // first.txt shows the text written below and not the cleared screen.
    ScriptBackend b(Parse("<snap first> k <snap second> <snap third>"), d.Dir(), ended.Fn());
    s.cursorX = 1;
    s.cursorY = 1;
    s.attr = 0x5F;
    s.Write("\xC9\xCD Hi");
    EXPECT_EQ(b.ReadKey(), 'k');
    // Column 80 of row 25 is the last cell. Writing there must not scroll the screen, or the E
    // would not be at the end of the last row in second.txt.
    s.cursorX = 80;
    s.cursorY = 25;
    s.attr = 0x84;
    s.Write("E");
    EXPECT_FALSE(b.KeyPressed());  // a key test is no wait: nothing taken yet
    EXPECT_FALSE(std::filesystem::exists(d / "second.txt"));
    // A mouse read counts as a wait, so it takes both remaining snaps, one after the other, and
    // then finds the script at its end.
    b.ReadMouse();
    std::string first = d.Get("first.txt");
    // The CP437 bytes C9 and CD come out as UTF-8 box characters. These two, the three characters
    // of " Hi" and 75 blanks make 80 columns, because a snap keeps trailing blanks.
    std::string row1 = "\u2554\u2550 Hi" + std::string(75, ' ') + "\n";
    std::string blank = std::string(80, ' ') + "\n";
    std::string expected;
    expected += row1;
    for (int i = 0; i < 24; ++i) expected += blank;
    EXPECT_EQ(first, expected);
    std::string attrs = d.Get("first.attr");
    // A row is 80 cells of two hex digits and a line end, 161 bytes, and there are 25 rows.
    ASSERT_EQ(attrs.size(), 25u * 161u);
    // Twelve digits are six cells: the five written in 5F and the first one still in the 07 of the
    // clearing.
    EXPECT_EQ(attrs.substr(0, 12), "5f5f5f5f5f07");
    std::string second = d.Get("second.txt");
    EXPECT_EQ(second.substr(second.size() - 81), std::string(79, ' ') + "E\n");
    // Row 25 starts at 24 * 161 = 3864, and 156 digits further on are 78 cells. What remains is
    // column 79 in 07, column 80 in 84 and the line end.
    EXPECT_EQ(d.Get("third.attr").substr(24 * 161 + 156), "0784\n");
    EXPECT_EQ(ended.code, 99);  // the mouse read found the script used up
}

TEST(ScriptBackend, EscPollsOfAComputationLeaveTheSnapForTheNextWait) {
    TempDir d{"platform"};
    Ended ended;
    TextScreen& s = Screen();
    s.Clear();
    ScriptBackend b(Parse("<Enter> <wait 10> <snap done> !<Esc>"), d.Dir(), ended.Fn());
    EXPECT_EQ(b.ReadKey(), Key::Enter);
    s.cursorX = s.cursorY = 1;
    s.Write("working");
    // If the marked Esc could be seen past the snap, a computation that polls for Esc would be
    // cancelled before it had drawn the result the snap is to show.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(b.KeyPressed());  // the Esc behind the snap stays unseen
    EXPECT_FALSE(std::filesystem::exists(d / "done.txt"));
    s.cursorX = 1;
    // Two blanks pad the text to the seven letters of "working" so that none of them remains. The
    // eighth character compared below is a cell that was never written.
    s.Write("done.  ");
    EXPECT_EQ(b.ReadKey(), Key::Esc);
    EXPECT_EQ(d.Get("done.txt").substr(0, 8), "done.   ");

    // A program that only ever tests for keys is taken to wait, in the end.
    ScriptBackend polls(Parse("<snap polled> q"), d.Dir(), ended.Fn());
    // The bound turns a backend that never gives in into failed checks below instead of a test
    // that hangs.
    long n = 0;
    while (!polls.KeyPressed() && n < 100000000) ++n;
    EXPECT_TRUE(std::filesystem::exists(d / "polled.txt"));
    EXPECT_EQ(polls.ReadKey(), 'q');
    EXPECT_EQ(ended.code, -1);
}

TEST(ScriptBackend, GraphicsSnapIsAPng) {
    TempDir d{"platform"};
    Ended ended;
    ScriptBackend b(Parse("<snap plot> x"), d.Dir(), ended.Fn());
    // The mode decides the kind of file: in graphics mode a snap stores the raster as .png and
    // writes no .txt. Only the eight signature bytes of the PNG are compared.
    b.SetGraphicsMode(true);
    ScreenRaster().Resize(8, 4);
    ScreenRaster().At(3, 2) = 14;
    EXPECT_EQ(b.ReadKey(), 'x');
    std::string png = d.Get("plot.png");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(std::filesystem::exists(d / "plot.txt"));
}

TEST(ScriptBackendDeathTest, UsedUpScriptEndsTheProgramWith99) {
    TempDir d{"platform"};
    d.Put("keys.txt", "a <snap last>");
    // The block runs in a child process, so its environment and installed backend do not reach
    // other tests. Exit code 1 means a wrong backend or first key, 2 that the second read
    // returned. std::exit does not destroy local objects, so the child leaves the directory in
    // place and the parent can look for last.txt in it.
    EXPECT_EXIT(
        {
            setenv("TAVRO_DISPLAY", "script", 1);
            setenv("TAVRO_SCRIPT", (d / "keys.txt").c_str(), 1);
            setenv("TAVRO_SNAPDIR", d.Dir().c_str(), 1);
            InstallBackend(nullptr);
            Backend& b = CurrentBackend();
            if (b.Kind() != BackendKind::Script || b.ReadKey() != 'a') std::exit(1);
            b.ReadKey();
            std::exit(2);
        },
        ::testing::ExitedWithCode(99), "");
    EXPECT_TRUE(std::filesystem::exists(d / "last.txt"));
}
