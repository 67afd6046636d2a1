// Where the programs keep their files on a fresh install: the configuration and
// the property tables in the user's configuration directory, the models in the
// directory the program was started in or the one the user chose, which may be
// far longer than the record's 79 characters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/property_tables.h"
#include "shell/config.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A user with an empty home (no TAVRO_HOME, no XDG_CONFIG_HOME) and a directory
// of models; snapshots and scripts go beside them.
struct FreshUser {
    TempDir root{"dirs"};
    std::string home = root.Dir() + "home/";
    std::string config = home + ".config/tavro/";  // where the program directory must be
    std::string models = root.Dir() + "models/";
    std::string snaps = root.Dir() + "snaps/";

    FreshUser() {
        fs::create_directories(home);
        fs::create_directories(models);
        fs::create_directories(snaps);
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L"})
            WriteBytes(models + f, ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f));
    }

    Env Environment() const {
        return {{"HOME", home}, {"TAVRO_LPT1", root.Dir() + "LPT1.txt"}};
    }
    Launch For(const std::string& program, const std::vector<std::string>& args, const std::string& dir) const {
        Launch l;
        l.program = program;
        l.args = args;
        l.dir = dir;
        l.env = Environment();
        l.unset = {"TAVRO_HOME", "XDG_CONFIG_HOME", "TAVRO_MEMORY", "TAVRO_DATA_DIRS"};
        l.output = root.Dir() + "out.txt";
        l.errors = root.Dir() + "err.txt";
        l.seconds = 60;
        return l;
    }
    // tavro on the script backend, started in `dir` (the models by default).
    int Tavro(const std::string& script, const std::vector<std::string>& args = {"M=N"}, std::string dir = "") {
        WriteBytes(root.Dir() + "script.txt", script);
        Launch l = For("tavro", args, dir.empty() ? models : dir);
        for (const auto& e : ScriptEnv(root.Dir() + "script.txt", snaps)) l.env.push_back(e);
        return RunProgram(l).exitCode;
    }
    // tavroc on the terminal backend with piped keys, in the models.
    int Tavroc(const std::vector<std::string>& args, const std::string& keys) {
        WriteBytes(root.Dir() + "keys.txt", keys);
        Launch l = For("tavroc", args, models);
        l.env.push_back({"TAVRO_DISPLAY", "terminal"});
        l.input = root.Dir() + "keys.txt";
        return RunProgram(l).exitCode;
    }
    std::string Row(const std::string& snap, int row) const {
        return TrimmedEnd(SnapRow(ReadBytes(snaps + snap + ".txt"), row));
    }
    std::string Errors() const { return ReadBytes(root.Dir() + "err.txt"); }
    static std::string TrimmedEnd(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // Every file under the root, relative to it, without the runs' own.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root.path)) {
            const std::string rel = fs::relative(e.path(), root.path).string();
            if (e.is_directory() || rel.rfind("snaps/", 0) == 0) continue;
            if (rel == "script.txt" || rel == "keys.txt" || rel == "out.txt" || rel == "err.txt") continue;
            files.insert(rel);
        }
        return files;
    }
};

// A path as a row of `width` characters shows it: whole when it fits, else its
// end after "..." from a directory boundary.
std::string Fit(const std::string& path, size_t width) {
    if (path.size() <= width) return path;
    std::string tail = path.substr(path.size() - (width - 3));
    size_t slash = tail.find('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 < tail.size()) tail = tail.substr(slash);
    return "..." + tail;
}

// A centred row of the shell: 77 characters at most.
std::string Centred(const std::string& text) {
    const std::string shown = Fit(text, 77);
    return std::string(size_t(std::max(1, (79 - int(shown.size())) / 2)) - 1, ' ') + shown;
}

// A directory of more than 79 characters, made of names a user might choose.
std::string LongDirectory(const std::string& under) {
    std::string dir = under;
    for (int i = 0; dir.size() < 200; ++i) dir += "bridge_deck_variant_" + std::to_string(i) + "/";
    fs::create_directories(dir);
    return dir;
}

std::string EnterAll(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += " <Enter>";
    return keys;
}
// Edit, the five codes, the directory, two property names, three view rows, four
// switches, save: every answer its default.
const std::string AcceptConfiguration = "p" + EnterAll(17);

}  // namespace

TEST(Directories, FreshStartOpensWhereItWasStartedAndWritesNothingElsewhere) {
    FreshUser u;
    ASSERT_EQ(u.Tavro("a <snap file> f <snap list> <Esc> q"), 0);
    EXPECT_EQ(u.Row("file", 3), Centred(u.models));
    EXPECT_EQ(u.Row("list", 6).substr(0, 7), "FRAME3D");
    EXPECT_EQ(u.Files(), (std::set<std::string>{"home/.config/tavro/TAVRO.CFG", "home/.config/tavro/MATERIAL.PRO",
                                                "home/.config/tavro/GEOMETRY.PRO", "models/FRAME3D.Z3E",
                                                "models/FRAME3D.Z3L"}));
    EXPECT_EQ(ReadBytes(u.config + "TAVRO.CFG"), EncodeConfig(DefaultConfig()));
    struct stat st{};
    ASSERT_EQ(stat(u.config.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The same configuration opens in whatever directory the program starts in.
    fs::create_directories(u.root.Dir() + "other");
    ASSERT_EQ(u.Tavro("a <snap file> q", {"M=N"}, u.root.Dir() + "other"), 0);
    EXPECT_EQ(u.Row("file", 3), Centred(u.root.Dir() + "other/"));
}

TEST(Directories, TavrocWorksOnAFreshInstall) {
    FreshUser u;
    ASSERT_EQ(u.Tavroc({"FRAME3D", "MATERIAL", "GEOMETRY"}, "NNNN\r\r"), 0) << u.Errors();
    EXPECT_EQ(ReadBytes(u.config + "MATERIAL.PRO"), DefaultMaterialFileText());
    EXPECT_EQ(ReadBytes(u.config + "GEOMETRY.PRO"), DefaultGeometryFileText());
    EXPECT_TRUE(fs::exists(u.models + "FRAME3D.Z3O"));
    EXPECT_TRUE(fs::exists(u.models + "FRAME3D.Z3P"));
    EXPECT_FALSE(fs::exists(u.config + "TAVRO.CFG"));  // the batch solver has no configuration
    // A table the user named is never made up: a typing slip stays an error, and the
    // line left on standard error names the program and the file.
    EXPECT_EQ(u.Tavroc({"FRAME3D", "STEAL", "GEOMETRY"}, "\r\r"), 2);
    EXPECT_FALSE(fs::exists(u.config + "STEAL.PRO"));
    EXPECT_EQ(u.Errors(), "tavroc: " + u.config + "STEAL.PRO: File not found\n");
    EXPECT_EQ(u.Tavroc({"NOPE", "MATERIAL", "GEOMETRY"}, "NNNN\r\r"), 2);
    EXPECT_EQ(u.Errors(), "tavroc: NOPE.Z3E: File not found\n");
}

TEST(Directories, DirectorySetAndSavedIsWhereTheNextStartOpens) {
    FreshUser u;
    const std::string chosen = u.root.Dir() + "chosen/";
    fs::create_directories(chosen);
    ASSERT_EQ(u.Tavro("a s " + chosen + " <Enter> <snap set> " + AcceptConfiguration + " q"), 0);
    EXPECT_EQ(u.Row("set", 3), Centred(chosen));
    ConfigRecord saved = DefaultConfig(chosen);
    EXPECT_EQ(ReadBytes(u.config + "TAVRO.CFG"), EncodeConfig(saved));
    ASSERT_EQ(u.Tavro("a <snap file> q"), 0);
    EXPECT_EQ(u.Row("file", 3), Centred(chosen));
    // Without a save the choice lasts for the run only.
    FreshUser v;
    ASSERT_EQ(v.Tavro("a s " + chosen + " <Enter> q"), 0);
    EXPECT_EQ(ReadBytes(v.config + "TAVRO.CFG"), EncodeConfig(DefaultConfig()));
    // Accepting the shown start-up directory on the screen chooses nothing.
    ASSERT_EQ(v.Tavro("a " + AcceptConfiguration + " q"), 0);
    EXPECT_EQ(ReadBytes(v.config + "TAVRO.CFG"), EncodeConfig(DefaultConfig()));
}

TEST(Directories, LongDirectoryIsTypedShownSavedAndReopenedWhole) {
    FreshUser u;
    const std::string dir = LongDirectory(u.root.Dir() + "deep/");
    ASSERT_GT(dir.size(), 150u);
    ASSERT_EQ(u.Tavro("a s " + dir + " <Enter> <snap set> p <snap screen> <Esc> " + AcceptConfiguration + " q"), 0);
    EXPECT_EQ(u.Row("set", 3), Centred(dir));
    EXPECT_NE(u.Row("set", 3).find(".../bridge_deck_variant_"), std::string::npos) << u.Row("set", 3);
    EXPECT_EQ(u.Row("screen", 12), " FILE DIRECTORY = " + Fit(dir, 60));
    // The record keeps its layout; the directory is whole in the side file.
    const std::string record = ReadBytes(u.config + "TAVRO.CFG");
    ASSERT_EQ(record.size(), 336u);
    ConfigRecord r;
    ASSERT_TRUE(DecodeConfig(record, r));
    EXPECT_EQ(r.fileDirectory, LongDirectoryMarker(dir));
    EXPECT_EQ(ReadBytes(u.config + "TAVRO.DIR"), dir + "\n");

    ASSERT_EQ(u.Tavro("a <snap file> f <snap list> <Esc> q"), 0);
    EXPECT_EQ(u.Row("file", 3), Centred(dir));
    EXPECT_EQ(u.Row("list", 2), Centred(dir));

    // A short directory saved later leaves no side file behind.
    ASSERT_EQ(u.Tavro("a s " + u.models + " <Enter> " + AcceptConfiguration + " q"), 0);
    EXPECT_FALSE(fs::exists(u.config + "TAVRO.DIR"));
    EXPECT_EQ(ReadBytes(u.config + "TAVRO.CFG"), EncodeConfig(DefaultConfig(u.models)));
}

// A directory that is gone, or a side file that is not the record's, is reported
// and the program opens in the directory it was started in.
TEST(Directories, LostDirectoryFallsBackToTheStartDirectory) {
    FreshUser u;
    const std::string dir = LongDirectory(u.root.Dir() + "deep/");
    fs::create_directories(u.config);
    ConfigRecord c = DefaultConfig(dir);
    const struct {
        const char* what;
        std::string side;
        bool removeDirectory;
    } cases[] = {
        {"another record's side file", LongDirectoryText(DefaultConfig(dir + "other/")), false},
        {"no side file", "", false},
        {"the directory removed", LongDirectoryText(c), true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        WriteBytes(u.config + "TAVRO.CFG", EncodeConfig(c));
        fs::remove(u.config + "TAVRO.DIR");
        if (!k.side.empty()) WriteBytes(u.config + "TAVRO.DIR", k.side);
        if (k.removeDirectory) fs::remove_all(u.root.Dir() + "deep");
        ASSERT_EQ(u.Tavro("a <snap error> <Enter> <snap file> q"), 0);
        EXPECT_EQ(u.Row("error", 25), "Directory not found . . . press any key");
        EXPECT_EQ(u.Row("file", 3), Centred(u.models));
        EXPECT_EQ(ReadBytes(u.config + "TAVRO.CFG"), EncodeConfig(c));  // reading never rewrites it
    }
}

// A file directory longer than 79 characters reached by a relative Set Directory:
// the hard copy to a plain name, the way back from the print and the model's save
// all stay in that directory, and nothing is written in a directory the cut name
// would point at.
TEST(Directories, OutputInALongDirectoryStaysThere) {
    FreshUser u;
    ASSERT_LT(u.root.Dir().size(), 60u);
    const std::string base = u.root.Dir() + "p" + std::string(70 - u.root.Dir().size() - 2, 'q') + "/";
    ASSERT_EQ(base.size(), 70u);
    const std::string sub = "LEVEL_TWO_OF_THE_MODELS";
    const std::string dir = base + sub + "/";
    fs::create_directories(dir);
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L"}) fs::rename(u.models + f, dir + f);
    // An overstated band, which the save corrects: so the save has something
    // to change (a save that would write the same bytes leaves the file alone).
    std::string model = ReadBytes(dir + "FRAME3D.Z3E");
    const size_t band = model.find("   5          LARGEST");
    ASSERT_NE(band, std::string::npos);
    WriteBytes(dir + "FRAME3D.Z3E", model.replace(band, 4, "   9"));
    fs::create_directories(u.config);
    WriteBytes(u.config + "TAVRO.CFG", EncodeConfig(DefaultConfig(base)));
    struct stat before{};
    ASSERT_EQ(stat((dir + "FRAME3D.Z3E").c_str(), &before), 0);
    const std::string hardCopy = "H 12 <Enter> 1 <Enter> 1 <Enter> 1 <Enter> <Enter> <Enter> OUT.PCX <Enter>";
    ASSERT_EQ(u.Tavro("a s " + sub + " <Enter> <snap set> c FRAME3D <Enter> m v " + hardCopy + " q q y q q"), 0);
    EXPECT_EQ(u.Row("set", 3), Centred(dir));
    ASSERT_TRUE(fs::exists(dir + "OUT.PCX"));
    EXPECT_GT(fs::file_size(dir + "OUT.PCX"), 0u);
    struct stat after{};
    ASSERT_EQ(stat((dir + "FRAME3D.Z3E").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the model was saved where it was read";
    EXPECT_EQ(u.Files(), (std::set<std::string>{
                             "home/.config/tavro/TAVRO.CFG", "home/.config/tavro/MATERIAL.PRO",
                             "home/.config/tavro/GEOMETRY.PRO", fs::relative(dir + "FRAME3D.Z3E", u.root.path),
                             fs::relative(dir + "FRAME3D.Z3L", u.root.path), fs::relative(dir + "OUT.PCX", u.root.path)}));
}

// "tavro PATH/NAME.Z3E", as a desktop opens a model: the model menu of that model
// in its directory, then the file menu there.
TEST(Directories, ModelGivenOnTheCommandLineOpensInItsDirectory) {
    FreshUser u;
    const struct {
        std::vector<std::string> args;
    } cases[] = {{{"models/frame3d.z3e"}}, {{"M=N", "models/FRAME3D.Z3E"}}, {{u.models + "FRAME3D.Z3E"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        ASSERT_EQ(u.Tavro("a <snap menu> q <snap file> q", c.args, u.root.Dir()), 0);
        EXPECT_EQ(u.Row("menu", 3), Centred(u.models + "FRAME3D"));
        EXPECT_EQ(u.Row("menu", 14), std::string(29, ' ') + " P lot Utility");
        EXPECT_EQ(u.Row("file", 3), Centred(u.models));
    }
    // The saved configuration is not changed by it.
    EXPECT_EQ(ReadBytes(u.config + "TAVRO.CFG"), EncodeConfig(DefaultConfig()));
    // A model that does not exist yet is offered for creation in its directory.
    ASSERT_EQ(u.Tavro("a <snap file> c <Enter> <snap create> n q", {"models/Bridge.z3e"}, u.root.Dir()), 0);
    EXPECT_EQ(u.Row("file", 3), Centred(u.models));
    EXPECT_EQ(u.Row("create", 23), "    File does not exist!  Create file (Y/N) > Y");
    // A directory given alone is where the program opens.
    ASSERT_EQ(u.Tavro("a <snap file> q", {"models"}, u.root.Dir()), 0);
    EXPECT_EQ(u.Row("file", 3), Centred(u.models));
    // A directory that does not exist is reported, and the program opens as usual.
    ASSERT_EQ(u.Tavro("a <snap error> <Enter> <snap file> q", {"nowhere/FRAME3D.Z3E"}, u.root.Dir()), 0);
    EXPECT_EQ(u.Row("error", 25), "Directory not found . . . press any key");
    EXPECT_EQ(u.Row("file", 3), Centred(u.root.Dir()));
}
