/*
 * Checks the platform layer's clock, memory budget, directory lookup and printer ports against the
 * real process environment. Each case sets or clears variables and then calls the function, so
 * these calls must see the value of the moment rather than one remembered from an earlier call.
 * The environment belongs to the whole process, so a variable left set is seen by later tests too.
 * Files are written in temporary directories and read back from there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_system.h"
#include "platform/printer_port.h"
#include "tests/support/temp_dir.h"

TEST(Clock, PinnedDateAndTime) {
    setenv("TAVRO_DATE", "1994-03-07", 1);
    DateParts d = Today();
    EXPECT_EQ(d.year, 1994);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 7);
    EXPECT_EQ(d.dayOfWeek, 1);  // a Monday
    // 2000 is a leap year because 400 divides it, and its 29 February was a Tuesday: 2, one past
    // Monday's 1.
    setenv("TAVRO_DATE", "2000-02-29", 1);
    EXPECT_EQ(Today().dayOfWeek, 2);
    unsetenv("TAVRO_DATE");
    setenv("TAVRO_TIME", "23:59:58.75", 1);
    TimeParts t = TimeOfDay();
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 58);
    EXPECT_EQ(t.hundredths, 75);
    unsetenv("TAVRO_TIME");
    // With the variable gone the real clock answers, so only ranges can be checked.
    t = TimeOfDay();
    EXPECT_TRUE(t.hundredths >= 0 && t.hundredths < 100 && t.hour < 24);
    EXPECT_GE(Today().year, 2020);
}

TEST(Memory, BudgetFromTheEnvironment) {
    setenv("TAVRO_MEMORY", "20479", 1);
    MemReset();
    EXPECT_EQ(MemAvail(), 20479u);
    EXPECT_EQ(MaxAvail(), 20479u);
    EXPECT_TRUE(MemTake(20000));
    EXPECT_EQ(MemAvail(), 479u);
    // 20479 - 20000 leaves 479, so 480 is refused. The refusal must take nothing, or the request
    // for exactly 479 that follows would fail.
    EXPECT_FALSE(MemTake(480));
    EXPECT_TRUE(MemTake(479));
    EXPECT_FALSE(MemTake(1));
    MemGive(20479);
    EXPECT_EQ(MemAvail(), 20479u);
    MemGive(100);  // more than was taken changes nothing
    EXPECT_EQ(MemAvail(), 20479u);
    // An explicit size wins over TAVRO_MEMORY, which still says 20479 here.
    MemReset(1000);
    EXPECT_EQ(MemAvail(), 1000u);
    unsetenv("TAVRO_MEMORY");
    MemReset();
    EXPECT_GT(MemAvail(), 1000000u);
    EXPECT_LE(MemAvail(), size_t(1) << 30);
}

TEST(System, VersionAndProgramDirectory) {
    // Both start at values the checks below reject, so a call that leaves them untouched fails.
    int major = 0, minor = -1;
    SystemVersion(major, minor);
    EXPECT_GT(major, 1);
    EXPECT_GE(minor, 0);
    EXPECT_TRUE(FpuPresent());
    TempDir d{"platform"};
    // Dir() ends in a slash; it is cut off here to show that ProgramDir() puts it back.
    setenv("TAVRO_HOME", d.Dir().substr(0, d.Dir().size() - 1).c_str(), 1);
    EXPECT_EQ(ProgramDir(), d.Dir());
    d.Put("TAVRO.CFG", "x");
    // The lookup ignores case and returns the name as it is spelled on disk.
    EXPECT_EQ(FindDataFile("tavro.cfg"), d / "TAVRO.CFG");
    EXPECT_EQ(FindDataFile("no-such-data-file"), "");
    // Data the program directory lacks comes from beside the executable.
    EXPECT_EQ(FindDataFile("litt.chr"), ExecutableDir() + "LITT.CHR");
    // The list is split at colons, the empty entry between "::" is dropped and a missing final
    // slash is added. A set list replaces the executable's directory, so LITT.CHR, found above, is
    // no longer found below.
    setenv("TAVRO_DATA_DIRS", ("/no/such:" + d.Dir() + "::/tmp").c_str(), 1);
    EXPECT_EQ(DataDirs(), (std::vector<std::string>{"/no/such/", d.Dir(), "/tmp/"}));
    EXPECT_EQ(FindDataFile("litt.chr"), "");
    unsetenv("TAVRO_DATA_DIRS");
    unsetenv("TAVRO_HOME");
    EXPECT_EQ(ExecutableDir().back(), '/');
}

namespace {
// Sets variables for one case and puts the old values back afterwards.
class Environment {
public:
    // A null value unsets the variable. List each name once: the destructor restores in the same
    // order, so a second entry would put back the value the first one had set.
    explicit Environment(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (auto [name, value] : vars) {
            const char* old = std::getenv(name);
            // The old value is copied, since a later setenv may invalidate getenv's pointer.
            // nullopt keeps "was unset" apart from "was empty".
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~Environment() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    // Only the pointer to a name is kept, so names must outlive the object, as string literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};
}  // namespace

// The configuration lives in the user's configuration directory, never beside the
// executable (once installed, a bin directory), and finding it creates nothing.
TEST(System, ProgramDirectoryIsTheUsersConfigurationDirectory) {
    TempDir d{"platform"};
    const std::string home = d.Dir() + "home", config = d.Dir() + "config", mine = d.Dir() + "mine";
    // The order of choice is TAVRO_HOME as given, then XDG_CONFIG_HOME plus "tavro", then HOME
    // plus ".config/tavro". An empty variable counts as unset.
    struct Case {
        const char *tavroHome, *xdgConfigHome;
        std::string expected;
    } cases[] = {
        {mine.c_str(), config.c_str(), mine + "/"},
        {nullptr, config.c_str(), config + "/tavro/"},
        {"", "", home + "/.config/tavro/"},
        {nullptr, "relative/dir", home + "/.config/tavro/"},  // only an absolute one counts
        {nullptr, nullptr, home + "/.config/tavro/"},
    };
    for (const Case& c : cases) {
        // Built anew for each case and undone at the end of the loop body, so no case inherits
        // from the one before. HOME points into the temporary directory to keep the user's own
        // configuration out of the test.
        Environment env({{"TAVRO_HOME", c.tavroHome}, {"XDG_CONFIG_HOME", c.xdgConfigHome}, {"HOME", home.c_str()}});
        EXPECT_EQ(ProgramDir(), c.expected) << (c.tavroHome ? c.tavroHome : "-") << " "
                                            << (c.xdgConfigHome ? c.xdgConfigHome : "-");
        EXPECT_NE(ProgramDir(), ExecutableDir());
    }
    EXPECT_FALSE(std::filesystem::exists(home));
    EXPECT_FALSE(std::filesystem::exists(config));

    Environment env({{"TAVRO_HOME", nullptr}, {"XDG_CONFIG_HOME", nullptr}, {"HOME", home.c_str()}});
    EnsureProgramDir();
    ASSERT_TRUE(std::filesystem::is_directory(home + "/.config/tavro"));
    // Access for the owner alone, mode 0700.
    const auto perms = std::filesystem::status(home + "/.config/tavro").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    {
        // A relative TAVRO_HOME is made absolute, so changing to the file directory keeps it.
        Environment relative{{"TAVRO_HOME", "rel"}};
        const std::string here = std::filesystem::current_path().string() + "/rel/";
        EXPECT_EQ(ProgramDir(), here);
    }
}

TEST(Printer, DestinationsAndWriteFaults) {
    TempDir d{"platform"};
    // The variable carries the port name in capitals, while the port itself may be asked for in
    // either case.
    setenv("TAVRO_LPT2", (d / "printer.out").c_str(), 1);
    EXPECT_EQ(PrinterDestination("lpt2"), d / "printer.out");
    PrinterPort file("LPT2");
    EXPECT_EQ(file.Open(), 0);
    EXPECT_EQ(file.Write("page 1\f"), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(d.Get("printer.out"), "page 1\f");

    // /dev/full opens normally but fails each write for lack of space, so the fault has to show in
    // Write itself and not wait in a buffer until Close.
    setenv("TAVRO_COM1", "/dev/full", 1);
    PrinterPort full("COM1");
    EXPECT_EQ(full.Open(), 0);
    EXPECT_EQ(full.Write("text"), 160);

    // A leading bar starts a command that gets the text on its standard input. Close must wait for
    // the command to end, because its output file is read right after.
    setenv("TAVRO_COM2", ("|cat > " + (d / "piped.out")).c_str(), 1);
    PrinterPort pipe("COM2");
    EXPECT_EQ(pipe.Open(), 0);
    EXPECT_EQ(pipe.Write("through a spooler"), 0);
    EXPECT_EQ(pipe.Close(), 0);
    EXPECT_EQ(d.Get("piped.out"), "through a spooler");

    setenv("TAVRO_COM2", "|exit 3", 1);
    PrinterPort failing("COM2");
    EXPECT_EQ(failing.Open(), 0);
    // A megabyte is more than a pipe normally buffers, so the write runs into the closed end. Its
    // result is left open; Close has to report the fault.
    failing.Write(std::string(1 << 20, 'x'));  // the spooler is gone: a fault, never a crash
    EXPECT_EQ(failing.Close(), 160);

    unsetenv("TAVRO_COM2");
    PrinterPort none("COM2");
    EXPECT_EQ(none.Open(), 160);
    EXPECT_EQ(none.Write("x"), 160);
}
