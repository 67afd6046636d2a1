/*
 * Loads a finished analysis from its files and writes it out as CSV text. ReadResults makes the
 * named family current and fills Model(), CsvText builds the complete text from it, and
 * ExportResultsCsv releases the records and writes. Since nothing is sent to `out` before the text
 * is complete, a failed read leaves no partial table.
 */
#include "apps/common/results_csv.h"

#include <cerrno>
#include <string>

#include "analysis/plot_file.h"
#include "apps/common/file_naming.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/records.h"
#include "platform/io_result.h"
#include "ui/console.h"

namespace {

const char* const Components[6] = {"axial", "shear_y", "shear_z", "torsion", "moment_y", "moment_z"};

std::string Number(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

std::string CsvText(const ModelData& m) {
    const std::string eol = "\r\n";  // CSV records end in CR LF
    std::string t = "node,DX,DY,DZ,RX,RY,RZ" + eol;
    for (int n = 1; n <= m.nodeCount; ++n) {
        t += std::to_string(n);
        // Displacements are counted from 1 to 6, unlike the loads and stresses below, which start
        // at 0.
        for (int d = 1; d <= 6; ++d) t += "," + Number(m.nodes[n]->result->displacement[d]);
        t += eol;
    }
    t += eol + "element,end";
    for (const char* kind : {"load", "stress"})
        for (const char* c : Components) t += std::string(",") + kind + "_" + c;
    t += eol;
    for (int e = 1; e <= m.elementCount; ++e) {
        const ElementResult& r = *m.elements[e]->result;
        for (int end = 0; end < 2; ++end) {
            t += std::to_string(e) + (end == 0 ? ",I" : ",J");
            for (int k = 0; k < 6; ++k) t += "," + Number(r.load[2 * k + end]);
            for (int k = 0; k < 6; ++k) t += "," + Number(r.stress[2 * k + end]);
            t += eol;
        }
    }
    return t;
}

// Reads the family's model and results into Model().
Status ReadResults(const std::string& modelName) {
    ModelFamily& family = CurrentFamily();
    family = FamilyOf(ModelBaseOf(CommandLineName(modelName)));
    LookUpFamily(family);
    if (!family.modelExists || !family.plotExists) return Status::Io(2);
    // Checked before reading, so results older than their model are refused, not exported.
    if (ResultsStale(family)) return Status::Message(StaleResultsText);
    TAVRO_TRY(ReadModelFile({.results = true}));
    return ReadFittingPlotFile();
}

}  // namespace

int ExportResultsCsv(const std::string& modelName, std::FILE* out, std::FILE* err) {
    // The text must be built before ReleaseAll, because CsvText follows pointers into the records.
    const Status read = ReadResults(modelName);
    std::string text = read.Ok() ? CsvText(Model()) : "";
    ReleaseAll();
    if (!read.Ok()) {
        std::string why = TrimRight(FailureText(read));
        if (why.empty()) why = IOErrorTextOf(100);
        std::fprintf(err, "tavroc: %s: %s\n", modelName.c_str(), why.c_str());
        return 2;
    }
    // A CSV cut short by a full disk or a size limit must not look written.
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fflush stands first so that it runs even after a short fwrite.
    written = std::fflush(out) == 0 && written && !std::ferror(out);
    // Kept before fclose, which may change errno; if no error was recorded by then, the message
    // uses the errno left by fclose.
    const int writeErrno = errno;
    if (std::fclose(out) != 0 && written) written = false;
    if (written) return 0;
    std::fprintf(err, "tavroc: standard output: %s\n",
                 IOErrorTextOf(IOCodeFromErrno(writeErrno ? writeErrno : errno, true)).c_str());
    return 2;
}
