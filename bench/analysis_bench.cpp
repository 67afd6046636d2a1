// Analysis benchmark: generated frames from narrow to the widest admissible band.
// For each model: the solution alone in this process, on one thread and on the
// machine's threads (bit for bit the same, and the same as the textbook loops on the
// smaller models), beside the plain kernel (the same loops row-major, -O3
// -march=native, bench/plain/); and the whole batch solver run (tavroc beside this
// program, answers piped in) on one thread and on the machine's threads, with its
// peak memory. Each time is the best of a few repeats. The two widest models end with
// the check that the whole run takes at most half the plain kernel's solve.
// Usage: bench_analysis_bench [path/to/tavroc] [threads ...]
//   threads: more thread counts to time the two widest models at (solve and run).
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
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/assembly.h"
#include "analysis/band_reference.h"
#include "bench/plain/plain_band.h"
#include "model/property_tables.h"
#include "platform/dos_system.h"

namespace {
// Builds one synthetic frame per model size and carries it along two paths that must describe the
// same structure: straight into a band system solved in this process, and into text files that a
// child process reads. The node count and largest node difference fix the problem size on both
// paths, as 6 * nodes equations and a half-bandwidth of 6 * (lnd + 1). Every in-process solver
// starts from the same assembled system, so displacements can be compared bit for bit. The model
// files have fixed names in one work directory, so they must be rewritten before a different model
// is run.
struct Case {
    int nodes, lnd;
};

// Nodes on a helix; a beam chain n..n+1 and long elements n..n+lnd (every other one a truss).
struct Frame {
    // Held from index 0, while the node numbers inside the elements start at 1: node n has its
    // coordinates in xyz[n - 1].
    std::vector<Vec3> xyz;
    std::vector<RunElement> els;
};

// The chain is made first and the total stops at 600 elements, so a 600-node frame gets 599 chain
// elements and room for one long one. That single element, from node 1 to 1 + lnd, is enough to
// give the frame its full bandwidth. Above 600 nodes the chain would use up the limit and no
// element would span lnd.
Frame MakeFrame(const Case& c) {
    Frame f;
    for (int n = 0; n < c.nodes; ++n) f.xyz.push_back({10.0 * n, 50.0 * std::sin(n * 0.3), 50.0 * std::cos(n * 0.3)});
    for (int n = 1; n < c.nodes && f.els.size() < 600; ++n) f.els.push_back({n, n + 1, 1, 1, 2, 0});
    for (int n = 1; n + c.lnd <= c.nodes && f.els.size() < 600; n += 1)
        f.els.push_back({n, n + c.lnd, int(n % 2), 1, 2, 15.0});
    return f;
}

// Writes the frame, supports and loads that Assemble sets up in memory; a change to one must be
// made in the other, or the solve and the whole run no longer time the same problem. Coordinates
// are rounded to five significant digits here, so the two agree in size and shape but not to the
// last bit.
void WriteFiles(const std::string& dir, const Case& c, const Frame& f) {
    std::ofstream m(dir + "/BENCH.Z3E", std::ios::binary);
    char buf[256];
    m << "Benchmark frame\r\n\r\n";
    std::snprintf(buf, sizeof buf, "%4d          TOTAL NUMBER OF NODES\r\n%4zu          TOTAL NUMBER OF ELEMENTS\r\n"
                  "%4d          LARGEST DIFFERENCE BETWEEN 2 NODES\r\n\r\nX/Y/Z COORDINATES OF NODES\r\n",
                  c.nodes, f.els.size(), c.lnd);
    m << buf;
    for (const Vec3& p : f.xyz) {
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
    // Must match the tables written below: the six constraints are the digits 123456 at node 1,
    // and the one load is the -1000 in direction 2 at the last node.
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
    // Follows the reduction's loops without doing the arithmetic. With neq 4 and bw 3, pivot 1
    // adds 2 + 1, pivot 2 adds 2 + 1 and pivot 3 adds 1, 7 in total.
    double w = 0;
    for (int i = 1; i < neq; ++i) {
        int jmax = std::min(i + bw - 1, neq);
        // Row j overlaps pivot row i in bw - (j - i) columns; the second bound applies near the
        // end, where the matrix stops before the band does.
        for (int j = i + 1; j <= jmax; ++j) w += std::min(bw - (j - i), neq - j + 1);
    }
    return w;
}

constexpr int Repeats = 5;

// The benchmark frame assembled into a band, ready to be solved.
void Assemble(BandSystem& s, const Case& c, const Frame& f) {
    AnalysisModel m;
    SizeModel(m, c.nodes, int(f.els.size()), c.lnd);
    // The model's arrays count from 1 and the frame's vectors from 0, hence the shift here and for
    // the elements.
    for (int n = 0; n < c.nodes; ++n) m.coords[n + 1] = f.xyz[n];
    for (size_t e = 0; e < f.els.size(); ++e) m.elements[e + 1] = f.els[e];
    // Slots 1 and 2 are the material and geometry numbers that MakeFrame gives to every element.
    m.materials[1] = {2.9E7, 0.29, 6.5E-6, 0.28299};
    m.geometries[2] = {8.0, 7.324, 2.667, 10.667, 2.0, 1.0, 2.0};
    m.acceleration = {0, -386.4, 0};
    // Nodes lnd apart couple the first freedom of one with the sixth of the other, which spans 6 *
    // lnd + 6 columns counting the diagonal: 618 for lnd 102.
    if (!s.Allocate(6 * c.nodes, 6 * (c.lnd + 1)).Ok()) std::abort();  // nothing to measure without the band
    for (int e = 1; e <= m.elementCount; ++e) AssembleElement(s, m, e);
    ConstrainCode(s, m, 1, 123456);
    ApplyLoad(s, c.nodes, -1000, 2);
}

struct Solution {
    // Larger than any real time, so the first repeat replaces it.
    double seconds = 1E300;
    std::vector<double> x;
};

// Best time of the solution on `threads` threads, and its displacements.
Solution TimeSolve(const Case& c, const Frame& f, int threads) {
    Solution best;
    for (int r = 0; r < Repeats; ++r) {
        BandSystem s;
        // Each repeat assembles a new system before the clock starts, so none begins with an
        // already reduced band and assembly stays out of the time.
        Assemble(s, c, f);
        auto t0 = std::chrono::steady_clock::now();
        ForwardReduce(s, {}, threads);
        BackSubstitute(s);
        best.seconds = std::min(best.seconds, Seconds(t0));
        // Copied after the time is taken. The values are those of the last repeat, not necessarily
        // the fastest one.
        best.x.assign(&s.X(1), &s.X(1) + s.Neq());
    }
    return best;
}

// Solves copies of one assembled system, refilled outside the timed span before each repeat. The
// band copy counts rows from 0, while the right side and the solution keep an unused slot 0 and
// count from 1.
Solution TimePlain(const Case& c, const Frame& f) {
    BandSystem s;
    Assemble(s, c, f);
    const int neq = s.Neq(), bw = s.Bw();
    // The distance between rows in storage, taken from the addresses because it need not equal bw;
    // the kernel is given both.
    const size_t stride = size_t(s.Row(2) - s.Row(1));
    std::vector<double> band(size_t(neq) * stride), fv(size_t(neq) + 1), xv(size_t(neq) + 1);
    Solution best;
    for (int r = 0; r < Repeats; ++r) {
        for (int row = 1; row <= neq; ++row) {
            std::copy(s.Row(row), s.Row(row) + stride, band.begin() + std::ptrdiff_t(size_t(row - 1) * stride));
            fv[size_t(row)] = s.F(row);
        }
        auto t0 = std::chrono::steady_clock::now();
        PlainSolve(band.data(), stride, fv.data(), xv.data(), neq, bw);
        best.seconds = std::min(best.seconds, Seconds(t0));
    }
    best.x.assign(xv.begin() + 1, xv.end());
    return best;
}

// The textbook loops over the diagonal storage agree to the last bit (small models only).
bool SameAsReference(const Case& c, const Frame& f, const std::vector<double>& x) {
    BandSystem s;
    Assemble(s, c, f);
    ReferenceBand ref = ToReference(s);
    SolveReference(ref);
    // Compares bytes rather than values, so even 0.0 against -0.0 counts as a difference.
    return std::memcmp(&ref.X(1), x.data(), x.size() * sizeof(double)) == 0;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    // The sizes are compared first so that memcmp cannot read past the shorter vector.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

struct RunTiming {
    // Stays at -1 when no run took place, which TimeTavroc also uses to recognise that it has no
    // best run yet.
    double wall = -1;
    long peakKb = 0;
    int code = -1;
    long reportBytes = 0;
};

// Times the child from before the fork until it has been waited for, so process start, file
// reading and report writing all count. The model and property files must already be in dir.
RunTiming TimeTavrocOnce(const std::string& tavroc, const std::string& dir, int threads) {
    RunTiming r;
    int in[2];
    if (pipe(in) != 0) return r;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        // The child must drop its copy of the write end, or its own standard input would never
        // reach end of file.
        close(in[1]);
        int devnull = open("/dev/null", 1);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // _exit leaves without flushing the stdio buffers copied from the parent, which would
        // otherwise print pending table text twice.
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("TAVRO_HOME", dir.c_str(), 1);
        setenv("TAVRO_DISPLAY", "terminal", 1);
        if (threads > 0) setenv("TAVRO_THREADS", std::to_string(threads).c_str(), 1);
        else unsetenv("TAVRO_THREADS");
        execl(tavroc.c_str(), tavroc.c_str(), "BENCH", "MATERIAL", "GEOMETRY", (char*)nullptr);
        _exit(127);
    }
    close(in[0]);
    // Four bytes fit in the pipe's buffer, so this does not wait for the child to read; closing
    // the pipe afterwards gives end of file after the fourth answer.
    ssize_t w = write(in[1], "YYYY", 4);
    (void)w;
    close(in[1]);
    int status = 0;
    struct rusage ru {};
    // wait4 reports the resource use of this one child. The RUSAGE_CHILDREN figure would instead
    // keep the largest peak of all children so far.
    wait4(pid, &status, 0, &ru);
    r.wall = Seconds(t0);
    r.peakKb = ru.ru_maxrss;
    // A child ended by a signal has no exit status and is recorded as -1, which the table also
    // marks as failed.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream rep(dir + "/BENCH.Z3O", std::ios::binary | std::ios::ate);
    r.reportBytes = rep ? long(rep.tellg()) : 0;
    return r;
}

// Best of a few runs; threads 0 leaves the count to the program.
RunTiming TimeTavroc(const std::string& tavroc, const std::string& dir, int threads) {
    RunTiming best;
    for (int r = 0; r < Repeats; ++r) {
        RunTiming t = TimeTavrocOnce(tavroc, dir, threads);
        if (best.wall < 0 || t.wall < best.wall) best = t;
    }
    return best;
}

// A copy of the model's files in a directory of its own, for timing runs by hand.
void KeepModel(const std::string& dir, const Case& c) {
    const std::string sub = dir + "/" + std::to_string(c.nodes) + "-" + std::to_string(c.lnd);
    std::filesystem::create_directories(sub);
    for (const char* f : {"BENCH.Z3E", "BENCH.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
        std::filesystem::copy_file(dir + "/" + f, sub + "/" + f, std::filesystem::copy_options::overwrite_existing);
}

void PrintMachine() {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line, model, mhz, flags;
    while (std::getline(cpu, line)) {
        // Keeps the first processor's entry; the + 2 skips the colon and the blank after it.
        if (model.empty() && line.rfind("model name", 0) == 0) model = line.substr(line.find(':') + 2);
        if (mhz.empty() && line.rfind("cpu MHz", 0) == 0) mhz = line.substr(line.find(':') + 2);
        if (flags.empty() && line.rfind("flags", 0) == 0) flags = line;
    }
    // The wider set is tested first because processors with avx512f list avx2 as well. Without
    // flags the width falls back to 2.
    int width = flags.find(" avx512f") != std::string::npos ? 8 : flags.find(" avx2") != std::string::npos ? 4 : 2;
    double ghz = std::atof(mhz.c_str()) / 1000;
    // The peak on the next line is clock * width * 2: 3 GHz with 4 doubles gives 24.0 G
    // multiply-adds/s.
    std::printf("machine: %s, %.2f GHz (reported), vectors of %d doubles\n", model.c_str(), ghz, width);
    std::printf("peak without fused multiply-add, one core (2 multiplies + 2 adds per cycle): %.1f G multiply-adds/s\n\n",
                ghz * width * 2);
}
}  // namespace

int main(int argc, char** argv) {
    std::string tavroc = ExecutableDir() + "tavroc";
    std::vector<int> extra;
    for (int a = 1; a < argc; ++a) {
        // An argument must be digits throughout to be a thread count: 8 is one, while 8/tavroc is
        // a path although atoi reads 8 from it.
        if (int n = std::atoi(argv[a]); n > 0 && std::strspn(argv[a], "0123456789") == std::strlen(argv[a]))
            extra.push_back(n);
        else
            tavroc = argv[a];
    }
    // The run changes into the work directory, so a relative path must be resolved first.
    if (char* full = realpath(tavroc.c_str(), nullptr)) {
        tavroc = full;
        std::free(full);
    }
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/tavro-bench.XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::ofstream(dir + "/MATERIAL.PRO", std::ios::binary) << DefaultMaterialFileText();
    std::ofstream(dir + "/GEOMETRY.PRO", std::ios::binary) << DefaultGeometryFileText();
    PrintMachine();
    // Removes a setting inherited from the caller before any thread count is asked for below.
    unsetenv("TAVRO_THREADS");
    // The sizes include the extremes: {50, 49} has bw 300 equal to neq, a full matrix, and lnd 1
    // gives the narrowest band, bw 12.
    const Case cases[] = {{50, 1}, {50, 49}, {200, 10}, {200, 100}, {300, 150}, {383, 199}, {600, 1},
                          {600, 50}, {600, 102}};
    // Both must also appear in cases, since the closing check and the kept copies are filled from
    // that loop.
    const Case widest[] = {{600, 102}, {383, 199}};
    const int machine = ReductionThreads(6 * widest[0].nodes, 6 * (widest[0].lnd + 1));
    std::printf("times: best of %d; T = the machine's threads (%d here, or TAVRO_THREADS), 1 = one thread\n", Repeats,
                machine);
    std::printf("%5s %4s %5s %8s %10s %8s %8s %8s %6s %7s %8s %8s %6s %7s %5s %6s\n", "nodes", "lnd", "bw", "neq",
                "reduce-MA", "plain s", "solve1 s", "solveT s", "x", "GMA/s T", "run1 s", "runT s", "x",
                "runT/pl", "bits", "MB");
    struct Widest {
        Case c;
        double plain, runT;
    };
    std::vector<Widest> checks;
    for (const Case& c : cases) {
        Frame f = MakeFrame(c);
        WriteFiles(dir, c, f);
        const int neq = 6 * c.nodes, bw = 6 * (c.lnd + 1);
        const int threads = ReductionThreads(neq, bw);
        double work = ReductionWork(neq, bw);
        Solution plain = TimePlain(c, f), one = TimeSolve(c, f, 1), many = TimeSolve(c, f, threads);
        // The slow reference is skipped above 40000: {600, 50} gives 30000 and is checked, {300,
        // 150} gives 45000 and is compared between thread counts only.
        bool same = SameBits(one.x, many.x) && (double(c.nodes) * c.lnd > 40000 || SameAsReference(c, f, one.x));
        RunTiming r1 = TimeTavroc(tavroc, dir, 1), rt = TimeTavroc(tavroc, dir, 0);
        // The GMA/s figure divides the work of the reduction alone by a time that includes back
        // substitution, so it slightly understates the reduction's rate.
        std::printf("%5d %4d %5d %8d %10.3e %8.4f %8.4f %8.4f %6.2f %7.2f %8.4f %8.4f %6.2f %7.2f %5s %6.1f%s\n",
                    c.nodes, c.lnd, bw, neq, work, plain.seconds, one.seconds, many.seconds,
                    one.seconds / many.seconds, work / many.seconds / 1E9, r1.wall, rt.wall, r1.wall / rt.wall,
                    rt.wall / plain.seconds, same ? "same" : "DIFFER", rt.peakKb / 1024.0,
                    r1.code || rt.code ? "  (tavroc failed)" : "");
        for (const Case& w : widest)
            if (w.nodes == c.nodes && w.lnd == c.lnd) {
                // Kept until the table is complete, so that the check can be printed after it.
                checks.push_back({c, plain.seconds, rt.wall});
                KeepModel(dir, c);
            }
    }
    if (!extra.empty()) {
        std::printf("\nthe widest models at chosen thread counts (solve s / whole run s):\n");
        for (const Case& c : widest) {
            Frame f = MakeFrame(c);
            // The files still hold the last model run, so each one is written again before its
            // runs.
            WriteFiles(dir, c, f);
            std::printf("%4d nodes, bw %4d:", c.nodes, 6 * (c.lnd + 1));
            for (int n : extra)
                std::printf("  %d: %.4f / %.4f", n, TimeSolve(c, f, n).seconds, TimeTavroc(tavroc, dir, n).wall);
            std::printf("\n");
        }
    }
    std::printf("\nwhole run at the machine's threads against the plain kernel's solve (goal: at most 0.5):\n");
    for (const Widest& w : checks)
        std::printf("  %d nodes, bw %d: %.4f s / %.4f s = %.2f  %s\n", w.c.nodes, 6 * (w.c.lnd + 1), w.runT, w.plain,
                    w.runT / w.plain, w.runT <= 0.5 * w.plain ? "met" : "NOT met");
    std::printf("\nwork files in %s (the two widest models in %s/600-102 and %s/383-199)\n", dir.c_str(), dir.c_str(),
                dir.c_str());
    // The exit code stays 0 even when the table shows DIFFER or the goal is not met; those results
    // are in the printed text only. The work directory is left in place.
    return 0;
}
