#include "shell/file_management.h"

#include <algorithm>
#include <cerrno>

#include "model/model_files.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "platform/open_temporaries.h"
#include "shell/key_bar.h"
#include "shell/shell_screen.h"
#include "shell/shell_state.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

constexpr int ListTop = 6, ListBottom = 22;
// What one listed entry holds in the original record layout: a name of 80 bytes,
// four flags and the size.
constexpr size_t EntryBytes = 88;
constexpr size_t MinFreeForEntry = 1024;

// The family's kinds in the order the commands treat them.
const char* const Extensions[4] = {".Z3E", ".Z3L", ".Z3O", ".Z3P"};

struct Family {
    std::string paths[4];
    bool exists[4] = {};
};

// The entry's files as they are now: the model by its name on disk, the others by
// the base name (found whatever their letter case).
Family FamilyOfEntry(const FileEntry& e) {
    Family f;
    f.paths[0] = e.modelName;
    for (int k = 1; k < 4; ++k) f.paths[k] = e.base + Extensions[k];
    for (int k = 0; k < 4; ++k) f.exists[k] = FileExists(f.paths[k]);
    return f;
}

std::string Mark(bool present) { return present ? "*" + Blanks(12) : Blanks(13); }

// Names as the list and the prompts show them: a long one by its end, so two
// names that differ only there still look different.
constexpr size_t ListNameWidth = 40, DeleteNameWidth = 57, RenameNameWidth = 33;

std::string ListLine(const FileEntry& e) {
    std::string name = FitFromLeft(e.base, ListNameWidth);
    if (name.size() < 13) name += Blanks(13 - int(name.size()));
    return name + Mark(true) + Mark(e.load) + Mark(e.output) + Mark(e.plot) +
           std::to_string(e.size) + Blanks(20);
}

// Asks for the new name of an entry; empty after Esc. A directory alone ("sub/",
// ".") names no model: the family would become nameless hidden files, so the
// field opens again as for any refused name.
std::string AskNewName(const FileEntry& e) {
    for (;;) {
        std::string text;
        const std::optional<std::string> name =
            AskFileName(5, 24, 28, "Please input a new name for " + FitFromLeft(e.base, RenameNameWidth) + " > ",
                        text, {.dropExtension = true, .upper = true});
        if (!name) return std::string();
        if (!SplitFileName(*name).name.empty()) return *name;
    }
}

// A copy or rename never touches a file that already carries the new name: the
// target family must be free. The model is named as the user typed it.
bool TargetIsFree(const std::string& target) {
    for (int k = 0; k < 4; ++k) {
        if (!FileExists(target + Extensions[k])) continue;
        ShowError((k == 0 ? target : target + Extensions[k]) + " already exists!");
        return false;
    }
    return true;
}

// The source entry, with "File not found!" when its model file has gone.
bool SourceFound(const FileEntry& e, Family& f) {
    f = FamilyOfEntry(e);
    if (f.exists[0]) return true;
    ShowError("File not found!");
    return false;
}

bool InfoLine() {
    ClearLine(24);
    int major = 0, minor = 0;
    SystemVersion(major, minor);
    int64_t size = DiskSize(0);
    int64_t free = DiskFree(0);
    if (size < 0 || free < 0) return ShowStatus(Status::Io(IOCodeFromErrno(errno, false)));
    SetTextColors(White, Black);
    WriteCentered(3, "DOS version " + WholeToText(major) + "." + WholeToText(minor) + Blanks(4) +
                         std::to_string(size) + " bytes capacity    " + std::to_string(free) +
                         " bytes free");
    return true;
}

int FileKeyChoice(bool any) {
    std::vector<KeyBarKey> keys = NavigationKeys();
    keys.push_back({36, "F3-Retrieve", Key::F3, any});
    keys.push_back({49, "F4-Copy", Key::F4, any});
    keys.push_back({58, "F5-Rename", Key::F5, any});
    keys.push_back({69, "F6-Delete", Key::F6, any});
    MenuItems items;
    int n = AddFilledKeyBar(items, 0, 25, keys);
    int key = RunTextMenu({.clickAnywhere = true}, 1, 25, "", 0, items, n);
    SetTextColors(White, Black);
    return key;
}

struct ListView {
    int first = 1, position = 1;

    void Move(int key, int count) {
        switch (key) {
            case Key::Home: first = 1, position = 1; break;
            case Key::Up: position == 1 ? --first : --position; break;
            case Key::Down: position == FileListLines ? ++first : ++position; break;
            case Key::PgUp: first -= FileListLines; break;
            case Key::PgDn: first += FileListLines; break;
            case Key::End: first = count - (FileListLines - 1), position = FileListLines; break;
            default: break;
        }
        first = std::max(std::min(first, count - (FileListLines - 1)), 1);
        position = std::max(std::min({position, FileListLines, count}), 1);
    }
    int Selected() const { return first + position - 1; }
};

// A left click on a line in use: the selected line retrieves, another one is selected.
bool ClickRetrieves(ListView& view, int count) {
    const MouseStatus& m = Mouse();
    int lastRow = std::min(count + ListTop - 1, ListBottom);
    if (m.lastButtons != 1 || m.lastY < ListTop || m.lastY > lastRow) return false;
    if (m.lastY - ListTop + 1 == view.position) return true;
    view.position = m.lastY - ListTop + 1;
    return false;
}

bool Retrieve(const FileEntry& e) {
    ShellState& s = Shell();
    s.currentFileName = e.base;
    s.fileTitle.clear();
    SetFileNames(s.currentFileName);
    CheckFilesExist();
    if (ErrorShown) MarkEscPressed();
    return !ErrorShown;
}

}  // namespace

FileList::~FileList() { Clear(); }

bool FileList::Add(const FileEntry& entry) {
    if (!MemTake(EntryBytes)) return false;
    entries_.push_back(entry);
    return true;
}

void FileList::Clear() {
    MemGive(EntryBytes * entries_.size());
    entries_.clear();
}

void BuildFileList(FileList& list) {
    list.Clear();
    std::vector<DirEntry> found = FindFiles("*.Z3E");
    if (!ShowStatus(IoStatus())) return;
    // The directory's own order changes with every rename; names keep the list steady.
    std::sort(found.begin(), found.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    for (const DirEntry& d : found) {
        FileEntry e;
        e.modelName = d.name;
        // The whole base name: a cut one could name another model's files.
        e.base = d.name.substr(0, d.name.size() - 4);
        e.size = int64_t(d.size);
        bool* flags[3] = {&e.load, &e.output, &e.plot};
        for (int k = 1; k < 4; ++k) {
            std::string name = e.base + Extensions[k];
            *flags[k - 1] = FileExists(name);
            if (*flags[k - 1]) e.size += FileSizeOf(name);
        }
        if (list.Count() >= MaxFileEntries || MemAvail() < MinFreeForEntry || !list.Add(e)) {
            ShowError("Too many file, list truncated!");
            ClearErrorShown();
            return;
        }
    }
}

int DrawFileList(int top, int bottom, int first, int position, const FileList& list) {
    SetTextColors(Green, Black);
    WriteAt(1, top - 1,
            "Filename     Model.Z3E    Load.Z3L     Output.Z3O   Plot.Z3P     Size (bytes)");
    for (int row = top; row <= bottom; ++row) {
        int n = first + row - top;
        bool selected = row - top + 1 == position;
        SetTextColors(selected ? Black : White, selected ? LightGray : Black);
        WriteAt(1, row, n <= list.Count() ? ListLine(list.Entry(n)) : Blanks(79));
    }
    SetTextColors(White, Black);
    return first + position - 1;
}

void DeleteEntry(const FileEntry& e) {
    Family f;
    if (!SourceFound(e, f)) return;
    char answer = 'N';
    if (AskKey(5, 24, "Delete " + FitFromLeft(e.base, DeleteNameWidth) + " (Y/N) > ", "YN", answer) != 'Y')
        return;
    // The model goes last: a failure on the way leaves the entry in the list with
    // what is left of its family, and the error says so.
    for (int k = 3; k >= 0; --k) {
        if (!f.exists[k]) continue;
        EraseFile(f.paths[k]);
        if (!ShowStatus(IoStatus())) return;
    }
}

void RenameEntry(const FileEntry& e) {
    Family f;
    if (!SourceFound(e, f)) return;
    std::string target = AskNewName(e);
    if (target.empty() || !TargetIsFree(target)) return;
    Status renamed, undone;
    {
        // A signal on the way would split the family: it waits until all are
        // renamed or all are back (and is not held while an error waits for a key).
        FatalSignalHold hold;
        int done = 0;
        for (int k = 0; k < 4 && renamed.Ok(); ++k) {
            if (!f.exists[k]) continue;
            if (done > 0) CommitStep();
            RenameFile(f.paths[k], target + Extensions[k]);
            renamed = IoStatus();
            if (renamed.Ok()) done = k + 1;
        }
        // Half a family is worse than none renamed: the renamed files go back.
        for (int j = 0; !renamed.Ok() && j < done; ++j) {
            if (!f.exists[j]) continue;
            RenameFile(target + Extensions[j], f.paths[j]);
            if (Status s = IoStatus(); !s.Ok()) undone = s;
        }
    }
    if (!renamed.Ok()) ShowStatus(renamed);
    if (!undone.Ok()) ShowStatus(undone);
}

void CopyEntry(const FileEntry& e) {
    Family f;
    if (!SourceFound(e, f)) return;
    std::string target = AskNewName(e);
    if (target.empty() || !TargetIsFree(target)) return;
    // Results belong to the model they were computed for: only model and load
    // travel, and a model is never copied without its load case.
    if (f.exists[1])
        CopyFilesTogether(f.paths[0], target + Extensions[0], f.paths[1], target + Extensions[1]);
    else
        CopyFile(f.paths[0], target + Extensions[0]);
    ShowStatus(IoStatus());
}

bool RunFileManagement() {
    BeginShellScreen("  -  FILE MANAGEMENT");
    WriteGreenCentered(2, FitFromLeft(Shell().fileDirectory, CentredRowWidth));
    FileList list;
    BuildFileList(list);
    ListView view;
    bool infoDue = true;
    for (;;) {
        if (infoDue && !InfoLine()) {
            MarkEscPressed();
            return false;
        }
        infoDue = false;
        view.Move(0, list.Count());
        DrawFileList(ListTop, ListBottom, view.first, view.position, list);
        int key = FileKeyChoice(list.Count() > 0);
        int selected = view.Selected();
        bool command = key == Key::F4 || key == Key::F5 || key == Key::F6;
        if (command && selected <= list.Count()) {
            FileEntry e = list.Entry(selected);
            if (key == Key::F4) CopyEntry(e);
            if (key == Key::F5) RenameEntry(e);
            if (key == Key::F6) DeleteEntry(e);
            BuildFileList(list);
            infoDue = true;
        }
        view.Move(key, list.Count());
        if (key == Key::Esc) {
            MarkEscPressed();
            return false;
        }
        if ((key == Key::F3 || ClickRetrieves(view, list.Count())) && view.Selected() <= list.Count())
            return Retrieve(list.Entry(view.Selected()));
    }
}
