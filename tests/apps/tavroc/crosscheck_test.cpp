// Random models with every kind of element and load, analysed by the batch solver and by
// a plain dense reference; displacements, end loads and stresses (plot file) and the
// constraint and spring reactions (report) must agree.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/analysis/crosscheck_model.h"
#include "tests/analysis/crosscheck_reference.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace crosscheck;

namespace {

// Scale factor for the comparisons: Tolerances turns it into an absolute tolerance for each
// quantity, so large and small models are held to the same relative accuracy.
constexpr double Tol = 1E-9;   // relative to the largest value of the quantity
// Reference displacements and constraint reactions smaller than this in magnitude are taken as
// exactly zero by Cut before they are compared.
constexpr double CutOff = 1E-20;

// What one run leaves behind. The plot is held as plain doubles in file order, and CheckPlot does
// the indexing.
struct BatchOutput {
    int code = -1;
    std::string screen, report;
    std::vector<double> plot;
};

class CrossCheck : public ::testing::Test {
protected:
    // Must stay declared ahead of dir: members are initialised in declaration order, and dir is
    // built from temp.path.
    TempDir temp{"crosscheck"};
    fs::path dir = temp.path;
    void TearDown() override {
        // The failure state is known only once the test body has run, so the decision to keep the
        // input and output files is made here.
        temp.keep = HasFailure();
        if (temp.keep) std::cerr << "files kept in " << dir << "\n";
    }

    // Writes the model under fixed names, runs the solver with the keys as standard input and
    // reads its files back. A later call in the same test overwrites the files of the earlier one,
    // so a loop over seeds needs just one directory.
    BatchOutput Run(const XModel& m, const std::string& keys) {
        WriteBytes(dir / "CASE.Z3E", ModelText(m));
        WriteBytes(dir / "CASE.Z3L", LoadText(m));
        WriteBytes(dir / "MATERIAL.PRO", MaterialText(m));
        WriteBytes(dir / "GEOMETRY.PRO", GeometryText(m));
        WriteBytes(dir / "keys", keys);
        // A plot left by an earlier run would otherwise be read as the result of a run that
        // stopped before writing one; the unstable-model test expects an empty plot.
        fs::remove(dir / "CASE.Z3P");
        const Env env = {{"TAVRO_HOME", dir.string()}, {"TAVRO_DISPLAY", "terminal"}, {"TAVRO_DATE", "1993-03-05"}};
        BatchOutput out;
        out.code = RunProgram({"tavroc", {"CASE", "MATERIAL", "GEOMETRY"}, dir, env, {}, (dir / "keys").string(),
                               (dir / "screen").string(), ""})
                       .exitCode;
        out.screen = ReadBytes(dir / "screen");
        out.report = ReadBytes(dir / "CASE.Z3O");
        std::string plot = ReadBytes(dir / "CASE.Z3P");
        // The plot is raw 8-byte doubles without a header. The division drops a tail shorter than
        // 8 bytes, and the bytes are copied because a string's buffer need not be aligned for
        // doubles.
        out.plot.resize(plot.size() / 8);
        if (!out.plot.empty()) std::memcpy(out.plot.data(), plot.data(), out.plot.size() * 8);
        return out;
    }
};

// Rows of a node section of the report: node -> the six printed values.
std::map<int, std::vector<std::string>> ReportRows(const std::string& report, const std::string& heading) {
    std::map<int, std::vector<std::string>> rows;
    // The line ends on both sides make the heading match a whole line, so the same words inside a
    // longer heading are passed over.
    size_t at = report.find("\r\n" + heading + "\r\n");
    if (at == std::string::npos) return rows;
    // Steps over the line end before the heading, the heading and its own line end, then to the
    // end of the next line. With "Global Reactions" (16 characters) found at 100, the search
    // starts at 120, the first character of the column heading.
    at = report.find("\r\n", at + 2 + heading.size() + 2) + 2;  // past the column heading
    while (at < report.size()) {
        size_t end = report.find("\r\n", at);
        // A blank line closes the table, and so does a last line without a line end.
        if (end == std::string::npos || end == at) break;
        std::istringstream line(report.substr(at, end - at));
        int node = 0;
        line >> node;
        std::vector<std::string> values;
        for (std::string v; line >> v;) values.push_back(v);
        // Keyed by node, since the report may leave nodes out; a node listed twice keeps its last
        // row.
        rows[node] = values;
        at = end + 2;
    }
    return rows;
}

// A report value has three decimals with the rest cut off: the exact value lies between
// the printed one and the printed one plus a unit in its last place, away from zero.
bool PrintedMatches(const std::string& text, double want, double slack) {
    const double p = std::strtod(text.c_str(), nullptr);
    // A printed zero has no sign or useful exponent to build an interval from, so the plain
    // tolerance decides.
    if (p == 0) return std::fabs(want) <= slack;
    const size_t e = text.find('E');
    // The last printed decimal is worth 10 to the exponent less 3. For "1.234E+02" the value is
    // 123.4 and the unit 0.1, so the exact value must lie between 123.4 and 123.5, widened by the
    // slack.
    const double unit = std::pow(10.0, std::atoi(text.c_str() + e + 1) - 3);
    // Mirrors negative values so that one comparison of magnitudes serves both signs. A reference
    // of the opposite sign becomes negative here and falls below the lower bound, unless the slack
    // spans the gap.
    const double v = p > 0 ? want : -want;
    // Allows for the rounding of the decimal text to binary, which matters when the exact value
    // sits right on a bound.
    const double tiny = 1E-12 * std::fabs(p);
    return v >= std::fabs(p) - slack - tiny && v <= std::fabs(p) + unit + slack + tiny;
}

// Tolerance per quantity: Tol times its largest value. A quantity that is zero in theory
// (torsion of a model without twist) is rounding noise in both; its scale is then taken
// from the quantities of the same unit (stresses all share one).
constexpr double NoiseFloor = 1E-3;
std::array<double, 6> Tolerances(const std::array<double, 6>& largest, bool oneUnit) {
    std::array<double, 6> tol{};
    for (int k = 0; k < 6; ++k) {
        // Picks the columns that share a unit: the whole row for stresses, otherwise 0 to 2
        // (forces or translations) or 3 to 5 (moments or rotations).
        const int from = oneUnit ? 0 : k < 3 ? 0 : 3, to = oneUnit ? 6 : from + 3;
        double top = 0;
        for (int j = from; j < to; ++j) top = std::max(top, largest[size_t(j)]);
        // With largest values 100, 0 and 40 in the first three columns, the second gets 1E-9 *
        // 1E-3 * 100 = 1E-10 instead of zero, while the first gets 1E-7. A tolerance of zero
        // remains where the whole group is zero.
        tol[size_t(k)] = Tol * std::max(largest[size_t(k)], NoiseFloor * top);
    }
    return tol;
}
// Takes the largest magnitude in each column over the rows, then applies the rule above. No rows
// give tolerances of zero.
std::array<double, 6> Tolerances(const std::vector<Six>& rows, bool oneUnit) {
    std::array<double, 6> largest{};
    for (const Six& u : rows)
        for (int k = 0; k < 6; ++k) largest[size_t(k)] = std::max(largest[size_t(k)], std::fabs(u[size_t(k)]));
    return Tolerances(largest, oneUnit);
}
// End loads (group 0) or stresses (group 1) of every end, as rows of six.
std::vector<Six> EndRows(const XResults& r, int group) {
    std::vector<Six> rows;
    for (const XElementResults& e : r.element) {
        rows.push_back(group == 0 ? e.loadI : e.stressI);
        rows.push_back(group == 0 ? e.loadJ : e.stressJ);
    }
    return rows;
}
double Cut(double v) { return std::fabs(v) < CutOff ? 0 : v; }

// Names for the failure messages, in the column order of the end load and stress rows.
const char* const Quantity[] = {"axial", "shear-Y", "shear-Z", "torsion", "moment-Y", "moment-Z"};

// Compares one node table of the report with the reference, in both directions: nodes the report
// leaves out must be near zero, and nodes it lists must exist in the model. A missing heading
// gives no rows, so it passes only if the whole reference table is near zero.
void CheckReportRows(const std::string& report, const std::string& heading, const std::vector<Six>& want,
                    bool cut) {
    auto rows = ReportRows(report, heading);
    const auto tol = Tolerances(want, false);
    for (size_t n = 0; n < want.size(); ++n)
        for (int d = 0; d < 6; ++d) {
            const int node = int(n) + 1;
            // The caller chooses the cut-off: it applies to displacements and constraint
            // reactions, not to spring reactions.
            const double w = cut ? Cut(want[n][size_t(d)]) : want[n][size_t(d)];
            auto row = rows.find(node);
            if (row == rows.end()) {
                EXPECT_LE(std::fabs(w), tol[size_t(d)]) << heading << ": node " << node << " not listed, direction " << d + 1;
                continue;
            }
            // Must stop the helper rather than merely record a failure, because the next line
            // indexes six values.
            ASSERT_EQ(row->second.size(), 6u) << heading << " node " << node;
            EXPECT_TRUE(PrintedMatches(row->second[size_t(d)], w, tol[size_t(d)]))
                << heading << ": node " << node << " direction " << d + 1 << " printed " << row->second[size_t(d)]
                << " reference " << w;
        }
    for (const auto& row : rows) EXPECT_TRUE(row.first >= 1 && row.first <= int(want.size())) << row.first;
}

// The plot file against the reference.
void CheckPlot(const std::vector<double>& plot, const XResults& r) {
    const size_t nodes = r.displacement.size(), elements = r.element.size();
    // Six displacements per node come first, then 24 values per element: two groups of six
    // quantities at two ends. Three nodes and two elements make 18 + 48 = 66. A wrong size ends
    // the check here, which keeps the indexing below in range.
    ASSERT_EQ(plot.size(), 6 * nodes + 24 * elements);
    const auto dtol = Tolerances(r.displacement, false);
    for (size_t n = 0; n < nodes; ++n)
        for (int d = 0; d < 6; ++d) {
            const double got = plot[6 * n + size_t(d)], want = Cut(r.displacement[n][size_t(d)]);
            EXPECT_LE(std::fabs(got - want), dtol[size_t(d)])
                << "displacement node " << n + 1 << " direction " << d + 1 << ": " << got << " vs " << want;
        }
    for (int group = 0; group < 2; ++group) {
        const std::vector<Six> want = EndRows(r, group);
        const auto tol = Tolerances(want, group == 1);
        for (size_t e = 0; e < elements; ++e)
            for (int k = 0; k < 6; ++k)
                for (size_t end = 0; end < 2; ++end) {
                    // Within a group the two ends of a quantity lie side by side. With 3 nodes,
                    // the J end of shear-Z stress in the second element is at 18 + 24 + 12 + 4 + 1
                    // = 59.
                    const double got = plot[6 * nodes + 24 * e + 12 * size_t(group) + 2 * size_t(k) + end];
                    const double w = want[2 * e + end][size_t(k)];
                    EXPECT_LE(std::fabs(got - w), tol[size_t(k)])
                        << (group ? "stress " : "end load ") << Quantity[k] << " element " << e + 1 << " end "
                        << (end ? 'J' : 'I') << ": " << got << " vs " << w;
                }
    }
}

// Splits at CR LF pairs. Text after the last pair is kept as a line, while a pair at the very end
// adds no empty one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The report's per-element blocks (length, end loads, stresses) as the answers ask for them.
void CheckElementBlocks(const std::string& report, const XModel& m, const XResults& r, bool loads, bool stress) {
    if (!loads && !stress) return;
    const std::vector<std::string> lines = Lines(report);
    const std::array<double, 6> tol[2] = {Tolerances(EndRows(r, 0), false), Tolerances(EndRows(r, 1), true)};
    // Moves forward through the report and is not reset between elements, so the blocks must come
    // in element order.
    size_t at = 0;
    for (size_t e = 0; e < m.elements.size(); ++e) {
        const XElement& x = m.elements[e];
        // The full start of the line, node numbers included, is matched, so a block with swapped
        // or wrong nodes counts as not found.
        const std::string head = "Element" + Int(int(e) + 1, 4) + "  Nodes" + Int(x.nodeI, 4) + "  " + Int(x.nodeJ, 4) +
                                 "  Length ";
        while (at < lines.size() && lines[at].rfind(head, 0) != 0) ++at;
        ASSERT_LT(at, lines.size()) << head;
        const Vec3 &a = m.nodes[size_t(x.nodeI - 1)], &b = m.nodes[size_t(x.nodeJ - 1)];
        // Recomputed from the coordinates; the model's node numbers start at 1, the vector at 0.
        const double L = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
        EXPECT_TRUE(PrintedMatches(lines[at].substr(head.size()), L, 1E-9 * L)) << lines[at] << " vs " << L;
        // Elements of type 1 print six values per end, others just the first three.
        const size_t values = x.type == 1 ? 6 : 3;
        for (int group = 0; group < 2; ++group) {
            if (!(group == 0 ? loads : stress)) continue;
            // With the header at line h, end loads are at h + 3 and h + 4. The step past end J
            // leaves h + 4, so stresses follow at h + 8 and h + 9; without end loads they are at h
            // + 4 and h + 5.
            at += group == 0 ? 3 : 4;  // from the line before: title, (kind,) column heading
            ASSERT_LT(at + 1, lines.size());
            const Six& wi = group == 0 ? r.element[e].loadI : r.element[e].stressI;
            const Six& wj = group == 0 ? r.element[e].loadJ : r.element[e].stressJ;
            for (int end = 0; end < 2; ++end) {
                const std::vector<std::string> got = Words(lines[at + size_t(end)]);
                ASSERT_EQ(got.size(), values) << lines[at + size_t(end)];
                for (size_t k = 0; k < values; ++k)
                    EXPECT_TRUE(PrintedMatches(got[k], (end ? wj : wi)[k], tol[group][k]))
                        << "report " << (group ? "stress " : "end load ") << Quantity[k] << " element " << e + 1
                        << " end " << (end ? 'J' : 'I') << ": " << got[k] << " vs " << (end ? wj : wi)[k];
            }
            at += 1;  // the end J line
        }
    }
}

// Derives the shape from the seed alone, so a failing seed can be repeated. The draws share one
// generator: adding or reordering them changes the shapes that existing seeds give.
Shape ShapeFor(uint64_t seed) {
    Rng r(seed * 7919);
    Shape s;
    // Multiples of 5 give trusses and multiples of 3 shuffled lines, so seed 15 gives both.
    s.trussOnly = seed % 5 == 0;
    s.treeNodes = s.trussOnly ? r.Int(4, 14) : r.Int(2, 25);
    s.apexNodes = r.Int(0, 3);
    s.anchoredNodes = r.Int(0, 2);
    s.extraElements = r.Int(0, 8);
    s.shuffleLines = seed % 3 == 0;
    return s;
}

// The four lowest bits of the seed answer the four questions, lowest first: seed 6 (binary 0110)
// gives "NYYN". Sixteen consecutive seeds cover each combination once.
std::string Answers(uint64_t seed) {
    std::string keys;
    for (int q = 0; q < 4; ++q) keys += (seed >> q) & 1 ? 'Y' : 'N';
    return keys;
}

void CheckModel(const XModel& m, const BatchOutput& out, const std::string& answers) {
    // The reference is solved and checked first, so an unstable random model is reported as such
    // and not as a solver failure.
    XResults want = Analyse(m);
    ASSERT_TRUE(want.solved) << "reference unstable at node " << want.unstableNode;
    ASSERT_EQ(out.code, 0) << out.screen;
    ASSERT_NE(out.screen.find("ANALYSIS SUCCESSFUL."), std::string::npos) << out.screen;
    CheckPlot(out.plot, want);
    CheckReportRows(out.report, "Global Reactions", want.reaction, true);
    if (!m.loads.springs.empty()) CheckReportRows(out.report, "Global Spring Reactions", want.springReaction, false);
    // Positions 1, 2 and 3 of the answers switch displacements, local loads and local stresses.
    // The plot and the reactions are compared whatever the answers.
    if (answers[1] == 'Y') CheckReportRows(out.report, "Global Coordinate Displacements/Rotations", want.displacement, true);
    CheckElementBlocks(out.report, m, want, answers[2] == 'Y', answers[3] == 'Y');
}

TEST_F(CrossCheck, RandomModelsAgreeWithTheReference) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        const Shape shape = ShapeFor(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << (shape.trussOnly ? " truss" : " frame")
                                        << (shape.shuffleLines ? " shuffled" : ""));
        XModel m = Generate(seed, shape);
        CheckModel(m, Run(m, Answers(seed)), Answers(seed));
        // Stops at the first failing seed, since the next run would overwrite its files, and saves
        // the model under separate names for a rerun.
        if (HasFailure()) {
            WriteBytes(dir / "FAILED.Z3E", ModelText(m));
            WriteBytes(dir / "FAILED.Z3L", LoadText(m));
            return;
        }
    }
}

TEST_F(CrossCheck, WideBandModelAgreesWithTheReference) {
    Shape shape;
    shape.treeNodes = 90;
    shape.apexNodes = 6;
    shape.anchoredNodes = 3;
    shape.extraElements = 20;
    shape.shuffleLines = true;
    XModel m = Generate(4242, shape);
    // Guards the premise of the test: if the generator changed and gave a narrower model, this
    // would fail instead of quietly testing less.
    ASSERT_GT(LargestDifference(m), 50);
    CheckModel(m, Run(m, "YYYY"), "YYYY");
}

// A node that no element reaches, numbered among the others: both stop at its first pivot.
XModel WithFreeNode(XModel m, int number) {
    // Makes room for the new number: with 3 inserted, node 2 stays and 3 becomes 4. Elements,
    // constraints, springs, loads and prescribed displacements must all be shifted, or some would
    // land on the free node.
    auto shift = [number](int& n) { n += n >= number ? 1 : 0; };
    for (XElement& e : m.elements) shift(e.nodeI), shift(e.nodeJ);
    for (auto& c : m.loads.constraints) shift(c.first);
    for (auto* list : {&m.loads.springs, &m.loads.forces, &m.loads.moments, &m.loads.displacements})
        for (NodeValue& v : *list) shift(v.node);
    m.nodes.insert(m.nodes.begin() + (number - 1), Vec3{1E4, -1E4, 1E4});
    return m;
}

TEST_F(CrossCheck, UnreachedNodeIsUnstableInBoth) {
    for (uint64_t seed : {7, 8, 11}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const XModel base = Generate(seed, ShapeFor(seed));
        // Puts the free node about halfway: 10 nodes give 11 / 2 + 1 = 6, with connected nodes on
        // both sides.
        const int number = int(base.nodes.size() + 1) / 2 + 1;
        const XModel m = WithFreeNode(base, number);
        const XResults want = Analyse(m);
        ASSERT_FALSE(want.solved);
        EXPECT_EQ(want.unstableNode, number);
        const BatchOutput out = Run(m, "NNNN");
        EXPECT_EQ(out.code, 2);
        EXPECT_NE(out.screen.find("Model is unstable, check node " + std::to_string(number) + "! "), std::string::npos)
            << out.screen;
        EXPECT_TRUE(out.plot.empty());
    }
}

// The reference itself against closed forms: a cantilever bends about the axis its
// local axes give, a truss bar stretches by PL/EA, and the fixed end holds the load.
TEST(CrossCheckReference, CantileversAndBarMatchClosedForms) {
    const double L = 100, P = 250;
    const XMaterial steel{2.9E7, 0.29, 6.5E-6, 0.28299};
    const XGeometry rect{8, 7.324, 2.667, 10.667, 2, 1, 2};
    const double E = steel.young, A = rect.area, Iy = rect.inertiaY, Iz = rect.inertiaZ;
    // Each case pairs a tip position and roll angle with the load direction and the closed-form
    // answer. The choice of Iy or Iz in the flexibility is what tests the orientation of the local
    // axes.
    struct Case {
        Vec3 tip;
        int type;
        double angle;
        int dir;
        double flexibility;  // tip displacement per unit load
        double endMoment;    // |moment| at the fixed end per unit load (beams)
    } cases[] = {
        {{L, 0, 0}, 1, 0, 2, L * L * L / (3 * E * Iz), L},
        {{L, 0, 0}, 1, 90, 2, L * L * L / (3 * E * Iy), L},
        {{0, L, 0}, 1, 0, 1, L * L * L / (3 * E * Iy), L},
        {{0, -L, 0}, 1, 0, 3, L * L * L / (3 * E * Iz), L},
        {{0, 0, L}, 1, 30, 3, L / (E * A), 0},
        {{0, L, 0}, 0, 0, 2, L / (E * A), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tip " << c.tip[0] << "," << c.tip[1] << "," << c.tip[2] << " dir " << c.dir);
        XModel m;
        m.nodes = {{0, 0, 0}, c.tip};
        m.elements = {{1, 2, c.type, 1, 1, c.angle}};
        m.materials[1] = steel;
        m.geometries[1] = rect;
        m.loads.constraints = {{1, c.type ? "123456" : "123"}};
        // A truss bar has no sideways stiffness, so its tip is held in the two directions across
        // it; otherwise the model would be unstable.
        if (c.type == 0) m.loads.constraints.push_back({2, c.dir == 2 ? "13" : "12"});
        m.loads.forces = {{2, P, c.dir}};
        XResults r = Analyse(m);
        ASSERT_TRUE(r.solved);
        EXPECT_NEAR(r.displacement[1][size_t(c.dir - 1)], P * c.flexibility, 1E-9 * P * c.flexibility);
        EXPECT_NEAR(r.reaction[0][size_t(c.dir - 1)], -P, 1E-9 * P);
        const XElementResults& e = r.element[0];
        // Which local axis carries the bending differs from case to case, so the two moments are
        // combined into one magnitude.
        double moment = std::hypot(e.loadI[4], e.loadI[5]);
        // The tolerance uses P * L because the expected moment is zero for axial cases, which
        // would leave no tolerance at all.
        EXPECT_NEAR(moment, P * c.endMoment, 1E-9 * P * L);
    }
    // A bar in tension: negative axial end load at I, positive at J, positive stress at both ends.
    XModel bar;
    bar.nodes = {{0, 0, 0}, {5, 0, 0}};
    bar.elements = {{1, 2, 0, 1, 1, 0}};
    bar.materials[1] = steel;
    bar.geometries[1] = rect;
    bar.loads.constraints = {{1, "123"}, {2, "23"}};
    bar.loads.forces = {{2, 50, 1}};
    XResults r = Analyse(bar);
    ASSERT_TRUE(r.solved);
    EXPECT_NEAR(r.element[0].loadI[0], -50, 1E-9);
    EXPECT_NEAR(r.element[0].loadJ[0], 50, 1E-9);
    EXPECT_NEAR(r.element[0].stressI[0], 50 / A, 1E-9);
    EXPECT_NEAR(r.element[0].stressJ[0], 50 / A, 1E-9);
}

}  // namespace
