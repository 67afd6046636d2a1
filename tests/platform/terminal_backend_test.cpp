#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/backend_terminal.h"
#include "platform/keys.h"
#include "tests/support/temp_dir.h"

namespace {
std::vector<int> Decode(const std::string& bytes, bool terminal) {
    KeyDecoder d(terminal);
    std::vector<int> keys;
    d.Feed(bytes, keys);
    // The decoder holds back bytes that may be the start of a sequence. Flush says that nothing
    // more is coming, which makes a lone "\x1b" an Esc and "\x1b[" an Esc and a '['.
    d.Flush(keys);
    return keys;
}
}  // namespace

TEST(KeyDecoder, TerminalSequences) {
    struct { const char* bytes; std::vector<int> keys; } table[] = {
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {Key::Up, Key::Down, Key::Right, Key::Left}},
        {"\x1bOA\x1bOD", {Key::Up, Key::Left}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         {Key::Home, Key::End, Key::Home, Key::End, Key::Home, Key::End, Key::Home, Key::End}},
        {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {Key::PgUp, Key::PgDn, Key::Ins, Key::Del}},
        {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[21~",
         {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5, Key::F6, Key::F10}},
        {"\x1b[11~\x1b[[A\x1b[[E", {Key::F1, Key::F1, Key::F5}},
        {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~",
         {Key::CtrlHome, Key::CtrlEnd, Key::CtrlPgUp, Key::CtrlPgDn}},
        {"\x1b[1;5C\x1b[1;5D\x1b[Z", {Key::CtrlRight, Key::CtrlLeft, Key::ShiftTab}},
        {"\x1b[1;2P\x1b[15;5~\x1b[1;3S", {Key::Extended + 84, Key::Extended + 98, Key::Extended + 107}},
        {"\x1bm\x1bV", {Key::AltM, Key::AltV}},
        {"\x1b" "1\x1b" "9\x1b" "0", {Key::Extended + 120, Key::Extended + 128, Key::Extended + 129}},  // as in the window
        {"\x1b", {Key::Esc}},
        {"\x1b\x1b[A", {Key::Esc, Key::Up}},
        {"\r\x7f\x08\t", {Key::Enter, Key::Backspace, Key::CtrlBackspace, Key::Tab}},
        {"\x1b[99~x", {'x'}},  // unknown sequence dropped whole
        {"\xE2\x94\x82\xC3\xA9", {0xB3, 0x82}},
        // A character CP437 lacks is refused, never a command; one it keeps at a
        // control position (the section sign at 21) would be Ctrl-U.
        {"\xE2\x82\xAC\xC2\xA7\xC3\xA4", {Key::NoCharacter, Key::NoCharacter, 0x84}},
        {"\x1b[", {Key::Esc, '['}},
    };
    for (auto& t : table) EXPECT_EQ(Decode(t.bytes, true), t.keys) << t.bytes + 1;
}

TEST(KeyDecoder, PipedBytesAreKeys) {
    struct { const char* bytes; std::vector<int> keys; } table[] = {
        {"AB\r\n", {'A', 'B', Key::Enter}},
        {"A\nB\n\n", {'A', Key::Enter, 'B', Key::Enter, Key::Enter}},
        {"\x1b" "N", {Key::Esc, 'N'}},  // no Alt keys from a pipe
        {"\x1b[A\x1bOA", {Key::Up, Key::Esc, 'O', 'A'}},
        {"\x08\x7f", {Key::Backspace, Key::CtrlBackspace}},
        {"\xff", {0x98}},  // no UTF-8: a Latin-1 character (y with diaeresis, CP437 152)
    };
    for (auto& t : table) EXPECT_EQ(Decode(t.bytes, false), t.keys) << t.bytes;
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
    KeyDecoder d(true);
    std::vector<int> keys;
    // Without a Flush the unfinished sequence stays in the decoder and gives no key, until "5H"
    // completes it as Ctrl-Home.
    d.Feed("\x1b[1;", keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(d.HasPending());
    d.Feed("5H", keys);
    EXPECT_EQ(keys, std::vector<int>{Key::CtrlHome});
}

TEST(ScreenDump, TrimsBlanksAndEmptyRowsAtTheEnd) {
    TextScreen s;
    s.Clear();
    s.cursorY = 1;
    s.Write("  TITLE   ");
    s.cursorX = 1;
    s.cursorY = 3;
    s.Write("\xDA\xC4\xBF");
    // Leading blanks and the empty row 2 are kept because they place what follows; blanks at the
    // end of a row and the rows after the third are dropped.
    EXPECT_EQ(ScreenDump(s), "  TITLE\n\n\u250C\u2500\u2510\n");
    TextScreen empty;
    EXPECT_EQ(ScreenDump(empty), "");
}

TEST(ScreenUpdate, OnlyChangedCells) {
    TextScreen a, b;
    b.cursorX = 5;
    b.cursorY = 2;
    b.attr = 0x1E;  // yellow on blue
    b.Write("X");
    // The cursor address is row first, so column 5 of row 2 is "2;5". In 1E the low digit, bright
    // yellow, becomes 93 and the high digit, blue, becomes 44.
    EXPECT_EQ(ScreenUpdate(&a, b, 80, 25), "\x1b[2;5H\x1b[0;93;44mX");
    EXPECT_EQ(ScreenUpdate(&b, b, 80, 25), "");
    b.attr = 0x84;
    b.Write("Y");
    // The Y stands directly after the X, so it needs no cursor move, only its colours: 84 is red
    // (31) on black (40) with the top bit set for blinking (5).
    EXPECT_EQ(ScreenUpdate(&a, b, 80, 25), "\x1b[2;5H\x1b[0;93;44mX\x1b[0;31;40;5mY");
    EXPECT_EQ(ScreenUpdate(&a, b, 3, 25), "");  // outside a narrow terminal
}

TEST(TerminalBackend, PipedInputAndPlainDumps) {
    TempDir d{"platform"};
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // All five bytes are in the pipe before the backend exists, so the first key test has
    // something to find.
    ASSERT_EQ(write(fds[1], "ab\x1b[A", 5), 5);
    int out = open((d / "out.txt").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    auto b = MakeTerminalBackend(fds[0], out);
    TextScreen& s = Screen();
    s.attr = 0x07;
    s.Clear();
    s.Write("Model name > ");
    EXPECT_TRUE(b->KeyPressed());
    EXPECT_EQ(b->ReadKey(), 'a');
    EXPECT_EQ(b->ReadKey(), 'b');  // same screen: no second dump
    s.Write("X");
    EXPECT_EQ(b->ReadKey(), Key::Up);
    EXPECT_FALSE(b->KeyPressed());  // nothing waiting, pipe still open
    close(fds[1]);
    EXPECT_FALSE(b->KeyPressed());  // end of input is not a key
    // After the end of the input each further read gives Esc, which lets a program back out of its
    // prompts one by one.
    EXPECT_EQ(b->ReadKey(), Key::Esc);
    EXPECT_EQ(b->ReadKey(), Key::Esc);
    s.Clear();
    s.Write("Bye");
    b->Shutdown();
    close(out);
    close(fds[0]);
    // Three dumps with "----" between them: the first wait, the wait after the X was added, and
    // the last screen at Shutdown, which no key read would have shown. The blank after '>' is
    // trimmed until the X follows it.
    EXPECT_EQ(d.Get("out.txt"), "Model name >\n----\nModel name > X\n----\nBye\n");
}

namespace {
// Everything the backend wrote to the terminal so far.
std::string Drain(int master) {
    std::string out;
    char buf[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) break;
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    return out;
}

// A pseudo-terminal pair of the given size, closed at the end of the test;
// master is -1 when the system has none.
struct Pty {
    int master = -1, slave = -1;
    Pty(unsigned short rows, unsigned short cols) {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            master = slave = -1;
            return;
        }
        winsize ws{rows, cols, 0, 0};
        ioctl(slave, TIOCSWINSZ, &ws);
    }
    ~Pty() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
};
}  // namespace

TEST(TerminalBackend, RawModeAlternateScreenAndRestore) {
    const Pty pty(25, 80);
    if (pty.master < 0) GTEST_SKIP() << "no pseudo-terminals here";
    const int master = pty.master, slave = pty.slave;
    auto b = MakeTerminalBackend(slave, slave);
    termios t;
    tcgetattr(slave, &t);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    TextScreen& s = Screen();
    s.attr = 0x07;
    s.Clear();
    s.Write("Hello");
    s.cursorStart = 0;
    s.cursorEnd = 13;
    b->Present();
    std::string first = Drain(master);
    EXPECT_NE(first.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(first.find("Hello"), std::string::npos);
    EXPECT_NE(first.find("\x1b[1 q"), std::string::npos);  // block cursor
    s.cursorX = 1;
    s.Write("J");
    b->Present();
    std::string second = Drain(master);
    EXPECT_NE(second.find("\x1b[1;1H\x1b[0;37;40mJ"), std::string::npos);
    EXPECT_EQ(second.find("ello"), std::string::npos);  // unchanged cells are not sent again

    ASSERT_EQ(write(master, "\x1b[1;5H", 6), 6);
    EXPECT_EQ(b->ReadKey(), Key::CtrlHome);
    ASSERT_EQ(write(master, "\x1b", 1), 1);
    EXPECT_EQ(b->ReadKey(), Key::Esc);  // alone for a moment: Esc
    ASSERT_EQ(write(master, "\x1bx", 2), 2);
    EXPECT_EQ(b->ReadKey(), Key::AltX);
    EXPECT_FALSE(b->KeyPressed());
    b->Shutdown();
    EXPECT_NE(Drain(master).find("\x1b[?1049l"), std::string::npos);
    tcgetattr(slave, &t);
    EXPECT_NE(t.c_lflag & ICANON, 0u);
}

// A window resized while the program waits for a key is redrawn at once, not at
// the next key.
TEST(TerminalBackend, ResizeWhileWaitingRedrawsAtOnce) {
    const Pty pty(25, 80);
    if (pty.master < 0) GTEST_SKIP() << "no pseudo-terminals here";
    const int master = pty.master, slave = pty.slave;
    auto b = MakeTerminalBackend(slave, slave);
    TextScreen& s = Screen();
    s.attr = 0x07;
    s.Clear();
    s.Write("Hello");
    b->Present();
    Drain(master);

    const pthread_t waiting = pthread_self();
    std::string redrawn;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        winsize larger{30, 100, 0, 0};
        ioctl(slave, TIOCSWINSZ, &larger);
        pthread_kill(waiting, SIGWINCH);
        for (int i = 0; i < 100 && redrawn.find("Hello") == std::string::npos; ++i) redrawn += Drain(master);
        if (write(master, "x", 1) != 1) {}
    });
    EXPECT_EQ(b->ReadKey(), 'x');
    user.join();
    EXPECT_NE(redrawn.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(redrawn.find("Hello"), std::string::npos);
    b->Shutdown();
}

// Smaller than 80 x 25: one line asks for room and the program waits; given the
// room, the screen comes back whole, centred on a larger terminal.
TEST(TerminalBackend, SmallTerminalAsksForRoomLargeOneCentres) {
    const Pty pty(20, 60);
    if (pty.master < 0) GTEST_SKIP() << "no pseudo-terminals here";
    const int master = pty.master, slave = pty.slave;
    auto b = MakeTerminalBackend(slave, slave);
    Drain(master);
    TextScreen& s = Screen();
    s.attr = 0x07;
    s.Clear();
    s.Write("Hello");
    std::string shown;
    std::thread user([&] {
        for (int i = 0; i < 100 && shown.find("(now 60 x 20)") == std::string::npos; ++i) shown += Drain(master);
        winsize larger{31, 100, 0, 0};
        ioctl(slave, TIOCSWINSZ, &larger);
        for (int i = 0; i < 100 && shown.find("Hello") == std::string::npos; ++i) shown += Drain(master);
    });
    b->Present();
    user.join();
    EXPECT_NE(shown.find("\x1b[1;1HPlease enlarge the terminal to 80 x 25 (now 60 x 20)."), std::string::npos);
    EXPECT_NE(shown.find("\x1b[4;11H\x1b[0;37;40mHello"), std::string::npos);  // rows 4 .. 28, columns 11 .. 90
    b->Shutdown();
}

// The end of piped keys is the user's end: a normal one, said on standard error.
TEST(TerminalBackendDeathTest, ProgramThatIgnoresEscAfterEndOfInputEndsNormally) {
    EXPECT_EXIT(
        {
            int fds[2];
            if (pipe(fds) != 0) std::exit(1);
            close(fds[1]);
            int null = open("/dev/null", O_WRONLY);
            InstallBackend(MakeTerminalBackend(fds[0], null));
            for (;;) CurrentBackend().ReadKey();  // a prompt that does not take Esc
        },
        ::testing::ExitedWithCode(0), ": input ended while the program still waits for keys\n");
}
