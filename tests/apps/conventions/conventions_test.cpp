// What Linux users expect of the four programs on top of their screens: --help and
// --version, refused options, the outcome left in the terminal, and CSV results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/apps/tavroc/run_program.h"

namespace {
namespace fs = std::filesystem;

// Each test launches the built programs through its own ProgramRun and compares exit codes, output
// streams, files and screen remains with fixed text. Keys reach a program in one of three ways: a
// script, a pipe, or the pseudo-terminal that OnTerminal sets up, whose output AfterScreen then
// trims. Tests that need the FRAME3D model call CopyExample before the first launch. The last
// tests run outside tools on the manual pages, the desktop entry and the Debian package.
const char* const Programs[] = {"tavro", "tavroc", "tavrocvt", "tavrodoc"};

// Sorted because directory_iterator gives no fixed order. A missing directory throws, so an
// emptiness check on the result also proves the directory exists.
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Puts the model files in the working directory and the property files in home, which OnTerminal
// passes as TAVRO_HOME. The paths are joined by plain concatenation, so run.dir must end in a
// slash. copy_file throws if the target exists, so call this once per run.
void CopyExample(const ProgramRun& run) {
    fs::path ex = fs::path(TAVRO_TEST_SOURCE_DIR) / "examples";
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L"}) fs::copy_file(ex / f, run.dir + f);
    for (const char* f : {"MATERIAL.PRO", "GEOMETRY.PRO"}) fs::copy_file(ex / f, run.dir + "home/" + f);
}

// --help and --version answer on standard output through either input path and
// leave the program directory and the working directory as they were.
TEST(Conventions, HelpAndVersionPrintAndTouchNothing) {
    for (const char* program : Programs)
        for (const char* option : {"--help", "--version"})
            for (bool scripted : {true, false}) {
                SCOPED_TRACE(std::string(program) + " " + option + (scripted ? " script" : " pipe"));
                ProgramRun run;
                int code = scripted ? run.Script(program, {option}, "<Esc>") : run.Piped(program, {option}, "");
                EXPECT_EQ(code, 0);
                std::string out = run.Read("out.txt");
                if (std::string(option) == "--help") {
                    // rfind with position 0 can match only at the start, so a result of 0 means
                    // the output begins with this text.
                    EXPECT_EQ(out.rfind("Usage: " + std::string(program), 0), 0u) << out;
                    EXPECT_NE(out.find("Exit codes"), std::string::npos);
                } else {
                    EXPECT_EQ(out.rfind("TAVRO 2.0 (" + std::string(program) + ") build ", 0), 0u) << out;
                    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
                }
                EXPECT_EQ(run.Read("err.txt"), "");
                EXPECT_TRUE(Entries(run.dir + "home").empty());
                EXPECT_TRUE(Entries(run.dir + "snaps").empty());
            }
}

TEST(Conventions, UnknownOptionsAreRefusedWithOneLine) {
    // Besides an unknown option, these cover --help with an extra argument, --version after a
    // model name, and --csv with no name or two names instead of one.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--help", "extra"}, {"FRAME3D", "--version"}, {"--csv"}, {"--csv", "A", "B"}};
    for (const char* program : Programs)
        for (const auto& args : cases) {
            // The --csv cases count arguments for tavroc alone; the other programs skip them.
            if (args[0] == "--csv" && std::string(program) != "tavroc") continue;
            SCOPED_TRACE(std::string(program) + " " + args[0]);
            ProgramRun run;
            EXPECT_EQ(run.Piped(program, args, ""), 2);
            EXPECT_EQ(run.Read("out.txt"), "");
            std::string err = run.Read("err.txt");
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_EQ(err.rfind(std::string(program) + ": ", 0), 0u) << err;
        }
}

// After "--" a name may start with "--": it reaches the front end as a model name.
TEST(Conventions, DoubleDashEndsOptions) {
    ProgramRun run;
    EXPECT_EQ(run.Script("tavroc", {"--", "--x"}, "<snap names> <Esc>"), 0);
    // The argument --x appears in upper case in the file name field, and the row is compared at
    // its full 80 columns.
    EXPECT_EQ(run.SnapRow("names", 4), Padded80(" Model filename    > --X"));
    EXPECT_EQ(run.Read("err.txt"), "");
}

// A program of the build on a pseudo-terminal with the keys typed as it waits.
int OnTerminal(const ProgramRun& run, const std::vector<std::string>& argv, const std::string& keys,
               std::string& received) {
    Launch l;
    l.program = argv[0];
    // argv[0] is the program, so argv must hold at least one element.
    l.args.assign(argv.begin() + 1, argv.end());
    l.dir = run.dir;
    l.env = {{"TAVRO_HOME", run.dir + "home"}, {"TAVRO_DISPLAY", "terminal"}, {"TERM", "xterm"}};
    l.seconds = 60;
    TerminalRun t = RunOnTerminal(l, keys);
    received = t.received;
    return t.outcome.exitCode;
}

// Returns what followed the last switch back from the alternate screen, a sequence of 8
// characters, hence at + 8. Output ending in that sequence plus "Hi\r\n" gives "Hi\r\n". If the
// sequence never came, the marker text makes the comparison fail instead of passing for a silent
// exit.
std::string AfterScreen(const std::string& received) {
    size_t at = received.rfind("\x1b[?1049l");
    return at == std::string::npos ? "<screen never left>" : received.substr(at + 8);
}

TEST(Conventions, TavrocLeavesItsOutcomeInTheTerminal) {
    ProgramRun run;
    CopyExample(run);
    std::string received;
    ASSERT_EQ(OnTerminal(run, {"tavroc", "FRAME3D", "MATERIAL", "GEOMETRY"}, "NNNN\r\r", received), 0);
    EXPECT_EQ(AfterScreen(received),
              "ANALYSIS SUCCESSFUL.\r\n" + run.dir + "FRAME3D.Z3O\r\n" + run.dir + "FRAME3D.Z3P\r\n");

    std::string failed;
    ASSERT_EQ(OnTerminal(run, {"tavroc", "FRAME3D", "NOPE", "GEOMETRY"}, "\r\r", failed), 2);
    EXPECT_EQ(AfterScreen(failed), "tavroc: home/NOPE.PRO: File not found\r\n");
}

// The interactive program says nothing at a normal end, and leaves a fatal error.
TEST(Conventions, TavroLeavesOnlyAFatalErrorInTheTerminal) {
    ProgramRun run;
    std::string quiet;
    ASSERT_EQ(OnTerminal(run, {"tavro", "M=N"}, "aq", quiet), 0);
    EXPECT_EQ(AfterScreen(quiet), "");
    WriteBytes(run.dir + "home/TAVRO.CFG", std::string(100, '\0'));  // a record cut short
    std::string fatal;
    ASSERT_EQ(OnTerminal(run, {"tavro", "M=N"}, "a\r", fatal), 1);
    EXPECT_EQ(AfterScreen(fatal), "tavro: home/TAVRO.CFG: FATAL EXITING: Cannot read default parameter!\r\n");
}

// Without a terminal the screen goes to standard output as text, and the last
// error line also reaches standard error, naming the program and the file.
TEST(Conventions, FinalErrorLineReachesStandardErrorWithoutATerminal) {
    ProgramRun run;
    CopyExample(run);
    EXPECT_EQ(run.Piped("tavroc", {"FRAME3D", "NOPE", "GEOMETRY"}, "\r\r"), 2);
    EXPECT_EQ(run.Read("err.txt"), "tavroc: home/NOPE.PRO: File not found\n");
    EXPECT_NE(run.Read("out.txt").find("File not found . . . press any key"), std::string::npos);
    // A check the model failed names the model file.
    std::string model = run.Read("FRAME3D.Z3E");
    const std::string element = " 1        1     5      0.0000E+00         1          2";
    ASSERT_NE(model.find(element), std::string::npos);
    WriteBytes(run.dir + "FRAME3D.Z3E",
               model.replace(model.find(element), element.size(), " 1        1     5      0.0000E+00         0          2"));
    EXPECT_EQ(run.Piped("tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, "\r\r"), 2);
    EXPECT_EQ(run.Read("err.txt"), "tavroc: FRAME3D.Z3E: Ele. 1. Material number must be (1-255)!\n");

    WriteBytes(run.dir + "home/TAVRO.CFG", std::string(100, '\0'));
    EXPECT_EQ(run.Piped("tavro", {"M=N"}, "a\r"), 1);
    EXPECT_EQ(run.Read("err.txt"), "tavro: home/TAVRO.CFG: FATAL EXITING: Cannot read default parameter!\n");
    EXPECT_NE(run.Read("out.txt").find("FATAL EXITING: Cannot read default parameter!"), std::string::npos);
}

// Piped keys that run out end tavro as they end the other programs: normally,
// with a note on standard error (a test script's end, 99, is the script backend's).
TEST(Conventions, TavroEndsNormallyWhenPipedKeysRunOut) {
    ProgramRun run;
    EXPECT_EQ(run.Piped("tavro", {"M=N"}, "a"), 0);
    EXPECT_EQ(run.Read("err.txt"), "tavro: input ended while the program still waits for keys\n");
    EXPECT_EQ(run.Script("tavro", {"M=N"}, "a"), 99);
}

// The CSV read back with Python's csv module gives the values of the results file
// bit for bit.
TEST(Conventions, CsvResultsRoundTrip) {
    ProgramRun run;
    CopyExample(run);
    ASSERT_EQ(run.Piped("tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, "NNNN\r"), 0);
    ASSERT_EQ(run.Run("tavroc", {"--csv", "frame3d"}, "results.csv", "err.txt"), 0);
    EXPECT_EQ(run.Read("err.txt"), "");
    std::ofstream(run.dir + "check.py") << R"(import csv, struct, sys
rows = list(csv.reader(open('results.csv', newline='')))
blank = rows.index([])
nodes, elements = rows[1:blank], rows[blank + 2:]
assert rows[0] == ['node', 'DX', 'DY', 'DZ', 'RX', 'RY', 'RZ'], rows[0]
assert rows[blank + 1][:3] == ['element', 'end', 'load_axial'], rows[blank + 1]
data = open('FRAME3D.Z3P', 'rb').read()
values = struct.unpack('<%dd' % (len(data) // 8), data)
want = []
for i, r in enumerate(nodes):
    assert int(r[0]) == i + 1
    want += [float(v) for v in r[1:]]
for k in range(0, len(elements), 2):
    ri, rj = elements[k], elements[k + 1]
    assert ri[:2] == [str(k // 2 + 1), 'I'] and rj[:2] == [str(k // 2 + 1), 'J']
    for c in range(12):
        want += [float(ri[2 + c]), float(rj[2 + c])]
assert len(want) == len(values), (len(want), len(values))
bad = [i for i, (a, b) in enumerate(zip(want, values)) if struct.pack('<d', a) != struct.pack('<d', b)]
assert not bad, bad[:5]
print(len(values))
)";
    const Captured check = run.Tool({"python3", "check.py"});
    EXPECT_EQ(check.outcome.exitCode, 0) << check.output << check.errors;
}

TEST(Conventions, CsvRefusesMissingOrForeignResults) {
    ProgramRun run;
    CopyExample(run);
    std::ofstream(run.dir + "FRAME3D.Z3P", std::ios::binary) << std::string(100, '\0');
    struct Case {
        std::string model, error;
    };
    for (const Case& c : {Case{"FRAME3D", "Disk read error"}, Case{"NONE", "File not found"}}) {
        ASSERT_EQ(run.Run("tavroc", {"--csv", c.model}, "out.csv", "err.txt"), 2);
        EXPECT_EQ(run.Read("out.csv"), "");
        EXPECT_EQ(run.Read("err.txt"), "tavroc: " + c.model + ": " + c.error + "\n");
    }
}

// Results older than the model are not given as current; the files stay.
TEST(Conventions, CsvRefusesResultsOlderThanTheModel) {
    ProgramRun run;
    CopyExample(run);
    ASSERT_EQ(run.Piped("tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, "NNNN\r"), 0);
    const std::string results = run.Read("FRAME3D.Z3P");
    ASSERT_EQ(run.Tool({"touch", "-d", "+1 second", "FRAME3D.Z3E"}).outcome.exitCode, 0);
    ASSERT_EQ(run.Run("tavroc", {"--csv", "FRAME3D"}, "out.csv", "err.txt"), 2);
    EXPECT_EQ(run.Read("out.csv"), "");
    EXPECT_EQ(run.Read("err.txt"), "tavroc: FRAME3D: Results are older than the model; run the analysis again\n");
    EXPECT_EQ(run.Read("FRAME3D.Z3P"), results);
}

// A CSV that could not be written whole is a failure: a full device, or a size
// limit whose signal is ignored, gives exit code 2 and the error.
TEST(Conventions, CsvThatCannotBeWrittenFails) {
    ProgramRun run;
    CopyExample(run);
    ASSERT_EQ(run.Piped("tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, "NNNN\r"), 0);
    struct Case {
        const char* what;
        const char* output;
        SizeLimit limit;
    };
    for (const Case& c : {Case{"a full device", "/dev/full", {}}, Case{"a size limit", "out.csv", {1000, true}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run.Run("tavroc", {"--csv", "frame3d"}, c.output, "err.txt", {}, c.limit), 2);
        EXPECT_EQ(run.Read("err.txt"), "tavroc: standard output: Disk write error\n");
    }
}

TEST(Conventions, ManualPagesRenderWithoutWarnings) {
    for (const char* program : Programs) {
        SCOPED_TRACE(program);
        ProgramRun run;
        std::string page = std::string(TAVRO_TEST_SOURCE_DIR) + "/man/" + program + ".1";
        ASSERT_TRUE(fs::exists(page));
        const Captured groff = run.Tool({"groff", "-man", "-ww", "-z", page});
        EXPECT_EQ(groff.outcome.exitCode, 0);
        EXPECT_EQ(groff.errors, "");
    }
}

TEST(Conventions, DesktopEntryValidates) {
    ProgramRun run;
    std::string entry = std::string(TAVRO_TEST_SOURCE_DIR) + "/data/desktop/tavro.desktop";
    const Captured validate = run.Tool({"desktop-file-validate", entry});
    EXPECT_EQ(validate.outcome.exitCode, 0);
    EXPECT_EQ(validate.output + validate.errors, "");
}

// The package file cpack made in pkg/ (relative to the run's directory); empty when none.
std::string Package(const ProgramRun& run) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(run.dir + "pkg", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("tavro_", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".deb") return "pkg/" + name;
    }
    return "";
}

// The Debian package of this build, made in the run's directory (pkg/) and unpacked
// into root/; neither rebuilds the programs.
bool MakePackage(const ProgramRun& run) {
    std::string config = std::string(TAVRO_TEST_BIN_DIR) + "/../CPackConfig.cmake";
    // Two cpack runs on one build tree at once were seen to fail: one at a time.
    std::string lock = std::string(TAVRO_TEST_BIN_DIR) + "/../cpack.lock";
    const Captured cpack = run.Tool({"flock", lock, "cpack", "-G", "DEB", "--config", config, "-B", "pkg"});
    std::string log = cpack.output + cpack.errors;
    bool made = cpack.outcome.exitCode == 0;
    if (made) {
        const Captured unpack = run.Tool({"dpkg-deb", "-x", Package(run), "root"});
        log += unpack.output + unpack.errors;
        made = unpack.outcome.exitCode == 0;
    }
    EXPECT_TRUE(made) << log;
    return made;
}

// gzip -9n: the strongest compression, and neither a name nor a time stamp in the
// header, so that the same sources give the same package.
void ExpectGzip9n(const std::string& bytes) {
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(0, 3), "\x1f\x8b\x08");
    EXPECT_EQ(bytes[3] & 0x08, 0) << "a file name is stored";
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << "a time stamp is stored";
    EXPECT_EQ(bytes[8], 2) << "not compressed with -9";
}

// The Debian package holds the programs, their data, the manual pages, the desktop
// entry and the model file type, the documents, and depends on the libraries the
// programs link.
TEST(Conventions, DebianPackageHoldsTheProductAndItsDependencies) {
    ProgramRun run;
    ASSERT_TRUE(MakePackage(run));
    const std::string package = Package(run);
    const Captured listing = run.Tool({"dpkg-deb", "-c", package}), fields = run.Tool({"dpkg-deb", "-f", package, "Depends"});
    ASSERT_EQ(listing.outcome.exitCode, 0);
    ASSERT_EQ(fields.outcome.exitCode, 0);
    const std::string& contents = listing.output;
    for (const char* path : {"./usr/bin/tavro", "./usr/bin/tavroc", "./usr/bin/tavrocvt", "./usr/bin/tavrodoc",
                             "./usr/share/tavro/LITT.CHR", "./usr/share/tavro/PSBGI.PS",
                             "./usr/share/applications/tavro.desktop", "./usr/share/mime/packages/tavro.xml",
                             "./usr/share/icons/hicolor/scalable/apps/tavro.svg", "./usr/share/doc/tavro/copyright",
                             "./usr/share/lintian/overrides/tavro"})
        EXPECT_NE(contents.find(std::string(path) + "\n"), std::string::npos) << path;
    const std::string& depends = fields.output;
    for (const char* lib : {"libsdl2", "libpng", "libc6"}) EXPECT_NE(depends.find(lib), std::string::npos) << depends;

    // Programs without symbols, debugging data or the compilers' notes.
    for (const char* program : Programs) {
        SCOPED_TRACE(program);
        const Captured readelf = run.Tool({"readelf", "-S", "-W", std::string("root/usr/bin/") + program});
        ASSERT_EQ(readelf.outcome.exitCode, 0);
        const std::string& sections = readelf.output;
        for (const char* section : {" .symtab ", " .debug_", " .comment "})
            EXPECT_FALSE(Has(sections, section)) << section;
    }

    // Manual pages and documents compressed, each the source text unchanged.
    std::vector<std::pair<std::string, std::string>> compressed = {
        {"doc/tavro/README.md.gz", "README.md"},
        {"doc/tavro/userdoc.txt.gz", "data/userdoc.txt"},
        {"doc/tavro/changelog.Debian.gz", "data/package/changelog.Debian"}};
    for (const char* program : Programs)
        compressed.push_back({std::string("man/man1/") + program + ".1.gz", std::string("man/") + program + ".1"});
    for (const auto& [installed, source] : compressed) {
        SCOPED_TRACE(installed);
        std::string path = "root/usr/share/" + installed;
        ExpectGzip9n(run.Read(path));
        const Captured plain = run.Tool({"gzip", "-dc", path});
        ASSERT_EQ(plain.outcome.exitCode, 0);
        EXPECT_EQ(plain.output, ReadBytes(std::string(TAVRO_TEST_SOURCE_DIR) + "/" + source));
    }

    // The newest changelog entry is this version; the copyright file is machine-readable.
    const Captured changelog = run.Tool({"gzip", "-dc", "root/usr/share/doc/tavro/changelog.Debian.gz"});
    ASSERT_EQ(changelog.outcome.exitCode, 0);
    WriteBytes(run.dir + "changelog", changelog.output);
    const Captured changed = run.Tool({"dpkg-parsechangelog", "-l", "changelog", "-S", "Version"});
    const Captured version = run.Tool({"dpkg-deb", "-f", package, "Version"});
    ASSERT_EQ(changed.outcome.exitCode, 0);
    ASSERT_EQ(version.outcome.exitCode, 0);
    EXPECT_EQ(changed.output, version.output);
    EXPECT_EQ(run.Read("root/usr/share/doc/tavro/copyright")
                  .rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
              0u);

    // The examples as they are in the source tree, ready to copy.
    for (const auto& e : fs::directory_iterator(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples")) {
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_EQ(run.Read("root/usr/share/doc/tavro/examples/" + e.path().filename().string()), ReadBytes(e.path()));
    }

    // A model file, whatever its letter case, is of the model type, and the desktop
    // entry opens that type.
    std::string entry = run.Read("root/usr/share/applications/tavro.desktop");
    EXPECT_TRUE(Has(entry, "\nExec=tavro %f\n")) << entry;
    const Captured validate = run.Tool({"desktop-file-validate", "root/usr/share/applications/tavro.desktop"});
    EXPECT_EQ(validate.outcome.exitCode, 0);
    EXPECT_EQ(validate.output + validate.errors, "");
    const Captured mime = run.Tool({"update-mime-database", "root/usr/share/mime"});
    ASSERT_EQ(mime.outcome.exitCode, 0) << mime.output << mime.errors;
    const Captured desktop = run.Tool({"update-desktop-database", "root/usr/share/applications"});
    ASSERT_EQ(desktop.outcome.exitCode, 0) << desktop.output << desktop.errors;
    const std::string mimeLog = mime.output + mime.errors + desktop.output + desktop.errors;
    for (const char* trouble : {"Failed", "error", "Warning", "Unknown"}) EXPECT_FALSE(Has(mimeLog, trouble)) << mimeLog;
    std::string globs = run.Read("root/usr/share/mime/globs2");
    EXPECT_TRUE(Has(globs, "\n50:application/x-tavro-model:*.z3e\n")) << globs;
    EXPECT_FALSE(Has(globs, "*.z3e:cs")) << globs;  // a case-sensitive glob
    EXPECT_TRUE(Has(run.Read("root/usr/share/applications/mimeinfo.cache"),
                    "\napplication/x-tavro-model=tavro.desktop;\n"));

    // A real description and maintainer.
    const Captured describe = run.Tool({"dpkg-deb", "-f", package, "Description"});
    const Captured maintainer = run.Tool({"dpkg-deb", "-f", package, "Maintainer"});
    ASSERT_EQ(describe.outcome.exitCode, 0);
    ASSERT_EQ(maintainer.outcome.exitCode, 0);
    const std::string& description = describe.output;
    EXPECT_GE(std::count(description.begin(), description.end(), '\n'), 5) << description;
    EXPECT_FALSE(Has(maintainer.output, "localhost"));
}

// Debian's package checker finds neither an error nor a warning.
TEST(Conventions, DebianPackagePassesLintian) {
    ProgramRun run;
    if (ToolPath("lintian").empty()) GTEST_SKIP() << "lintian is not installed; scripts/install-deps installs it";
    ASSERT_TRUE(MakePackage(run));
    const Captured lintian = run.Tool({"lintian", "--tag-display-limit", "0", Package(run)});
    const int code = lintian.outcome.exitCode;
    const std::string& report = lintian.output;
    std::istringstream lines(report);
    std::string found;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) found += line + "\n";
    EXPECT_EQ(code, 0) << report << lintian.errors;
    EXPECT_EQ(found, "");
}

}  // namespace
