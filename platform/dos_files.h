#pragma once
// DOS-style file services. Each operation leaves its I/O result pending
// (platform/io_result.h) until IOResult() or IoStatus() reads it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/io_result.h"

// Opens a regular file (open(2) flags) as a stream without ever blocking: a FIFO,
// device, socket or directory gives 5 "File access denied". Returns 0 or the code.
int OpenRegularFile(const std::string& path, int flags, FILE*& f);

// The open state both file kinds share: the file, the replacement in progress and
// the first failure. Rewrite() of an existing file writes to a temporary file beside
// it; Close() renames that over the old file only when everything was written
// without error, otherwise the old file stays as it was. Only regular files are
// read or replaced.
struct FileCore {
    std::string path;
    std::string target;    // resolved name the rewrite replaces
    std::string tempPath;  // temporary name of a rewrite, empty otherwise
    int tempSlot = -1;     // its slot among the temporaries a fatal signal removes
    FILE* f = nullptr;
    bool writing = false;
    bool failed = false;
    int failCode = 0;      // first failure: a rewrite is discarded
    bool readErrors;       // a stream error of a file opened for reading counts at Close

    explicit FileCore(bool readErrorsCount) : readErrors(readErrorsCount) {}

    void Fail(int code);
    bool Blocked() const;  // failed, and the failure not yet read by IOResult()
    bool Usable();         // open and not blocked; a closed file fails with 103
    void OpenExisting(const char* mode, bool readOnlyFallback);
    void OpenRewrite();
    void OpenAppend();
    int Close();           // the result of the whole file, also set as pending
    void Discard();        // an unfinished rewrite is dropped, the old file untouched
    // The first half of a Close: the rewrite written out, synced and closed under
    // its temporary name, the old file still in place (a failure drops it). Commit
    // then renames it over the old file. Both return 0 or the code, also set as pending.
    int Seal();
    int Commit();
    bool Sealed() const { return !f && !tempPath.empty(); }

private:
    void Restart();
    int FinishRewrite(bool discard);
    int SyncAndClose(bool discard);
    int Settle(bool rename);
};

// Closes two rewrites that only make sense together (a report and the results of
// the same run): both are written out and synced before either replaces its old
// file, and when anything fails, a rename included, both old files stay and
// both temporaries go. Returns 0 or the code, also set as pending.
int CloseTogether(FileCore& first, FileCore& second);

// A text file with free-format reading. Lines end in CR LF when written; LF alone
// is accepted on reading.
class TextFile {
public:
    TextFile() = default;
    ~TextFile() { core_.Discard(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void Assign(const std::string& path) { core_.path = path; }
    void Reset() { core_.OpenExisting("rb", false); }  // open for reading
    void Rewrite() { core_.OpenRewrite(); }            // create or replace
    void Append() { core_.OpenAppend(); }              // open for writing at the end
    int Close() { return core_.Close(); }                // the result of the whole write; 0 when all went well
    bool IsOpen() const { return core_.f != nullptr; }
    FileCore& Core() { return core_; }                   // for CloseTogether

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
    FileCore core_{false};
    int Peek();
    int Get();
    bool CanRead();
    bool CanWrite();
    std::string NumberToken();
};

// A binary file of bytes (plot results file and the like), same replacement rule.
class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile() { core_.Discard(); }
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    void Assign(const std::string& path) { core_.path = path; }
    void Reset() { core_.OpenExisting("r+b", true); }  // read/write existing (read only when not writable)
    void Rewrite() { core_.OpenRewrite(); }            // create or replace
    int Close() { return core_.Close(); }
    bool IsOpen() const { return core_.f != nullptr; }
    FileCore& Core() { return core_; }  // for CloseTogether
    void Seek(uint64_t offset);
    uint64_t Size();
    void Read(void* data, size_t bytes);   // a short read gives 100
    void Write(const void* data, size_t bytes);

private:
    FileCore core_{true};
};

// Whole-file helpers (set the pending result).
bool FileExistsAt(const std::string& path);     // a file, not a directory
int64_t FileSizeAt(const std::string& path);    // -1 when missing; sets no result
// Whether both files exist and `a` was last changed before `b`, to the nanosecond
// (equal times are not "before"); sets no result.
bool ChangedBefore(const std::string& a, const std::string& b);
void EraseFile(const std::string& path);
void RenameFile(const std::string& from, const std::string& to);
void CopyFile(const std::string& from, const std::string& to);  // replace-safe
// Two copies that belong together (a model and its load file): both or neither.
void CopyFilesTogether(const std::string& from1, const std::string& to1, const std::string& from2,
                       const std::string& to2);
// Whether a file could be written at path, leaving none behind: an existing file is
// opened for appending, a new name is created and removed at once, with fatal
// signals held in between. Returns 0 or the code, also set as pending.
int ProbeWritable(const std::string& path);
// Writes bytes to a file through a temporary name and rename.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
bool ReadWholeFile(const std::string& path, std::string& bytes);
