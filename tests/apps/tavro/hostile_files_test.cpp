// The interactive program against hostile files: a FIFO in the place of its
// configuration or its font ends it with its fatal message or fails the graphics
// start at once instead of hanging; property names in a damaged configuration
// never reach outside the program directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "run_tavro.h"
#include "shell/config.h"

namespace {

std::string Row25(const fs::path& dir, const std::string& snap) {
    return SnapRow(ReadBytes(dir / "snaps" / (snap + ".txt")), 25);
}

TEST(TavroHostileFiles, ConfigurationAsAFifoIsFatalAtOnce) {
    TempDir dir{"hostile"};
    ASSERT_EQ(mkfifo((dir.path / "TAVRO.CFG").c_str(), 0600), 0);
    EXPECT_EQ(RunTavro(dir.path, "a <snap fatal> <Enter>", 10), 1);
    EXPECT_TRUE(Has(Row25(dir.path, "fatal"), "FATAL EXITING: Cannot read default parameter! . . . press any key"));
    EXPECT_EQ(fs::status(dir.path / "TAVRO.CFG").type(), fs::file_type::fifo);
}

TEST(TavroHostileFiles, FontAsAFifoFailsTheGraphicsStartAtOnce) {
    TempDir dir{"hostile"};
    ASSERT_EQ(mkfifo((dir.path / "LITT.CHR").c_str(), 0600), 0);
    WriteBytes(dir.path / "CASE.Z3E", CrLf({"ONE NODE", "", "   1 TOTAL NUMBER OF NODES", "   0 TOTAL NUMBER OF ELEMENTS",
                                            "   0 LARGEST DIFFERENCE BETWEEN 2 NODES", "", "X/Y/Z COORDINATES OF NODES",
                                            " 0.0000E+00   0.0000E+00   0.0000E+00", "", "TYPE ELEMENT NODES", ""}));
    EXPECT_EQ(RunTavro(dir.path, "A C CASE <Enter> M <snap nofont> <Enter> Q Q", 10), 0);
    EXPECT_TRUE(Has(Row25(dir.path, "nofont"), "Could not initialize graphic. . . . press any key"));
    EXPECT_EQ(fs::status(dir.path / "LITT.CHR").type(), fs::file_type::fifo);
}

TEST(TavroHostileFiles, ConfiguredPropertyNamesStayInTheProgramDirectory) {
    TempDir temp{"hostile"};
    const fs::path home = temp.path / "a" / "b";
    fs::create_directories(home);
    ConfigRecord c = DefaultConfig(home.string() + "/");
    c.materialName = "../../EVIL";
    c.geometryName = "../GEO";
    const std::string bytes = EncodeConfig(c);
    WriteBytes(home / "TAVRO.CFG", bytes);
    EXPECT_EQ(RunTavro(home, "a q", 10), 0);
    EXPECT_FALSE(fs::exists(temp.path / "EVIL.PRO"));
    EXPECT_FALSE(fs::exists(temp.path / "a" / "GEO.PRO"));
    EXPECT_TRUE(fs::exists(home / "MATERIAL.PRO"));
    EXPECT_TRUE(fs::exists(home / "GEOMETRY.PRO"));
    EXPECT_EQ(ReadBytes(home / "TAVRO.CFG"), bytes);  // the file keeps its bytes
}

}  // namespace
