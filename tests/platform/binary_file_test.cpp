/*
 * Checks binary file access, whole-file helpers and the mapping of system errors to I/O codes.
 * Failures are not thrown but kept as a pending code that IOResult returns and clears, so the
 * tests read it after the calls they check.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_files.h"
#include "tests/platform/file_size_limit.h"
#include "tests/support/temp_dir.h"

TEST(BinaryFile, WriteSeekAndRead) {
    TempDir d{"platform"};
    // Drops any code left pending by an earlier test; since the first code stays, it would hide
    // the ones expected here.
    IOResult();
    BinaryFile f;
    f.Assign(d / "p.z3p");
    f.Rewrite();
    double values[3] = {1.5, -2.0, 1e300};
    f.Write(values, sizeof values);
    EXPECT_EQ(f.Size(), sizeof values);
    EXPECT_EQ(f.Close(), 0);
    f.Reset();
    f.Seek(8);
    double v = 0;
    f.Read(&v, 8);
    EXPECT_EQ(v, -2.0);
    EXPECT_EQ(IOResult(), 0);
    // Only 8 of the 24 bytes remain from offset 16, so a read of 16 falls short and gives code
    // 100.
    f.Seek(16);
    char big[16];
    f.Read(big, 16);  // runs past the end
    EXPECT_EQ(IOResult(), 100);
    f.Close();
}

TEST(BinaryFile, WriteErrorIsReportedByClose) {
    TempDir d{"platform"};
    IOResult();
    BinaryFile f;
    f.Assign(d / "p.z3p");
    f.Rewrite();
    std::string block(1 << 16, 'x');
    {
        // The 65536-byte block cannot fit under 4096 bytes, so the write fails partway. The inner
        // block ends the limit's lifetime before the checks below.
        FileSizeLimit limit(4096);
        f.Write(block.data(), block.size());
        EXPECT_EQ(f.Close(), 101);
    }
    // Close returned the code without clearing it, and the failed output leaves no file behind.
    EXPECT_EQ(IOResult(), 101);
    EXPECT_TRUE(std::filesystem::is_empty(d.path));
}

TEST(WholeFiles, HelpersWorkCaseInsensitivelyAndNeverOverwriteOnRename) {
    TempDir d{"platform"};
    IOResult();
    EXPECT_TRUE(WriteFileAtomically(d / "A.Z3E", "model"));
    EXPECT_TRUE(FileExistsAt(d / "a.z3e"));
    EXPECT_FALSE(FileExistsAt(d.Dir()));
    EXPECT_EQ(FileSizeAt(d / "a.Z3E"), 5);
    EXPECT_EQ(FileSizeAt(d / "none"), -1);
    CopyFile(d / "a.z3e", d / "B.Z3E");
    EXPECT_EQ(d.Get("B.Z3E"), "model");
    // The target matches the existing A.Z3E despite its case, so the rename is refused with 5 and
    // B.Z3E stays for the next one.
    RenameFile(d / "B.Z3E", d / "a.z3e");
    EXPECT_EQ(IOResult(), 5);
    RenameFile(d / "B.Z3E", d / "C.Z3E");
    EXPECT_EQ(IOResult(), 0);
    EXPECT_TRUE(FileExistsAt(d / "C.Z3E"));
    EraseFile(d / "c.z3e");
    EXPECT_EQ(IOResult(), 0);
    EraseFile(d / "c.z3e");
    EXPECT_EQ(IOResult(), 2);
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(d / "c.z3e", bytes));
    EXPECT_EQ(IOResult(), 2);
    EXPECT_TRUE(ReadWholeFile(d / "A.z3e", bytes));
    EXPECT_EQ(bytes, "model");
}

TEST(IOCodes, ErrnoMapping) {
    // The same errno can give different codes by direction: EIO is 100 when reading and 101 when
    // writing. An errno of 0 still yields a failure code.
    struct { int err; bool writing; int code; } table[] = {
        {ENOENT, false, 2}, {ENOTDIR, false, 3}, {EMFILE, false, 4}, {EACCES, false, 5},
        {EPERM, true, 5},   {EROFS, true, 150},  {ENOSPC, true, 101}, {EIO, false, 100},
        {EIO, true, 101},   {EXDEV, true, 17},   {0, true, 101},      {0, false, 100},
    };
    for (auto& t : table) EXPECT_EQ(IOCodeFromErrno(t.err, t.writing), t.code) << t.err;
    SetIOResult(5);
    SetIOResult(2);  // the first one stays
    EXPECT_EQ(IOResult(), 5);
    EXPECT_EQ(IOResult(), 0);
}
