/*
 * Moves the load case between its text file and the boundary and load blocks of the model's
 * records. Reading runs from ReadLoadFile through ReadLoadBody, which takes title, counts,
 * accelerations and sections strictly in file order; LoadFileReader parses each line and hands it
 * to a callback that checks and stores it. Sections are found by position alone, so the writer
 * must emit the same order, with a heading even for an empty section. Writing starts with a
 * recount of the blocks, because the counts tell the reader how far each section goes. The
 * NodeSection tables are shared by reading, rechecking and writing, so the direction ranges agree
 * in all three.
 */
#include "model/load_file.h"

#include <vector>

#include "model/model_files.h"
#include "model/read_helpers.h"
#include "model/records.h"
#include "platform/dos_files.h"
#include "platform/text_format.h"

namespace {

// Label i is written beside counts[i] in LoadFileLines, so the order here must stay that of the
// count arrays. It differs from the order of the sections.
const char* const kCountLabels[8] = {
    "TOTAL NUMBER OF CONSTRAINTS",
    "TOTAL NUMBER OF SPRINGS",
    "TOTAL NUMBER OF DELTA TEMPERATURES",
    "TOTAL NUMBER OF LOADS",
    "TOTAL NUMBER OF TRAPEZOIDAL LOADED ELEMENTS",
    "TOTAL NUMBER OF GLOBAL UNIFORM LOADED ELEMENTS",
    "TOTAL NUMBER OF MOMENTS",
    "TOTAL NUMBER OF DISPLACED NODES",
};

// The reader passes over headings without comparing them, so their wording does not matter to it,
// but each must stay exactly one line.
const char* const kTemperatureHeading = "ELEMENT   DELTA_TEMPERATURE";
const char* const kTrapezoidHeading = "ELEMENT   TRAP_Y1       TRAP_Y2       TRAP_Z1       TRAP_Z2";
const char* const kUniformHeading = "ELEMENT   UNIFORM_X     UNIFORM_Y     UNIFORM_Z";
const char* const kConstraintHeading = "NODE      RESTRAINT_DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)";
const char* const kSpringHeading = "NODE      SPRING_STIFFNESS    DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)";
const char* const kLoadHeading = "NODE      LOAD                DIRECTION(1-X/2-Y/3-Z)";
const char* const kMomentHeading = "NODE      MOMENT              DIRECTION(4-RX/5-RY/6-RZ)";
const char* const kDisplacementHeading = "NODE      DISPLACE/ROTATE     DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)";

// ---------------------------------------------------------------- reading

Status ReadDataLine(TextFile& f, int reals, bool withDirection, LoadDataLine& d) {
    // The order is number, values, direction. The status is taken after each field, so the first
    // unreadable one ends the reading with its own error.
    d.number = f.ReadInt();
    TAVRO_TRY(IoStatus());
    for (int i = 0; i < reals; ++i) {
        d.v[i] = f.ReadReal();
        TAVRO_TRY(IoStatus());
    }
    if (withDirection) {
        d.direction = f.ReadInt();
        TAVRO_TRY(IoStatus());
    }
    // Whatever follows the last expected field on the line is ignored.
    f.SkipLine();
    return IoStatus();
}

// The element's load block when the number names an element that has one (else
// null: the line is passed over). With checks a number outside the model is an
// error; without, the line is passed over.
// An empty model (no model file) is passed over too: the analysis then reports the
// missing model file when it opens it, not every load line.
Status FindElement(long e, bool withChecks, ElementLoads*& loads) {
    const ModelData& m = Model();
    loads = nullptr;
    // The range is tested before the table is indexed. In a model of 20 elements, number 21 is an
    // error with checks; without them loads stays null and the caller skips the line.
    if (e < 1 || e > m.elementCount) {
        if (!withChecks || m.elementCount == 0) return {};
        return ElementFailure(e, ". Element number must be (1-" + WholeToText(m.elementCount) + ")! ");
    }
    // An element without a load block also leaves loads null, with or without checks.
    if (m.elements[e]) loads = m.elements[e]->loads.get();
    return {};
}

// Follows the rules of FindElement for nodes: out of range is an error only with checks and a
// non-empty model, and a node without a boundary block yields null.
Status FindNode(long n, bool withChecks, NodeBoundary*& b) {
    const ModelData& m = Model();
    b = nullptr;
    if (n < 1 || n > m.nodeCount) {
        if (!withChecks || m.nodeCount == 0) return {};
        return NodeFailure(n, ". Node number must be (1-" + WholeToText(m.nodeCount) + ")! ");
    }
    if (m.nodes[n]) b = m.nodes[n]->boundary.get();
    return {};
}

Status Fail(long e, const char* text) { return ElementFailure(e, text); }
Status FailNode(long n, const char* text) { return NodeFailure(n, text); }

// A line's keeper that stores into the element's load block; apply checks (with
// checks) and stores.
template <class Apply>
std::function<Status(const LoadDataLine&)> IntoElement(bool withChecks, Apply apply) {
    // Captures by value, since the returned function is called after IntoElement has returned.
    return [withChecks, apply](const LoadDataLine& d) -> Status {
        ElementLoads* loads = nullptr;
        TAVRO_TRY(FindElement(d.number, withChecks, loads));
        // A null block gives an OK status: the line has been read and counts toward the section,
        // but nothing is stored.
        return loads ? apply(d, *loads) : Status();
    };
}

// The node counterpart of IntoElement, with the boundary block as the target.
template <class Apply>
std::function<Status(const LoadDataLine&)> IntoNode(bool withChecks, Apply apply) {
    return [withChecks, apply](const LoadDataLine& d) -> Status {
        NodeBoundary* b = nullptr;
        TAVRO_TRY(FindNode(d.number, withChecks, b));
        return b ? apply(d, *b) : Status();
    };
}

// One test decides whether a block counts as loaded: it finds duplicates on reading, picks the
// lines to write and feeds CountLoadCase. Count and number of lines therefore agree.
bool AnyTrapezoid(const ElementLoads& l) {
    return l.trapY1 != 0 || l.trapY2 != 0 || l.trapZ1 != 0 || l.trapZ2 != 0;
}
bool AnyUniform(const ElementLoads& l) { return l.uniformX != 0 || l.uniformY != 0 || l.uniformZ != 0; }
// Signs compared directly: the product of two tiny intensities can underflow to 0.
bool OppositeSigns(double a, double b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

// Runs BeginSection even for a count of 0, because an empty section still has its blank line and
// heading; leaving them unread would shift every later section.
Status ReadSection(LoadFileReader& r, LoadSection s, long count,
                   const std::function<Status(const LoadDataLine&)>& keep) {
    TAVRO_TRY(r.BeginSection());
    return r.ReadLines(s, count, keep);
}

Status ReadTemperatures(LoadFileReader& r, long count, bool ck) {
    return ReadSection(r, LoadSection::Temperatures, count,
                       IntoElement(ck, [ck](const LoadDataLine& d, ElementLoads& l) -> Status {
        // Zero means no temperature in the block, so a zero line is refused. The duplicate test
        // below depends on this: a non-zero deltaT shows that an earlier line has set it. Without
        // checks the last line wins.
        if (ck && d.v[0] == 0) return Fail(d.number, ". Zero temperature! ");
        if (ck && l.deltaT != 0) return Fail(d.number, ". Duplicate temperature! ");
        l.deltaT = d.v[0];
        return {};
    }));
}

Status ReadTrapezoids(LoadFileReader& r, long count, bool ck) {
    return ReadSection(r, LoadSection::Trapezoids, count,
                       IntoElement(ck, [ck](const LoadDataLine& d, ElementLoads& l) -> Status {
        const double* v = d.v;
        if (ck && v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0)
            return Fail(d.number, ". Zero trapezoid load! ");
        // Compares the two ends of the load separately for Y and Z. The pair 5 and -2 is refused;
        // 5 and 0 passes, so a load may run out to zero at one end.
        if (ck && (OppositeSigns(v[0], v[1]) || OppositeSigns(v[2], v[3])))
            return Fail(d.number, ". Trapezoid loads must have the same sign! ");
        if (ck && AnyTrapezoid(l)) return Fail(d.number, ". Duplicate trapezoid load! ");
        // The element record exists here, because the load block l was reached through it.
        if (ck && Model().elements[d.number]->type == 0)
            return Fail(d.number, ". Trapezoid loads for beam elements only! ");
        l.trapY1 = v[0];
        l.trapY2 = v[1];
        l.trapZ1 = v[2];
        l.trapZ2 = v[3];
        return {};
    }));
}

Status ReadUniforms(LoadFileReader& r, long count, bool ck) {
    return ReadSection(r, LoadSection::Uniforms, count,
                       IntoElement(ck, [ck](const LoadDataLine& d, ElementLoads& l) -> Status {
        // Unlike trapezoidal loads, uniform loads are accepted on both element types.
        const double* v = d.v;
        if (ck && v[0] == 0 && v[1] == 0 && v[2] == 0) return Fail(d.number, ". Zero global uniform load! ");
        if (ck && AnyUniform(l)) return Fail(d.number, ". Duplicate global uniform load! ");
        l.uniformX = v[0];
        l.uniformY = v[1];
        l.uniformZ = v[2];
        return {};
    }));
}

Status CheckConstraint(long n, const ParsedConstraint& p, const NodeBoundary& b) {
    if (!p.valid) return FailNode(n, ". Invalid constraint specification! ");
    // Compares with what earlier lines stored for this node: after a line with code 12, a line
    // with code 23 fails on direction 2.
    for (int d = 1; d <= 6; ++d)
        if (p.directions[d] && b.constrained[d]) return FailNode(n, ". Duplicate constraint! ");
    // One rotational direction is enough to require a beam at the node; translations are accepted
    // at any node.
    const bool rotation = p.directions[4] || p.directions[5] || p.directions[6];
    if (rotation && !NodeCarriesBeam(static_cast<int>(n)))
        return FailNode(n, ". RX,RY,RZ constraints are for beam elements only! ");
    return {};
}

Status ReadConstraints(LoadFileReader& r, long count, bool ck) {
    return ReadSection(r, LoadSection::Constraints, count,
                       IntoNode(ck, [ck](const LoadDataLine& d, NodeBoundary& b) -> Status {
        // The code was read as one whole number and is split into digits again: 126 constrains X,
        // Y and RZ. Without checks an invalid code still stores the digits before the bad one, so
        // 172 constrains X only.
        const ParsedConstraint p = ParseConstraintCode(WholeToText(d.direction));
        if (ck) {
            // Runs before anything is stored, so a refused line leaves the node's constraints
            // unchanged.
            TAVRO_TRY(CheckConstraint(d.number, p, b));
        }
        for (int dir = 1; dir <= 6; ++dir)
            if (p.directions[dir]) b.constrained[dir] = 1;
        return {};
    }));
}

// What differs between the four per-direction node sections.
struct NodeSection {
    LoadSection section;
    // Both ends are included. They also bound the index into the values array, so they must stay
    // within 1 to 6.
    int first, last;  // directions allowed
    const char* zero;
    const char* invalid;
    const char* duplicate;
    // Null when the section has no such rule, as for loads, whose directions end at 3.
    const char* beamOnly;  // checked for directions 4 to 6
    // Selects the array of NodeBoundary that the section reads and writes, so one function can
    // serve all four sections.
    DirArray NodeBoundary::*values;
};

const NodeSection kSprings{LoadSection::Springs, 1, 6, ". Zero spring! ", ". Invalid spring specification! ",
                           ". Duplicate spring! ", ". RX,RY,RZ springs are for beam elements only! ",
                           &NodeBoundary::spring};
const NodeSection kLoads{LoadSection::Loads, 1, 3, ". Zero load! ", ". Invalid load specification! ",
                         ". Duplicate load! ", nullptr, &NodeBoundary::load};
// Moments share the load array with forces: forces use slots 1 to 3 and moments 4 to 6. The two
// ranges must not overlap, or one section would overwrite or repeat the other's values.
const NodeSection kMoments{LoadSection::Moments, 4, 6, ". Zero moment! ", ". Invalid moment specification! ",
                           ". Duplicate moment! ", ". Moments for beam elements only! ", &NodeBoundary::load};
const NodeSection kDisplacements{LoadSection::Displacements, 1, 6, ". Zero displaced node! ",
                                 ". Invalid displaced node specification! ", ". Duplicate displaced node! ",
                                 ". RX,RY,RZ displaced node are for beam elements only! ",
                                 &NodeBoundary::displacement};
// A section handled by ReadDirectionSection must be listed here as well, or DirectionSection would
// answer with the springs entry for it.
const NodeSection* const kDirectionSections[] = {&kSprings, &kLoads, &kMoments, &kDisplacements};

const NodeSection& DirectionSection(LoadSection s) {
    for (const NodeSection* n : kDirectionSections)
        if (n->section == s) return *n;
    // Not reached from Fits, which handles the other four sections itself and asks only for those
    // in the table.
    return kSprings;
}

// The lambda keeps s by reference, so the argument must outlive the reading; the callers pass the
// constants above.
Status ReadDirectionSection(LoadFileReader& r, long count, bool ck, const NodeSection& s) {
    return ReadSection(r, s.section, count, IntoNode(ck, [ck, &s](const LoadDataLine& d, NodeBoundary& b) -> Status {
        const long dir = d.direction;
        // In the moment section direction 2 is out of range although the array has a slot 2, since
        // that slot holds the Y force.
        const bool inRange = dir >= s.first && dir <= s.last;
        if (ck && d.v[0] == 0) return FailNode(d.number, s.zero);
        if (ck && !inRange) return FailNode(d.number, s.invalid);
        // Without checks a bad direction is skipped here, which also keeps the index below inside
        // the array.
        if (!inRange) return {};  // nothing outside the record
        DirArray& values = b.*s.values;
        // Relies on the zero test above: a stored value is never 0 when checks are on, so non-zero
        // means already set.
        if (ck && values[dir] != 0) return FailNode(d.number, s.duplicate);
        if (ck && s.beamOnly && dir >= 4 && !NodeCarriesBeam(static_cast<int>(d.number)))
            return FailNode(d.number, s.beamOnly);
        values[dir] = d.v[0];
        return {};
    }));
}

// Clamps where a plain cast would wrap: 40000 becomes 32767, not -25536. Only the summary gets the
// clamped value; the sections are read with the unclamped long.
int16_t ToCount(long v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

Status ReadSummary(LoadFileReader& r, long (&counts)[8]) {
    TAVRO_TRY(r.ReadCounts(counts));
    LoadSummary& s = Model().loadCase;
    // The pointers follow the file order of the counts. The same order is repeated in
    // LoadFileLines and CountLoadCase, and the three must change together.
    int16_t* fields[8] = {&s.constraints, &s.springs,  &s.temperatures, &s.loads,
                          &s.trapezoidal, &s.uniform, &s.moments,      &s.displacements};
    for (int i = 0; i < 8; ++i) *fields[i] = ToCount(counts[i]);
    for (double* a : {&s.accelerationX, &s.accelerationY, &s.accelerationZ})
        TAVRO_TRY(r.ReadAcceleration(*a));
    return {};
}

bool EmptyLoadCase(const long counts[8]) {
    // The accelerations come from the model's summary, not from the argument, so ReadSummary has
    // to run first. An acceleration alone is enough to make a load case.
    const LoadSummary& s = Model().loadCase;
    for (int i = 0; i < 8; ++i)
        if (counts[i] != 0) return false;
    return s.accelerationX == 0 && s.accelerationY == 0 && s.accelerationZ == 0;
}

Status ReadLoadBody(LoadFileReader& r, bool ck) {
    // Replaces the model's title with the one in the load file; RetitleModel sets its own title
    // again afterwards for this reason.
    TAVRO_TRY(r.ReadTitle(Model().title));
    long c[8];  // file order: constraints, springs, temperatures, loads, trapezoidal, uniform, moments, displacements
    TAVRO_TRY(ReadSummary(r, c));
    if (ck && EmptyLoadCase(c)) return Status::Message("Empty load case! ");
    // The sections come in another order than the counts: temperatures are first in the body but
    // third among the counts, hence c[2]. Changing the order of these calls would read lines into
    // the wrong section.
    TAVRO_TRY(ReadTemperatures(r, c[2], ck));
    TAVRO_TRY(ReadTrapezoids(r, c[4], ck));
    TAVRO_TRY(ReadUniforms(r, c[5], ck));
    TAVRO_TRY(ReadConstraints(r, c[0], ck));
    TAVRO_TRY(ReadDirectionSection(r, c[1], ck, kSprings));
    TAVRO_TRY(ReadDirectionSection(r, c[3], ck, kLoads));
    TAVRO_TRY(ReadDirectionSection(r, c[6], ck, kMoments));
    return ReadDirectionSection(r, c[7], ck, kDisplacements);
}

}  // namespace

void LoadFileReader::RecheckAgainst(int nodeCount, std::vector<int> elementTypes) {
    // Needed before ReadLines when the reader was made with Recheck. Until then nodes_ is 0 and
    // types_ is empty, so no number lies within the model and every line is refused.
    nodes_ = nodeCount;
    types_ = std::move(elementTypes);
}

Status LoadFileReader::Open(const std::string& path) { return OpenToRead(f_, path); }

Status LoadFileReader::ReadTitle(std::string& title) {
    TAVRO_TRY(ReadTitleLine(f_, title));
    return SkipLines(f_, 1);
}

Status LoadFileReader::ReadCounts(long (&counts)[8]) {
    // Stops at the first count that cannot be read; the later entries of the array are then not
    // set.
    for (long& c : counts)
        TAVRO_TRY(ReadCountLine(f_, c));
    return {};
}

Status LoadFileReader::ReadAcceleration(double& a) {
    a = f_.ReadReal();
    TAVRO_TRY(IoStatus());
    f_.SkipLine();
    return IoStatus();
}

Status LoadFileReader::BeginSection() { return SkipLines(f_, 2); }

// What the analysis's system can take: numbers inside the model, directions inside
// the section's range, a valid constraint code, trapezoidal loads on beams only.
bool LoadFileReader::Fits(LoadSection s, const LoadDataLine& d) const {
    // types_ is 1-based with an unused entry 0, so 21 entries mean 20 elements. The test for empty
    // keeps size() - 1 from wrapping around.
    const long elements = long(types_.empty() ? 0 : types_.size() - 1);
    switch (s) {
    case LoadSection::Temperatures:
    case LoadSection::Uniforms: return Within(d.number, 1, elements);
    // The range test must stay on the left, as it guards the index into types_.
    case LoadSection::Trapezoids: return Within(d.number, 1, elements) && types_[size_t(d.number)] == 1;
    case LoadSection::Constraints:
        return Within(d.number, 1, nodes_) && ParseConstraintCode(WholeToText(d.direction)).valid;
    default: {
        const NodeSection& n = DirectionSection(s);
        return Within(d.number, 1, nodes_) && Within(d.direction, n.first, n.last);
    }
    }
}

Status LoadFileReader::ReadLines(LoadSection s, long count, const std::function<Status(const LoadDataLine&)>& keep) {
    // Number of real values per line, indexed by LoadSection: 1 for a temperature, 4 for a
    // trapezoid, 3 for a uniform load, none for a constraint. It must follow the order of the
    // enum.
    const int reals[] = {1, 4, 3, 0, 1, 1, 1, 1};
    const bool constraints = s == LoadSection::Constraints;
    // Relies on the enum listing the element sections before Constraints and the node sections
    // from there on.
    const bool withDirection = s >= LoadSection::Constraints;
    // For constraints the count is in directions, not lines: a count of 5 is used up by the two
    // codes 123 and 12. A code of 0 still has one character, so k grows with each line and the
    // loop ends. A count of 0 or less reads nothing.
    for (long k = 0; k < count;) {
        LoadDataLine d;
        TAVRO_TRY(ReadDataLine(f_, reals[int(s)], withDirection, d));
        // Constraint lines are read until the code characters read reach the count.
        k += constraints ? static_cast<long>(WholeToText(d.direction).size()) : 1;
        if (checks_ == ReadChecks::Recheck && !Fits(s, d)) return Status::Message(FilesChangedText);
        TAVRO_TRY(keep(d));
    }
    return {};
}

Status LoadFileReader::Close() { return CloseRead(f_); }

namespace {

// ---------------------------------------------------------------- writing

void AddSection(std::vector<std::string>& lines, const char* heading) {
    // These are the two lines that BeginSection skips.
    lines.push_back("");
    lines.push_back(heading);
}

// Writes the fields in the order in which ReadDataLine takes them: number, value, direction.
std::string DirectionLine(int n, double value, int dir) {
    return Whole(n, 4) + Blanks(5) + Sci(value) + Whole(dir, 11);
}

void AddElementSections(std::vector<std::string>& lines) {
    const ModelData& m = Model();
    // Visits the elements in ascending order and skips those without a record or a load block; the
    // three sections below differ only in their test and their values.
    auto each = [&m](auto emit) {
        for (int e = 1; e <= m.elementCount; ++e)
            if (m.elements[e] && m.elements[e]->loads) emit(e, *m.elements[e]->loads);
    };
    AddSection(lines, kTemperatureHeading);
    each([&](int e, const ElementLoads& l) {
        // Zero values are left out, which matches CountLoadCase and the reader, which refuses a
        // zero line when it checks.
        if (l.deltaT != 0) lines.push_back(Whole(e, 4) + Blanks(5) + Sci(l.deltaT));
    });
    AddSection(lines, kTrapezoidHeading);
    each([&](int e, const ElementLoads& l) {
        if (AnyTrapezoid(l))
            lines.push_back(Whole(e, 4) + Blanks(5) + Sci(l.trapY1) + Blanks(3) + Sci(l.trapY2) + Blanks(3) +
                            Sci(l.trapZ1) + Blanks(3) + Sci(l.trapZ2));
    });
    AddSection(lines, kUniformHeading);
    each([&](int e, const ElementLoads& l) {
        if (AnyUniform(l))
            lines.push_back(Whole(e, 4) + Blanks(5) + Sci(l.uniformX) + Blanks(3) + Sci(l.uniformY) + Blanks(3) +
                            Sci(l.uniformZ));
    });
}

// Shared by the counting and the writing of node data, so both see the same nodes.
template <class Emit> void EachBoundary(Emit emit) {
    const ModelData& m = Model();
    for (int n = 1; n <= m.nodeCount; ++n)
        if (m.nodes[n] && m.nodes[n]->boundary) emit(n, *m.nodes[n]->boundary);
}

void AddDirectionSection(std::vector<std::string>& lines, const char* heading, const NodeSection& s) {
    AddSection(lines, heading);
    // Writes one line per non-zero direction. A node with a Y force and an RY moment gets one line
    // under loads with direction 2 and one under moments with direction 5.
    EachBoundary([&](int n, const NodeBoundary& b) {
        for (int d = s.first; d <= s.last; ++d)
            if ((b.*s.values)[d] != 0) lines.push_back(DirectionLine(n, (b.*s.values)[d], d));
    });
}

void AddNodeSections(std::vector<std::string>& lines) {
    AddSection(lines, kConstraintHeading);
    EachBoundary([&](int n, const NodeBoundary&) {
        // One line per node with all its digits together: 126 is a single line but adds three to
        // the constraint count, which is how ReadLines uses it up.
        const std::string code = ConstraintCode(n);
        if (!code.empty()) lines.push_back(Whole(n, 4) + Blanks(6) + code);
    });
    AddDirectionSection(lines, kSpringHeading, kSprings);
    AddDirectionSection(lines, kLoadHeading, kLoads);
    AddDirectionSection(lines, kMomentHeading, kMoments);
    AddDirectionSection(lines, kDisplacementHeading, kDisplacements);
}

std::vector<std::string> LoadFileLines() {
    // Must come before the counts are copied below. It updates the summary in Model(), so
    // producing the text also changes the model's counts, though not its accelerations.
    CountLoadCase();
    const ModelData& m = Model();
    const LoadSummary& s = m.loadCase;
    std::vector<std::string> lines = {m.title.substr(0, MaxTitle), ""};
    const int16_t counts[8] = {s.constraints, s.springs, s.temperatures, s.loads,
                               s.trapezoidal, s.uniform, s.moments,      s.displacements};
    for (int i = 0; i < 8; ++i) lines.push_back(Whole(counts[i], 4) + Blanks(10) + kCountLabels[i]);
    lines.push_back(Sci(s.accelerationX) + Blanks(4) + "ACCELERATION X");
    lines.push_back(Sci(s.accelerationY) + Blanks(4) + "ACCELERATION Y");
    lines.push_back(Sci(s.accelerationZ) + Blanks(4) + "ACCELERATION Z");
    AddElementSections(lines);
    AddNodeSections(lines);
    lines.push_back("");
    return lines;
}

int CountNonZero(const DirArray& a, int first, int last) {
    int c = 0;
    for (int d = first; d <= last; ++d) c += a[d] != 0;
    return c;
}

}  // namespace

Status ReadLoadFile(bool withChecks) {
    // Cleared before the test for a file, so a model without a load file does not keep the counts
    // and accelerations of the one before it.
    Model().loadCase = LoadSummary{};
    if (!CurrentFamily().loadExists) return {};
    LoadFileReader r(withChecks ? ReadChecks::Verify : ReadChecks::None);
    TAVRO_TRY(r.Open(CurrentFamily().loadPath));
    TAVRO_TRY(ReadLoadBody(r, withChecks));
    return r.Close();
}

void CountLoadCase() {
    const ModelData& m = Model();
    LoadSummary& s = Model().loadCase;
    int c[8] = {};  // constraints, springs, temperatures, loads, trapezoidal, uniform, moments, displacements
    EachBoundary([&c](int, const NodeBoundary& b) {
        // Each constrained direction counts, not each node: a node held in X, Y and RZ adds 3.
        for (int d = 1; d <= 6; ++d) c[0] += b.constrained[d] != 0;
        c[1] += CountNonZero(b.spring, 1, 6);
        // The load array is split as in the section tables: slots 1 to 3 count as loads, 4 to 6 as
        // moments.
        c[3] += CountNonZero(b.load, 1, 3);
        c[6] += CountNonZero(b.load, 4, 6);
        c[7] += CountNonZero(b.displacement, 1, 6);
    });
    for (int e = 1; e <= m.elementCount; ++e) {
        if (!m.elements[e] || !m.elements[e]->loads) continue;
        const ElementLoads& l = *m.elements[e]->loads;
        c[2] += l.deltaT != 0;
        // Adds 1 per element however many of its values are set, since they share one line in the
        // file.
        c[4] += AnyTrapezoid(l);
        c[5] += AnyUniform(l);
    }
    int16_t* fields[8] = {&s.constraints, &s.springs,  &s.temperatures, &s.loads,
                          &s.trapezoidal, &s.uniform, &s.moments,      &s.displacements};
    for (int i = 0; i < 8; ++i) *fields[i] = static_cast<int16_t>(c[i]);
}

Status LoadFileWritable() {
    const ModelData& m = Model();
    const LoadSummary& s = m.loadCase;
    // Only the accelerations of the summary need a test; the counts are whole numbers and are
    // recounted before writing.
    if (!AllFinite({s.accelerationX, s.accelerationY, s.accelerationZ}))
        return Status::Message(std::string("Acceleration") + kNotFiniteText);
    for (int n = 1; n <= m.nodeCount; ++n) {
        const NodeRecord* r = m.nodes[n].get();
        if (!r || !r->boundary) continue;
        // The load array is tested over all six slots, so moments are covered along with forces.
        for (int d = 1; d <= 6; ++d)
            if (!AllFinite({r->boundary->spring[d], r->boundary->load[d], r->boundary->displacement[d]}))
                return NodeFailure(n, std::string(". Load") + kNotFiniteText);
    }
    for (int e = 1; e <= m.elementCount; ++e) {
        const ElementRecord* r = m.elements[e].get();
        if (!r || !r->loads) continue;
        const ElementLoads& l = *r->loads;
        if (!AllFinite({l.deltaT, l.trapY1, l.trapY2, l.trapZ1, l.trapZ2, l.uniformX, l.uniformY, l.uniformZ}))
            return ElementFailure(e, std::string(". Load") + kNotFiniteText);
    }
    return {};
}

// Does not test the values itself; FamilyRewrite passes LoadFileWritable() alongside this text for
// that.
std::string LoadFileText() { return JoinCrLf(LoadFileLines()); }
Status WriteLoadFileTo(const std::string& path) {
    // Tested before the file is touched, so a non-finite value leaves the existing file as it is.
    TAVRO_TRY(LoadFileWritable());
    return WriteLines(path, LoadFileLines());
}
Status WriteLoadFile() { return WriteLoadFileTo(CurrentFamily().loadPath); }

std::string ConstraintCode(int node) {
    // The bound is the table size MaxNodes, not the current node count, so a number past the last
    // node gives an empty code when it has no record.
    if (node < 1 || node > MaxNodes || !Model().nodes[node] || !Model().nodes[node]->boundary) return "";
    const NodeBoundary& b = *Model().nodes[node]->boundary;
    std::string code;
    for (int d = 1; d <= 6; ++d)
        if (b.constrained[d]) code += static_cast<char>('0' + d);
    return code;
}

ParsedConstraint ParseConstraintCode(const std::string& text) {
    ParsedConstraint p;
    // A direction field of 0 arrives here as the text "0" and is valid, with nothing constrained.
    if (text.empty() || text == "0") return p;
    for (char ch : text) {
        if (ch < '1' || ch > '6') {
            p.valid = false;
            return p;
        }
        // The test above leaves only '1' to '6', so the index stays within the array's seven
        // entries. Order and repetition do not matter: 21 and 12 give the same result.
        p.directions[ch - '0'] = true;
    }
    return p;
}
