// Reading the plot results file back into the records, and the extremes the plot
// utility offers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "analysis/plot_file.h"
#include "tests/model/model_fixture.h"

namespace {

class PlotFileRead : public ModelTest {
protected:
    // A model of 3 nodes and 2 beams, with result blocks.
    void MakeModel() {
        ModelData& m = Model();
        for (int n = 1; n <= 3; ++n) m.nodes[n] = CreateNode({double(n), 0, 0}, {.results = true});
        for (int e = 1; e <= 2; ++e) m.elements[e] = CreateElement(e, e + 1, 1, 1, 1, 0, {.results = true});
        m.nodeCount = m.nodesCreated = 3;
        m.elementCount = m.elementsCreated = 2;
        m.largestNodeDifference = 1;
        m.modelComplete = true;
    }
    static std::string Bytes(const std::vector<double>& values) {
        std::string s;
        for (double v : values) {
            uint64_t bits;
            std::memcpy(&bits, &v, 8);
            for (int i = 0; i < 8; ++i) s += char(bits >> (8 * i));  // little-endian on every host
        }
        return s;
    }
    void PutPlot(const std::vector<double>& values) {
        WriteText(CurrentFamily().plotPath, Bytes(values));
        Refresh();
    }
    // 18 node values, then 24 per element: loads then stresses, (end I, end J) pairs.
    static std::vector<double> Values() {
        std::vector<double> v(6 * 3 + 24 * 2, 0.0);
        auto node = [&](int n, int d) -> double& { return v[6 * (n - 1) + d - 1]; };
        auto load = [&](int e, int k) -> double& { return v[18 + 24 * (e - 1) + k]; };
        auto stress = [&](int e, int k) -> double& { return v[18 + 24 * (e - 1) + 12 + k]; };
        node(1, 1) = 0.5, node(2, 1) = -0.5;  // equal magnitudes: the lower node
        node(1, 2) = 2, node(3, 2) = -3;      // larger later: the later node
        node(2, 6) = -1E-30;                  // any non-zero beats zero
        load(1, 10) = 40, load(1, 11) = -40;  // moment-Z, end I first
        load(1, 0) = -7, load(2, 1) = 8;      // axial: element 2's end J
        stress(2, 10) = 5;                    // stresses keep their own extremes
        stress(1, 2) = -6, stress(2, 3) = 6;  // shear-Y: a tie keeps element 1
        return v;
    }
};

TEST_F(PlotFileRead, FillsTheRecordsAndFindsTheExtremes) {
    MakeModel();
    std::vector<double> v = Values();
    ASSERT_EQ(Bytes(v).size(), 528u);
    EXPECT_EQ(PlotFileLength(3, 2), 528);
    PutPlot(v);
    ASSERT_TRUE(ShowStatus(ReadPlotFile()));
    EXPECT_FALSE(ErrorShown);

    EXPECT_EQ(Model().nodes[2]->result->displacement[1], -0.5);
    EXPECT_EQ(Model().nodes[3]->result->displacement[2], -3);
    EXPECT_EQ(Model().elements[1]->result->load[11], -40);
    EXPECT_EQ(Model().elements[2]->result->load[1], 8);
    EXPECT_EQ(Model().elements[2]->result->stress[10], 5);

    struct Row { const char* what; Extreme got; double value; int number; };
    const ResultExtremes& x = PlotExtremes();
    const Row rows[] = {
        {"node X", x.node[1], 0.5, 1},      {"node Y", x.node[2], -3, 3},
        {"node Z", x.node[3], 0, 0},        {"node RZ", x.node[6], -1E-30, 2},
        {"load axial", x.load[0], 8, 2},    {"load moment-Z", x.load[5], 40, 1},
        {"load shear-Y", x.load[1], 0, 0},  {"stress moment-Z", x.stress[5], 5, 2},
        {"stress shear-Y", x.stress[1], -6, 1}, {"stress axial", x.stress[0], 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.got.value, r.value);
        EXPECT_EQ(r.got.number, r.number);
    }

    // A second reading starts its extremes again.
    PutPlot(std::vector<double>(v.size(), 0.0));
    ASSERT_TRUE(ShowStatus(ReadPlotFile()));
    EXPECT_EQ(PlotExtremes().node[1].number, 0);
    EXPECT_EQ(PlotExtremes().load[5].value, 0);
}

TEST_F(PlotFileRead, ShortOrMissingFileStopsWithItsIoText) {
    MakeModel();
    std::vector<double> v = Values();
    v.resize(v.size() - 1);  // the last stress of element 2 is missing
    PutPlot(v);
    EXPECT_FALSE(ShowStatus(ReadPlotFile()));
    EXPECT_TRUE(ErrorShown);
    EXPECT_EQ(ErrorLine(), Shown("Disk read error"));
    // What was read before the gap stays; the cut element is left as it was.
    EXPECT_EQ(Model().nodes[1]->result->displacement[1], 0.5);
    EXPECT_EQ(Model().elements[1]->result->load[10], 40);
    EXPECT_EQ(Model().elements[2]->result->load[1], 0);
    EXPECT_EQ(PlotExtremes().load[5].value, 40);

    Clean();
    std::filesystem::remove(CurrentFamily().plotPath);
    MakeModel();
    EXPECT_FALSE(ShowStatus(ReadPlotFile()));  // no file at all
    EXPECT_EQ(ErrorLine(), Shown("File not found"));
}

}  // namespace
