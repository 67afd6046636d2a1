/*
 * Checks the 80 by 25 text screen held in memory and the conversion between code page 437 and
 * Unicode. Writing and clearing stamp cells with the screen's current attribute. Cursor positions
 * and RowText count from 1, while the cells array counts from 0, row first.
 */
#include <gtest/gtest.h>

#include "platform/colour.h"
#include "platform/text_screen.h"

TEST(TextScreen, AttributePacksForegroundBackgroundAndBlink) {
    struct Case { int fg, bg; uint8_t attr; };
    const Case cases[] = {
        {LightGray, Black, 0x07},  {White, Magenta, 0x5F}, {Blue, LightGray, 0x71},
        {White, LightBlue, 0x1F},  // no bright backgrounds: the high bit is dropped
        {Red + 16, LightGray, 0xF4},  // a foreground above 15 blinks in its low nibble
    };
    // Red + 16 on LightGray is 20 on 7: low nibble 4, background 0x70 and blink bit 0x80 make
    // 0xF4.
    for (const Case& c : cases) EXPECT_EQ(TextAttr(c.fg, c.bg), c.attr) << c.fg << "/" << c.bg;
}

TEST(TextScreen, WriteAdvancesAndStopsAtTheRightEdge) {
    TextScreen s;
    s.attr = 0x1F;
    s.Clear();
    s.cursorX = 76;
    s.cursorY = 3;
    s.Write("ABCDEFGH");
    // Columns 76 to 80 hold five characters, so F, G and H are dropped.
    EXPECT_EQ(s.RowText(3).substr(75), "ABCDE");
    EXPECT_EQ(s.RowText(4), std::string(80, ' '));  // nothing wrapped
    EXPECT_EQ(s.cells[2][79].attr, 0x1F);
    s.Put(0, 1, 'X');   // outside: ignored
    s.Put(81, 1, 'X');
    s.Put(1, 26, 'X');
    EXPECT_EQ(s.RowText(1), std::string(80, ' '));
}

TEST(TextScreen, ClearToEolUsesTheCurrentAttribute) {
    TextScreen s;
    s.cursorX = 1;
    s.cursorY = 2;
    s.Write("HELLO WORLD");
    s.attr = 0x47;
    s.ClearToEol(6, 2);
    EXPECT_EQ(s.RowText(2).substr(0, 12), "HELLO       ");
    EXPECT_EQ(s.cells[1][4].attr, 0x07);
    // Column 6 is index 5, the first cell cleared; index 4 keeps the default 0x07.
    EXPECT_EQ(s.cells[1][5].attr, 0x47);
    s.Clear();
    EXPECT_EQ(s.cursorX, 1);
    EXPECT_EQ(s.cursorY, 1);
    EXPECT_EQ(s.cells[24][79].attr, 0x47);
}

TEST(Cp437, ShowsTheVideoGlyphs) {
    EXPECT_EQ(Cp437ToUtf8('A'), "A");
    EXPECT_EQ(Cp437ToUtf8(0), " ");
    EXPECT_EQ(Cp437ToUtf8(1), "\u263A");
    EXPECT_EQ(Cp437ToUtf8(0xB3), "\u2502");
    EXPECT_EQ(Cp437ToUtf8(0xC4), "\u2500");
    EXPECT_EQ(Cp437ToUtf8(0xDB), "\u2588");
    EXPECT_EQ(Cp437ToUtf8(0xE1), "\u00DF");
    EXPECT_EQ(Cp437ToUtf8(0xFF), "\u00A0");
    EXPECT_EQ(Cp437TextToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
}

TEST(Cp437, EveryCharacterComesBack) {
    // Starts at 1 because 0 is shown as a blank and could not be told from character 32.
    for (int c = 1; c < 256; ++c) {
        std::string u = Cp437ToUtf8(uint8_t(c));
        // Decode the UTF-8 again.
        uint32_t cp = 0;
        unsigned char b = u[0];
        if (b < 0x80) cp = b;
        else if (b < 0xE0) cp = ((b & 0x1F) << 6) | (u[1] & 0x3F);
        else cp = ((b & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
        EXPECT_EQ(UnicodeToCp437(cp), c) << "character " << c;
    }
    EXPECT_EQ(UnicodeToCp437(0x4E2D), -1);
    // Control code 13 maps to itself, although character 13 also has a glyph that maps back to it.
    EXPECT_EQ(UnicodeToCp437(13), 13);
}
