#pragma once
// A small model with analysis results: put into the program's tables, written
// as a model file and a plot results file, or both.
#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/plot_file.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/records.h"

struct ResultNode {
    double x, y, z;
    std::array<double, 6> displacement{};  // DX, DY, DZ, RX, RY, RZ
};
struct ResultElement {
    int i, j, type;
    std::array<double, 12> stress{};  // (end I, end J) pairs: axial, shear y, shear z, torsion, moment y, moment z
    std::array<double, 12> load{};
};
struct ResultModel {
    std::string title = "RESULTS";
    std::vector<ResultNode> nodes;
    std::vector<ResultElement> elements;
};

// The model in the tables, with result blocks (empty) and no boundary blocks.
inline void PutModel(const ResultModel& r) {
    ReleaseAll();
    ModelData& m = Model();
    m.title = r.title;
    int n = 0;
    for (const ResultNode& p : r.nodes) m.nodes[++n] = CreateNode({p.x, p.y, p.z}, {.results = true});
    int e = 0;
    for (const ResultElement& d : r.elements)
        m.elements[++e] = CreateElement(d.i, d.j, d.type, 1, 1, 0.0, {.results = true});
    m.nodeCount = m.nodesCreated = int16_t(n);
    m.elementCount = m.elementsCreated = int16_t(e);
    m.largestNodeDifference = int16_t(LargestNodeDifference());
    m.modelComplete = true;
}

// The plot results file's bytes: per node six values, per element 12 end loads
// then 12 stresses, little-endian doubles.
inline std::string PlotBytes(const ResultModel& r) {
    std::string out;
    auto put = [&out](double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int k = 0; k < 8; ++k) out += char((bits >> (8 * k)) & 0xFF);
    };
    for (const ResultNode& p : r.nodes)
        for (double v : p.displacement) put(v);
    for (const ResultElement& e : r.elements) {
        for (double v : e.load) put(v);
        for (double v : e.stress) put(v);
    }
    return out;
}

// Writes BASE.Z3E and BASE.Z3P under dir (the tables keep the model).
inline bool WriteResultFamily(const std::string& dir, const std::string& base, const ResultModel& r) {
    PutModel(r);
    if (!WriteModelFileTo(dir + "/" + base + ".Z3E").Ok()) return false;
    std::ofstream out(dir + "/" + base + ".Z3P", std::ios::binary);
    out << PlotBytes(r);
    return bool(out);
}

// Puts the model in the tables and reads its results as the plot utility does.
inline bool LoadResults(const std::string& dir, const ResultModel& r) {
    if (!WriteResultFamily(dir, "CASE", r)) return false;
    CurrentFamily() = FamilyOf(dir + "/CASE");
    CurrentFamily().modelExists = CurrentFamily().plotExists = true;
    return ReadPlotFile().Ok();
}
