/*
 * Reads saved results back into the model's result blocks and finds the largest value of each
 * component. Since only the length can show that a file fits the model, ReadFittingPlotFile tests
 * it before ReadPlotFile runs. The reader takes its counts from Model() and must follow the order
 * that PlotElementValues packs.
 */
#include "analysis/plot_file.h"

#include <cmath>
#include <cstring>

#include "model/model_files.h"
#include "model/records.h"
#include "platform/dos_files.h"

std::array<double, 24> PlotElementValues(const ElementResults& r) {
    std::array<double, 24> v;
    // For k = 4 the loads land in 8 and 9, the stresses in 20 and 21.
    for (int k = 0; k < 6; ++k) {
        v[2 * k] = r.loads.endI[k];
        v[2 * k + 1] = r.loads.endJ[k];
        v[12 + 2 * k] = r.stresses.endI[k];
        v[12 + 2 * k + 1] = r.stresses.endJ[k];
    }
    return v;
}

// Two nodes and one element give 8 x (12 + 24) = 288 bytes. The 64-bit casts keep large models
// from overflowing int.
int64_t PlotFileLength(int nodes, int elements) { return 8 * (6 * int64_t(nodes) + 24 * int64_t(elements)); }

namespace {
// Ties keep the earlier item.
void Consider(Extreme& x, double v, int number) {
    // Compares magnitudes but keeps the sign: -7 replaces 5.
    if (std::fabs(v) > std::fabs(x.value)) x = {v, number};
}

Status ReadValues(BinaryFile& f, double* out, int count) {
    for (int k = 0; k < count; ++k) {
        unsigned char b[8];
        f.Read(b, 8);
        TAVRO_TRY(IoStatus());
        uint64_t bits = 0;
        // Starting at the last byte makes the result independent of the machine's byte order.
        for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
        std::memcpy(&out[k], &bits, 8);
    }
    return {};
}
}  // namespace

Status ReadPlotFile() {
    ResultExtremes& ex = PlotExtremes();
    // Cleared before the file is opened, so a failed read leaves no extremes of an earlier model.
    ex = ResultExtremes{};
    ModelData& m = Model();
    BinaryFile f;
    f.Assign(CurrentFamily().plotPath);
    f.Reset();
    TAVRO_TRY(IoStatus());
    for (int n = 1; n <= m.nodeCount; ++n) {
        double v[6];
        TAVRO_TRY(ReadValues(f, v, 6));
        NodeRecord* node = m.nodes[n].get();
        for (int d = 1; d <= 6; ++d) {
            // A node without a result block still has its values read, which keeps the file
            // position right, and they still count for the extremes.
            if (node && node->result) node->result->displacement[d] = v[d - 1];
            Consider(ex.node[d], v[d - 1], n);
        }
    }
    for (int e = 1; e <= m.elementCount; ++e) {
        double v[24];
        TAVRO_TRY(ReadValues(f, v, 24));
        ElementRecord* el = m.elements[e].get();
        for (int k = 0; k < 12; ++k) {
            if (el && el->result) {
                el->result->load[k] = v[k];
                el->result->stress[k] = v[12 + k];
            }
            // k / 2 joins both ends of a component: 8 and 9 both go to 4.
            Consider(ex.load[k / 2], v[k], e);
            Consider(ex.stress[k / 2], v[12 + k], e);
        }
    }
    f.Close();
    return IoStatus();
}

bool PlotFileFits(long long fileLength, int nodes, int elements) {
    return fileLength >= 0 && fileLength == PlotFileLength(nodes, elements);
}

const char* const StaleResultsText = "Results are older than the model; run the analysis again";

bool ResultsStale(const ModelFamily& family) {
    return family.plotExists && family.modelExists && ChangedBefore(family.plotPath, family.modelPath);
}

Status ReadFittingPlotFile() {
    const ModelData& m = Model();
    if (!PlotFileFits(FileSizeAt(CurrentFamily().plotPath), m.nodeCount, m.elementCount)) return Status::Io(100);
    return ReadPlotFile();
}
