// Analysis benchmark: generated frames from narrow to the widest admissible band.
// For each model: the solution alone in this process (fast path, and the plain loops
// on the smaller ones, with a bit-for-bit comparison), and the whole batch solver run
// (tavroc beside this program, answers piped in) with its wall time and peak memory.
// Usage: bench_analysis_bench [path/to/tavroc]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/assembly.h"
#include "analysis/band_reference.h"
#include "model/property_tables.h"
#include "platform/dos_system.h"

namespace {
// lnd is the largest difference between the two node numbers of an element; it sets the band
// width, 6 * (lnd + 1).
struct Case {
    int nodes, lnd;
};

// Nodes on a helix; a beam chain n..n+1 and long elements n..n+lnd (every other one a truss).
struct Frame {
    // Both vectors count from 0, while the node numbers inside the elements count from 1.
    std::vector<Triple> xyz;
    std::vector<RunElement> els;
};

Frame MakeFrame(const Case& c) {
    Frame f;
    for (int n = 0; n < c.nodes; ++n) f.xyz.push_back({10.0 * n, 50.0 * std::sin(n * 0.3), 50.0 * std::cos(n * 0.3)});
    // The chain comes first and keeps the frame connected; long elements fill what is left up to
    // 600. With 600 nodes the chain takes 599, so one long element, 1 to 1 + lnd, sets the band.
    // With 50 nodes and lnd 1 the second loop joins the same pairs again, giving 98 elements.
    for (int n = 1; n < c.nodes && f.els.size() < 600; ++n) f.els.push_back({n, n + 1, 1, 1, 2, 0});
    for (int n = 1; n + c.lnd <= c.nodes && f.els.size() < 600; n += 1)
        f.els.push_back({n, n + c.lnd, int(n % 2), 1, 2, 15.0});
    return f;
}

// Writes the same frame, restraint and loads that TimeSolve sets up in memory. The coordinates are
// rounded to five significant digits here, so the two solutions need not agree in every digit.
// Both streams close on return, which puts the files on disk before the solver starts.
void WriteFiles(const std::string& dir, const Case& c, const Frame& f) {
    std::ofstream m(dir + "/BENCH.Z3E", std::ios::binary);
    char buf[256];
    m << "Benchmark frame\r\n\r\n";
    std::snprintf(buf, sizeof buf, "%4d          TOTAL NUMBER OF NODES\r\n%4zu          TOTAL NUMBER OF ELEMENTS\r\n"
                  "%4d          LARGEST DIFFERENCE BETWEEN 2 NODES\r\n\r\nX/Y/Z COORDINATES OF NODES\r\n",
                  c.nodes, f.els.size(), c.lnd);
    m << buf;
    for (const Triple& p : f.xyz) {
        std::snprintf(buf, sizeof buf, "% .4E  % .4E  % .4E\r\n", p[0], p[1], p[2]);
        m << buf;
    }
    m << "\r\nTYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY\r\n";
    for (const RunElement& e : f.els) {
        std::snprintf(buf, sizeof buf, "%2d     %4d  %4d     % .4E       %3d        %3d\r\n", e.type, e.nodeI, e.nodeJ,
                      e.angle, e.material, e.geometry);
        m << buf;
    }
    m << "\r\n";
    std::ofstream l(dir + "/BENCH.Z3L", std::ios::binary);
    l << "Benchmark frame\r\n\r\n";
    const char* labels[] = {"CONSTRAINTS", "SPRINGS", "DELTA TEMPERATURES", "LOADS", "TRAPEZOIDAL LOADED ELEMENTS",
                            "GLOBAL UNIFORM LOADED ELEMENTS", "MOMENTS", "DISPLACED NODES"};
    // Constraints are counted by direction, not by line: the single line "1 123456" below makes
    // six.
    int counts[] = {6, 0, 0, 1, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        std::snprintf(buf, sizeof buf, "%4d          TOTAL NUMBER OF %s\r\n", counts[k], labels[k]);
        l << buf;
    }
    l << " 0.0000E+00    ACCELERATION X\r\n-3.8640E+02    ACCELERATION Y\r\n 0.0000E+00    ACCELERATION Z\r\n";
    l << "\r\nELEMENT   DELTA_TEMPERATURE\r\n\r\nELEMENT   TRAP_Y1       TRAP_Y2       TRAP_Z1       TRAP_Z2\r\n";
    l << "\r\nELEMENT   UNIFORM_X     UNIFORM_Y     UNIFORM_Z\r\n";
    l << "\r\nNODE      RESTRAINT_DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n   1      123456\r\n";
    l << "\r\nNODE      SPRING_STIFFNESS    DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n";
    std::snprintf(buf, sizeof buf, "\r\nNODE      LOAD                DIRECTION(1-X/2-Y/3-Z)\r\n%4d     -1.0000E+03          2\r\n",
                  c.nodes);
    l << buf;
    l << "\r\nNODE      MOMENT              DIRECTION(4-RX/5-RY/6-RZ)\r\n";
    l << "\r\nNODE      DISPLACE/ROTATE     DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n\r\n";
}

double Seconds(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// Multiply-subtract pairs of the forward reduction.
double ReductionWork(int neq, int bw) {
    double w = 0;
    // Row i reduces each later row j inside its band, and the two rows overlap in bw - (j - i)
    // columns, cut off at the last equation. For neq 3 and bw 2 the pairs (1,2) and (2,3) give one
    // each, so the total is 2.
    for (int i = 1; i < neq; ++i) {
        int jmax = std::min(i + bw - 1, neq);
        for (int j = i + 1; j <= jmax; ++j) w += std::min(bw - (j - i), neq - j + 1);
    }
    return w;
}

struct SolveTiming {
    // A negative plain time means the plain loops were not run; the table then shows "-".
    double fast = 0, plain = -1;
    bool same = true;
};

SolveTiming TimeSolve(const Case& c, const Frame& f) {
    AnalysisModel m;
    SizeModel(m, c.nodes, int(f.els.size()), c.lnd);
    // The model's arrays count from 1, the frame's vectors from 0.
    for (int n = 0; n < c.nodes; ++n) m.coords[n + 1] = f.xyz[n];
    for (size_t e = 0; e < f.els.size(); ++e) m.elements[e + 1] = f.els[e];
    m.materials[1] = {2.9E7, 0.29, 6.5E-6, 0.28299};
    m.geometries[2] = {8.0, 7.324, 2.667, 10.667, 2.0, 1.0, 2.0};
    m.acceleration = {0, -386.4, 0};
    BandSystem s;
    // Six equations per node: 50 nodes with lnd 1 give 300 equations and a band of 12.
    s.Allocate(6 * c.nodes, 6 * (c.lnd + 1));
    for (int e = 1; e <= m.elementCount; ++e) AssembleElement(s, m, e);
    ConstrainCode(s, m, 1, 123456);
    ApplyLoad(s, c.nodes, -1000, 2);
    // Keeps the slow loops to smaller models: 200 nodes with lnd 100 is 20000 and runs, 300 with
    // 150 is 45000 and does not.
    bool plain = double(c.nodes) * c.lnd <= 40000;
    ReferenceBand ref;
    // The copy has to be taken before Solve, which leaves its answer in s.
    if (plain) ref = ToReference(s);
    SolveTiming t;
    auto t0 = std::chrono::steady_clock::now();
    Solve(s);
    t.fast = Seconds(t0);
    if (plain) {
        t0 = std::chrono::steady_clock::now();
        SolveReference(ref);
        t.plain = Seconds(t0);
        // Comparing the eight bytes is stricter than ==: 0.0 and -0.0 count as different. One
        // mismatch keeps the flag false for the remaining rows.
        for (int r = 1; r <= s.Neq(); ++r) t.same = t.same && std::memcmp(&s.X(r), &ref.X(r), 8) == 0;
    }
    return t;
}

struct RunTiming {
    double wall = -1;
    long peakKb = 0;
    int code = -1;
    long reportBytes = 0;
};

RunTiming TimeTavroc(const std::string& tavroc, const std::string& dir) {
    RunTiming r;
    int in[2];
    if (pipe(in) != 0) return r;
    // The clock starts before fork, so the wall time includes starting the process and its exit.
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        // If the child kept its own copy of the write end, it would never see end of file after
        // the piped answers.
        close(in[1]);
        int devnull = open("/dev/null", 1);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // _exit leaves without flushing the output buffers copied from the parent, which would
        // otherwise print the table's text twice.
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("TAVRO_HOME", dir.c_str(), 1);
        setenv("TAVRO_DISPLAY", "terminal", 1);
        execl(tavroc.c_str(), tavroc.c_str(), "BENCH", "MATERIAL", "GEOMETRY", (char*)nullptr);
        _exit(127);
    }
    close(in[0]);
    // Four bytes fit in the pipe's buffer, so this does not wait for the child to read.
    ssize_t w = write(in[1], "YYYY", 4);
    (void)w;
    close(in[1]);
    int status = 0;
    struct rusage ru {};
    // wait4 reports the usage of this one child, so an earlier, larger run cannot raise the peak
    // of a later one.
    wait4(pid, &status, 0, &ru);
    r.wall = Seconds(t0);
    // Linux gives ru_maxrss in kilobytes.
    r.peakKb = ru.ru_maxrss;
    // A run ended by a signal has no exit status and keeps -1; 127 means the child could not
    // change directory or start the solver.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream rep(dir + "/BENCH.Z3O", std::ios::binary | std::ios::ate);
    r.reportBytes = rep ? long(rep.tellg()) : 0;
    return r;
}

void PrintMachine() {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line, model, mhz, flags;
    while (std::getline(cpu, line)) {
        // The file repeats these lines for each processor, so only the first of each kind is
        // taken; + 2 skips the colon and the blank.
        if (model.empty() && line.rfind("model name", 0) == 0) model = line.substr(line.find(':') + 2);
        if (mhz.empty() && line.rfind("cpu MHz", 0) == 0) mhz = line.substr(line.find(':') + 2);
        if (flags.empty() && line.rfind("flags", 0) == 0) flags = line;
    }
    // The widest vector set named in the flags decides; without AVX2 or AVX-512 it is 2 doubles.
    int width = flags.find(" avx512f") != std::string::npos ? 8 : flags.find(" avx2") != std::string::npos ? 4 : 2;
    double ghz = std::atof(mhz.c_str()) / 1000;
    std::printf("machine: %s, %.2f GHz (reported), vectors of %d doubles\n", model.c_str(), ghz, width);
    // At 3 GHz with vectors of 4 doubles this gives 3 * 4 * 2 = 24.
    std::printf("peak without fused multiply-add, one core (2 multiplies + 2 adds per cycle): %.1f G multiply-adds/s\n\n",
                ghz * width * 2);
}
}  // namespace

int main(int argc, char** argv) {
    std::string tavroc = argc > 1 ? argv[1] : ExecutableDir() + "tavroc";
    // The run changes into the work directory, so a relative path must be resolved first.
    if (char* full = realpath(tavroc.c_str(), nullptr)) {
        tavroc = full;
        std::free(full);
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/tavro-bench.XXXXXX";
    std::string dir = mkdtemp(tmpl);
    // The temporary stream closes at the end of the statement, so the property file is complete
    // before any run.
    std::ofstream(dir + "/MATERIAL.PRO", std::ios::binary) << DefaultMaterialFileText();
    std::ofstream(dir + "/GEOMETRY.PRO", std::ios::binary) << DefaultGeometryFileText();
    PrintMachine();
    const Case cases[] = {{50, 1}, {50, 49}, {200, 10}, {200, 100}, {300, 150}, {383, 199}, {600, 1},
                          {600, 50}, {600, 102}};
    std::printf("%5s %4s %5s %5s %8s %10s %9s %9s %7s %8s %9s %6s %4s\n", "nodes", "lnd", "elems", "bw", "neq",
                "reduce-MA", "solve s", "GMA/s", "plain s", "same", "tavroc s", "MB", "rc");
    // Each case overwrites the model and load files of the one before, so after the loop the
    // directory holds the last case.
    for (const Case& c : cases) {
        Frame f = MakeFrame(c);
        WriteFiles(dir, c, f);
        int neq = 6 * c.nodes, bw = 6 * (c.lnd + 1);
        double work = ReductionWork(neq, bw);
        SolveTiming st = TimeSolve(c, f);
        RunTiming rt = TimeTavroc(tavroc, dir);
        std::printf("%5d %4d %5zu %5d %8d %10.3e %9.4f %9.2f %7s %8s %9.3f %6.1f %4d\n", c.nodes, c.lnd, f.els.size(), bw,
                    neq, work, st.fast, work / st.fast / 1E9,
                    st.plain < 0 ? "-" : std::to_string(st.plain).substr(0, 7).c_str(),
                    st.plain < 0 ? "-" : st.same ? "bits" : "DIFFER", rt.wall, rt.peakKb / 1024.0, rt.code);
    }
    std::printf("\nwork files in %s\n", dir.c_str());
    return 0;
}
