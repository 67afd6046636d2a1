#pragma once
// File management: the list of the models of the current directory with their
// load, output and plot files, and retrieving, copying, renaming and deleting a
// model with its family.
#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxFileEntries = 333;
constexpr int FileListLines = 17;  // screen rows 6 to 22

struct FileEntry {
    std::string base;       // the model file's name without its extension
    std::string modelName;  // the model file's name as it is on disk
    bool load = false, output = false, plot = false;
    int64_t size = 0;       // of the family's existing files
};

// The listed entries; each takes its share of the memory budget while listed.
class FileList {
public:
    FileList() = default;
    ~FileList();
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    bool Add(const FileEntry& entry);  // false when the budget refuses it
    void Clear();
    int Count() const { return int(entries_.size()); }
    const FileEntry& Entry(int n) const { return entries_[size_t(n - 1)]; }  // 1-based

private:
    std::vector<FileEntry> entries_;
};

// Lists "*.Z3E" of the current directory in name order; more than 333 models or
// a memory budget below 1024 bytes shows "Too many file, list truncated!" and
// keeps what was listed.
void BuildFileList(FileList& list);
// Rows 6 to 22 from entry `first`, line `position` selected; returns the selected entry.
int DrawFileList(int top, int bottom, int first, int position, const FileList& list);
// The commands on one entry; errors are shown on row 25.
void CopyEntry(const FileEntry& entry);
void RenameEntry(const FileEntry& entry);
void DeleteEntry(const FileEntry& entry);

// The screen. True when a model was retrieved (it is the current file and the model
// menu follows); false with EscPressed set otherwise.
bool RunFileManagement();
