// The batch solver against files that are no files: a FIFO, a device or a
// directory in the place of each file it reads or replaces gives "File access
// denied" and exit code 2 at once, and the name is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/apps/tavroc/run_program.h"

namespace {

namespace fs = std::filesystem;

struct Attack {
    const char* file;  // in the working directory, or home/ for the property files
    const char* what;
    void (*make)(const std::string&);
    fs::file_type kind;
};

void MakeFifo(const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }
void MakeZeroDevice(const std::string& p) { fs::create_symlink("/dev/zero", p); }
void MakeDirectory(const std::string& p) { fs::create_directory(p); }

TEST(TavrocHostileFiles, EveryFileThatIsNoFileIsRefusedWithoutHanging) {
    const fs::path ex = fs::path(TAVRO_TEST_SOURCE_DIR) / "examples";
    const Attack attacks[] = {
        {"FRAME3D.Z3E", "FIFO", MakeFifo, fs::file_type::fifo},
        {"FRAME3D.Z3E", "device", MakeZeroDevice, fs::file_type::character},
        {"FRAME3D.Z3L", "FIFO", MakeFifo, fs::file_type::fifo},
        {"FRAME3D.Z3L", "directory", MakeDirectory, fs::file_type::directory},
        {"home/MATERIAL.PRO", "FIFO", MakeFifo, fs::file_type::fifo},
        {"home/GEOMETRY.PRO", "device", MakeZeroDevice, fs::file_type::character},
        {"FRAME3D.Z3O", "FIFO", MakeFifo, fs::file_type::fifo},
        {"FRAME3D.Z3O", "device", MakeZeroDevice, fs::file_type::character},
        {"FRAME3D.Z3P", "FIFO", MakeFifo, fs::file_type::fifo},
        {"FRAME3D.Z3P", "directory", MakeDirectory, fs::file_type::directory},
    };
    for (const Attack& a : attacks) {
        SCOPED_TRACE(std::string(a.file) + " as a " + a.what);
        ProgramRun run;
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "home/MATERIAL.PRO", "home/GEOMETRY.PRO"})
            if (std::string(f) != a.file) fs::copy_file(ex / fs::path(f).filename(), run.dir + f);
        a.make(run.dir + a.file);
        WriteBytes(run.dir + "input.bin", "NNNN");
        const Env env = {{"TAVRO_DISPLAY", "terminal"}, {"TAVRO_HOME", run.dir + "home"}};
        const Outcome o = RunProgram({"tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, run.dir, env, {},
                                      run.dir + "input.bin", run.dir + "out.txt", run.dir + "err.txt", 10});
        EXPECT_FALSE(o.timedOut);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(Has(run.Read("out.txt"), "File access denied . . . press any key")) << run.Read("out.txt");
        EXPECT_EQ(fs::symlink_status(run.dir + a.file).type(),
                  a.make == MakeZeroDevice ? fs::file_type::symlink : a.kind);
        EXPECT_EQ(fs::status(run.dir + a.file).type(), a.kind);
    }
}

}  // namespace
