// The plot utility driven end to end through the script backend: the bundled
// example analysed by the batch solver, and small models with results written
// for the test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>

#include "graphics/startup.h"
#include "graphics/view.h"
#include "platform/graph.h"
#include "shell/config.h"
#include "tests/apps/tavro/run_tavro.h"
#include "tests/plotutil/plot_fixture.h"

namespace {

std::string Example(const std::string& name) {
    return ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / name);
}

// The client areas of the view and message windows on the 640 x 480 screen.
constexpr int MessageLeft = 439, MessageTop = 21, MessageRight = 638;
constexpr int MenuLeft = 439, MenuTop = 275;

bool AnyIn(const IndexedImage& img, int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (img.At(x, y) == colour) return true;
    return false;
}
bool ViewShows(const IndexedImage& img, int colour) {
    return AnyIn(img, ViewLeft, ViewTop, ViewRight, ViewBottom, colour);
}
// A command of a menu in the menu window can be chosen when its hot letter
// stands on the red key-letter bar.
bool Hot(const IndexedImage& img, int x, int y) {
    return AnyIn(img, MenuLeft + x - 1, MenuTop + y - 1, MenuLeft + x + 8, MenuTop + y + 7, 4);
}

// Where the first view of a utility puts a model point of r on a screen whose
// view client area is w x h pixels with the given aspect ratio.
struct ScreenXY { int x, y; };
ScreenXY Where(const ResultModel& r, double x, double y, int w = 433, int h = 457, double aspect = 1.0) {
    PutModel(r);
    const DisplaySettings defaults;
    ViewState v;
    InitViewState(v, w, h, aspect, defaults.viewMin, defaults.viewMax, defaults.viewAngles);
    FitView(v);
    const Pixel p = Project(v, {x, y, 0});
    return {ViewLeft + p.x, ViewTop + p.y};
}

class PlotSession : public ::testing::Test {
protected:
    TempDir dir;
    IndexedImage Snap(const std::string& name) { return ReadIndexedPng(dir.path / "snaps" / (name + ".png")); }
    std::string SnapText(const std::string& name) { return ReadBytes(dir.path / "snaps" / (name + ".txt")); }
    // The bundled example with the results of the batch solver.
    void AnalysedExample() {
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
            WriteBytes(dir.path / f, Example(f));
        Launch solve;
        solve.program = "tavroc";
        solve.args = {"FRAME3D", "MATERIAL", "GEOMETRY"};
        solve.dir = dir.path;
        solve.env = {{"TAVRO_HOME", dir.Dir()}};
        solve.inputBytes = "NNNN\r\r\r\r";
        ASSERT_EQ(RunProgram(solve).exitCode, 0);
        ASSERT_TRUE(fs::exists(dir.path / "FRAME3D.Z3P"));
    }
    // Agree, open the model, start the plot utility, then `keys`.
    int Plot(const std::string& model, const std::string& keys) {
        return RunTavro(dir.path, "A C " + model + " <Enter> P " + keys);
    }
    // Runs the plot utility on `model` with `keys` and returns the snapshots named.
    std::vector<IndexedImage> Session(const std::string& model, const std::string& keys,
                                      std::initializer_list<const char*> snaps) {
        EXPECT_EQ(Plot(model, keys), 0);
        std::vector<IndexedImage> images;
        for (const char* name : snaps) {
            images.push_back(Snap(name));
            EXPECT_EQ(images.back().width, 640) << name;
        }
        return images;
    }
    void UseCard(int card) {
        ConfigRecord c = DefaultConfig(dir.path.string() + "/");
        c.card = card;
        WriteBytes(dir.path / "TAVRO.CFG", EncodeConfig(c));
    }
};

TEST_F(PlotSession, MainMenuOffersWhatTheFilesHold) {
    AnalysedExample();
    const std::string results = ReadBytes(dir.path / "FRAME3D.Z3P");
    const std::string load = ReadBytes(dir.path / "FRAME3D.Z3L");
    struct Case { bool load, results; };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.load) + std::to_string(c.results));
        fs::remove(dir.path / "FRAME3D.Z3L");
        fs::remove(dir.path / "FRAME3D.Z3P");
        if (c.load) WriteBytes(dir.path / "FRAME3D.Z3L", load);
        if (c.results) WriteBytes(dir.path / "FRAME3D.Z3P", results);
        std::map<std::string, std::string> before;
        for (const auto& f : fs::directory_iterator(dir.path))
            if (f.path().string().find("FRAME3D") != std::string::npos)
                before[f.path().filename()] = ReadBytes(f.path());
        // Keys of inactive commands change nothing.
        ASSERT_EQ(Plot("FRAME3D", "<snap main> " + std::string(c.load ? "" : "L ") +
                                      (c.results ? "" : "P K ") + "<snap tried> Q Q Q"),
                  0);
        const IndexedImage main = Snap("main");
        ASSERT_EQ(main.width, 640);
        EXPECT_TRUE(Hot(main, 65, 10));  // View
        EXPECT_TRUE(Hot(main, 65, 20));  // Model
        EXPECT_EQ(Hot(main, 65, 30), c.load);
        EXPECT_EQ(Hot(main, 65, 40), c.results);
        EXPECT_EQ(Hot(main, 65, 50), c.results);
        EXPECT_TRUE(Hot(main, 65, 60));  // Quit
        const IndexedImage tried = Snap("tried");
        EXPECT_TRUE(SameView(main, tried));
        EXPECT_FALSE(Hot(tried, 109, 10));  // no second column: still the MAIN menu
        for (const auto& [name, bytes] : before) EXPECT_EQ(ReadBytes(dir.path / name), bytes) << name;
    }
}

// Results written before the model file last changed are stale: said once, then the
// model is shown without them and no file changes. Equal times are not stale, since
// a save and an analysis may fall in the same tick.
TEST_F(PlotSession, ResultsOlderThanTheModelAreNotShownAsCurrent) {
    AnalysedExample();
    struct stat results;
    ASSERT_EQ(stat((dir.path / "FRAME3D.Z3P").c_str(), &results), 0);
    const struct {
        const char* what;
        long nanoseconds;  // the model's time after the results'
        bool stale;
    } cases[] = {{"a nanosecond newer", 1, true}, {"the same time", 0, false}, {"older", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        timespec model = results.st_mtim;
        model.tv_nsec += c.nanoseconds;
        if (model.tv_nsec < 0) model.tv_nsec += 1000000000, --model.tv_sec;
        if (model.tv_nsec >= 1000000000) model.tv_nsec -= 1000000000, ++model.tv_sec;
        const timespec times[2] = {model, model};
        ASSERT_EQ(utimensat(AT_FDCWD, (dir.path / "FRAME3D.Z3E").c_str(), times, 0), 0);
        const std::string before = ReadBytes(dir.path / "FRAME3D.Z3P");
        ASSERT_EQ(Plot("FRAME3D", std::string(c.stale ? "<snap said> <Enter> <snap main> P K " : "<snap main> ") + "Q Q Q"), 0);
        if (c.stale) {
            EXPECT_EQ(SnapRow(SnapText("said"), 25).substr(0, 56), "Results are older than the model; run the analysis again");
        }
        const IndexedImage main = Snap("main");
        ASSERT_EQ(main.width, 640);
        EXPECT_TRUE(Hot(main, 65, 30));  // Load
        EXPECT_EQ(Hot(main, 65, 40), !c.stale);
        EXPECT_EQ(Hot(main, 65, 50), !c.stale);
        EXPECT_EQ(ReadBytes(dir.path / "FRAME3D.Z3P"), before);
        fs::remove_all(dir.path / "snaps");
    }
}

// An edit saved in the model utility makes the results stale; a save without an
// edit leaves the model file as it was, and the results current.
TEST_F(PlotSession, OnlyAnEditedModelMakesTheResultsStale) {
    AnalysedExample();
    ASSERT_EQ(RunTavro(dir.path, "A C FRAME3D <Enter> M Q Y P <snap main> Q Q Q"), 0);
    EXPECT_TRUE(Hot(Snap("main"), 65, 40));
    ASSERT_EQ(RunTavro(dir.path, "A C FRAME3D <Enter> M N N 1,1,1 <Enter> <Esc> Q Q Y P <snap said> <Enter> "
                                 "<snap main> Q Q Q"),
              0);
    EXPECT_EQ(SnapRow(SnapText("said"), 25).substr(0, 56), "Results are older than the model; run the analysis again");
    EXPECT_FALSE(Hot(Snap("main"), 65, 40));
}

TEST_F(PlotSession, ResultsOfAnotherSizeAreARefusedReadNotAPicture) {
    AnalysedExample();
    const std::string results = ReadBytes(dir.path / "FRAME3D.Z3P");
    for (const std::string& bytes : {results.substr(0, results.size() - 8), results + std::string(8, '\0'),
                                     results.substr(0, 48)}) {
        WriteBytes(dir.path / "FRAME3D.Z3P", bytes);
        ASSERT_EQ(Plot("FRAME3D", "<snap err> <Enter> <snap back> Q Q"), 0);
        // Text mode: the error on row 25, no graphics snapshot, back in the model menu.
        EXPECT_NE(SnapText("err").find("Disk read error"), std::string::npos) << bytes.size();
        EXPECT_FALSE(fs::exists(dir.path / "snaps" / "err.png"));
        EXPECT_NE(SnapText("back").find("P lot Utility"), std::string::npos);
        EXPECT_EQ(ReadBytes(dir.path / "FRAME3D.Z3P"), bytes);
        fs::remove_all(dir.path / "snaps");
    }
}

TEST_F(PlotSession, DisplacedShapeStandsWhereTheResultsPutTheNodes) {
    // A portal: the top moves 0.5 in X and node 3 0.25 down; factor 2 typed.
    ResultModel r;
    r.nodes = {{0, 0, 0}, {0, 10, 0, {0.5, 0, 0, 0, 0, 0}}, {10, 10, 0, {0.5, -0.25, 0, 0, 0, 0}},
               {10, 0, 0}};
    r.elements = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}};
    ASSERT_TRUE(WriteResultFamily(dir.path.string(), "PORTAL", r));
    const IndexedImage img = Session("PORTAL", "P D 2 <Enter> <snap shape> Q Q Q Q", {"shape"})[0];
    // Displaced: (0,0)-(1,10)-(11,9.5)-(10,0); white, beside the green model.
    for (const auto& [x, y] : {std::pair{0.5, 5.0}, {6.0, 9.75}, {10.5, 4.75}}) {
        const ScreenXY p = Where(r, x, y);
        EXPECT_TRUE(AnyIn(img, p.x - 1, p.y - 1, p.x + 1, p.y + 1, 15)) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{0.0, 5.0}, {5.0, 10.0}, {10.0, 5.0}}) {
        const ScreenXY p = Where(r, x, y);
        EXPECT_EQ(img.At(p.x, p.y), 2) << x << "," << y;
    }
}

TEST_F(PlotSession, DisplacedShapeFactorOfALargeDisplacementIsTakenAsOffered) {
    // The top moves 5e4 in X: the factor offered is 0.25 * 10 / 5e4 = 5e-5,
    // which Enter accepts, putting the top 2.5 to the right.
    ResultModel r;
    r.nodes = {{0, 0, 0}, {0, 10, 0, {5e4, 0, 0, 0, 0, 0}}, {10, 10, 0, {5e4, 0, 0, 0, 0, 0}},
               {10, 0, 0}};
    r.elements = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}};
    ASSERT_TRUE(WriteResultFamily(dir.path.string(), "PORTAL", r));
    const IndexedImage img = Session("PORTAL", "P D <Enter> <snap shape> Q Q Q Q", {"shape"})[0];
    for (const auto& [x, y] : {std::pair{1.25, 5.0}, {6.0, 10.0}}) {
        const ScreenXY p = Where(r, x, y);
        EXPECT_TRUE(AnyIn(img, p.x - 1, p.y - 1, p.x + 1, p.y + 1, 15)) << x << "," << y;
    }
}

// Three beams along X: the axial maximum on element 1, the shear-y one on element 3.
ResultModel Row() {
    ResultModel r;
    r.nodes = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
    r.elements = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}};
    r.elements[0].stress[0] = -80, r.elements[0].stress[1] = 25;
    r.elements[2].stress[2] = 3, r.elements[2].stress[3] = 6;
    return r;
}

TEST_F(PlotSession, DiagramDrawnOverAnotherThenSwitchedOff) {
    const ResultModel r = Row();
    ASSERT_TRUE(WriteResultFamily(dir.path.string(), "ROW", r));
    const auto snaps = Session("ROW", "P L <snap axial> S <snap both> S <snap off> Q Q Q Q",
                               {"axial", "both", "off"});
    const IndexedImage &axial = snaps[0], &both = snaps[1], &off = snaps[2];
    // The model triad covers the first units of element 1.
    const ScreenXY e1 = Where(r, 4, 0), e3 = Where(r, 24, 0), half = Where(r, 7.5, 0);
    const ScreenXY top = Where(r, 4.8, 0);
    EXPECT_EQ(axial.At(top.x, top.y), 12);                                   // band 8
    EXPECT_EQ(axial.At(half.x, half.y), 3);                                  // band 3
    EXPECT_TRUE(AnyIn(axial, e1.x - 6, e1.y - 6, e1.x + 6, e1.y + 6, 12));  // its highlight
    // Shear y over it without a redraw: element 1 now in the foreground (no
    // shear), element 3 highlighted, and the axial highlight still there.
    EXPECT_EQ(both.At(half.x, half.y), 15);
    EXPECT_TRUE(AnyIn(both, e3.x - 6, e3.y - 6, e3.x + 6, e3.y + 6, 12));
    EXPECT_TRUE(AnyIn(both, e1.x - 6, e1.y - 6, e1.x + 6, e1.y - 3, 12));
    // Switched off: the plain model.
    EXPECT_FALSE(ViewShows(off, 12));
    EXPECT_FALSE(ViewShows(off, 15));
    EXPECT_EQ(off.At(half.x, half.y), 2);
}

TEST_F(PlotSession, MonochromeBandsDifferByLineStyle) {
    ResultModel r;
    // Away from the origin, so that the model triad crosses nothing.
    r.nodes = {{10, 0, 0}, {20, 0, 0}};
    r.elements = {{1, 2, 1}};
    r.elements[0].stress[0] = 10, r.elements[0].stress[1] = 80;  // band 1 dotted, band 8 solid
    ASSERT_TRUE(WriteResultFamily(dir.path.string(), "MONO", r));
    UseCard(5);  // EGA mono, 640 x 350
    ASSERT_EQ(Plot("MONO", "P L <snap mono> Q Q Q Q"), 0);
    const IndexedImage img = Snap("mono");
    ASSERT_EQ(img.height, 350);
    const double aspect = 0.775;
    const int h = 349 - 11 - 9 - 2;
    auto gaps = [&](double from, double to) {
        const ScreenXY a = Where(r, from, 0, 433, h, aspect), b = Where(r, to, 0, 433, h, aspect);
        int n = 0;
        // The row beside the element line, which is solid in the foreground too.
        for (int x = a.x; x <= b.x; ++x) n += img.At(x, a.y - 1) == 0;
        return n;
    };
    EXPECT_GT(gaps(10.5, 13), 5);  // dotted; the highlighted number stands at 14
    EXPECT_EQ(gaps(15.5, 19.5), 0);  // solid
}

TEST_F(PlotSession, ElementInformationOfATrussStopsAfterTheShears) {
    AnalysedExample();
    // Element 9 is a truss brace, element 1 a beam.
    const auto snaps = Session(
        "FRAME3D", "P E 9 <Enter> <snap truss> <Esc> <Esc> E 1 <Enter> <snap beam> <Esc> <Esc> Q Q Q Q",
        {"truss", "beam"});
    const IndexedImage &truss = snaps[0], &beam = snaps[1];
    auto line = [](const IndexedImage& img, int k) {  // rows AX, SY, SZ, TO, MY, MZ at y = 15 .. 65
        const int y = MessageTop + 15 + 10 * k;
        return AnyIn(img, MessageLeft, y, MessageRight, y + 7, 15);
    };
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(line(truss, k), k < 3) << k;
        EXPECT_TRUE(line(beam, k)) << k;
    }
}

TEST_F(PlotSession, AnimationReturnsToTheViewAndTheViewTravelsToTheModelUtility) {
    AnalysedExample();
    // Two frames: the playback, caught on a frame of the full displacement,
    // then stopped by a key that the menu does not take as a command (Q would
    // leave it).
    const auto snaps = Session("FRAME3D",
                               "P <snap before> A <Enter> 2 <Enter> <snap playing> Q <snap after> Q "
                               "V Z <Enter> <Enter> <Esc> <snap zoomed> Q Q M <snap model> Q N Q Q",
                               {"before", "playing", "after", "zoomed", "model"});
    const IndexedImage &before = snaps[0], &playing = snaps[1], &after = snaps[2];
    const IndexedImage &zoomed = snaps[3], &model = snaps[4];
    // The frames hold the elements alone, drawn at their displaced places.
    EXPECT_TRUE(ViewShows(playing, 2));
    EXPECT_FALSE(ViewShows(playing, 10));
    EXPECT_TRUE(ViewShows(before, 10));
    EXPECT_TRUE(SameView(before, after));
    EXPECT_FALSE(SameView(before, zoomed));
    EXPECT_TRUE(SameView(zoomed, model));
}

}  // namespace
