// A new user's session with the bundled frame in the load utility: every kind
// of symbol shown, every command used, the load case saved and analysed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/apps/tavro/run_tavro.h"

namespace {

std::string Example(const std::string& name) {
    return ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / name);
}

class ExampleInLoadUtility : public ::testing::Test {
protected:
    TempDir dir{"load"};
    void SetUp() override {
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
            WriteBytes(dir.path / f, Example(f));
    }
    IndexedImage Snap(const std::string& name) {
        return ReadIndexedPng(dir.path / "snaps" / (name + ".png"));
    }
};

TEST_F(ExampleInLoadUtility, EveryKindOfSymbolShowsAndTheFileComesBackAsItWas) {
    const char* const keys = "CSLMDTPGA";
    // The node and element numbers first, as the full redraw paints them.
    std::string script = "A C FRAME3D <Enter> L V I S Q M N E Q L <snap k0> ";
    for (int k = 0; k < 9; ++k) script += std::string(1, keys[k]) + " <snap k" + std::to_string(k + 1) + "> ";
    ASSERT_EQ(RunTavro(dir.path, script + "Q V U <snap redrawn> Q Q Y Q Q"), 0);
    for (int k = 1; k <= 9; ++k) {
        const IndexedImage before = Snap("k" + std::to_string(k - 1)), after = Snap("k" + std::to_string(k));
        ASSERT_EQ(after.width, 640) << k;
        EXPECT_FALSE(SameView(before, after)) << "layer " << keys[k - 1] << " draws nothing";
    }
    // Switched on one by one in the order of the full redraw, the layers give
    // the picture the full redraw paints, LOAD I.D. numbers included.
    EXPECT_TRUE(SameView(Snap("k9"), Snap("redrawn")));
    // Saved unchanged, the example's load file is written byte for byte; the
    // model file is not touched.
    EXPECT_EQ(ReadBytes(dir.path / "FRAME3D.Z3L"), Example("FRAME3D.Z3L"));
    EXPECT_EQ(ReadBytes(dir.path / "FRAME3D.Z3E"), Example("FRAME3D.Z3E"));
}

TEST_F(ExampleInLoadUtility, EveryCommandThenTheSavedCaseAnalyses) {
    const std::string script =
        "A C FRAME3D <Enter> L I "
        "C 123 <Enter> 5 <Enter> <Esc> <Esc> "
        "S 100 <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> 6 <Enter> <Esc> <Esc> "
        "L <Enter> -10 <Enter> <Enter> 6,7,1 <Enter> <Esc> <Esc> "
        "V N5 <Enter> N6 <Enter> 20 <Enter> 8 <Enter> <Esc> <Esc> "
        "M 5 <Enter> <Enter> <Enter> 7 <Enter> <Esc> <Esc> "
        "D <Enter> <Enter> <Enter> <Enter> <Enter> 0.001 <Enter> 3 <Enter> <Esc> <Esc> "
        "T 20 <Enter> 1,4,1 <Enter> <Esc> <Esc> "
        "P -1 <Enter> -1 <Enter> <Enter> <Enter> 5 <Enter> <Esc> <Esc> "
        "G <Enter> <Enter> -3 <Enter> 7 <Enter> <Esc> <Esc> "
        "A <Enter> -100 <Enter> <Enter> "
        "F 2 <Enter> "
        "K 2 <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> "
        "Q Q Y R <Enter> <Enter> <Enter> <Enter> <snap analysed> <Enter> Q Q";
    ASSERT_EQ(RunTavro(dir.path, script), 0);
    const std::string file = ReadBytes(dir.path / "FRAME3D.Z3L");
    for (const char* line : {"   5      123", "   6      1.0000E+02          1",
                             "   7     -2.0000E+01          2", "   5      2.0000E+03          1",
                             "   8      4.0000E+01          1",
                             "   7      5.0000E+00          4", "   3      1.0000E-03          6",
                             "   4      2.0000E+01", "   5     -1.0000E+00   -1.0000E+00",
                             "   7      0.0000E+00    0.0000E+00   -3.0000E+00",
                             "-1.0000E+02    ACCELERATION Y"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    const std::string screen = ReadBytes(dir.path / "snaps" / "analysed.txt");
    EXPECT_NE(screen.find("ANALYSIS SUCCESSFUL"), std::string::npos) << screen;
    EXPECT_GT(ReadBytes(dir.path / "FRAME3D.Z3O").size(), 0u);
}

}  // namespace
