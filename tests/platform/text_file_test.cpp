/*
 * Runs TextFile against real files in temporary directories: reading numbers and lines, mapping
 * failures to result codes, and replacing, extending or refusing to replace a file. A failure
 * stays pending across TextFile objects until IOResult or IoStatus hands it back and clears it,
 * and meanwhile reads are skipped. The tests therefore drain the result before they start and
 * again after an expected failure. Reading goes Assign, Reset, then the Read calls; writing goes
 * Assign, Rewrite or Append, the Write calls, then Close, which puts rewritten content in place.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.h"
#include "tests/platform/file_size_limit.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace {
// Gives a test an open file holding the given content. The file object is declared after the
// directory, so it is destroyed first, while its directory object still exists.
struct Reader {
    TempDir dir{"platform"};
    TextFile f;
    explicit Reader(const std::string& content) {
        // Drops a result left by an earlier test; while one is pending, the EXPECT below would
        // report that old failure instead of this Reset's.
        IOResult();
        dir.Put("in.txt", content);
        f.Assign(dir / "in.txt");
        f.Reset();
        EXPECT_EQ(IOResult(), 0);
    }
};
}  // namespace

TEST(TextFileRead, NumbersSkipBlanksTabsAndLineEnds) {
    // The first value of a row goes through ReadInt, so it must be whole; the other two go through
    // ReadReal. The row "7 .5 6." shows that digits may be absent on either side of the point.
    struct { const char* text; double values[3]; } table[] = {
        {"1 2 3", {1, 2, 3}},
        {"  1\t\t2.5E+00   -3.0000E-01\r\n", {1, 2.5, -0.3}},
        {"1\n\n\n2\r\n\r\n3", {1, 2, 3}},
        {"\t1\r\n 2.9000E+07\n+4", {1, 2.9e7, 4}},
        {"7 .5 6.", {7, 0.5, 6}},
        {"1 1E-999 3", {1, 0, 3}},  // an underflow reads as zero
    };
    for (auto& t : table) {
        Reader r(t.text);
        EXPECT_EQ(r.f.ReadInt(), long(t.values[0])) << t.text;
        EXPECT_DOUBLE_EQ(r.f.ReadReal(), t.values[1]) << t.text;
        EXPECT_DOUBLE_EQ(r.f.ReadReal(), t.values[2]) << t.text;
        EXPECT_EQ(IOResult(), 0) << t.text;
    }
}

TEST(TextFileRead, BadNumbersGive106AndEarlyEndGives100) {
    // The flag picks ReadInt or ReadReal. The whole numbers mark the 32-bit limits: -2147483648
    // fits, 2147483648 does not. A 0x1A byte ends the file, so the 5 after it is not reached and
    // the code is 100. The last two rows are 255 and 256 characters long; both values lie within a
    // double's range, so it is the length that refuses the second.
    struct { std::string text; bool whole; int code; } table[] = {
        {"abc", false, 106},        {"1.5", true, 106},      {"12,5", false, 106},
        {"1E", false, 106},         {"--1", true, 106},      {"1e999", false, 106},
        {"99999999999", true, 106}, {"2147483648", true, 106}, {"-2147483648", true, 0},
        {"", true, 100},            {"  \r\n\t ", false, 100}, {"\x1a 5", true, 100},
        {std::string(5000, '9'), true, 106},
        {"\x01", true, 106},
        {"1" + std::string(254, '0'), false, 0},    // as long as a text may be
        {"1" + std::string(255, '0'), false, 106},  // longer than any number
    };
    for (auto& t : table) {
        // A fresh file for each row keeps one row's read position from reaching the next.
        Reader r(t.text);
        if (t.whole) r.f.ReadInt();
        else r.f.ReadReal();
        EXPECT_EQ(IOResult(), t.code) << t.text;
    }
}

TEST(TextFileRead, AFailureBlocksTheFileUntilTheResultIsRead) {
    Reader r("x 5 6");
    r.f.ReadInt();
    EXPECT_EQ(r.f.ReadInt(), 0);  // skipped: 106 still pending
    EXPECT_EQ(IOResult(), 106);
    // The blocked call consumed nothing: the first read used up "x", and 5 is still next.
    EXPECT_EQ(r.f.ReadInt(), 5);
    EXPECT_EQ(IOResult(), 0);
}

TEST(TextFileRead, AnOversizedNumberIsPassedOverWithoutBeingKept) {
    // The whole run of digits must be consumed even though it is refused; otherwise the ReadInt
    // below would start inside the sevens instead of at 5.
    Reader r(std::string(4'000'000, '7') + " 5");
    EXPECT_EQ(r.f.ReadReal(), 0.0);
    EXPECT_EQ(IOResult(), 106);
    EXPECT_EQ(r.f.ReadInt(), 5);
    EXPECT_EQ(IOResult(), 0);
}

// A failure names the file it concerns, as the caller named it, until it is read;
// the first failure keeps its file when a second one follows.
TEST(TextFileRead, FailureNamesItsFile) {
    TempDir d;
    d.Put("BAD.TXT", "x\r\n");
    TextFile missing;
    missing.Assign(d / "MISSING.TXT");
    missing.Reset();
    TextFile bad;
    bad.Assign(d / "BAD.TXT");
    bad.Reset();
    bad.ReadInt();  // 106, but the first failure stays pending
    // IoStatus clears the pending failure as it returns it, so the code and the file are checked
    // on one saved copy.
    Status s = IoStatus();
    EXPECT_EQ(s.IoCode(), 2);
    EXPECT_EQ(s.File(), d / "MISSING.TXT");
    EXPECT_EQ(IoStatus().File(), "");  // read: nothing pending any more
    bad.Close();
    // Discards whatever the Close left pending, so that the next Reset is not blocked and the 106
    // below belongs to this file's own read.
    IOResult();
    bad.Reset();
    bad.ReadInt();
    s = IoStatus();
    EXPECT_EQ(s.IoCode(), 106);
    EXPECT_EQ(s.File(), d / "BAD.TXT");
    EXPECT_EQ(Status::Message("Ele. 1.").About("M.Z3E").File(), "M.Z3E");
    EXPECT_EQ(s.About("OTHER").File(), d / "BAD.TXT");  // a named failure keeps its file
    EXPECT_EQ(Status().About("M.Z3E").File(), "");      // success concerns no file
    bad.Close();
    IOResult();
}

TEST(TextFileRead, LinesEolnAndEof) {
    std::string longLine(3000, 'L');
    using namespace std::string_literals;
    // The s suffix builds the string with its full length; as a plain literal it would end at the
    // embedded zero byte.
    Reader r("first line\r\nsecond\nno end " + longLine + "\r\n\0nul\nlast"s);
    EXPECT_EQ(r.f.ReadLine(), "first line");
    EXPECT_EQ(r.f.ReadLine(4), "seco");  // cut; the rest of the line is skipped
    // A line is cut at 255 characters by default: the 7 of "no end " and 248 of the 3000 L's. The
    // rest is dropped, so SkipLine below passes over the line that starts with the zero byte.
    EXPECT_EQ(r.f.ReadLine(), ("no end " + longLine).substr(0, 255));
    r.f.SkipLine();
    EXPECT_FALSE(r.f.Eoln());
    EXPECT_EQ(r.f.ReadLine(), "last");
    EXPECT_TRUE(r.f.Eof());
    EXPECT_TRUE(r.f.Eoln());
    EXPECT_EQ(r.f.ReadLine(), "");
    EXPECT_EQ(IOResult(), 0);
}

TEST(TextFileRead, NumberThenRestOfLine) {
    Reader r("  12   3.5E+00 Steel, grade A\r\n13");
    EXPECT_EQ(r.f.ReadInt(), 12);
    EXPECT_DOUBLE_EQ(r.f.ReadReal(), 3.5);
    EXPECT_FALSE(r.f.Eoln());
    // Reading a number stops right after its last character, so the blank before "Steel" still
    // belongs to the rest of the line.
    EXPECT_EQ(r.f.ReadLine(), " Steel, grade A");
    EXPECT_EQ(r.f.ReadInt(), 13);
    EXPECT_TRUE(r.f.Eof());
    EXPECT_EQ(IOResult(), 0);
}

TEST(TextFileOpen, ErrorsMapToResultCodes) {
    TempDir d{"platform"};
    IOResult();
    TextFile f;
    // The codes told apart here are 2 for a missing file, 3 for a missing directory on the path, 5
    // for a directory opened as a file, and 103 for a file object that was never opened.
    f.Assign(d / "missing.txt");
    f.Reset();
    EXPECT_EQ(IOResult(), 2);
    f.Assign(d / "nodir/x.txt");
    f.Rewrite();
    EXPECT_EQ(IOResult(), 3);
    f.Assign(d.Dir());
    f.Reset();
    EXPECT_EQ(IOResult(), 5);
    TextFile closed;
    closed.ReadInt();
    EXPECT_EQ(IOResult(), 103);
    closed.Close();
    EXPECT_EQ(IOResult(), 103);
}

TEST(TextFileWrite, RewriteReplacesOnlyAfterClose) {
    TempDir d{"platform"};
    IOResult();
    d.Put("m.z3e", "old content\r\n");
    chmod((d / "m.z3e").c_str(), 0640);
    TextFile f;
    f.Assign(d / "M.Z3E");  // found whatever its letter case
    f.Rewrite();
    f.WriteLine("new");
    f.Write("tail");
    // Until Close the new text is kept away from the real file, so a reader still sees the old
    // content.
    EXPECT_EQ(d.Get("m.z3e"), "old content\r\n");
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(IOResult(), 0);
    EXPECT_EQ(d.Get("m.z3e"), "new\r\ntail");
    struct stat st;
    stat((d / "m.z3e").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing but the file itself is left in the directory.
    int entries = 0;
    // A count of one also shows that "M.Z3E" was resolved to the existing "m.z3e" and did not
    // become a second file.
    for (auto& e : std::filesystem::directory_iterator(d.Dir())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST(TextFileWrite, UnclosedRewriteLeavesTheOldFile) {
    TempDir d{"platform"};
    d.Put("keep.txt", "precious");
    {
        // The block ends without Close, so the destructor has to discard the unfinished text and
        // its temporary file.
        TextFile f;
        f.Assign(d / "keep.txt");
        f.Rewrite();
        f.WriteLine("half written");
    }
    EXPECT_EQ(d.Get("keep.txt"), "precious");
    auto it = std::filesystem::directory_iterator(d.Dir());
    EXPECT_EQ(std::distance(it, std::filesystem::directory_iterator()), 1);
}

TEST(TextFileWrite, WriteErrorIsReportedByClose) {
    TempDir d{"platform"};
    IOResult();
    TextFile f;
    f.Assign(d / "new.z3e");
    f.Rewrite();
    ASSERT_EQ(IOResult(), 0);
    {
        FileSizeLimit limit(4096);
        f.Write(std::string(100000, 'x'));
        // Close runs while the limit is still in force, so output that is only flushed at this
        // point fails too. It returns the code and also leaves it pending for IOResult.
        EXPECT_EQ(f.Close(), 101);
    }
    EXPECT_EQ(IOResult(), 101);
    EXPECT_TRUE(std::filesystem::is_empty(d.path));  // neither the file nor its temporary
}

TEST(TextFileWrite, FullDiskKeepsTheOldFile) {
    TempDir d{"platform"};
    IOResult();
    d.Put("model.z3e", "the old model\r\n");
    int code = 0;
    {
        FileSizeLimit limit(4096);
        TextFile f;
        f.Assign(d / "model.z3e");
        f.Rewrite();
        // Each line takes 29 bytes with its line end, about 29000 in all against a limit of 4096.
        for (int i = 0; i < 1000; ++i) f.WriteLine("node line that does not fit");
        code = f.Close();
    }
    EXPECT_EQ(code, 101);
    EXPECT_EQ(IOResult(), 101);
    EXPECT_EQ(d.Get("model.z3e"), "the old model\r\n");
    auto it = std::filesystem::directory_iterator(d.Dir());
    EXPECT_EQ(std::distance(it, std::filesystem::directory_iterator()), 1);
}

TEST(TextFileWrite, ReadOnlyFileIsNotReplaced) {
    TempDir d{"platform"};
    d.Put("model.z3e", "the kept model\r\n");
    chmod((d / "model.z3e").c_str(), 0444);
    // Root may write anything, so the check runs as an ordinary user in a child.
    const Outcome o = RunInChild([&] {
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            // The directory is handed over as well, so that the file's own 0444 mode is what
            // stands in the way. The group must change before the user, because setgid needs the
            // root rights that setuid gives up.
            if (chown(d.Dir().c_str(), nobody, nobody) != 0 || chown((d / "model.z3e").c_str(), nobody, nobody) != 0 ||
                setgid(nobody) != 0 || setuid(nobody) != 0)
                return 3;
        }
        IOResult();
        TextFile f;
        f.Assign(d / "model.z3e");
        f.Rewrite();
        f.WriteLine("replaced");
        f.Close();
        // The later calls must not hide the refusal: 5 has to be still pending after WriteLine and
        // Close.
        return IOResult() == 5 ? 0 : 1;
    });
    ASSERT_GE(o.exitCode, 0) << "the child ended by signal " << o.signal;
    if (o.exitCode == 3) GTEST_SKIP() << "no ordinary user to test with";
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(d.Get("model.z3e"), "the kept model\r\n");
}

TEST(TextFileWrite, ReplacedFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDir d{"platform"};
    d.Put("model.z3e", "old\r\n");
    const uid_t nobody = 65534;
    ASSERT_EQ(chown((d / "model.z3e").c_str(), nobody, nobody), 0);
    ASSERT_EQ(chmod((d / "model.z3e").c_str(), 0640), 0);
    IOResult();
    TextFile f;
    f.Assign(d / "model.z3e");
    f.Rewrite();
    f.WriteLine("new");
    ASSERT_EQ(f.Close(), 0);
    struct stat st;
    ASSERT_EQ(stat((d / "model.z3e").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_gid, nobody);
    // The wider mask also covers the set-user, set-group and sticky bits, which must stay clear.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(d.Get("model.z3e"), "new\r\n");
}

TEST(TextFileWrite, AppendAddsAtTheEnd) {
    TempDir d{"platform"};
    IOResult();
    d.Put("log.txt", "a\r\n");
    TextFile f;
    f.Assign(d / "log.txt");
    f.Append();
    f.WriteLine("b");
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(d.Get("log.txt"), "a\r\nb\r\n");
    // Reset reuses the assigned name and opens the file for reading, so the write after it gives
    // 105.
    f.Reset();
    f.WriteLine("x");
    EXPECT_EQ(IOResult(), 105);
}
