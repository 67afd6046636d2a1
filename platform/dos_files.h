#pragma once
// DOS-style file services with I/O result codes (0 = success), mapped from errno.
// The pending result is kept until IOResult() reads it, as the readers expect:
// after a failure further operations on that file do nothing until it is read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Reads and resets the pending I/O result.
int IOResult();
// Sets the pending result when none is pending (for callers that do their own I/O).
void SetIOResult(int code);
// errno to I/O result code (ENOENT 2, ENOTDIR 3, EMFILE 4, EACCES/EPERM 5, EROFS 150, ENOSPC 101, ...).
// Called after a failure, so an errno left at 0 still gives a failure (100 or 101).
int IOCodeFromErrno(int err, bool writing);

// A text file with free-format reading. Lines end in CR LF when written; LF alone
// is accepted on reading. Rewrite() of an existing file writes to a temporary file
// beside it and Close() renames it over the old one only when everything was
// written without error; otherwise the old file stays as it was.
class TextFile {
public:
    TextFile() = default;
    ~TextFile();  // an unclosed rewrite is discarded, the old file untouched
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void Assign(const std::string& path);
    void Reset();    // open for reading
    void Rewrite();  // create or replace
    void Append();   // open for writing at the end
    int Close();     // the result of the whole write (also set as pending); 0 when all went well
    bool IsOpen() const;

    // Reading (each sets the pending result on failure).
    // Numbers skip blanks, tabs and line ends first; a text that is not a number
    // gives 106, an end before any digit gives 100.
    long ReadInt();
    double ReadReal();
    std::string ReadLine(size_t maxLen = 255);  // the rest of the line, line end consumed, cut to maxLen
    void SkipLine();                             // ReadLn without variables
    bool Eof();
    bool Eoln();

    // Writing.
    void Write(const std::string& text);
    void WriteLine(const std::string& text = "");  // text then CR LF

private:
    std::string path_;
    std::string target_;    // resolved name the rewrite replaces
    std::string tempPath_;  // temporary name of a rewrite, empty otherwise
    FILE* f_ = nullptr;
    bool writing_ = false;
    bool failed_ = false;
    int failCode_ = 0;      // first write failure: the rewrite is discarded
    int Peek();
    int Get();
    void Fail(int code);
    bool Blocked() const;
    bool CanRead();
    bool CanWrite();
    std::string NumberToken();
};

// A binary file of bytes (plot results file and the like), same replacement rule.
class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    void Assign(const std::string& path);
    void Reset();    // read/write existing
    void Rewrite();  // create or replace
    int Close();
    bool IsOpen() const;
    void Seek(uint64_t offset);
    uint64_t Size();
    void Read(void* data, size_t bytes);   // a short read gives 100
    void Write(const void* data, size_t bytes);

private:
    std::string path_;
    std::string target_;
    std::string tempPath_;
    FILE* f_ = nullptr;
    bool writing_ = false;
    bool failed_ = false;
    int failCode_ = 0;
    void Fail(int code);
    bool Usable();
};

// Shared by both file kinds: opens a rewrite of path (temporary file beside it, or the
// device itself for non-regular files). Returns 0 or an I/O result code.
struct RewriteHandle {
    FILE* f = nullptr;
    std::string target;
    std::string tempPath;
};
int OpenRewrite(const std::string& path, RewriteHandle& h);
// Flushes, syncs and closes; renames the temporary over the target only when
// discard is false and everything succeeded. Returns 0 or the failure's code.
int FinishRewrite(RewriteHandle& h, bool discard);

// Whole-file helpers (set the pending result).
bool FileExistsAt(const std::string& path);     // a file, not a directory
int64_t FileSizeAt(const std::string& path);    // -1 when missing; sets no result
void EraseFile(const std::string& path);
void RenameFile(const std::string& from, const std::string& to);
void CopyFile(const std::string& from, const std::string& to);  // replace-safe
// Writes bytes to a file through a temporary name and rename.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
bool ReadWholeFile(const std::string& path, std::string& bytes);
