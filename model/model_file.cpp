#include "model/model_file.h"

#include <cstdlib>
#include <vector>

#include "model/load_file.h"
#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/read_helpers.h"
#include "model/records.h"
#include "platform/dos_files.h"
#include "ui/console.h"

namespace {

struct ElementLine {
    long type = 0, nodeI = 0, nodeJ = 0, material = 0, geometry = 0;
    double rotation = 0;
};

// Reads the first integer of the line and moves to the next line.
bool ReadCountLine(TextFile& f, long& value) {
    value = f.ReadInt();
    if (IOFailed()) return false;
    f.SkipLine();
    return !IOFailed();
}

bool SkipLines(TextFile& f, int count) {
    for (int i = 0; i < count; ++i) {
        f.SkipLine();
        if (IOFailed()) return false;
    }
    return true;
}

// The three count lines, each checked as soon as it is read.
bool ReadCounts(TextFile& f, bool withChecks, long& nodes, long& elements, long& difference) {
    const long m = withChecks ? 1 : 0;
    const std::string most = WholeToText(MaxNodes);
    if (!ReadCountLine(f, nodes)) return false;
    if (nodes < m) return ShowError("Number of nodes is zero!"), false;
    if (nodes > MaxNodes) return ShowError("Maximum number of nodes is " + most + "!"), false;
    if (!ReadCountLine(f, elements)) return false;
    if (elements < m) return ShowError("Number of elements is zero!"), false;
    if (elements > MaxElements)
        return ShowError("Maximum number of elements is " + WholeToText(MaxElements) + "!"), false;
    if (!ReadCountLine(f, difference)) return false;
    if (difference < m || difference > MaxNodes) return ShowError("Invalid maximum node difference!"), false;
    return true;
}

bool ReadNodes(TextFile& f, long count, bool withBoundary, bool withResult) {
    ModelData& m = Model();
    for (int n = 1; n <= count; ++n) {
        double v[3];
        for (double& c : v) {
            c = f.ReadReal();
            if (IOFailed()) return false;
        }
        f.SkipLine();
        if (IOFailed()) return false;
        NodePtr node = CreateNode(v[0], v[1], v[2], withBoundary, withResult);
        if (!node) return ReportNoMemory(), false;
        m.nodes[n] = std::move(node);
        m.nodesCreated = static_cast<int16_t>(n);
    }
    return true;
}

bool ReadElementLine(TextFile& f, ElementLine& l) {
    long* ints[] = {&l.type, &l.nodeI, &l.nodeJ};
    for (long* p : ints) {
        *p = f.ReadInt();
        if (IOFailed()) return false;
    }
    l.rotation = f.ReadReal();
    if (IOFailed()) return false;
    l.material = f.ReadInt();
    if (IOFailed()) return false;
    l.geometry = f.ReadInt();
    if (IOFailed()) return false;
    f.SkipLine();
    return !IOFailed();
}

// The checks that need no record, on the integers as read.
bool CheckElementFields(int e, const ElementLine& l) {
    auto fail = [e](const std::string& text) { return ShowElementError(e, text), false; };
    if (l.type != 0 && l.type != 1) return fail(". Elememt type must be 0/truss or 1/beam!");
    if (l.material < 1 || l.material > MaxPropertyNumber) return fail(". Material number must be (1-255)!");
    if (l.geometry < 1 || l.geometry > MaxPropertyNumber) return fail(". Geometry number must be (1-255)!");
    if (!MaterialDefined(static_cast<int>(l.material)))
        return fail(". Invalid material specification (#" + WholeToText(l.material) + ")! ");
    if (!GeometryDefined(static_cast<int>(l.geometry)))
        return fail(". Invalid geometry specification (#" + WholeToText(l.geometry) + ")! ");
    return true;
}

// End nodes must name existing nodes whatever the mode; with checks the element must
// also lie within the stored band, which the solver sizes from that value.
bool CheckElementNodes(int e, const ElementLine& l, bool withChecks) {
    const long count = Model().nodeCount;
    if (l.nodeI < 1 || l.nodeI > count || l.nodeJ < 1 || l.nodeJ > count)
        return ShowElementError(e, ". Node number must be (1-" + WholeToText(count) + ")!"), false;
    if (withChecks && std::labs(l.nodeI - l.nodeJ) > Model().largestNodeDifference)
        return ShowElementError(e, ". Node difference exceeds maximum node difference!"), false;
    return true;
}

bool ReadElements(TextFile& f, long count, bool withChecks, bool withLoads, bool withResult) {
    ModelData& m = Model();
    for (int e = 1; e <= count; ++e) {
        ElementLine l;
        if (!ReadElementLine(f, l)) return false;
        if (withChecks && !CheckElementFields(e, l)) return false;
        if (!CheckElementNodes(e, l, withChecks)) return false;
        ElementPtr el = CreateElement(static_cast<int>(l.nodeI), static_cast<int>(l.nodeJ),
                                      static_cast<int>(l.type & 0xFF), static_cast<int>(l.material & 0xFF),
                                      static_cast<int>(l.geometry & 0xFF), l.rotation, withLoads, withResult);
        if (!el) return ReportNoMemory(), false;
        m.elements[e] = std::move(el);
        if (withChecks && ElementLength(e) == 0.0) return ShowElementError(e, ". Element length is zero! "), false;
        m.elementsCreated = static_cast<int16_t>(e);
    }
    return true;
}

bool ReadModelBody(TextFile& f, bool withChecks, bool withBoundary, bool withResult) {
    ModelData& m = Model();
    m.title = f.ReadLine(MaxTitle);
    if (IOFailed() || !SkipLines(f, 1)) return false;
    long nodes = 0, elements = 0, difference = 0;
    if (!ReadCounts(f, withChecks, nodes, elements, difference)) return false;
    m.nodeCount = static_cast<int16_t>(nodes);
    m.elementCount = static_cast<int16_t>(elements);
    m.largestNodeDifference = static_cast<int16_t>(difference);
    if (!SkipLines(f, 2) || !ReadNodes(f, nodes, withBoundary, withResult)) return false;
    if (!SkipLines(f, 2)) return false;
    if (!ReadElements(f, elements, withChecks, withBoundary, withResult)) return false;
    // An understated band from a hand-edited file is raised to what the elements need.
    const int real = LargestNodeDifference();
    if (real > m.largestNodeDifference) m.largestNodeDifference = static_cast<int16_t>(real);
    m.modelComplete = true;
    return true;
}

std::string NumberAid(int i, int count) { return (i % 10 == 0 || i == count) ? Whole(i, 8) : ""; }

std::vector<std::string> ModelFileLines() {
    ModelData& m = Model();
    m.largestNodeDifference = static_cast<int16_t>(LargestNodeDifference());
    std::vector<std::string> lines = {
        m.title.substr(0, MaxTitle), "",
        Whole(m.nodeCount, 4) + Blanks(10) + "TOTAL NUMBER OF NODES",
        Whole(m.elementCount, 4) + Blanks(10) + "TOTAL NUMBER OF ELEMENTS",
        Whole(m.largestNodeDifference, 4) + Blanks(10) + "LARGEST DIFFERENCE BETWEEN 2 NODES", "",
        "X/Y/Z COORDINATES OF NODES"};
    for (int n = 1; n <= m.nodeCount; ++n) {
        Vec3 p = NodePosition(n);
        lines.push_back(Sci(p.x) + "  " + Sci(p.y) + "  " + Sci(p.z) + NumberAid(n, m.nodeCount));
    }
    lines.push_back("");
    lines.push_back("TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY");
    for (int e = 1; e <= m.elementCount; ++e) {
        const ElementRecord* el = m.elements[e].get();
        if (!el) continue;
        lines.push_back(Whole(el->type, 2) + Blanks(5) + Whole(el->nodeI, 4) + Blanks(2) + Whole(el->nodeJ, 4) +
                        Blanks(5) + Sci(el->rotation) + Blanks(7) + Whole(el->material, 3) + Blanks(8) +
                        Whole(el->geometry, 3) + NumberAid(e, m.elementCount));
    }
    lines.push_back("");
    return lines;
}

}  // namespace

bool ReadModelFile(bool withChecks, bool withBoundary, bool withResult) {
    ModelData& m = Model();
    m.nodesCreated = 0;
    m.elementsCreated = 0;
    m.modelComplete = false;
    m.nodeCount = 0;
    m.elementCount = 0;
    m.largestNodeDifference = 0;
    if (!CurrentFamily().modelExists) {
        m.modelComplete = true;
        return true;
    }
    TextFile f;
    f.Assign(CurrentFamily().modelPath);
    f.Reset();
    if (IOFailed()) return false;
    if (!ReadModelBody(f, withChecks, withBoundary, withResult)) return false;
    f.Close();
    return !IOFailed();
}

std::string ModelFileText() { return JoinCrLf(ModelFileLines()); }

bool WriteModelFileTo(const std::string& path) { return WriteLines(path, ModelFileLines()); }

bool WriteModelFile() { return WriteModelFileTo(CurrentFamily().modelPath); }

bool RetitleModel(const std::function<bool(std::string& title)>& editTitle) {
    const bool withLoad = CurrentFamily().loadExists;
    WriteAt(5, 23, "Reading Beam Model File . . .");
    bool ok = ReadModelFile(false, withLoad, false);
    std::string title = Model().title;
    if (ok) ok = editTitle(title);
    if (ok) {
        Model().title = title.substr(0, MaxTitle);
        WriteAt(5, 23, "Writing Beam Model File . . .   ");
        ok = WriteModelFile();
    }
    if (ok && withLoad) {
        WriteAt(5, 23, "Reading Beam Load File . . .    ");
        ok = ReadLoadFile(false);
        Model().title = title.substr(0, MaxTitle);
        if (ok) {
            WriteAt(5, 23, "Writing Beam Load File . . .    ");
            ok = WriteLoadFile();
        }
    }
    ReleaseAll(withLoad, false);
    return ok;
}
