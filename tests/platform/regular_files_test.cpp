// Every reader and writer takes regular files only: a FIFO, a device or a
// directory in a file's place gives "File access denied" at once and is left as it
// is, so no program blocks on it, spins on endless bytes or feeds a device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dos_files.h"
#include "platform/font.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Attack {
    const char* what;
    std::function<void(const std::string&)> make;
    fs::file_type kind;  // what the name must still be afterwards
};

struct Operation {
    const char* what;
    std::function<int(const std::string&)> run;  // the I/O result it leaves
};

int Pending() { return IOResult(); }

const Operation operations[] = {
    {"text read", [](const std::string& p) { TextFile f; f.Assign(p); f.Reset(); return Pending(); }},
    {"text rewrite", [](const std::string& p) { TextFile f; f.Assign(p); f.Rewrite(); f.WriteLine("x"); f.Close(); return Pending(); }},
    {"text append", [](const std::string& p) { TextFile f; f.Assign(p); f.Append(); return Pending(); }},
    {"binary read", [](const std::string& p) { BinaryFile f; f.Assign(p); f.Reset(); return Pending(); }},
    {"binary rewrite", [](const std::string& p) { BinaryFile f; f.Assign(p); f.Rewrite(); return Pending(); }},
    {"whole read", [](const std::string& p) { std::string b; ReadWholeFile(p, b); return Pending(); }},
    {"whole write", [](const std::string& p) { WriteFileAtomically(p, "x"); return Pending(); }},
};

TEST(RegularFiles, FifoDeviceAndDirectoryAreRefusedForEveryReaderAndWriter) {
    TempDir d{"platform"};
    const Attack attacks[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, fs::file_type::character},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, fs::file_type::directory},
    };
    alarm(10);  // a FIFO nobody writes to must never hold a reader: a hang ends the test
    for (const Attack& a : attacks) {
        const std::string name = d / (std::string(a.what) + ".Z3E");
        a.make(name);
        IOResult();
        for (const Operation& op : operations) {
            EXPECT_EQ(op.run(name), 5) << op.what << " of a " << a.what;
            EXPECT_EQ(fs::status(name).type(), a.kind) << op.what << " of a " << a.what;
        }
        StrokeFont font;
        EXPECT_FALSE(LoadStrokeFont(name, font)) << a.what;
    }
    alarm(0);
    // No temporary is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path), fs::directory_iterator()), 3);
}

}  // namespace
