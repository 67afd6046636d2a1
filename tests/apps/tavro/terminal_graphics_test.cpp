// The graphics screens on a terminal that shows pictures: tavro on a
// pseudo-terminal that answers its queries; the pictures it sends, decoded,
// equal the emulated raster of the same keys on the script backend.
#include <gtest/gtest.h>

#include <signal.h>

#include "tests/apps/tavro/run_tavro.h"
#include "tests/apps/tavro/terminal_picture.h"

namespace {

std::string Example(const std::string& name) {
    return ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / name);
}

void PutExample(const fs::path& dir) {
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"}) WriteBytes(dir / f, Example(f));
    const fs::path font = fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR";
    WriteBytes(dir / "LITT.CHR", ReadBytes(font));
}

// A step that waits for the picture before anything is typed.
TerminalStep Settle() { return {"", 0, 0, 0, 1500}; }

std::vector<TerminalStep> operator+(std::vector<TerminalStep> a, const std::vector<TerminalStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TerminalGraphics : public ::testing::Test {
protected:
    TempDir reference{"tg-ref"}, run{"tg-run"};
    void SetUp() override {
        PutExample(reference.path);
        PutExample(run.path);
    }
    // The emulated screen after `keys` on the script backend, snapshot `name`.
    IndexedImage Reference(const std::string& keys, const std::string& name) {
        EXPECT_EQ(RunTavro(reference.path, keys), 0);
        return ReadIndexedPng(reference.path / "snaps" / (name + ".png"));
    }
    EmulatedRun OnTerminal(const std::vector<TerminalStep>& steps, const EmulatedTerminal& t,
                           const std::string& graphics, bool mouse = false) {
        Launch l;
        l.program = "tavro";
        if (!mouse) l.args = {"M=N"};
        l.dir = run.path;
        l.env = {{"TAVRO_HOME", run.path.string()}, {"TAVRO_DISPLAY", "terminal"}, {"TERM", "xterm"}};
        if (!graphics.empty()) l.env.push_back({"TAVRO_GRAPHICS", graphics});
        l.unset = {"TAVRO_MEMORY", "NO_COLOR"};
        l.seconds = 60;
        return RunOnTerminal(l, steps, t);
    }
};

// The picture at the moment of step `mark`, compared with the raster at the
// picture's place; the blinking text cursor of a prompt may stand in one cell.
void ExpectShown(const EmulatedRun& r, size_t mark, const EmulatedTerminal& t, const IndexedImage& raster, int x0,
                 int y0, const TempDir& scratch) {
    ASSERT_EQ(raster.width, 640);
    ASSERT_LT(mark, r.marks.size());
    const TerminalCanvas c = ShownPictures(r.received, r.marks[mark], t, scratch);
    EXPECT_GT(c.sixels + c.kittyImages, 0);
    int box[4];
    const int n = Differences(c, x0, y0, raster, box);
    fprintf(stderr, "DBG sixels=%d kitty=%d n=%d bytes=%zu\n", c.sixels, c.kittyImages, n, r.marks[mark]);
    EXPECT_TRUE(n == 0 || (box[2] - box[0] < 9 && box[3] - box[1] < 9))
        << n << " pixels differ in " << box[0] << "," << box[1] << " .. " << box[2] << "," << box[3];
}

const std::vector<TerminalStep> OpenModelUtility = Typed("AC") + std::vector<TerminalStep>{{"FRAME3D\r"}} + Typed("M");
const std::vector<TerminalStep> LeaveModelUtility = Typed("QNQQ");

TEST_F(TerminalGraphics, ModelUtilityAsSixelAndKittyEqualsTheRaster) {
    const IndexedImage raster = Reference("A C FRAME3D <Enter> M <snap main> V F <snap front> Q Q N Q Q", "main");
    const IndexedImage front = ReadIndexedPng(reference.path / "snaps" / "front.png");
    struct Case { const char* graphics; bool sixel, kitty; };
    // Forced by TAVRO_GRAPHICS, and found by the queries.
    for (const Case& c : {Case{"sixel", false, false}, Case{"", true, false}, Case{"kitty", false, false},
                          Case{"", true, true}}) {
        EmulatedTerminal t;
        t.sixel = c.sixel, t.kitty = c.kitty;
        const EmulatedRun r = OnTerminal(OpenModelUtility + std::vector<TerminalStep>{Settle()} + Typed("VF") +
                                             std::vector<TerminalStep>{Settle(), {"Q"}} + LeaveModelUtility,
                                         t, c.graphics);
        SCOPED_TRACE(std::string(c.graphics) + (c.kitty ? " kitty answered" : c.sixel ? " sixel answered" : ""));
        EXPECT_EQ(r.outcome.exitCode, 0);
        ExpectShown(r, OpenModelUtility.size() + 1, t, raster, 0, 0, run);
        ExpectShown(r, OpenModelUtility.size() + 3, t, front, 0, 0, run);
    }
}

}  // namespace
