/*
 * Pins the numbers that programs compare key presses with, both the named constants and the codes
 * AltOfLetter computes, so that the two agree.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"

TEST(Keys, ExtendedCodesAreScanCodePlus128) {
    // Home has scan code 71, giving 71 + 128 = 199. Ctrl-PgUp stands apart: its code is already
    // 132.
    struct { int code; int expected; } table[] = {
        {Key::Home, 199}, {Key::Up, 200}, {Key::PgUp, 201}, {Key::Left, 203}, {Key::Right, 205},
        {Key::End, 207}, {Key::Down, 208}, {Key::PgDn, 209}, {Key::Ins, 210}, {Key::Del, 211},
        {Key::AltM, 178}, {Key::AltV, 175}, {Key::CtrlEnd, 245}, {Key::CtrlPgDn, 246},
        {Key::CtrlHome, 247}, {Key::CtrlPgUp, 132}, {Key::F1, 187}, {Key::F2, 188}, {Key::F3, 189},
        {Key::F4, 190}, {Key::F5, 191}, {Key::F6, 192}, {Key::F10, 196},
    };
    for (auto& t : table) EXPECT_EQ(t.code, t.expected);
}

TEST(Keys, AltOfLetterFollowsTheKeyboardRows) {
    EXPECT_EQ(Key::AltOfLetter('M'), Key::AltM);
    EXPECT_EQ(Key::AltOfLetter('v'), Key::AltV);
    // Q, A and Z start the three letter rows, at scan codes 16, 30 and 44.
    EXPECT_EQ(Key::AltOfLetter('Q'), 128 + 16);
    EXPECT_EQ(Key::AltOfLetter('A'), 128 + 30);
    EXPECT_EQ(Key::AltOfLetter('Z'), 128 + 44);
    EXPECT_EQ(Key::AltOfLetter('1'), 0);
    // '@' comes just before 'A' in ASCII, so it tests the lower bound.
    EXPECT_EQ(Key::AltOfLetter('@'), 0);
    // Every letter has its own code.
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = char(a + 1); b <= 'Z'; ++b) EXPECT_NE(Key::AltOfLetter(a), Key::AltOfLetter(b));
}
