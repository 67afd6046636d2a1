#include "analysis/analysis_run.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/assembly.h"
#include "analysis/plot_file.h"
#include "analysis/report.h"
#include "model/load_file.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/verify.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/dos_system.h"
#include "platform/clock_text.h"
#include "platform/io_result.h"
#include "platform/text_format.h"
#include "ui/console.h"

namespace {

class Run {
public:
    AnalysisOutcome outcome;
    Run(const AnalysisFileNames& files, AnalysisScreen& screen) : files_(files), screen_(screen) {}
    ~Run() { ReleaseWorkspace(); }
    void Go();

private:
    const AnalysisFileNames& files_;
    AnalysisScreen& screen_;
    AnalysisModel m_;
    BandSystem s_;
    // The second reading: the files must still be as verified.
    ModelFileReader model_{ReadChecks::Recheck};
    LoadFileReader load_{ReadChecks::Recheck};
    TextFile report_;
    BinaryFile plot_;
    OutputChoices choices_;
    LoadCounts counts_;
    // Bytes obtained from MemTake and not yet given back; zero means there is nothing to return.
    int64_t taken_ = 0;
    bool writeFailed_ = false;  // the report or the plot file could not be written
    std::string title_;

    bool Fail(const std::string& text) {
        outcome.failureText = text;
        screen_.Error(text);
        return false;
    }
    // A failure on the run's screen; a success clears the error flag.
    bool Show(const Status& s) {
        if (s.Ok()) {
            ClearErrorShown();
            return true;
        }
        outcome.failedFile = s.File();
        return Fail(FailureText(s));
    }
    // The pending I/O result of the run's own files, shown when it is a failure.
    bool Io() { return Show(IoStatus()); }
    bool Tick();
    // The pending I/O result of a write to the report or the plot file; a failure
    // marks the writing failed.
    Status WriteResult() {
        Status st = IoStatus();
        if (!st.Ok()) writeFailed_ = true;
        return st;
    }
    bool Written() { return Show(WriteResult()); }
    // A report line whose failure is returned to a reader's keeper, shown by the step.
    Status Put(const std::string& s) {
        report_.WriteLine(s);
        return WriteResult();
    }
    bool Line(const std::string& s) { return Show(Put(s)); }
    bool Lines(const std::vector<std::string>& l) {
        for (const std::string& s : l)
            if (!Line(s)) return false;
        return true;
    }
    bool Plot(const double* v, int n);

    bool ReadTitle();
    bool AskQuestions();
    bool ReadModel();
    bool AllocateWorkspace();
    bool ReadLoadHeader();
    bool StartOutput();
    bool Section(int count, const std::string& heading);
    bool Build();
    bool Temperatures();
    bool Elements();
    bool Trapezoids();
    bool Uniforms();
    bool Constraints();
    bool Springs();
    bool NodeValues(int count, LoadSection section);
    bool SolveSystem();
    bool Results();
    bool Finish();
    void CloseOutput();
    void ReleaseWorkspace();
};

bool Run::Tick() {
    screen_.Write(34, 23, screen_.Elapsed());
    // An Esc sets userEsc and shows no error. This is what later lets AnalysisExitCode tell a stop
    // by the user from a failure.
    if (screen_.EscWaiting()) {
        outcome.userEsc = true;
        return false;
    }
    return true;
}

bool Run::Plot(const double* v, int n) {
    // Room for 24 values, the size of one element record; a node record uses 6. A larger n would
    // write past the end of the buffer.
    unsigned char buf[8 * 24];
    for (int k = 0; k < n; ++k) {
        uint64_t bits;
        std::memcpy(&bits, &v[k], 8);
        // Stores the lowest byte first whatever the byte order of the machine. The value 1.0 has
        // the bits 3FF0000000000000 in hex, so it is written as six zero bytes followed by F0 and
        // 3F.
        for (int i = 0; i < 8; ++i) buf[8 * k + i] = uint8_t(bits >> (8 * i));
    }
    plot_.Write(buf, size_t(8 * n));
    return Written();
}

// A load file section starts with its empty line and heading; the report echoes
// only sections that have lines.
bool Run::Section(int count, const std::string& heading) {
    // Called for an empty section too, since its heading lines still have to be passed in the load
    // file before the next section can be read.
    if (!Show(load_.BeginSection())) return false;
    return count == 0 || (Line("") && Line(heading));
}

bool Run::AskQuestions() {
    static const char* const prompts[] = {
        "Output Node/Element  (Y/N) > ", "Output Displacements (Y/N) > ",
        "Output Local Loads   (Y/N) > ", "Output Local Stress  (Y/N) > "};
    // Runs parallel to the prompts: entry q receives the answer to prompt q, so both lists must
    // keep the same order. The questions occupy rows 5 to 8.
    bool* answers[] = {&choices_.nodeElement, &choices_.displacements, &choices_.localLoads,
                       &choices_.localStress};
    // One variable serves all four questions, so whatever the screen leaves in it is offered at
    // the next one; the first offers N.
    char current = 'N';
    for (int q = 0; q < 4; ++q) {
        const std::optional<bool> yes = screen_.AskYesNo(1, 5 + q, prompts[q], current);
        if (!yes) {
            // Both flags are set: the run counts as abandoned, and userEsc keeps the exit code at
            // 0 although failed remains true.
            outcome.abandoned = outcome.userEsc = true;
            return false;
        }
        *answers[q] = *yes;
    }
    return true;
}

// The title is shown before the questions; the rest of the model file is read after them.
bool Run::ReadTitle() {
    // The reader stays open after this step; ReadModel continues from the same position and closes
    // it.
    if (!Show(model_.Open(files_.family.modelPath)) || !Show(model_.ReadTitle(title_))) return false;
    screen_.WriteCentred(3, title_);
    return true;
}

bool Run::ReadModel() {
    ModelCounts counts;
    if (!Show(model_.ReadCounts(counts))) return false;
    SizeModel(m_, int(counts.nodes), int(counts.elements), int(counts.difference));
    for (int n = 1; n <= MaxPropertyNumber; ++n) {
        m_.materials[n] = MaterialOf(n);
        m_.geometries[n] = GeometryOf(n);
    }
    if (!AllocateWorkspace()) return false;
    // The recheck has held every number to the model, so they fit an int.
    return Show(model_.ReadNodes([this](int n, const Vec3& xyz) { return m_.coords[n] = xyz, Status(); })) &&
           Show(model_.ReadElements([this](int e, const ModelElementLine& l) {
               m_.elements[e] = RunElement{.nodeI = int(l.nodeI), .nodeJ = int(l.nodeJ), .type = int(l.type),
                                           .material = int(l.material), .geometry = int(l.geometry),
                                           .angle = l.rotation};
               return Status();
           })) &&
           Show(model_.Close());
}

bool Run::AllocateWorkspace() {
    size_t before = MemAvail();
    screen_.Write(1, 10, "MEMORY AVAILABLE   " + WholeToTextWidth(long(before), 8) + " bytes");
    WorkspacePlan p = PlanWorkspace(m_.nodeCount, m_.elementCount, m_.largestDifference);
    if (ExceedsLimits(p)) return Fail("More than 16M of memory required! ");
    std::string noMemory = "Not enough memory, " + WholeToText(long(p.required)) + " bytes required! ";
    if (before < size_t(p.required) || !MemTake(size_t(p.required))) return Fail(noMemory);
    taken_ = p.required;
    // The pages are made present while the model and the load header are read.
    // The run's own text names the bytes it needed.
    if (!s_.AllocateAhead(p.neq, p.bw).Ok()) return Fail(noMemory);
    screen_.Write(1, 11, "MEMORY USED        " + WholeToTextWidth(long(before - MemAvail()), 8) + " bytes");
    return true;
}

void Run::ReleaseWorkspace() {
    s_.Release();
    if (taken_) MemGive(size_t(taken_));
    // Cleared so that a second call gives nothing back twice.
    taken_ = 0;
}

bool Run::ReadLoadHeader() {
    std::vector<int> types(size_t(m_.elementCount) + 1, 0);
    for (int e = 1; e <= m_.elementCount; ++e) types[size_t(e)] = m_.elements[e].type;
    load_.RecheckAgainst(m_.nodeCount, std::move(types));
    std::string title;  // the model's title heads the report
    long c[8];
    if (!Show(load_.Open(files_.family.loadPath)) || !Show(load_.ReadTitle(title)) || !Show(load_.ReadCounts(c)))
        return false;
    int* fields[] = {&counts_.constraints, &counts_.springs, &counts_.temperatures, &counts_.loads,
                     &counts_.trapezoidal, &counts_.uniform, &counts_.moments,     &counts_.displacements};
    for (int i = 0; i < 8; ++i) *fields[i] = int(c[i]);
    for (int k = 0; k < 3; ++k)
        if (!Show(load_.ReadAcceleration(counts_.acceleration[k]))) return false;
    m_.acceleration = counts_.acceleration;
    return true;
}

bool Run::StartOutput() {
    report_.Assign(files_.family.outputPath);
    report_.Rewrite();
    // Uses Io and not Written: a file that cannot be opened is shown as an error but does not set
    // writeFailed_.
    if (!Io()) return false;
    plot_.Assign(files_.family.plotPath);
    plot_.Rewrite();
    if (!Io()) return false;
    if (!Lines(ReportHeader(DateText(false), title_, m_.nodeCount,
                            m_.elementCount, m_.largestDifference, counts_)))
        return false;
    // The header is written for every run; only the echo of nodes and elements depends on the
    // answer.
    if (!choices_.nodeElement) return true;
    if (!Line("") || !Line(NodeEchoHeading())) return false;
    for (int n = 1; n <= m_.nodeCount; ++n)
        if (!Line(NodeEchoLine(n, m_.coords[n]))) return false;
    if (!Line("") || !Line(ElementEchoHeading())) return false;
    for (int e = 1; e <= m_.elementCount; ++e)
        if (!Line(ElementEchoLine(e, m_.elements[e]))) return false;
    return true;
}

// Must run before Elements, because AssembleElement turns the stored thermal forces into loads. A
// temperature set later would reach the recovery but not the solved system.
bool Run::Temperatures() {
    if (!Section(counts_.temperatures, TemperatureHeading())) return false;
    return Show(load_.ReadLines(LoadSection::Temperatures, counts_.temperatures, [this](const LoadDataLine& d) -> Status {
        const int e = int(d.number);
        // A refusal means that a number does not fit the model as read, although the files were
        // verified earlier in this run. It is therefore reported as changed files.
        if (!SetTemperature(m_, e, d.v[0])) return Status::Message(FilesChangedText);
        return Put(TemperatureLine(e, d.v[0]));
    }));
}

// Reads nothing from the load file. It stands between the first two sections because it needs the
// temperatures and nothing else from that file.
bool Run::Elements() {
    for (int e = 1; e <= m_.elementCount; ++e) {
        if (!AssembleElement(s_, m_, e)) return Fail(FilesChangedText);
        screen_.Write(14, 14, WholeToText(e));
        if (!Tick()) return false;
    }
    return true;
}

bool Run::Trapezoids() {
    if (!Section(counts_.trapezoidal, TrapezoidHeading())) return false;
    return Show(load_.ReadLines(LoadSection::Trapezoids, counts_.trapezoidal, [this](const LoadDataLine& d) -> Status {
        const int e = int(d.number);
        // Two end values for the Y direction, then two for Z, in the order AddTrapezoid and the
        // kept copy expect.
        const std::array<double, 4> w = {d.v[0], d.v[1], d.v[2], d.v[3]};
        if (!AddTrapezoid(s_, m_, e, w)) return Status::Message(FilesChangedText);
        return Put(TrapezoidLine(e, w));
    }));
}

bool Run::Uniforms() {
    if (!Section(counts_.uniform, UniformHeading())) return false;
    return Show(load_.ReadLines(LoadSection::Uniforms, counts_.uniform, [this](const LoadDataLine& d) -> Status {
        const int e = int(d.number);
        const Vec3 w = {d.v[0], d.v[1], d.v[2]};
        if (!AddUniform(s_, m_, e, w)) return Status::Message(FilesChangedText);
        return Put(UniformLine(e, w));
    }));
}

bool Run::Constraints() {
    if (!Section(counts_.constraints, ConstraintHeading())) return false;
    return Show(load_.ReadLines(LoadSection::Constraints, counts_.constraints, [this](const LoadDataLine& d) -> Status {
        const int node = int(d.number);
        // The direction is passed on as a whole code, not as a single number: 126 constrains
        // directions 1, 2 and 6 of the node.
        if (!ConstrainCode(s_, m_, node, d.direction)) return Status::Message(FilesChangedText);
        return Put(ConstraintLine(node, d.direction));
    }));
}

bool Run::Springs() {
    if (!Section(counts_.springs, SpringHeading())) return false;
    return Show(load_.ReadLines(LoadSection::Springs, counts_.springs, [this](const LoadDataLine& d) -> Status {
        // Here the direction is one number from 1 to 6; AddSpring refuses others.
        const int node = int(d.number), dir = int(d.direction);
        if (!AddSpring(s_, m_, node, d.v[0], dir)) return Status::Message(FilesChangedText);
        return Put(SpringLine(node, d.v[0], dir));
    }));
}

// Forces, moments or prescribed displacements.
bool Run::NodeValues(int count, LoadSection section) {
    // Forces and moments take the same path through ApplyLoad and differ only in heading and echo
    // line; displacements go to PrescribeDisplacement.
    const bool displacements = section == LoadSection::Displacements;
    // Sections other than Loads and Moments fall through to the displacement texts, here and in
    // the echo line below.
    const std::string heading = section == LoadSection::Loads     ? LoadHeading()
                                : section == LoadSection::Moments ? MomentHeading()
                                                                  : DisplacementHeading();
    if (!Section(count, heading)) return false;
    return Show(load_.ReadLines(section, count, [&](const LoadDataLine& d) -> Status {
        const int n = int(d.number), dir = int(d.direction);
        const double v = d.v[0];
        if (displacements ? !PrescribeDisplacement(s_, n, v, dir) : !ApplyLoad(s_, n, v, dir))
            return Status::Message(FilesChangedText);
        return Put(section == LoadSection::Loads     ? LoadLine(n, v, dir)
                    : section == LoadSection::Moments ? MomentLine(n, v, dir)
                                                      : DisplacementLine(n, v, dir));
    }));
}

bool Run::Build() {
    s_.AwaitPages();
    return Temperatures() && Elements() && Trapezoids() && Uniforms() && Constraints() && Springs() &&
           NodeValues(counts_.loads, LoadSection::Loads) && NodeValues(counts_.moments, LoadSection::Moments) &&
           NodeValues(counts_.displacements, LoadSection::Displacements);
}

bool Run::SolveSystem() {
    RowHook hook = [this] { return Tick(); };
    screen_.Write(1, 16, "FORWARD REDUCTION");
    SolveResult r = ForwardReduce(s_, hook);
    if (r.status == SolveResult::Solved) {
        screen_.Write(1, 17, "BACK SUBSTITUTION");
        r = BackSubstitute(s_, hook);
    }
    if (r.status == SolveResult::Unstable)
        Fail("Model is unstable, check node " + WholeToText(UnstableNode(r.row)) + "! ");
    if (r.status != SolveResult::Solved) return false;
    // Coordinates or properties near the limits of the reals overflow without a zero
    // pivot; such displacements must not be reported as a successful analysis.
    for (int row = 1; row <= s_.Neq(); ++row)
        if (!std::isfinite(s_.X(row)))
            return Fail("Numeric overflow, check node " + WholeToText(UnstableNode(row)) + "! ");
    // The results need X alone: the band's pages are freed while they are written.
    s_.DiscardBand();
    return true;
}

bool Run::Results() {
    if (choices_.displacements && !Lines(DisplacementResultHeading())) return false;
    for (int n = 1; n <= m_.nodeCount; ++n) {
        Six d = NodeDisplacements(s_, n);
        if (choices_.displacements && !Line(NodeRow(n, d))) return false;
        // The plot file receives its values whatever the user chose for the report: 6 for each
        // node, then 24 for each element. Two nodes and one element give 36 values, or 288 bytes.
        if (!Plot(d.data(), 6) || !Tick()) return false;
    }
    screen_.Write(1, 19, "GLOBAL REACTIONS");
    if (!Lines(ReactionHeading())) return false;
    for (int n = 1; n <= m_.nodeCount; ++n) {
        Six r = ConstraintReactions(s_, n);
        // Tested on the raw values, before the cut-off. A node whose only reaction is 1E-25
        // therefore still gets its row, with zeros in it.
        if (AnyNonZero(r)) {
            for (double& v : r) v = CutOff(v);
            if (!Line(NodeRow(n, r))) return false;
        }
        if (!Tick()) return false;
    }
    if (counts_.springs > 0) {
        if (!Lines(SpringReactionHeading())) return false;
        for (int n = 1; n <= m_.nodeCount; ++n) {
            Six r = SpringReactions(s_, m_, n);
            // Spring reactions are printed as computed, without the cut-off applied to the
            // constraint reactions.
            if (AnyNonZero(r) && !Line(NodeRow(n, r))) return false;
        }
        if (!Tick()) return false;
    }
    if (!Line("")) return false;
    screen_.Write(1, 20, "LOADS & STRESSES");
    for (int e = 1; e <= m_.elementCount; ++e) {
        ElementResults r = RecoverElement(s_, m_, e);
        // Called for every element; the choices are handed on with the results for the block to be
        // composed.
        if (!Lines(ElementBlock(e, m_.elements[e], QuantitiesOf(m_, e).L, r, choices_))) return false;
        std::array<double, 24> v = PlotElementValues(r);
        if (!Plot(v.data(), 24) || !Tick()) return false;
    }
    return true;
}

bool Run::Finish() {
    // Closed first, so that a failure here returns before either result file has been closed.
    if (!Show(load_.Close())) return false;
    // The report and the plot file replace their old ones together or not at all:
    // a last write that fails in either keeps both old files.
    CloseTogether(report_.Core(), plot_.Core());
    // Picks up the result of closing both files; success is announced only after this.
    if (!Written()) return false;
    screen_.Success("ANALYSIS SUCCESSFUL.");
    return true;
}

// What was written so far replaces the earlier files, so a stopped run is never
// mistaken for the results of the previous one. When one of the two could not be
// written, neither replaces its old file: a new plot file beside an old report
// would pair results of two different runs.
void Run::CloseOutput() {
    if (writeFailed_) return;  // the unclosed rewrites are discarded
    // Either file may not be open, so each is tested before it is closed.
    if (report_.IsOpen()) report_.Close();
    if (plot_.IsOpen()) plot_.Close();
    // The result of the closes is read and dropped: the run has already failed or been stopped,
    // and its reason is known.
    IOResult();
}

void Run::Go() {
    // The shell names its files relative to the file directory; the screen shows where they are.
    std::string base = ExpandPath(files_.family.modelPath);
    // A nine-character path such as MODEL.Z3E becomes MODEL. The length test keeps the unsigned
    // subtraction from wrapping on a shorter path.
    if (base.size() >= 4) base.resize(base.size() - 4);  // without ".Z3E"
    screen_.Begin(base);
    if (!Show(VerifyModel())) return;
    // Set right after the verification, so that a later failure still tells the caller to release
    // the property tables.
    outcome.verified = true;
    // The load header needs the element types from the model, and the report header needs the
    // counts from both files. A failure or Esc in this chain returns without CloseOutput.
    if (!ReadTitle() || !AskQuestions() || !ReadModel() || !ReadLoadHeader() || !StartOutput()) return;
    screen_.Tone(450, 70);
    // Must come before the first use of Elapsed, which Tick repeats throughout the work.
    screen_.StartClock();
    screen_.WriteCentred(22, "Analysis Time");
    screen_.Write(34, 23, screen_.Elapsed());
    screen_.Write(1, 12, FpuPresent() ? "80387 DETECTED" : "MATH CHIP EMULATION");
    screen_.Write(1, 14, "ELEMENT");
    // Both result files are open from here on, so a stop has to go through CloseOutput.
    if (!Build() || !SolveSystem() || !Results()) {
        CloseOutput();
        return;
    }
    if (Finish()) outcome.failed = false;
}

// Changes settings shared by the program; they stay in force after the run.
void UseAnalysisFiles(const AnalysisFileNames& n) {
    CurrentFamily() = n.family;
    CurrentPropertyFiles().materialPath = n.material;
    CurrentPropertyFiles().geometryPath = n.geometry;
}

}  // namespace

AnalysisOutcome RunAnalysis(const AnalysisFileNames& files, AnalysisScreen& screen) {
    UseAnalysisFiles(files);  // the verification reads the current files
    Run run(files, screen);
    // Failure is assumed from the start, so every early return in Go reports it without setting a
    // flag.
    run.outcome.failed = true;
    run.Go();
    return run.outcome;
}

// An Esc leaves failed set but gives 0 because of userEsc; a shown error without Esc gives 2, and
// a finished run gives 0.
int AnalysisExitCode(const AnalysisOutcome& o) { return o.failed && !o.userEsc ? 2 : 0; }

AnalysisFileNames CurrentAnalysisFiles() {
    return {CurrentFamily(), CurrentPropertyFiles().materialPath, CurrentPropertyFiles().geometryPath};
}


void ReleaseAnalysisTables(const AnalysisOutcome& outcome) {
    // The tables outlive RunAnalysis, so the caller calls this once it no longer needs them;
    // without a verified model there is nothing to release.
    if (!outcome.verified) return;
    ReleaseMaterialTable();
    ReleaseGeometryTable();
}
