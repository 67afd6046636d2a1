/*
 * Reads the model file into the records of Model(), writes it back, and changes the title in the
 * model and load files together. ReadModelFile resets the model, then ReadModelBody drives a
 * ModelFileReader through title, counts, nodes and elements in that order; the counts read first
 * set the length of both lists and the limits for the element checks. The reader parses and
 * checks, while its callbacks create the records. Writing builds all lines in memory from the
 * records, in the layout the reader expects.
 */
#include "model/model_file.h"

#include <cstdlib>
#include <vector>

#include "model/family_rewrite.h"
#include "model/load_file.h"
#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/read_helpers.h"
#include "model/records.h"
#include "platform/dos_files.h"
#include "ui/console.h"

namespace {

Status ReadElementLine(TextFile& f, ModelElementLine& l) {
    // The fields are stored in the order of this array, which is their order in the file. The
    // rotation angle stands between the nodes and the property numbers, so it is read on its own.
    long* ints[] = {&l.type, &l.nodeI, &l.nodeJ};
    for (long* p : ints) {
        *p = f.ReadInt();
        TAVRO_TRY(IoStatus());
    }
    l.rotation = f.ReadReal();
    TAVRO_TRY(IoStatus());
    l.material = f.ReadInt();
    TAVRO_TRY(IoStatus());
    l.geometry = f.ReadInt();
    TAVRO_TRY(IoStatus());
    f.SkipLine();
    return IoStatus();
}

// The checks that need no record, on the integers as read.
Status CheckElementFields(int e, const ModelElementLine& l) {
    auto fail = [e](const std::string& text) { return ElementFailure(e, text); };
    // The values are still long here, so an oversized number is caught before it is narrowed to
    // int.
    if (l.type != 0 && l.type != 1) return fail(". Elememt type must be 0/truss or 1/beam!");
    if (l.material < 1 || l.material > MaxPropertyNumber) return fail(". Material number must be (1-255)!");
    if (l.geometry < 1 || l.geometry > MaxPropertyNumber) return fail(". Geometry number must be (1-255)!");
    return {};
}

// The property numbers name defined table entries.
Status CheckElementProperties(int e, const ModelElementLine& l) {
    // The cast is harmless because CheckElementFields has already limited the number to
    // MaxPropertyNumber; it has to run first.
    if (!MaterialDefined(static_cast<int>(l.material)))
        return ElementFailure(e, ". Invalid material specification (#" + WholeToText(l.material) + ")! ");
    if (!GeometryDefined(static_cast<int>(l.geometry)))
        return ElementFailure(e, ". Invalid geometry specification (#" + WholeToText(l.geometry) + ")! ");
    return {};
}

// End nodes must name existing nodes whatever the mode; with Verify and Recheck the
// type and property numbers must be known and the element must lie within the stored
// band, which the solver sizes from that value; only Verify looks at the tables.
Status CheckElementLine(ReadChecks checks, const ModelCounts& c, int e, const ModelElementLine& l) {
    const bool checked = checks != ReadChecks::None;
    if (checked) {
        TAVRO_TRY(CheckElementFields(e, l));
    }
    if (checks == ReadChecks::Verify) {
        TAVRO_TRY(CheckElementProperties(e, l));
    }
    // Tested without checks as well, because the numbers go on to CreateElement as references to
    // nodes.
    if (!Within(l.nodeI, 1, c.nodes) || !Within(l.nodeJ, 1, c.nodes))
        return ElementFailure(e, ". Node number must be (1-" + WholeToText(c.nodes) + ")!");
    // With a stored difference of 8, an element from node 3 to node 12 is refused, since it spans
    // 9.
    if (checked && std::labs(l.nodeI - l.nodeJ) > c.difference)
        return ElementFailure(e, ". Node difference exceeds maximum node difference!");
    return {};
}

}  // namespace

Status ModelFileReader::Open(const std::string& path) { return OpenToRead(f_, path); }

Status ModelFileReader::ReadTitle(std::string& title) { return ReadTitleLine(f_, title); }

// A count just read; read 0 nodes, 1 elements, 2 the largest node difference.
Status ModelFileReader::CheckCount(int read) const {
    // The smallest count accepted: without checks an empty model with zero counts may be read,
    // otherwise each count must be at least 1. The upper limits hold in every mode, as the tables
    // have a fixed size.
    const long m = checks_ == ReadChecks::None ? 0 : 1;
    const ModelCounts& c = counts_;
    if (read == 0 && c.nodes < m) return Status::Message("Number of nodes is zero!");
    if (read == 0 && c.nodes > MaxNodes)
        return Status::Message("Maximum number of nodes is " + WholeToText(MaxNodes) + "!");
    if (read == 1 && c.elements < m) return Status::Message("Number of elements is zero!");
    if (read == 1 && c.elements > MaxElements)
        return Status::Message("Maximum number of elements is " + WholeToText(MaxElements) + "!");
    if (read == 2 && (c.difference < m || c.difference > MaxNodes))
        return Status::Message("Invalid maximum node difference!");
    return {};
}

Status ModelFileReader::ReadCounts(ModelCounts& counts) {
    TAVRO_TRY(SkipLines(f_, 1));
    // The array order is the numbering that CheckCount uses for its argument.
    long* values[] = {&counts_.nodes, &counts_.elements, &counts_.difference};
    for (int i = 0; i < 3; ++i) {
        TAVRO_TRY(ReadCountLine(f_, *values[i]));
        // Each count is checked as soon as it is read; a recheck looks at all three.
        if (checks_ == ReadChecks::Recheck) continue;
        TAVRO_TRY(CheckCount(i));
    }
    if (checks_ == ReadChecks::Recheck)
        for (int i = 0; i < 3; ++i)
            if (!CheckCount(i).Ok()) return Status::Message(FilesChangedText);
    // Handed over only after all three have passed, so a failure leaves the caller's counts
    // untouched.
    counts = counts_;
    // Skips the blank line and the coordinate heading, so ReadNodes starts on the first node.
    return SkipLines(f_, 2);
}

Status ModelFileReader::ReadNodes(const std::function<Status(int n, const Vec3& xyz)>& keep) {
    // A node's number is its position in the list; the file holds no number that is read.
    for (int n = 1; n <= counts_.nodes; ++n) {
        Vec3 v;
        for (int i = 0; i < 3; ++i) {
            v[i] = f_.ReadReal();
            TAVRO_TRY(IoStatus());
        }
        // Drops the rest of the line, where the writer puts the number from NumberAid as an aid
        // for people.
        f_.SkipLine();
        TAVRO_TRY(IoStatus());
        TAVRO_TRY(keep(n, v));
    }
    // Moves past the blank line and the element heading; ReadElements therefore has to follow
    // ReadNodes directly.
    return SkipLines(f_, 2);
}

// A recheck says only that the files changed, whatever it finds.
Status ModelFileReader::CheckElement(int e, const ModelElementLine& l) const {
    Status s = CheckElementLine(checks_, counts_, e, l);
    if (checks_ == ReadChecks::Recheck && !s.Ok()) return Status::Message(FilesChangedText);
    return s;
}

Status ModelFileReader::ReadElements(const std::function<Status(int e, const ModelElementLine& line)>& keep) {
    for (int e = 1; e <= counts_.elements; ++e) {
        ModelElementLine l;
        TAVRO_TRY(ReadElementLine(f_, l));
        // Checked before keep is called, so a callback receives only end nodes that lie within the
        // node count.
        TAVRO_TRY(CheckElement(e, l));
        TAVRO_TRY(keep(e, l));
    }
    return {};
}

Status ModelFileReader::Close() { return CloseRead(f_); }

namespace {

Status ReadModelBody(ModelFileReader& r, bool withChecks, RecordBlocks blocks) {
    ModelData& m = Model();
    TAVRO_TRY(r.ReadTitle(m.title));
    ModelCounts c;
    const Status counted = r.ReadCounts(c);
    // Stored before a failed count is returned. ReadCounts fills c only on success, so after a
    // failure the model gets the initial values of c, not the refused ones.
    m.nodeCount = static_cast<int16_t>(c.nodes);
    m.elementCount = static_cast<int16_t>(c.elements);
    m.largestNodeDifference = static_cast<int16_t>(c.difference);
    if (!counted.Ok()) return counted;
    const Status nodesRead = r.ReadNodes([&](int n, const Vec3& v) -> Status {
        NodePtr node = CreateNode(v, blocks);
        if (!node) return NoMemory();
        m.nodes[n] = std::move(node);
        // Advanced only after the record is in the table, so after a failure it tells how many
        // nodes were stored.
        m.nodesCreated = static_cast<int16_t>(n);
        return {};
    });
    if (!nodesRead.Ok()) return nodesRead;
    const Status elementsRead = r.ReadElements([&](int e, const ModelElementLine& l) -> Status {
        ElementPtr el = CreateElement(static_cast<int>(l.nodeI), static_cast<int>(l.nodeJ),
                                      static_cast<int>(l.type), static_cast<int>(l.material),
                                      static_cast<int>(l.geometry), l.rotation, blocks);
        if (!el) return NoMemory();
        // Stored before the length test, because ElementLength looks the element up by its number.
        m.elements[e] = std::move(el);
        if (withChecks && ElementLength(e) == 0.0) return ElementFailure(e, ". Element length is zero! ");
        m.elementsCreated = static_cast<int16_t>(e);
        return {};
    });
    if (!elementsRead.Ok()) return elementsRead;
    // An understated band from a hand-edited file is raised to what the elements need.
    const int real = LargestNodeDifference();
    // Only ever raised here: a stored 12 stays when the elements need 9 and becomes 15 when they
    // need 15. Writing, in contrast, sets the exact value.
    if (real > m.largestNodeDifference) m.largestNodeDifference = static_cast<int16_t>(real);
    // Set last, so a failure at any earlier step leaves the flag false as ReadModelFile set it.
    m.modelComplete = true;
    return {};
}

// Marks every tenth line and the last one: with 23 nodes the numbers 10, 20 and 23 appear.
std::string NumberAid(int i, int count) { return (i % 10 == 0 || i == count) ? Whole(i, 8) : ""; }

std::vector<std::string> ModelFileLines() {
    ModelData& m = Model();
    // Replaces the stored value by the one the elements have now, so the file's band is correct
    // after edits. This changes the model too.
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
    // This blank line and the heading after it are the two lines ReadNodes skips at its end.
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

Status ReadModelFile(ModelReadOptions options) {
    ModelData& m = Model();
    // Everything is reset before the file is tried, so a failed read cannot leave the counts of
    // the previous model in place.
    m.nodesCreated = 0;
    m.elementsCreated = 0;
    m.modelComplete = false;
    m.nodeCount = 0;
    m.elementCount = 0;
    m.largestNodeDifference = 0;
    if (!CurrentFamily().modelExists) {
        // Having no model file is not an error: the result is a complete model with no nodes or
        // elements.
        m.modelComplete = true;
        return {};
    }
    ModelFileReader r(options.checks ? ReadChecks::Verify : ReadChecks::None);
    TAVRO_TRY(r.Open(CurrentFamily().modelPath));
    // The load blocks must be requested here if ReadLoadFile is to follow, since it passes over
    // records that have none.
    const RecordBlocks blocks{.loads = options.loads, .results = options.results};
    TAVRO_TRY(ReadModelBody(r, options.checks, blocks));
    return r.Close();
}

// Looks for values that are not finite before any writing starts. Only coordinates and rotation
// angles need it, as the other fields are whole numbers.
Status ModelFileWritable() {
    const ModelData& m = Model();
    for (int n = 1; n <= m.nodeCount; ++n) {
        const Vec3 p = NodePosition(n);
        if (!AllFinite({p.x, p.y, p.z})) return NodeFailure(n, std::string(". Coordinate") + kNotFiniteText);
    }
    for (int e = 1; e <= m.elementCount; ++e)
        if (m.elements[e] && !AllFinite({m.elements[e]->rotation}))
            return ElementFailure(e, std::string(". Rotation angle") + kNotFiniteText);
    return {};
}

std::string ModelFileText() { return JoinCrLf(ModelFileLines()); }

Status WriteModelFileTo(const std::string& path) {
    TAVRO_TRY(ModelFileWritable());
    return WriteLines(path, ModelFileLines());
}

Status WriteModelFile() { return WriteModelFileTo(CurrentFamily().modelPath); }

bool RetitleModel(const std::function<bool(std::string& title)>& editTitle) {
    // Decides whether load blocks are created and whether the load file is rewritten, so both
    // steps act on the same answer.
    const bool withLoad = CurrentFamily().loadExists;
    WriteAt(5, 23, "Reading Beam Model File . . .");
    bool ok = ShowStatus(ReadModelFile({.loads = withLoad}));
    std::string title = Model().title;
    // Works on a copy of the title. If the callback returns false, nothing is written and the
    // function returns false.
    if (ok) ok = editTitle(title);
    // Both files carry the title; they are replaced together, so a failure leaves
    // neither retitled.
    FamilyRewrite files;
    if (ok) {
        // Has to be set before WriteModel, which builds its text from Model().
        Model().title = title.substr(0, MaxTitle);
        WriteAt(5, 23, "Writing Beam Model File . . .   ");
        ok = ShowStatus(files.WriteModel());
    }
    if (ok && withLoad) {
        WriteAt(5, 23, "Reading Beam Load File . . .    ");
        // Read without checks, so a zero or duplicate load in the file does not block a change of
        // title.
        ok = ShowStatus(ReadLoadFile(false));
        // ReadLoadFile has just put the load file's old title into the model; without this line
        // WriteLoad would write that one back.
        Model().title = title.substr(0, MaxTitle);
        if (ok) {
            WriteAt(5, 23, "Writing Beam Load File . . .    ");
            ok = ShowStatus(files.WriteLoad());
        }
    }
    // Reached with ok only if every write succeeded; until this call the new files exist under
    // temporary names.
    if (ok) ok = ShowStatus(files.Commit());
    // Runs on every path, so the records read for this command are released after a failure too.
    ReleaseAll();
    return ok;
}
