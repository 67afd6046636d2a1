/*
 * Checks how DOS-style path handling works on a case-sensitive disk: splitting and expanding
 * names, finding the real spelling of a path, matching wildcards, and changing, making and
 * removing directories. Most tests build a small tree in a TempDir and compare paths or listed
 * names with it. The current directory and the pending IOResult belong to the whole process, so
 * tests that depend on them set the directory themselves and first read IOResult to drop an older
 * error.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "tests/support/temp_dir.h"

namespace {
// Directory order is not defined, so names are sorted by byte: a leading dot comes first, then
// capitals, then small letters.
std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> n;
    for (auto& e : entries) n.push_back(e.name);
    std::sort(n.begin(), n.end());
    return n;
}
}  // namespace

// The directory keeps its slash and the extension its dot, so the three parts joined give the path
// back. Only the last dot of the last component counts, and a drive letter stays in the name.
TEST(Paths, SplitPath) {
    struct { const char* path; const char* dir; const char* name; const char* ext; } table[] = {
        {"/home/u/MODELS/FRAME.Z3E", "/home/u/MODELS/", "FRAME", ".Z3E"},
        {"FRAME", "", "FRAME", ""},
        {"a.b.c", "", "a.b", ".c"},
        {"dir.x/name", "dir.x/", "name", ""},
        {"A:NAME.Z3E", "", "A:NAME", ".Z3E"},
        {"/", "/", "", ""},
        {"", "", "", ""},
    };
    for (auto& t : table) {
        PathParts p = SplitPath(t.path);
        EXPECT_EQ(p.dir, t.dir) << t.path;
        EXPECT_EQ(p.name, t.name) << t.path;
        EXPECT_EQ(p.ext, t.ext) << t.path;
    }
}

// None of the named files exists, so the work is on the text alone.
TEST(Paths, ExpandPathNormalises) {
    TempDir d{"platform"};
    ASSERT_EQ(chdir(d.Dir().c_str()), 0);
    std::string cwd = DosCurrentDir();
    EXPECT_EQ(cwd.back(), '/');
    EXPECT_EQ(ExpandPath("X.Z3E"), cwd + "X.Z3E");
    // The "." and the empty component vanish, and ".." takes "c" away with it.
    EXPECT_EQ(ExpandPath("/a/./b//c/../D.Z3E"), "/a/b/D.Z3E");
    // Going up from the root stays at the root.
    EXPECT_EQ(ExpandPath("/../.."), "/");
    EXPECT_EQ(ExpandPath("sub/"), cwd + "sub/");
}

TEST(Paths, ResolveCaseMatchesEachComponent) {
    TempDir d{"platform"};
    mkdir((d / "Models").c_str(), 0777);
    d.Put("Models/case1.z3e", "x");
    EXPECT_EQ(ResolveCase(d / "MODELS/CASE1.Z3E"), d / "Models/case1.z3e");
    EXPECT_EQ(ResolveCase(d / "models/case1.z3e"), d / "Models/case1.z3e");
    // A new name keeps its spelling, under the directory that exists.
    EXPECT_EQ(ResolveCase(d / "MODELS/NEW.Z3L"), d / "Models/NEW.Z3L");
    // With no directory to match, the rest of the path comes back as given.
    EXPECT_EQ(ResolveCase(d / "nothere/X"), d / "nothere/X");
    ASSERT_EQ(chdir(d.Dir().c_str()), 0);
    // A relative path is matched from the current directory and stays relative.
    EXPECT_EQ(ResolveCase("models/CASE1.z3e"), "Models/case1.z3e");
    EXPECT_EQ(ResolveCase("models/"), "Models/");
    // An exact match wins over a case-insensitive one.
    d.Put("Models/CASE1.Z3E", "y");
    // Both case1.z3e and CASE1.Z3E exist now, so ignoring case alone could pick either.
    EXPECT_EQ(ResolveCase("Models/CASE1.Z3E"), "Models/CASE1.Z3E");
}

TEST(Paths, ChangeDirectory) {
    TempDir d{"platform"};
    mkdir((d / "Data").c_str(), 0777);
    IOResult();
    DosChangeDir(d / "DATA/");  // trailing slash dropped, case ignored
    EXPECT_EQ(IOResult(), 0);
    EXPECT_EQ(DosCurrentDir(), d / "Data/");
    DosChangeDir("/");
    EXPECT_EQ(IOResult(), 0);
    EXPECT_EQ(DosCurrentDir(), "/");
    // A failed change reports 3 and leaves the current directory where it was.
    DosChangeDir(d / "nowhere");
    EXPECT_EQ(IOResult(), 3);
    EXPECT_EQ(DosCurrentDir(), "/");
}

TEST(Paths, MakeAndRemoveDirectory) {
    TempDir d{"platform"};
    IOResult();
    DosMakeDir(d / "NEW");
    EXPECT_EQ(IOResult(), 0);
    // "new" finds the existing NEW, so no second directory appears beside it.
    DosMakeDir(d / "new");
    EXPECT_EQ(IOResult(), 5);
    d.Put("NEW/f", "x");
    DosRemoveDir(d / "new");
    EXPECT_EQ(IOResult(), 5);
    ASSERT_EQ(chdir((d / "NEW").c_str()), 0);
    // NEW still holds a file, yet the result is 16 and not 5: being the current directory is
    // reported ahead of not being empty.
    DosRemoveDir(d / "NEW");
    EXPECT_EQ(IOResult(), 16);
}

TEST(Paths, WildcardMatch) {
    // Case is ignored, "?" takes exactly one character and "*" any number, dots included. A final
    // ".*" also fits a name without a dot, as in "NAME.*". The last row has many stars and no "b"
    // to find: a matcher trying every split would practically never finish.
    struct { const char* pattern; const char* name; bool match; } table[] = {
        {"*.Z3E", "frame.z3e", true},   {"*.Z3E", "frame.z3l", false}, {"*.Z3E", "a.b.Z3E", true},
        {"CASE?.Z3E", "case1.Z3E", true}, {"CASE?.Z3E", "case12.Z3E", false},
        {"*.*", "README", true},        {"*.*", "x.y", true},          {"*", "x.y", true},
        {"F*E", "FRAME", true},         {"F*E", "FRAMES", false},      {"?", "", false},
        {"NAME.*", "NAME", true},       {"", "", true},                {"**a", "bba", true},
        {"*A*B", "xAyAB", true},        {"*A*B", "xAyBA", false},      {"A*", "", false},
        {"*?", "", false},              {"*?", "x", true},             {"?*?", "xy", true},
        {"*a*a*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (auto& t : table) EXPECT_EQ(WildcardMatch(t.pattern, t.name), t.match) << t.pattern << " " << t.name;
}

TEST(Paths, FindFilesMatchesIgnoringCaseAndListsDirectoriesOnRequest) {
    TempDir d{"platform"};
    d.Put("ONE.Z3E", "1");
    d.Put("two.z3e", "22");
    d.Put("three.z3l", "3");
    d.Put(".hidden.z3e", "4");
    mkdir((d / "dir.z3e").c_str(), 0777);
    IOResult();
    // Without an attribute argument, hidden files and directories are left out; AttrAnyFile below
    // brings in both.
    auto files = FindFiles(d / "*.Z3E");
    EXPECT_EQ(Names(files), (std::vector<std::string>{"ONE.Z3E", "two.z3e"}));
    for (auto& e : files)
        if (e.name == "two.z3e") {
            EXPECT_EQ(e.size, 2u);
        }
    EXPECT_EQ(Names(FindFiles(d / "*.z3e", AttrAnyFile)),
              (std::vector<std::string>{".hidden.z3e", "ONE.Z3E", "dir.z3e", "two.z3e"}));
    ASSERT_EQ(chdir(d.Dir().c_str()), 0);
    EXPECT_EQ(Names(FindFiles("T*")), (std::vector<std::string>{"three.z3l", "two.z3e"}));
    // Finding nothing in an existing directory is no error, while a missing directory gives 3.
    EXPECT_TRUE(FindFiles("nothing*").empty());
    EXPECT_EQ(IOResult(), 0);
    EXPECT_TRUE(FindFiles("nodir/*").empty());
    EXPECT_EQ(IOResult(), 3);
}

// Names with letters beyond ASCII: UTF-8 on the disk, CP437 in the program.
TEST(Paths, Utf8NamesOnDiskAreFoundByTheirCp437Spelling) {
    TempDir d{"platform"};
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // escape.
    mkdir((d / "Br\xC3\xBC" "cke").c_str(), 0777);
    d.Put("Br\xC3\xBC" "cke/TR\xC3\xA4GER.Z3E", "x");
    const std::string disk = d / "Br\xC3\xBC" "cke/TR\xC3\xA4GER.Z3E";
    EXPECT_EQ(ResolveCase(d / "Br\x81" "cke/TR\x84GER.Z3E"), disk);  // typed
    EXPECT_EQ(ResolveCase(d / "br\x81" "cke/tr\x84ger.z3e"), disk);  // in another case
    EXPECT_EQ(ResolveCase(disk), disk);                               // from the command line
    // The directory is matched to its disk spelling, and the new file name is converted to UTF-8.
    EXPECT_EQ(ResolveCase(d / "Br\x81" "cke/NEU\x84.Z3E"), d / "Br\xC3\xBC" "cke/NEU\xC3\xA4.Z3E");  // a new name
    IOResult();
    // The pattern may come in either spelling; the names found are in CP437 both ways.
    for (const std::string pattern : {"TR\x84*", "Tr\xC3\xA4*", "*.Z3E"})
        EXPECT_EQ(Names(FindFiles(d / "Br\x81" "cke/" + pattern)), (std::vector<std::string>{"TR\x84GER.Z3E"})) << pattern;
    ASSERT_EQ(chdir((d / "Br\xC3\xBC" "cke").c_str()), 0);
    EXPECT_EQ(DosCurrentDir(), d.Dir() + "Br\x81" "cke/") << "the current directory in CP437";
}

// Only these relations hold on every machine; a full disk may have nothing free.
TEST(Paths, DiskSizeAndFree) {
    EXPECT_GT(DiskSize(), 0);
    EXPECT_GE(DiskFree(), 0);
    EXPECT_LE(DiskFree(), DiskSize());
}
