#include "analysis/analysis_run.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/assembly.h"
#include "analysis/plot_file.h"
#include "analysis/report.h"
#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/verify.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/prompts.h"

namespace {

// The second reading found what the verification did not see: the files changed.
const char* const FilesChanged = "Model or load file changed since verification! ";

// A number read from a file as an int; one outside int's range becomes -1, which
// every check below refuses, so it cannot wrap around into a valid number.
int Narrow(long v) { return v < INT_MIN || v > INT_MAX ? -1 : int(v); }

class Run {
public:
    AnalysisOutcome outcome;
    ~Run() { ReleaseWorkspace(); }
    void Go();

private:
    AnalysisModel m_;
    BandSystem s_;
    TextFile model_, load_, report_;
    BinaryFile plot_;
    OutputChoices choices_;
    LoadCounts counts_;
    int64_t taken_ = 0;
    bool writeFailed_ = false;  // the report or the plot file could not be written
    std::string title_;

    bool Io() {
        CheckIO();
        return !ErrorShown;
    }
    bool Fail(const char* text) {
        ShowError(text);
        return false;
    }
    bool Tick();
    bool Written() {
        if (Io()) return true;
        writeFailed_ = true;
        return false;
    }
    bool Line(const std::string& s) {
        report_.WriteLine(s);
        return Written();
    }
    bool Lines(const std::vector<std::string>& l) {
        for (const std::string& s : l)
            if (!Line(s)) return false;
        return true;
    }
    bool Plot(const double* v, int n);
    int Int() { return Narrow(load_.ReadInt()); }  // numbers, directions, codes
    double Real() { return load_.ReadReal(); }
    bool EndOfLine() {
        load_.SkipLine();
        return Io();
    }

    bool AskQuestions();
    bool ReadModel();
    bool AllocateWorkspace();
    bool ReadLoadHeader();
    bool StartOutput();
    bool SkipHeading(TextFile& f);
    bool Section(int count, const std::string& heading);
    bool Build();
    bool Temperatures();
    bool Elements();
    bool Trapezoids();
    bool Uniforms();
    bool Constraints();
    bool Springs();
    bool NodeValues(int count, int firstDir, int lastDir, int kind);
    bool SolveSystem();
    bool Results();
    bool Finish();
    void CloseOutput();
    void ReleaseWorkspace();
};

bool Run::Tick() {
    WriteAt(34, 23, ElapsedText());
    if (KeyIs(Key::Esc)) {
        outcome.userEsc = true;
        return false;
    }
    return true;
}

bool Run::Plot(const double* v, int n) {
    unsigned char buf[8 * 24];
    for (int k = 0; k < n; ++k) {
        uint64_t bits;
        std::memcpy(&bits, &v[k], 8);
        for (int i = 0; i < 8; ++i) buf[8 * k + i] = uint8_t(bits >> (8 * i));
    }
    plot_.Write(buf, size_t(8 * n));
    return Written();
}

bool Run::SkipHeading(TextFile& f) {
    f.SkipLine();
    if (!Io()) return false;
    f.SkipLine();
    return Io();
}

// A load file section starts with its empty line and heading; the report echoes
// only sections that have lines.
bool Run::Section(int count, const std::string& heading) {
    if (!SkipHeading(load_)) return false;
    return count == 0 || (Line("") && Line(heading));
}

bool Run::AskQuestions() {
    static const char* const prompts[] = {
        "Output Node/Element  (Y/N) > ", "Output Displacements (Y/N) > ",
        "Output Local Loads   (Y/N) > ", "Output Local Stress  (Y/N) > "};
    bool* answers[] = {&choices_.nodeElement, &choices_.displacements, &choices_.localLoads,
                       &choices_.localStress};
    char current = 'N';
    for (int q = 0; q < 4; ++q) {
        char c = AskKey(1, 5 + q, prompts[q], "YN", current);
        if (EscPressed) {
            outcome.abandoned = outcome.userEsc = true;
            return false;
        }
        *answers[q] = c == 'Y';
    }
    return true;
}

bool Run::ReadModel() {
    model_.Assign(CurrentFamily().modelPath);
    model_.Reset();
    if (!Io()) return false;
    title_ = model_.ReadLine(79);
    if (!Io()) return false;
    WriteCentered(3, title_);
    if (!AskQuestions()) return false;
    model_.SkipLine();
    if (!Io()) return false;
    long counts[3];
    for (long& c : counts) {
        c = model_.ReadInt();
        if (!Io()) return false;
        model_.SkipLine();
        if (!Io()) return false;
    }
    if (counts[0] < 1 || counts[0] > 600 || counts[1] < 1 || counts[1] > 600 || counts[2] < 1 || counts[2] > 600)
        return Fail(FilesChanged);
    SizeModel(m_, int(counts[0]), int(counts[1]), int(counts[2]));
    for (int n = 1; n <= MaxPropertyNumber; ++n) {
        m_.materials[n] = MaterialOf(n);
        m_.geometries[n] = GeometryOf(n);
    }
    if (!SkipHeading(model_) || !AllocateWorkspace()) return false;
    for (int n = 1; n <= m_.nodeCount; ++n) {
        for (double& v : m_.coords[n]) {
            v = model_.ReadReal();
            if (!Io()) return false;
        }
        model_.SkipLine();
        if (!Io()) return false;
    }
    if (!SkipHeading(model_)) return false;
    for (int e = 1; e <= m_.elementCount; ++e) {
        RunElement& el = m_.elements[e];
        el.type = Narrow(model_.ReadInt());
        el.nodeI = Narrow(model_.ReadInt());
        el.nodeJ = Narrow(model_.ReadInt());
        el.angle = model_.ReadReal();
        el.material = Narrow(model_.ReadInt());
        el.geometry = Narrow(model_.ReadInt());
        if (!Io()) return false;
        model_.SkipLine();
        if (!Io()) return false;
        if (!ElementFits(m_, el)) return Fail(FilesChanged);
    }
    model_.Close();
    return Io();
}

bool Run::AllocateWorkspace() {
    size_t before = MemAvail();
    WriteAt(1, 10, "MEMORY AVAILABLE   " + WholeToTextWidth(long(before), 8) + " bytes");
    WorkspacePlan p = PlanWorkspace(m_.nodeCount, m_.elementCount, m_.largestDifference);
    if (ExceedsLimits(p)) return Fail("More than 16M of memory required! ");
    std::string noMemory = "Not enough memory, " + WholeToText(long(p.required)) + " bytes required! ";
    if (before < size_t(p.required) || !MemTake(size_t(p.required))) return Fail(noMemory.c_str());
    taken_ = p.required;
    if (!s_.Allocate(p.neq, p.bw)) return Fail(noMemory.c_str());
    WriteAt(1, 11, "MEMORY USED        " + WholeToTextWidth(long(before - MemAvail()), 8) + " bytes");
    return true;
}

void Run::ReleaseWorkspace() {
    s_.Release();
    if (taken_) MemGive(size_t(taken_));
    taken_ = 0;
}

bool Run::ReadLoadHeader() {
    load_.Assign(CurrentFamily().loadPath);
    load_.Reset();
    if (!Io() || !SkipHeading(load_)) return false;
    int* c[] = {&counts_.constraints, &counts_.springs, &counts_.temperatures, &counts_.loads,
                &counts_.trapezoidal, &counts_.uniform, &counts_.moments, &counts_.displacements};
    for (int* p : c) {
        long v = load_.ReadInt();
        if (!Io() || !EndOfLine()) return false;
        // A negative count reads no lines, as in the verification; a count beyond
        // int's range cannot have had its lines verified.
        if (v < INT_MIN || v > INT_MAX) return Fail(FilesChanged);
        *p = int(v);
    }
    double* a[] = {&counts_.accelerationX, &counts_.accelerationY, &counts_.accelerationZ};
    for (double* p : a) {
        *p = Real();
        if (!Io() || !EndOfLine()) return false;
    }
    m_.acceleration = {counts_.accelerationX, counts_.accelerationY, counts_.accelerationZ};
    return true;
}

bool Run::StartOutput() {
    report_.Assign(CurrentFamily().outputPath);
    report_.Rewrite();
    if (!Io()) return false;
    plot_.Assign(CurrentFamily().plotPath);
    plot_.Rewrite();
    if (!Io()) return false;
    if (!Lines(ReportHeader(DateText(false), title_, m_.nodeCount,
                            m_.elementCount, m_.largestDifference, counts_)))
        return false;
    if (!choices_.nodeElement) return true;
    if (!Line("") || !Line(NodeEchoHeading())) return false;
    for (int n = 1; n <= m_.nodeCount; ++n)
        if (!Line(NodeEchoLine(n, m_.coords[n]))) return false;
    if (!Line("") || !Line(ElementEchoHeading())) return false;
    for (int e = 1; e <= m_.elementCount; ++e)
        if (!Line(ElementEchoLine(e, m_.elements[e]))) return false;
    return true;
}

bool Run::Temperatures() {
    if (!Section(counts_.temperatures, TemperatureHeading())) return false;
    for (int k = 0; k < counts_.temperatures; ++k) {
        long e = Int();
        double t = Real();
        if (!Io() || !EndOfLine()) return false;
        if (!SetTemperature(m_, int(e), t)) return Fail(FilesChanged);
        if (!Line(TemperatureLine(int(e), t))) return false;
    }
    return true;
}

bool Run::Elements() {
    for (int e = 1; e <= m_.elementCount; ++e) {
        if (!AssembleElement(s_, m_, e)) return Fail(FilesChanged);
        WriteAt(14, 14, WholeToText(e));
        if (!Tick()) return false;
    }
    return true;
}

bool Run::Trapezoids() {
    if (!Section(counts_.trapezoidal, TrapezoidHeading())) return false;
    for (int k = 0; k < counts_.trapezoidal; ++k) {
        long e = Int();
        std::array<double, 4> w;
        for (double& v : w) v = Real();
        if (!Io() || !EndOfLine()) return false;
        if (!AddTrapezoid(s_, m_, int(e), w)) return Fail(FilesChanged);
        if (!Line(TrapezoidLine(int(e), w))) return false;
    }
    return true;
}

bool Run::Uniforms() {
    if (!Section(counts_.uniform, UniformHeading())) return false;
    for (int k = 0; k < counts_.uniform; ++k) {
        long e = Int();
        Triple w;
        for (double& v : w) v = Real();
        if (!Io() || !EndOfLine()) return false;
        if (!AddUniform(s_, m_, int(e), w)) return Fail(FilesChanged);
        if (!Line(UniformLine(int(e), w))) return false;
    }
    return true;
}

bool Run::Constraints() {
    if (!Section(counts_.constraints, ConstraintHeading())) return false;
    // Lines until the code characters read reach the count.
    for (long chars = 0; chars < counts_.constraints;) {
        long node = Int();
        long code = Int();
        if (!Io() || !EndOfLine()) return false;
        if (!ConstrainCode(s_, m_, int(node), code)) return Fail(FilesChanged);
        chars += long(WholeToText(code).size());
        if (!Line(ConstraintLine(int(node), code))) return false;
    }
    return true;
}

bool Run::Springs() {
    if (!Section(counts_.springs, SpringHeading())) return false;
    for (int k = 0; k < counts_.springs; ++k) {
        long node = Int();
        double stiffness = Real();
        long d = Int();
        if (!Io() || !EndOfLine()) return false;
        if (!AddSpring(s_, m_, int(node), stiffness, int(d))) return Fail(FilesChanged);
        if (!Line(SpringLine(int(node), stiffness, int(d)))) return false;
    }
    return true;
}

// kind 0: forces, 1: moments, 2: prescribed displacements.
bool Run::NodeValues(int count, int firstDir, int lastDir, int kind) {
    static const std::string headings[] = {LoadHeading(), MomentHeading(), DisplacementHeading()};
    if (!Section(count, headings[kind])) return false;
    for (int k = 0; k < count; ++k) {
        int n = Int();
        double v = Real();
        int dir = Int();
        if (!Io() || !EndOfLine()) return false;
        if (!ValidNode(m_, n) || dir < firstDir || dir > lastDir) return Fail(FilesChanged);
        if (kind == 2 ? !PrescribeDisplacement(s_, n, v, dir) : !ApplyLoad(s_, n, v, dir)) return Fail(FilesChanged);
        std::string l = kind == 0 ? LoadLine(n, v, dir) : kind == 1 ? MomentLine(n, v, dir) : DisplacementLine(n, v, dir);
        if (!Line(l)) return false;
    }
    return true;
}

bool Run::Build() {
    return Temperatures() && Elements() && Trapezoids() && Uniforms() && Constraints() && Springs() &&
           NodeValues(counts_.loads, 1, 3, 0) && NodeValues(counts_.moments, 4, 6, 1) &&
           NodeValues(counts_.displacements, 1, 6, 2);
}

bool Run::SolveSystem() {
    RowHook hook = [this] { return Tick(); };
    WriteAt(1, 16, "FORWARD REDUCTION");
    SolveResult r = ForwardReduce(s_, hook);
    if (r.status == SolveResult::Solved) {
        WriteAt(1, 17, "BACK SUBSTITUTION");
        r = BackSubstitute(s_, hook);
    }
    if (r.status == SolveResult::Unstable)
        ShowError("Model is unstable, check node " + WholeToText(UnstableNode(r.row)) + "! ");
    if (r.status != SolveResult::Solved) return false;
    // Coordinates or properties near the limits of the reals overflow without a zero
    // pivot; such displacements must not be reported as a successful analysis.
    for (int row = 1; row <= s_.Neq(); ++row)
        if (!std::isfinite(s_.X(row))) {
            ShowError("Numeric overflow, check node " + WholeToText(UnstableNode(row)) + "! ");
            return false;
        }
    return true;
}

bool Run::Results() {
    if (choices_.displacements && !Lines(DisplacementResultHeading())) return false;
    for (int n = 1; n <= m_.nodeCount; ++n) {
        Six d = NodeDisplacements(s_, n);
        if (choices_.displacements && !Line(NodeRow(n, d))) return false;
        if (!Plot(d.data(), 6) || !Tick()) return false;
    }
    WriteAt(1, 19, "GLOBAL REACTIONS");
    if (!Lines(ReactionHeading())) return false;
    for (int n = 1; n <= m_.nodeCount; ++n) {
        Six r = ConstraintReactions(s_, n);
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
            if (AnyNonZero(r) && !Line(NodeRow(n, r))) return false;
        }
        if (!Tick()) return false;
    }
    if (!Line("")) return false;
    WriteAt(1, 20, "LOADS & STRESSES");
    for (int e = 1; e <= m_.elementCount; ++e) {
        ElementResults r = RecoverElement(s_, m_, e);
        if (!Lines(ElementBlock(e, m_.elements[e], QuantitiesOf(m_, e).L, r, choices_))) return false;
        std::array<double, 24> v = PlotElementValues(r);
        if (!Plot(v.data(), 24) || !Tick()) return false;
    }
    return true;
}

bool Run::Finish() {
    load_.Close();
    if (!Io()) return false;
    report_.Close();
    if (!Io()) return false;
    plot_.Close();
    if (!Io()) return false;
    ShowNotice("ANALYSIS SUCCESSFUL.", true);
    return true;
}

// What was written so far replaces the earlier files, so a stopped run is never
// mistaken for the results of the previous one. When one of the two could not be
// written, neither replaces its old file: a new plot file beside an old report
// would pair results of two different runs.
void Run::CloseOutput() {
    if (writeFailed_) return;  // the unclosed rewrites are discarded
    if (report_.IsOpen()) report_.Close();
    if (plot_.IsOpen()) plot_.Close();
    IOResult();
}

void Run::Go() {
    ClearTextScreen();
    ShowBanner(1, "  -  RUN ANALYSIS", true);
    // The shell names its files relative to the file directory; the screen shows where they are.
    std::string base = ExpandPath(CurrentFamily().modelPath);
    if (base.size() >= 4) base.resize(base.size() - 4);  // without ".Z3E"
    SetTextColors(2, 0);
    WriteCentered(2, base);
    SetTextColors(15, 0);
    if (!ShowStatus(VerifyModel())) return;
    outcome.verified = true;
    if (!ReadModel() || !ReadLoadHeader() || !StartOutput()) return;
    Beep(450, 70);
    StartTimer();
    WriteCentered(22, "Analysis Time");
    WriteAt(34, 23, ElapsedText());
    WriteAt(1, 12, FpuPresent() ? "80387 DETECTED" : "MATH CHIP EMULATION");
    WriteAt(1, 14, "ELEMENT");
    if (!Build() || !SolveSystem() || !Results()) {
        CloseOutput();
        return;
    }
    if (Finish()) outcome.failed = false;
}

}  // namespace

AnalysisOutcome RunAnalysis() {
    Run run;
    run.outcome.failed = true;
    run.Go();
    return run.outcome;
}

int AnalysisExitCode(const AnalysisOutcome& o) { return o.failed && !o.userEsc ? 2 : 0; }

void UseAnalysisFiles(const AnalysisFileNames& n) {
    CurrentFamily() = n.family;
    CurrentPropertyFiles().materialPath = n.material;
    CurrentPropertyFiles().geometryPath = n.geometry;
}

void ReleaseAnalysisTables(const AnalysisOutcome& outcome) {
    if (!outcome.verified) return;
    ReleaseMaterialTable();
    ReleaseGeometryTable();
}
