#include <gtest/gtest.h>

#include "platform/keys.h"

#include <random>
#include <string>
#include <vector>

#include "platform/backend_terminal.h"
#include "platform/text_screen.h"

// The PC scan codes of the named keys, each above every character code.
TEST(Keys, ExtendedCodesAreScanCodesAboveTheCharacters) {
    struct { int code; int scan; } table[] = {
        {Key::Home, 71}, {Key::Up, 72}, {Key::PgUp, 73}, {Key::Left, 75}, {Key::Right, 77},
        {Key::End, 79}, {Key::Down, 80}, {Key::PgDn, 81}, {Key::Ins, 82}, {Key::Del, 83},
        {Key::AltM, 50}, {Key::AltV, 47}, {Key::CtrlEnd, 117}, {Key::CtrlPgDn, 118},
        {Key::CtrlHome, 119}, {Key::CtrlPgUp, 132}, {Key::F1, 59}, {Key::F2, 60}, {Key::F3, 61},
        {Key::F4, 62}, {Key::F5, 63}, {Key::F6, 64}, {Key::F10, 68},
    };
    for (auto& t : table) {
        EXPECT_EQ(t.code, Key::OfScan(t.scan)) << t.scan;
        EXPECT_FALSE(Key::IsCharacter(t.code)) << t.scan;
    }
    for (int c = 1; c <= 255; ++c) EXPECT_TRUE(Key::IsCharacter(c)) << c;
    EXPECT_FALSE(Key::IsCharacter(Key::NoCharacter));
    EXPECT_FALSE(Key::IsCharacter(0));
}

TEST(Keys, AltOfLetterFollowsTheKeyboardRows) {
    EXPECT_EQ(Key::AltOfLetter('M'), Key::AltM);
    EXPECT_EQ(Key::AltOfLetter('v'), Key::AltV);
    EXPECT_EQ(Key::AltOfLetter('Q'), Key::Extended + 16);
    EXPECT_EQ(Key::AltOfLetter('A'), Key::Extended + 30);
    EXPECT_EQ(Key::AltOfLetter('Z'), Key::Extended + 44);
    EXPECT_EQ(Key::AltOfLetter('1'), 0);
    EXPECT_EQ(Key::AltOfLetter('@'), 0);
    // Every letter has its own code.
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = char(a + 1); b <= 'Z'; ++b) EXPECT_NE(Key::AltOfLetter(a), Key::AltOfLetter(b));
}

TEST(TypedCharacters, Utf8BecomesCp437OrIsRefused) {
    struct { const char* utf8; std::vector<int> keys; } table[] = {
        {"Tr\xC3\xA4ger", {'T', 'r', 0x84, 'g', 'e', 'r'}},
        {"\xC3\xA9t\xC3\xA9", {0x82, 't', 0x82}},
        {"\xC3\xB1\xC2\xB0@\\{", {0xA4, 0xF8, '@', '\\', '{'}},
        {"\xE2\x82\xAC", {Key::NoCharacter}},         // euro sign: not in CP437
        {"\xC2\xA7", {Key::NoCharacter}},              // section sign: CP437 21, Ctrl-U
        {"\xE2\x98\xBA", {Key::NoCharacter}},         // smiley: CP437 1, Ctrl-A
        {"\xF0\x9F\x98\x80x", {Key::NoCharacter, 'x'}},
        {"\xC0\xAF", {Key::NoCharacter, Key::NoCharacter}},  // overlong '/': two Latin-1 bytes, no '/'
        {"\xED\xA0\x80", {0xA1, 0xFF, Key::NoCharacter}},   // a surrogate: three Latin-1 bytes
        {"\xE4", {0x84}},                               // Latin-1 a-umlaut from a non-UTF-8 terminal
        {"\xC3", {Key::NoCharacter}},                   // cut short: Latin-1 A-tilde has no CP437 code
    };
    for (auto& t : table) {
        std::vector<int> keys;
        AppendTypedKeys(t.utf8, keys);
        EXPECT_EQ(keys, t.keys) << t.utf8;
    }
}

TEST(TypedCharacters, AnyBytesGiveCharactersOrTheRefusal) {
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(size_t(rng() % 12), '\0');
        for (char& c : bytes) c = char(rng() % 256);
        std::vector<int> keys;
        AppendTypedKeys(bytes, keys);
        EXPECT_LE(keys.size(), bytes.size());
        for (int k : keys) EXPECT_TRUE(Key::IsCharacter(k) || k == Key::NoCharacter) << k;
    }
}

// Random bytes in random pieces, from a terminal and from a pipe: every key is a
// character, an extended key or the refusal, and nothing is left behind.
TEST(TypedCharacters, DecoderSurvivesAnyBytes) {
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        KeyDecoder d(round % 2 == 0);
        std::vector<int> keys;
        for (int piece = int(rng() % 4); piece >= 0; --piece) {
            std::string bytes(size_t(rng() % 9), '\0');
            for (char& c : bytes) c = char(rng() % 4 == 0 ? 0x1b : rng() % 256);
            d.Feed(bytes, keys);
        }
        d.Flush(keys);
        EXPECT_FALSE(d.HasPending());
        for (int k : keys) EXPECT_TRUE((k >= 1 && k <= Key::LastCode) || k == Key::NoCharacter) << k;
    }
}

// Names live in CP437 in the program and in UTF-8 on the disk; the way back
// gives the same name, and a name CP437 cannot spell stays as the disk has it.
TEST(FileNameSpelling, Cp437AndUtf8RoundTrip) {
    struct { std::string program, disk; } table[] = {
        {"TR\x84GER.Z3E", "TR\xC3\xA4GER.Z3E"},
        {"\x82T\x82", "\xC3\xA9T\xC3\xA9"},
        {"PLAIN.Z3E", "PLAIN.Z3E"},
        {"/home/jos\x82/models/", "/home/jos\xC3\xA9/models/"},
    };
    for (auto& t : table) {
        EXPECT_EQ(DiskName(t.program), t.disk) << t.program;
        EXPECT_EQ(NameFromDisk(t.disk), t.program) << t.disk;
    }
    const std::string cjk = "\xE7\x94\xA8\xE6\x88\xB7";  // no CP437 spelling
    EXPECT_EQ(NameFromDisk(cjk), cjk);
    EXPECT_EQ(DiskName(cjk), cjk);
    const std::string latin1 = "Tr\xE4ger";  // not UTF-8 on the disk: kept as it is
    EXPECT_EQ(NameFromDisk(latin1), latin1);
}
