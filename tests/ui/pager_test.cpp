// The pager: the first line after each navigation key for texts longer, shorter
// and as long as a page, the page with its counter, and the key loop.
#include "ui/pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "tests/ui/fake_keys.h"
#include "ui/console.h"

TEST(Pager, FirstLineAfterAKeyStaysOnTheText) {
    struct Case { int count, rows, first, key, expected; };
    const Case cases[] = {
        // 100 lines on 22 rows: the last page starts at 79; one line more than a page.
        {100, 22, 5, Key::Up, 4},      {100, 22, 5, Key::Down, 6},    {100, 22, 1, Key::Up, 1},
        {100, 22, 79, Key::Down, 79},  {100, 22, 1, Key::PgDn, 23},   {100, 22, 70, Key::PgDn, 79},
        {100, 22, 79, Key::PgUp, 57},  {100, 22, 10, Key::PgUp, 1},   {100, 22, 1, Key::End, 79},
        {100, 22, 50, Key::Home, 1},   {100, 23, 1, Key::End, 78},    {100, 23, 1, Key::PgDn, 24},
        {23, 22, 1, Key::End, 2},      {23, 22, 2, Key::PgDn, 2},
        // As long as a page, shorter, and empty: the page never moves.
        {22, 22, 1, Key::Down, 1},     {22, 22, 1, Key::End, 1},      {10, 22, 1, Key::PgDn, 1},
        {10, 22, 1, Key::End, 1},      {10, 22, 1, Key::Down, 1},     {0, 22, 1, Key::End, 1},
        {0, 22, 1, Key::Up, 1},
        // Other keys leave the first line.
        {100, 22, 40, 'x', 40},        {100, 22, 40, Key::F3, 40},    {100, 22, 5, Key::Left, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagerFirstAfterKey(c.first, c.key, c.count, c.rows), c.expected)
            << c.count << " lines on " << c.rows << " rows, from " << c.first << " key " << c.key;
    EXPECT_EQ(PagerRows(2), 23);
    EXPECT_EQ(PagerRows(3), 22);
}

TEST(Pager, PageStopsAfterTheLastLineAndCountsWhatItShows) {
    UseKeys({});
    const std::vector<std::string> lines = {"one", "two", std::string(30, 'x')};
    ShowPagerPage({4, 12, "lead "}, lines, 2);
    EXPECT_EQ(Row(3), Padded(""));
    EXPECT_EQ(Row(4), Padded("two" + std::string(9, ' ')));
    EXPECT_EQ(Row(5), Padded(std::string(12, 'x')));  // cut at the width
    EXPECT_EQ(Row(6), Padded(""));
    EXPECT_EQ(Row(25), Padded("lead 3/3    "));
    EXPECT_EQ(Screen().cells[3][0].attr, 0x1F);   // white on blue
    EXPECT_EQ(Screen().cells[3][11].attr, 0x1F);
    EXPECT_EQ(Screen().cells[3][12].attr, 0x07);  // beyond the width nothing is written
    EXPECT_EQ(Screen().cells[24][0].attr, 0x2F);  // white on green
    EXPECT_EQ(Screen().attr, 0x0F);               // white on black after
}

TEST(Pager, KeysGoToTheCallerWithThePageTheyWereReadOn) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 30; ++n) lines.push_back("L" + std::to_string(n));
    FakeKeys& keys = UseKeys({Key::Down, 'p', Key::End, Key::F1, Key::Esc, 'z'});
    std::vector<std::pair<int, int>> seen;
    RunPager({3, 79, ""}, lines, ReadKeyCode, [&](int key, int first) { seen.emplace_back(key, first); });
    const std::vector<std::pair<int, int>> expected = {{Key::Down, 1}, {'p', 2}, {Key::End, 2}, {Key::F1, 9}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(keys.Left(), 1u);  // Esc ended the loop
    EXPECT_EQ(Row(3), Padded("L9" + std::string(77, ' ')));
    EXPECT_EQ(Row(24), Padded("L30" + std::string(76, ' ')));
    EXPECT_EQ(Row(25), Padded("30/30" + std::string(74, ' ')));
}
