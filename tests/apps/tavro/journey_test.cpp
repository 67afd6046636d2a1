// A new user's first session, start to finish: agree, create a model, open the
// bundled frame, look at it from every side, zoom and turn it, switch every
// layer of the MODEL menu, leave without saving and run the analysis.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/apps/tavro/run_tavro.h"
#include "tests/apps/tavro/shell_support.h"

namespace {

std::string Example(const std::string& name) {
    return ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / name);
}

// Colours of the screen drawing of the model.
constexpr int NodeNumbers = 12, ElementNumbers = 3, PropertyLabels = 11, BeamTriads = 9,
              ModelTriad = 1;

// The client area of the view window on the 640 x 480 screen.

bool ViewShows(const IndexedImage& img, int colour) {
    for (int y = ViewTop; y <= ViewBottom; ++y)
        for (int x = ViewLeft; x <= ViewRight; ++x)
            if (img.At(x, y) == colour) return true;
    return false;
}

// The reference: the batch solver on the same files, with the same answers.
void RunBatchSolver(const fs::path& dir) {
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
        WriteBytes(dir / f, Example(f));
    WriteBytes(dir / "keys", "NNNN\r\r\r\r");
    const Outcome o = RunProgram({"tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, dir, {{"TAVRO_HOME", dir.string() + "/"}},
                                  {}, (dir / "keys").string(), "/dev/null", ""});
    ASSERT_EQ(o.exitCode, 0);
}

const char* const Journey =
    "<snap disclaimer> a <snap files> "
    // A model of one's own: created, opened empty, saved.
    "c newbie <Enter> y <Enter> <snap new> m q y <snap created> q "
    // The bundled frame, read from its files.
    "c frame3d <Enter> m <snap opened> "
    "v t <snap top> f <snap front> r <snap right> i <snap iso> "
    // Zoom about a clicked spot, then a right click ends the zoom.
    "z 2 <Enter> <click 218 250> <snap zoomed> <rclick 218 250> "
    "d <PgUp> <snap dynamic> <Esc> "
    "a <Enter> <snap rotated> <Esc> s <snap fitted> q "
    "m n <snap nodes> e <snap elements> p <snap properties> b <snap triads> "
    "s <Enter> <snap shrunk> v <snap space> m <snap notriad> o <Enter> <snap origin> q "
    "q <snap save> n "
    "r <Enter> <Enter> <Enter> <Enter> <snap analysed> <Enter> <snap results> q q";

TEST(NewUser, FirstSessionFromDisclaimerToAnalysis) {
    setenv("TAVRO_DATE", "2024-01-02", 1);
    setenv("TAVRO_TIME", "10:00:00.00", 1);
    TavroRun t;
    t.Write("FRAME3D.Z3E", Example("FRAME3D.Z3E"));
    t.Write("FRAME3D.Z3L", Example("FRAME3D.Z3L"));
    ASSERT_EQ(t.Run(Journey), 0);

    EXPECT_EQ(t.Screen("disclaimer")[18], std::string(36, ' ') + "Agree");
    EXPECT_EQ(t.Screen("disclaimer")[19], std::string(36, ' ') + "Disagree");
    EXPECT_EQ(t.Screen("files")[6], std::string(29, ' ') + " C reate/Retrieve File");
    EXPECT_EQ(t.Read("TAVRO.CFG").size(), 336u);
    EXPECT_TRUE(t.Exists("MATERIAL.PRO"));
    EXPECT_TRUE(t.Exists("GEOMETRY.PRO"));

    // The new model: only G, M and Q until its file is written.
    EXPECT_EQ(t.Attr("new", 31, 10), 0x0F);
    EXPECT_EQ(t.Attr("created", 31, 10), 0x70);
    EXPECT_EQ(t.Read("NEWBIE.Z3E").substr(0, 8), "NEWBIE\r\n");

    auto snap = [&](const std::string& name) {
        return ReadIndexedPng(fs::path(t.home) / "snaps" / (name + ".png"));
    };
    const IndexedImage opened = snap("opened");
    ASSERT_EQ(opened.width, 640);
    ASSERT_EQ(opened.height, 480);
    EXPECT_EQ(opened.At(1, 1), 5);      // title bar
    EXPECT_EQ(opened.At(439, 266), 15);  // menu window title bar
    EXPECT_TRUE(ViewShows(opened, ModelTriad));
    EXPECT_FALSE(ViewShows(opened, NodeNumbers));

    // Every view command changes the picture.
    const std::vector<std::string> views = {"top",    "front",   "right",   "iso",
                                            "zoomed", "dynamic", "rotated", "fitted"};
    for (size_t i = 1; i < views.size(); ++i)
        EXPECT_FALSE(SameView(snap(views[i - 1]), snap(views[i]))) << views[i];

    // Each layer appears when switched on; the model triad goes and comes back.
    struct Layer {
        const char* snap;
        int colour;
        bool shown;
    };
    const Layer layers[] = {
        {"nodes", NodeNumbers, true},         {"elements", ElementNumbers, true},
        {"properties", PropertyLabels, true}, {"triads", BeamTriads, true},
        {"notriad", ModelTriad, false},       {"origin", ModelTriad, true},
    };
    for (const Layer& l : layers) EXPECT_EQ(ViewShows(snap(l.snap), l.colour), l.shown) << l.snap;
    EXPECT_FALSE(SameView(snap("triads"), snap("shrunk")));

    // Left without saving: the files are as they were.
    EXPECT_EQ(t.Screen("save")[21], "    Save Beam Model File (Y/N) > Y");
    EXPECT_EQ(t.Read("FRAME3D.Z3E"), Example("FRAME3D.Z3E"));
    EXPECT_EQ(t.Read("FRAME3D.Z3L"), Example("FRAME3D.Z3L"));

    // The analysis from the model menu writes what the batch solver writes.
    EXPECT_EQ(t.Screen("analysed")[24],
              std::string(18, ' ') + "ANALYSIS SUCCESSFUL. . . . press any key");
    TempDir batch{"mu"};
    RunBatchSolver(batch.path);
    EXPECT_EQ(t.Read("FRAME3D.Z3O"), ReadBytes(batch.path / "FRAME3D.Z3O"));
    EXPECT_EQ(t.Read("FRAME3D.Z3P"), ReadBytes(batch.path / "FRAME3D.Z3P"));
    EXPECT_EQ(t.Attr("results", 31, 12), 0x70);  // " R un Analysis" still offered
}

}  // namespace
