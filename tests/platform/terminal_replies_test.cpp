// Terminal answers and mouse reports are taken out of the input before the keys.
#include <gtest/gtest.h>

#include <random>

#include "platform/backend_terminal.h"
#include "platform/keys.h"
#include "platform/terminal_replies.h"

namespace {
struct Split {
    std::string keys;
    std::vector<TerminalReply> replies;
};
// Runs the reads in order through one fresh splitter, whose state carries a sequence cut between
// them. Without flush, an unfinished tail stays in the splitter and appears in neither keys nor
// replies.
Split SplitAll(const std::vector<std::string>& reads, bool flush = true) {
    ReplySplitter s;
    Split out;
    for (const std::string& r : reads) s.Feed(r, out.keys, out.replies);
    // Stands for "nothing more comes": a held lone Esc is released as a key, while the start of a
    // reply is thrown away.
    if (flush) s.Flush(out.keys);
    return out;
}
}  // namespace

TEST(ReplySplitter, RepliesLeaveTheKeysAsTheyWere) {
    struct Case {
        std::vector<std::string> reads;
        std::string keys;
        std::vector<TerminalReply::Kind> kinds;
    } table[] = {
        {{"ab\x1b[?63;1;4;22c" "cd"}, "abcd", {TerminalReply::DeviceAttributes}},
        {{"\x1b[6;16;8t\x1b[4;480;640t"}, "", {TerminalReply::CellSize, TerminalReply::TextAreaSize}},
        {{"\x1b_Gi=31;OK\x1b\\x"}, "x", {TerminalReply::KittyGraphics}},
        {{"\x1b[?1016;2$y"}, "", {TerminalReply::ModeReport}},
        {{"\x1b[<0;10;5M\x1b[<0;10;5m"}, "", {TerminalReply::Mouse, TerminalReply::Mouse}},
        {{"\x1b[M !!\x1b[M#!!a"}, "a", {TerminalReply::Mouse, TerminalReply::Mouse}},  // the old form
        {{"\x1b[M ", "!!"}, "", {TerminalReply::Mouse}},
        // Cut anywhere: kept until the rest comes.
        {{"\x1b", "[<0;1", "0;5M", "q"}, "q", {TerminalReply::Mouse}},
        {{"\x1b_Gi=31;", "OK\x1b", "\\"}, "", {TerminalReply::KittyGraphics}},
        // Keys go through whole, for the key decoder.
        {{"\x1b[A\x1bOP\x1b[15~\x1b[1;5H"}, "\x1b[A\x1bOP\x1b[15~\x1b[1;5H", {}},
        {{"\x1b", "[", "A"}, "\x1b[A", {}},
        {{"\x1b[[A\x1bm\x1b_x"}, "\x1b[[A\x1bm\x1b_x", {}},
        // A lone Esc is a key once nothing more comes; a cut reply is dropped.
        {{"\x1b"}, "\x1b", {}},
        {{"a\x1b[<0;3"}, "a", {}},
        {{"\x1b_Gi=31;O"}, "", {}},
        {{"\x1b[?63"}, "", {}},
    };
    for (const Case& c : table) {
        const Split s = SplitAll(c.reads);
        std::string shown;
        for (const std::string& r : c.reads) shown += r + "|";
        // On failure the reads are shown with a bar after each, so the place of the cut is
        // visible.
        EXPECT_EQ(s.keys, c.keys) << shown;
        // Must stop the test on a mismatch, since the loop below indexes replies by the expected
        // count.
        ASSERT_EQ(s.replies.size(), c.kinds.size()) << shown;
        for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(s.replies[i].kind, c.kinds[i]) << shown;
    }
}

TEST(ReplySplitter, FactsFromTheAnswers) {
    TerminalFacts f;
    // Sizes come height first: "6;20;10t" is a cell 10 wide and 20 high, "4;600;800t" an area 800
    // wide. The 4 among the device attributes means sixel.
    const Split s =
        SplitAll({"\x1b[?62;4;22c\x1b[6;20;10t\x1b[4;600;800t\x1b_Gi=31;OK\x1b\\\x1b[?1016;1$y\x1b[?2;0;1000;1000S"});
    for (const TerminalReply& r : s.replies) f.Take(r);
    EXPECT_TRUE(f.answered && f.sixel && f.kitty && f.pixelMouse);
    EXPECT_EQ(f.cellW, 10);
    EXPECT_EQ(f.cellH, 20);
    EXPECT_EQ(f.areaW, 800);
    EXPECT_EQ(f.sixelMaxW, 1000);
    // The same questions answered with a no: attributes without 4, a kitty error, mode 1016
    // unknown, a cell of size zero and a failed sixel size query. The terminal still counts as
    // having answered.
    TerminalFacts none;
    // The loop's reference binds to a member of the returned Split, which keeps the whole
    // temporary alive. An accessor returning a reference would not.
    for (const TerminalReply& r : SplitAll({"\x1b[?62;22c\x1b_Gi=31;ENOENT:x\x1b\\\x1b[?1016;0$y\x1b[6;0;0t\x1b[?2;3;0S"}).replies)
        none.Take(r);
    EXPECT_TRUE(none.answered);
    EXPECT_FALSE(none.sixel || none.kitty || none.pixelMouse);
    EXPECT_EQ(none.cellW, 0);
    EXPECT_EQ(none.sixelMaxW, 0);
}

// Any bytes, cut anywhere: nothing breaks, and how the input was cut into
// reads never changes what becomes keys and replies.
TEST(ReplySplitter, AnyBytesCutAnywhere) {
    // A fixed seed gives the same inputs on each run, so the round number printed on failure is
    // enough to find the case again.
    std::mt19937 rng(22);
    // Fragments of real sequences, so that random joins often form whole or nearly whole replies,
    // which purely random bytes would seldom do.
    const std::string pieces[] = {"\x1b", "[", "<", "?", "_", "G", ";", "0", "4", "M", "m", "c", "t", "$", "y",
                                  "\\", "\x07", "A", "~", "1", "\xc3", "\xa9", "x", "OK"};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i)
            bytes += rng() % 8 == 0 ? std::string(1, char(rng() % 256)) : pieces[rng() % std::size(pieces)];
        std::vector<std::string> reads;
        for (size_t at = 0; at < bytes.size();) {
            // From 1 to 5 bytes, never 0, so the loop always advances; substr shortens the last
            // piece.
            const size_t len = 1 + rng() % 5;
            reads.push_back(bytes.substr(at, len));
            at += len;
        }
        // Neither side is flushed: the comparison covers what the splitter has settled by itself
        // after the same bytes.
        const Split whole = SplitAll({bytes}, false), cut = SplitAll(reads, false);
        ASSERT_EQ(whole.keys, cut.keys) << round;
        ASSERT_EQ(whole.replies.size(), cut.replies.size()) << round;
        // And the keys decode without trouble.
        KeyDecoder d(true);
        std::vector<int> keys;
        d.Feed(cut.keys, keys);
        d.Flush(keys);
    }
}

TEST(TerminalMouse, PressesCountOnceAndMotionOnlyMoves) {
    TerminalMouse m;
    // Maps terminal coordinates to raster coordinates unchanged, so the numbers reported below are
    // the ones expected back.
    auto same = [](int cx, int cy, int& x, int& y) { x = cx, y = cy; };
    auto report = [&](int code, int x, int y, bool press) {
        TerminalReply r;
        r.kind = TerminalReply::Mouse;
        r.values = {code, x, y};
        r.press = press;
        m.Take(r, same);
    };
    // The release arrives before anyone reads, yet the click must not be lost: the press is kept
    // until the first Read, which reports it once and clears it.
    report(0, 10, 20, true);
    report(0, 10, 20, false);  // pressed and released between two reads
    MouseState s = m.Read();
    EXPECT_TRUE(s.left);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 20);
    EXPECT_FALSE(m.Read().left);
    report(2, 3, 4, true);
    EXPECT_TRUE(m.Held());
    // 32 added to the button code marks motion. It moves the position from 3 to 7 but is no new
    // press; the right button seen below comes from the report before it.
    report(32 + 2, 7, 8, true);  // drag
    s = m.Read();
    EXPECT_TRUE(s.right);
    EXPECT_EQ(s.x, 7);
    report(2, 7, 8, false);
    EXPECT_FALSE(m.Held());
    report(2, 7, 8, true);
    // Code 3 names no button and comes with press set, so the code alone must be enough to release
    // the held right button.
    report(3, 7, 8, true);  // the old form's release: every button up
    EXPECT_FALSE(m.Held());
    // Uses up the press made just above, so the next Read can show only what the wheel report did.
    m.Read();
    // Codes from 64 are the wheel. Even its position is ignored, so x stays 7 and does not become
    // 50.
    report(64, 50, 50, true);  // wheel: nothing
    s = m.Read();
    EXPECT_FALSE(s.left || s.right);
    EXPECT_EQ(s.x, 7);
}
