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
Status ReadCountLine(TextFile& f, long& value) {
    value = f.ReadInt();
    if (Status s = IoStatus(); !s.Ok()) return s;
    f.SkipLine();
    return IoStatus();
}

Status SkipLines(TextFile& f, int count) {
    for (int i = 0; i < count; ++i) {
        f.SkipLine();
        if (Status s = IoStatus(); !s.Ok()) return s;
    }
    return {};
}

// The three count lines, each checked as soon as it is read.
Status ReadCounts(TextFile& f, bool withChecks, long& nodes, long& elements, long& difference) {
    const long m = withChecks ? 1 : 0;
    const std::string most = WholeToText(MaxNodes);
    if (Status s = ReadCountLine(f, nodes); !s.Ok()) return s;
    if (nodes < m) return Status::Message("Number of nodes is zero!");
    if (nodes > MaxNodes) return Status::Message("Maximum number of nodes is " + most + "!");
    if (Status s = ReadCountLine(f, elements); !s.Ok()) return s;
    if (elements < m) return Status::Message("Number of elements is zero!");
    if (elements > MaxElements)
        return Status::Message("Maximum number of elements is " + WholeToText(MaxElements) + "!");
    if (Status s = ReadCountLine(f, difference); !s.Ok()) return s;
    if (difference < m || difference > MaxNodes) return Status::Message("Invalid maximum node difference!");
    return {};
}

Status ReadNodes(TextFile& f, long count, bool withBoundary, bool withResult) {
    ModelData& m = Model();
    for (int n = 1; n <= count; ++n) {
        double v[3];
        for (double& c : v) {
            c = f.ReadReal();
            if (Status s = IoStatus(); !s.Ok()) return s;
        }
        f.SkipLine();
        if (Status s = IoStatus(); !s.Ok()) return s;
        NodePtr node = CreateNode(v[0], v[1], v[2], withBoundary, withResult);
        if (!node) return NoMemory();
        m.nodes[n] = std::move(node);
        m.nodesCreated = static_cast<int16_t>(n);
    }
    return {};
}

Status ReadElementLine(TextFile& f, ElementLine& l) {
    long* ints[] = {&l.type, &l.nodeI, &l.nodeJ};
    for (long* p : ints) {
        *p = f.ReadInt();
        if (Status s = IoStatus(); !s.Ok()) return s;
    }
    l.rotation = f.ReadReal();
    if (Status s = IoStatus(); !s.Ok()) return s;
    l.material = f.ReadInt();
    if (Status s = IoStatus(); !s.Ok()) return s;
    l.geometry = f.ReadInt();
    if (Status s = IoStatus(); !s.Ok()) return s;
    f.SkipLine();
    return IoStatus();
}

// The checks that need no record, on the integers as read.
Status CheckElementFields(int e, const ElementLine& l) {
    auto fail = [e](const std::string& text) { return ElementFailure(e, text); };
    if (l.type != 0 && l.type != 1) return fail(". Elememt type must be 0/truss or 1/beam!");
    if (l.material < 1 || l.material > MaxPropertyNumber) return fail(". Material number must be (1-255)!");
    if (l.geometry < 1 || l.geometry > MaxPropertyNumber) return fail(". Geometry number must be (1-255)!");
    if (!MaterialDefined(static_cast<int>(l.material)))
        return fail(". Invalid material specification (#" + WholeToText(l.material) + ")! ");
    if (!GeometryDefined(static_cast<int>(l.geometry)))
        return fail(". Invalid geometry specification (#" + WholeToText(l.geometry) + ")! ");
    return {};
}

// End nodes must name existing nodes whatever the mode; with checks the element must
// also lie within the stored band, which the solver sizes from that value.
Status CheckElementNodes(int e, const ElementLine& l, bool withChecks) {
    const long count = Model().nodeCount;
    if (l.nodeI < 1 || l.nodeI > count || l.nodeJ < 1 || l.nodeJ > count)
        return ElementFailure(e, ". Node number must be (1-" + WholeToText(count) + ")!");
    if (withChecks && std::labs(l.nodeI - l.nodeJ) > Model().largestNodeDifference)
        return ElementFailure(e, ". Node difference exceeds maximum node difference!");
    return {};
}

Status ReadElements(TextFile& f, long count, bool withChecks, bool withLoads, bool withResult) {
    ModelData& m = Model();
    for (int e = 1; e <= count; ++e) {
        ElementLine l;
        if (Status s = ReadElementLine(f, l); !s.Ok()) return s;
        if (withChecks) {
            if (Status s = CheckElementFields(e, l); !s.Ok()) return s;
        }
        if (Status s = CheckElementNodes(e, l, withChecks); !s.Ok()) return s;
        ElementPtr el = CreateElement(static_cast<int>(l.nodeI), static_cast<int>(l.nodeJ),
                                      static_cast<int>(l.type & 0xFF), static_cast<int>(l.material & 0xFF),
                                      static_cast<int>(l.geometry & 0xFF), l.rotation, withLoads, withResult);
        if (!el) return NoMemory();
        m.elements[e] = std::move(el);
        if (withChecks && ElementLength(e) == 0.0) return ElementFailure(e, ". Element length is zero! ");
        m.elementsCreated = static_cast<int16_t>(e);
    }
    return {};
}

Status ReadModelBody(TextFile& f, bool withChecks, bool withBoundary, bool withResult) {
    ModelData& m = Model();
    m.title = f.ReadLine(MaxTitle);
    if (Status s = IoStatus(); !s.Ok()) return s;
    if (Status s = SkipLines(f, 1); !s.Ok()) return s;
    long nodes = 0, elements = 0, difference = 0;
    if (Status s = ReadCounts(f, withChecks, nodes, elements, difference); !s.Ok()) return s;
    m.nodeCount = static_cast<int16_t>(nodes);
    m.elementCount = static_cast<int16_t>(elements);
    m.largestNodeDifference = static_cast<int16_t>(difference);
    if (Status s = SkipLines(f, 2); !s.Ok()) return s;
    if (Status s = ReadNodes(f, nodes, withBoundary, withResult); !s.Ok()) return s;
    if (Status s = SkipLines(f, 2); !s.Ok()) return s;
    if (Status s = ReadElements(f, elements, withChecks, withBoundary, withResult); !s.Ok()) return s;
    // An understated band from a hand-edited file is raised to what the elements need.
    const int real = LargestNodeDifference();
    if (real > m.largestNodeDifference) m.largestNodeDifference = static_cast<int16_t>(real);
    m.modelComplete = true;
    return {};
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

Status ReadModelFile(bool withChecks, bool withBoundary, bool withResult) {
    ModelData& m = Model();
    m.nodesCreated = 0;
    m.elementsCreated = 0;
    m.modelComplete = false;
    m.nodeCount = 0;
    m.elementCount = 0;
    m.largestNodeDifference = 0;
    if (!CurrentFamily().modelExists) {
        m.modelComplete = true;
        return {};
    }
    TextFile f;
    f.Assign(CurrentFamily().modelPath);
    f.Reset();
    if (Status s = IoStatus(); !s.Ok()) return s;
    if (Status s = ReadModelBody(f, withChecks, withBoundary, withResult); !s.Ok()) return s;
    f.Close();
    return IoStatus();
}

std::string ModelFileText() { return JoinCrLf(ModelFileLines()); }

Status WriteModelFileTo(const std::string& path) { return WriteLines(path, ModelFileLines()); }

Status WriteModelFile() { return WriteModelFileTo(CurrentFamily().modelPath); }

bool RetitleModel(const std::function<bool(std::string& title)>& editTitle) {
    const bool withLoad = CurrentFamily().loadExists;
    WriteAt(5, 23, "Reading Beam Model File . . .");
    bool ok = ShowStatus(ReadModelFile(false, withLoad, false));
    std::string title = Model().title;
    if (ok) ok = editTitle(title);
    if (ok) {
        Model().title = title.substr(0, MaxTitle);
        WriteAt(5, 23, "Writing Beam Model File . . .   ");
        ok = ShowStatus(WriteModelFile());
    }
    if (ok && withLoad) {
        WriteAt(5, 23, "Reading Beam Load File . . .    ");
        ok = ShowStatus(ReadLoadFile(false));
        Model().title = title.substr(0, MaxTitle);
        if (ok) {
            WriteAt(5, 23, "Writing Beam Load File . . .    ");
            ok = ShowStatus(WriteLoadFile());
        }
    }
    ReleaseAll(withLoad, false);
    return ok;
}
