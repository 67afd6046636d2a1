// The whole analysis run on arbitrary bytes, as the batch solver drives it.
//
// Input: MODEL 0x00 LOAD [0x00 KEYS], the model and load files written as given;
// KEYS' first byte chooses how the questions are answered. Input without a 0x00
// byte edits the bundled example instead: its first byte is the answer code, then
// one to four edits of three bytes (position high, position low, new byte), so
// that short random inputs reach the solver too.
//
// After each run: the memory budget is whole again, no temporary file is left,
// a failure was reported and a success was not, and a verified model is never
// refused by the analysis's own reading as changed.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/analysis_run.h"
#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "tests/support/temp_dir.h"
#include "ui/console.h"
#include "ui/flags.h"

namespace {

const char* const ExampleModel =
    "Bundled example: 3D frame with beams and truss braces\r\n"
    "\r\n"
    "   8          TOTAL NUMBER OF NODES\r\n"
    "  11          TOTAL NUMBER OF ELEMENTS\r\n"
    "   5          LARGEST DIFFERENCE BETWEEN 2 NODES\r\n"
    "\r\n"
    "X/Y/Z COORDINATES OF NODES\r\n"
    " 0.0000E+00   0.0000E+00   0.0000E+00\r\n"
    " 1.2000E+02   0.0000E+00   0.0000E+00\r\n"
    " 1.2000E+02   0.0000E+00   1.2000E+02\r\n"
    " 0.0000E+00   0.0000E+00   1.2000E+02\r\n"
    " 0.0000E+00   1.4400E+02   0.0000E+00\r\n"
    " 1.2000E+02   1.4400E+02   0.0000E+00\r\n"
    " 1.2000E+02   1.4400E+02   1.2000E+02\r\n"
    " 0.0000E+00   1.4400E+02   1.2000E+02       8\r\n"
    "\r\n"
    "TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY\r\n"
    " 1        1     5      0.0000E+00         1          2\r\n"
    " 1        2     6      0.0000E+00         1          2\r\n"
    " 1        3     7      0.0000E+00         1          2\r\n"
    " 1        4     8      9.0000E+01         1          2\r\n"
    " 1        5     6      0.0000E+00         1          3\r\n"
    " 1        6     7      0.0000E+00         1          3\r\n"
    " 1        7     8      0.0000E+00         1          3\r\n"
    " 1        8     5      0.0000E+00         1          3\r\n"
    " 0        1     6      0.0000E+00         1          1\r\n"
    " 0        4     7      0.0000E+00         1          1      10\r\n"
    " 0        2     7      0.0000E+00         2          4      11\r\n"
    "\r\n";

const char* const ExampleLoad =
    "Bundled example: 3D frame with beams and truss braces\r\n"
    "\r\n"
    "  20          TOTAL NUMBER OF CONSTRAINTS\r\n"
    "   2          TOTAL NUMBER OF SPRINGS\r\n"
    "   1          TOTAL NUMBER OF DELTA TEMPERATURES\r\n"
    "   2          TOTAL NUMBER OF LOADS\r\n"
    "   1          TOTAL NUMBER OF TRAPEZOIDAL LOADED ELEMENTS\r\n"
    "   1          TOTAL NUMBER OF GLOBAL UNIFORM LOADED ELEMENTS\r\n"
    "   1          TOTAL NUMBER OF MOMENTS\r\n"
    "   1          TOTAL NUMBER OF DISPLACED NODES\r\n"
    " 0.0000E+00    ACCELERATION X\r\n"
    "-3.8640E+02    ACCELERATION Y\r\n"
    " 0.0000E+00    ACCELERATION Z\r\n"
    "\r\n"
    "ELEMENT   DELTA_TEMPERATURE\r\n"
    "  11      5.0000E+01\r\n"
    "\r\n"
    "ELEMENT   TRAP_Y1       TRAP_Y2       TRAP_Z1       TRAP_Z2\r\n"
    "   6     -2.0000E+00   -4.0000E+00    0.0000E+00    0.0000E+00\r\n"
    "\r\n"
    "ELEMENT   UNIFORM_X     UNIFORM_Y     UNIFORM_Z\r\n"
    "   5      0.0000E+00   -1.5000E+00    0.0000E+00\r\n"
    "\r\n"
    "NODE      RESTRAINT_DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n"
    "   1      123456\r\n"
    "   2      123456\r\n"
    "   3      13\r\n"
    "   4      123456\r\n"
    "\r\n"
    "NODE      SPRING_STIFFNESS    DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n"
    "   3      5.0000E+03          4\r\n"
    "   3      5.0000E+03          6\r\n"
    "\r\n"
    "NODE      LOAD                DIRECTION(1-X/2-Y/3-Z)\r\n"
    "   5      1.0000E+03          1\r\n"
    "   7     -7.5000E+02          3\r\n"
    "\r\n"
    "NODE      MOMENT              DIRECTION(4-RX/5-RY/6-RZ)\r\n"
    "   8      2.5000E+03          5\r\n"
    "\r\n"
    "NODE      DISPLACE/ROTATE     DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n"
    "   3     -5.0000E-02          2\r\n"
    "\r\n";

// Answers the four output questions from a code byte and every later wait with Y.
// Bits 0-3: N instead of Y for question 1-4. High nibble F: Esc at question
// (bits 0-1) + 1 instead. High nibble E: an Esc the working polls see after
// (bits 0-3) * 7 polls. A run that keeps asking is a hang.
struct Answering : Backend {
    std::string keys;
    size_t next = 0;
    int reads = 0;
    long pollsLeft = -1;

    void Start(uint8_t code) {
        keys.clear();
        next = 0;
        reads = 0;
        pollsLeft = -1;
        for (int q = 0; q < 4; ++q) keys += (code >> q & 1) ? 'N' : 'Y';
        if ((code & 0xF0) == 0xF0) keys[code & 3] = char(Key::Esc);
        if ((code & 0xF0) == 0xE0) pollsLeft = (code & 15) * 7;
    }
    BackendKind Kind() const override { return BackendKind::Script; }
    void Present() override {}
    int ReadKey() override {
        if (++reads > 100) std::abort();
        if (pollsLeft == 0 && next >= keys.size()) {
            pollsLeft = -1;
            return Key::Esc;
        }
        return next < keys.size() ? uint8_t(keys[next++]) : 'Y';
    }
    bool KeyPressed() override {
        if (next < keys.size()) return false;
        if (pollsLeft > 0) --pollsLeft;
        return pollsLeft == 0 && next >= keys.size();
    }
    void Tone(int, int) override {}
    void Delay(int) override {}
};

Answering* backend = nullptr;
std::string lastError;
bool changedShown = false;

void RecordError(const std::string& text) {
    lastError = text;
    if (text.rfind("Model or load file changed", 0) == 0) changedShown = true;
}

// Plain writes: the input needs no crash safety, and syncing slows every run.
void Put(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
void Put(const std::string& path, const std::string& text) { Put(path, text.data(), text.size()); }

const std::string& ScratchDir() {
    // In memory where the machine has it: the target writes files at every run.
    static const TempDir dir = access("/dev/shm", W_OK) == 0 ? TempDir("fuzz-run", "/dev/shm") : TempDir("fuzz-run");
    static const std::string path = dir.Dir();
    return path;
}

size_t budget = 0;

void Setup() {
    if (backend) return;
    auto b = std::make_unique<Answering>();
    backend = b.get();
    InstallBackend(std::move(b));
    SetErrorDisplay(RecordError);
    MemReset(64u << 20);
    budget = MemAvail();
    const std::string& d = ScratchDir();
    Put(d + "MATERIAL.PRO", DefaultMaterialFileText());
    Put(d + "GEOMETRY.PRO", DefaultGeometryFileText());
}

// No temporary name of a replaced file may outlive the run.
bool StrayTemporary() {
    DIR* dir = opendir(ScratchDir().c_str());
    if (!dir) std::abort();
    bool stray = false;
    while (dirent* e = readdir(dir))
        if (std::strstr(e->d_name, ".~")) stray = true;
    closedir(dir);
    return stray;
}

struct Input {
    std::string model, load;
    uint8_t code = 0;
};

Input Split(const uint8_t* data, size_t size) {
    Input in;
    const char* p = reinterpret_cast<const char*>(data);
    const void* nul = size ? std::memchr(p, 0, size) : nullptr;
    if (!nul) {
        std::string both = std::string(ExampleModel) + ExampleLoad;
        // A few edits only: most single changes keep the model valid, many do not.
        const size_t edits = 1 + size % 4;
        for (size_t k = 1, n = 0; k + 3 <= size && n < edits; k += 3, ++n)
            both[(size_t(data[k]) << 8 | data[k + 1]) % both.size()] = char(data[k + 2]);
        size_t cut = std::strlen(ExampleModel);
        in.model = both.substr(0, cut);
        in.load = both.substr(cut);
        in.code = size ? data[0] : 0;
        return in;
    }
    size_t m = size_t(static_cast<const char*>(nul) - p);
    in.model.assign(p, m);
    std::string rest(p + m + 1, size - m - 1);
    size_t second = rest.find('\0');
    if (second != std::string::npos) {
        if (second + 1 < rest.size()) in.code = uint8_t(rest[second + 1]);
        rest.resize(second);
    }
    in.load = rest;
    return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    const Input in = Split(data, size);
    const std::string& d = ScratchDir();
    Put(d + "F.Z3E", in.model);
    Put(d + "F.Z3L", in.load);
    AnalysisFileNames names;
    names.family = FamilyOf(d + "F");
    LookUpFamily(names.family);
    names.material = d + "MATERIAL.PRO", names.geometry = d + "GEOMETRY.PRO";
    backend->Start(in.code);
    lastError.clear();
    changedShown = false;
    ClearFlags();

    const AnalysisOutcome outcome = RunAnalysis(names, ConsoleAnalysisScreen());
    ReleaseAnalysisTables(outcome);

    if (MemAvail() != budget) std::abort();
    if (StrayTemporary()) std::abort();
    if (outcome.failed && !outcome.userEsc && lastError.empty()) std::abort();  // silent failure
    if (!outcome.failed && !lastError.empty()) std::abort();                   // error, yet success
    if (outcome.verified && changedShown) std::abort();  // verification and run disagree
    ReleaseAll();
    ClearFlags();
    IOResult();
    return 0;
}
