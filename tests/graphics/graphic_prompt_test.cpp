#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/graphics_session.h"
#include "graphics/info_loop.h"
#include "graphics/load_menu.h"
#include "graphics/screen.h"
#include "graphics/startup.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "platform/raster.h"
#include "tests/ui/fake_display.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/line_editor_graphics.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

// Must return void, because ASSERT_TRUE leaves the function with a plain return.
void Enter(std::vector<FakeEvent> events, bool mouse = false) {
    setenv("TAVRO_HOME", TAVRO_TEST_BIN_DIR, 1);
    MemReset(1 << 24);
    UseDisplay(std::move(events), mouse);
    UseMouse(mouse);
    ResetOutputDevice();
    int32_t setting = 9;
    SelectDriver(setting);
    ASSERT_TRUE(EnterGraphicsScreen("BANNER", "title", "", ""));
}

const std::vector<CommandEntry> LeftColumn = {{"Top"}, {"Front"}, {"VAngle"}, {"HardCopy", false}};
// The entry without a label draws no text to click but still answers to its key, AltV.
const std::vector<CommandEntry> RightColumn = {{"Isometric"}, {"Right"}, {"", true, Key::AltV}};

int Choose() { return RunCommandMenu("VIEW", LeftColumn, RightColumn); }

TEST(CommandMenu, KeysAndClicksChooseCommands) {
    // Client area of the menu window starts at (x1 + 1, y1 + 9 + 1).
    int left = 438 + 1, top = 265 + 10;
    // With left at 439, this gives 439 + 199 / 2 + 10 = 548 in whole-number division, the left
    // side of the second column.
    int rightX = left + (639 - 438 - 2) / 2 + 10;
    // Events the menu must ignore come first and a valid one follows, so the letter returned
    // proves the skip: 'h' belongs to the disabled HardCopy, and 'v' then yields 'V'. Rows are 10
    // pixels apart, so top + 43 hits the fourth label and top + 13 the first.
    struct Case {
        const char* what;
        std::vector<FakeEvent> events;
        int letter;
    } cases[] = {
        {"hot letter", Keys({'f'}), 'F'},
        {"disabled command", Keys({'h', 'v'}), 'V'},
        {"Esc is not a command", Keys({Key::Esc, Key::Enter, 't'}), 'T'},
        {"hidden hot key", Keys({Key::AltV}), Key::AltV},
        {"click in the right column", {Left(rightX + 3, top + 22)}, 'R'},
        {"click on a disabled label", {Left(left + 12, top + 43), Released(0, 0), Left(left + 11, top + 13)}, 'T'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.events, true);
        EXPECT_EQ(Choose(), c.letter);
        EXPECT_EQ(MenuWindow.title, "VIEW");
        EXPECT_EQ(MessageWindow.title, "Message/Prompt/Input");
        LeaveGraphicsScreen();
    }
}

TEST(CommandMenu, KeyLetterIsHighlighted) {
    Enter(Keys({'t'}));
    Choose();
    int left = 438 + 1, top = 265 + 10;
    const UiColours& ui = CurrentUiColours();
    // The bar behind the hot letter, and none behind the rest of the label.
    EXPECT_EQ(ScreenRaster().At(left + 9, top + 9), ui.keyLetterBar);
    // Skips the first 8-pixel character and samples 4 pixels into the second.
    EXPECT_EQ(ScreenRaster().At(left + 10 + 8 + 4, top + 9), 0);
    // The disabled command has no bar.
    EXPECT_EQ(ScreenRaster().At(left + 9, top + 30 + 9), 0);
    LeaveGraphicsScreen();
}

TEST(GraphicEditor, CursorLeavesNothingBehind) {
    // An edit that only accepts its default draws exactly the prompt and field.
    Enter(Keys({Key::Right, Key::Ins, Key::Enter}));
    ActivateMessageWindow(true);
    std::string text = "10", result;
    EditLineGraphic(5, 40, 14, "X,Y,Z > ", text, result, false);
    EXPECT_EQ(result, "10");
    // Copies the pixels, since the expected picture is drawn next on the same raster.
    Raster edited = ScreenRaster();
    ActivateMessageWindow(true);
    DrawText(5, 40, "X,Y,Z > ");
    // The prompt's 8 characters of 8 pixels put the field at x = 69; "10" and 12 blanks fill its
    // width of 14, so a leftover cursor would show as a difference.
    DrawText(5 + 8 * 8, 40, "10" + std::string(12, ' '));
    EXPECT_EQ(edited.pixels, ScreenRaster().pixels);
    LeaveGraphicsScreen();
}

TEST(GraphicEditor, PromptsTakeTheGraphicRenderer) {
    Enter(Keys({'3', '*', '4', Key::Enter, 'y'}));
    ActivateMessageWindow(true);
    std::string text = "1";
    EXPECT_EQ(AskWhole(GraphicRenderer(), 5, 20, 14, "Count > ", text, 1, 12), 12);
    EXPECT_EQ(text, "3*4");
    char current = 'N';
    EXPECT_EQ(AskKey(GraphicRenderer(), 5, 30, "Save (Y/N) > ", "YN", current), 'Y');
    LeaveGraphicsScreen();
}

}  // namespace

namespace {

// Pixels of colour `colour` in a rectangle of the screen.
int InkIn(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += ScreenRaster().At(x, y) == colour;
    return n;
}

TEST(MessageArea, ATextLongerThanTheWindowKeepsItsLastLetterInside) {
    // 25 letters, 200 pixels, in a client area 199 wide: moved left, whole.
    Enter({});
    const std::string text = "Press a key to quit . . .";
    ActivateMessageWindow(true);
    ShowPromptLine(true, text);
    int left = 0, top = 0;
    ViewportOrigin(left, top);
    const int fg = CurrentDeviceColours().foreground;
    const int shown = InkIn(left, top, left + MessageWindow.innerWidth - 1, top + MessageWindow.innerHeight - 1, fg);
    SetClientViewport(ViewWindow, true);
    DrawText(5, 5, text);
    ViewportOrigin(left, top);
    EXPECT_EQ(shown, InkIn(left, top, left + 300, top + 20, fg));
    LeaveGraphicsScreen();
}

}  // namespace

namespace {

int shownItem = 0;

TEST(InfoLoop, APreviousAnswerBeyondTheItemsIsOfferedInsideThem) {
    // Node 25 was asked before the model shrank to ten nodes: Enter takes 10.
    Enter(Keys({Key::Enter, Key::Esc}));
    std::string text = "25";
    shownItem = 0;
    InfoLoop("nn=10", "Node > ", 10, text, [](int k) { shownItem = k; });
    EXPECT_EQ(shownItem, 10);
    EXPECT_EQ(text, "10");
    LeaveGraphicsScreen();
}

}  // namespace

namespace {

TEST(LoadDisplaySize, TheOfferedDefaultBringsTheFactorBackExactly) {
    // 3, then the default offered (a third, more digits than the field shows):
    // the factor is 1 again, not 0.999, and the symbols have their old size.
    Enter(Keys({'3', Key::Enter, Key::Enter}));
    LoadDisplayFactor() = 1.0;
    LoadSymbolSize() = 0.75;
    SetLoadDisplaySize();
    EXPECT_EQ(LoadDisplayFactor(), 3.0);
    SetLoadDisplaySize();
    EXPECT_EQ(LoadDisplayFactor(), 1.0);
    EXPECT_DOUBLE_EQ(LoadSymbolSize(), 0.75);
    LeaveGraphicsScreen();
}

}  // namespace
