#pragma once
// Random key and mouse scripts for the four programs, run on the script backend
// in a fresh directory, with checks that each run ended cleanly and left the
// user's files whole.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace monkey {

namespace fs = std::filesystem;

// splitmix64: the same seed gives the same script on every machine.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) { s = Next() ^ 0xD1B54A32D192ED03ull; }
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T, size_t N>
    const T& Pick(const T (&a)[N]) { return a[Below(static_cast<int>(N))]; }
};

enum class Program { Tavro, Tavroc, Tavrocvt, Tavrodoc };

inline const char* ProgramName(Program p) {
    switch (p) {
        case Program::Tavro: return "tavro";
        case Program::Tavroc: return "tavroc";
        case Program::Tavrocvt: return "tavrocvt";
        case Program::Tavrodoc: return "tavrodoc";
    }
    return "tavro";
}

// Typed texts never start with '/' and never hold "..", so a prompt for a
// directory cannot lead a run out of its own scratch directory.
inline std::string RandomText(Rng& r) {
    static const char* const texts[] = {
        "frame3d", "FRAME3D", "case1", "newbie", "material", "geometry", "x", "2", "0", "-1", "1", "3",
        "10", "600", "601", "255", "256", "1200", "PI", "PI*2", "(1+2)*3", "1/0", "0/0", "2^1024",
        "1E308*10", "-(-(3))", "((((", "))", "1e-320", "99999999999999999999", "3.5", "-0.25",
        "1+", "*", "^", "A1", "Y", "N", "y", "n", "1,2", "frame3d.z3e", "FRAME3D.Z3L", "mat.pro",
        "a?b", "*", "f*", "sub/dir", "C:", "\\", "~", "%s%n", "<Lt> <Gt>"};
    if (r.Chance(3)) return std::string(static_cast<size_t>(100 + r.Below(300)), "ab9Z"[r.Below(4)]);
    std::string t = r.Pick(texts);
    if (r.Chance(10)) t += std::to_string(r.Below(1000));
    return t;
}

inline std::string Click(Rng& r) {
    const bool pixels = r.Chance(70);
    int x = pixels ? r.Below(640) : r.Below(80), y = pixels ? r.Below(480) : r.Below(25);
    if (r.Chance(3)) x = r.Below(5000), y = r.Below(5000);
    return std::string(r.Chance(70) ? "<click " : "<rclick ") + std::to_string(x) + " " + std::to_string(y) +
           ">";
}

inline std::string RandomToken(Rng& r, Program p) {
    static const char* const keys[] = {
        "<Enter>", "<Enter>", "<Enter>", "<Esc>", "<Tab>", "<Bksp>", "<Space>", "<Up>", "<Down>", "<Left>",
        "<Right>", "<Home>", "<End>", "<PgUp>", "<PgDn>", "<Ins>", "<Del>", "<F1>", "<F2>", "<F3>", "<F4>",
        "<F5>", "<F6>", "<F7>", "<F8>", "<F9>", "<F10>", "<Ctrl-End>", "<Ctrl-Home>", "<Ctrl-PgUp>",
        "<Ctrl-PgDn>", "<Ctrl-Left>", "<Ctrl-Right>", "<Ctrl-Bksp>", "<Shift-Tab>", "!<Esc>", "!<Enter>"};
    static const char hot[] = "ABCDEFGHIKLMNOPQRSTUVXYZ";
    const int k = r.Below(100);
    if (k < 30) {
        std::string s(1, hot[r.Below(sizeof hot - 1)]);
        if (r.Chance(50)) s[0] = static_cast<char>(s[0] - 'A' + 'a');
        if (r.Chance(5)) s = "!" + s;
        return s;
    }
    if (k < 58) return r.Pick(keys);
    if (k < 72) return RandomText(r);
    if (k < 78) return std::string("<Alt-") + hot[r.Below(sizeof hot - 1)] + ">";
    if (k < 82) return "<key " + std::to_string(1 + r.Below(511)) + ">";  // characters and extended keys
    if (k < 88 && p == Program::Tavro) return Click(r);
    if (k < 88) return r.Chance(50) ? "Y" : "N";
    return std::string(1, "0123456789+-*^()"[r.Below(16)]);
}

// Ways into the interactive program, so that short random tails reach the deep
// screens: the utilities' menus, the analysis, the result plots and their
// animation, the property and configuration editors, the save questions. There
// are thirty, so the fixed seeds of the suite (five in eight of seeds 1 to 48)
// walk every one.
inline std::string Entry(uint64_t index) {
    static const char* const entries[] = {
        "",
        "a ",
        "a c frame3d <Enter> m ",
        "a c frame3d <Enter> m v ",
        "a c frame3d <Enter> m m ",
        "a c frame3d <Enter> m n ",
        "a c frame3d <Enter> m e ",
        "a c frame3d <Enter> m r ",
        "a c frame3d <Enter> m q ",
        "a c frame3d <Enter> r ",
        "a c frame3d <Enter> r Y Y Y Y <Enter> ",
        "a c frame3d <Enter> r Y Y Y Y <Enter> p ",
        "a c frame3d <Enter> r Y Y Y Y <Enter> p p ",
        "a c frame3d <Enter> r Y Y Y Y <Enter> p k a ",
        "a c frame3d <Enter> g ",
        "a c frame3d <Enter> g m ",
        "a c frame3d <Enter> g g ",
        "a c frame3d <Enter> t ",
        "a c frame3d <Enter> r Y Y Y Y <Enter> t o ",
        "a c frame3d <Enter> l ",
        "a c frame3d <Enter> l i ",
        "a c frame3d <Enter> l l ",
        "a c frame3d <Enter> p ",
        "a c newone <Enter> y <Enter> ",
        "a c newone <Enter> y <Enter> m ",
        "a c newone <Enter> y <Enter> m n ",
        "a f ",
        "a p ",
        "a p y ",
        "a s ",
    };
    return entries[index % std::size(entries)];
}

inline std::string Script(uint64_t seed, Program p, int tokens) {
    Rng r(seed);
    // Tavro takes five seeds in eight (see the test), so consecutive seeds walk the entries.
    std::string s = p == Program::Tavro ? Entry(seed / 8 * 5 + seed % 8) : "";
    for (int i = 0; i < tokens; ++i) {
        s += RandomToken(r, p);
        s += r.Chance(5) ? "\n" : " ";
    }
    return s;
}

inline std::vector<std::string> Arguments(uint64_t seed, Program p) {
    Rng r(seed ^ 0xA5A5A5A5ull);
    switch (p) {
        case Program::Tavro: return r.Chance(50) ? std::vector<std::string>{"M=N"} : std::vector<std::string>{};
        case Program::Tavroc: {
            static const std::vector<std::string> sets[] = {{},
                                                            {"frame3d", "material", "geometry"},
                                                            {"FRAME3D", "MATERIAL", "GEOMETRY"},
                                                            {"frame3d"},
                                                            {"missing", "material", "geometry"},
                                                            {"frame3d", "nomat", "geometry"},
                                                            {"a b", "", "*"}};
            return sets[r.Below(7)];
        }
        case Program::Tavrocvt: {
            static const std::vector<std::string> sets[] = {{}, {"OLD15"}, {"*"}, {"?LD*"}, {"nothing"}, {"", ""}};
            return sets[r.Below(6)];
        }
        case Program::Tavrodoc: return {};
    }
    return {};
}

struct Outcome {
    int exitCode = -1;  // -1 when ended by a signal or killed
    int signal = 0;
    bool timedOut = false;
    std::string errors;  // standard error
    bool fatal = false;  // ended on a "FATAL EXITING: " screen
};

// Starts `exe` in `dir` with the script backend and kills it after `seconds`.
inline Outcome Run(const std::string& exe, const std::vector<std::string>& args, const fs::path& dir,
                   const std::vector<std::pair<std::string, std::string>>& env, int seconds) {
    Outcome o;
    const ::Outcome r = RunProgram({exe, args, dir, env, {"TAVRO_MEMORY", "TAVRO_DATA_DIRS", "TAVRO_WINDOW_SCALE", "TAVRO_DISPLAY"}, "/dev/null", (dir / "stdout.txt").string(),
                                    (dir / "stderr.txt").string(), seconds});
    o.exitCode = r.exitCode, o.signal = r.signal, o.timedOut = r.timedOut;
    o.errors = ReadBytes(dir / "stderr.txt");
    return o;
}

inline std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
}

// One run's scratch directory: the model files in the working directory, which
// is also the program directory; printers go to files there.
struct Scratch {
    TempDir temp{"monkey"};
    fs::path dir = temp.path;
    Scratch() { fs::create_directory(dir / "snaps"); }
};

struct Setup {
    bool example = false;    // the bundled example and an old-format model in the directory
    int mutations = 0;       // changes made to those files (and a configuration file)
    long memory = 0;         // TAVRO_MEMORY when not 0
};

inline Setup RandomSetup(uint64_t seed) {
    Rng r(seed ^ 0x5EEDull);
    Setup s;
    s.example = r.Chance(70);
    if (s.example && r.Chance(35)) s.mutations = 1 + r.Below(6);
    if (r.Chance(10)) s.memory = 2000 + r.Below(400000);
    return s;
}

// A version-1.5 model file: one element type for the whole model.
inline const char* OldModel() {
    return "OLD MODEL\r\n2 1 1\r\n1 0.0000E+00 0.0000E+00 0.0000E+00\r\n"
           "2 1.0000E+00 0.0000E+00 0.0000E+00\r\n1 1 2 1 1 0.0000E+00\r\n";
}

// Replaces one number (a run of digits, signs, dots and E) by an odd one, cuts
// the text, drops or doubles a line, or flips a byte.
inline void Mutate(std::string& t, Rng& r) {
    static const char* const numbers[] = {"0",       "-1",         "1E+300",      "-1.0000E+308", "1E999",
                                          "600",     "601",        "1201",        "99999",        "2147483648",
                                          "-0.0000E+00", "1.0000E-320", "nan",     "inf",          "65536"};
    if (t.empty()) return;
    const size_t at = static_cast<size_t>(r.Below(static_cast<int>(t.size())));
    auto numeric = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E'; };
    switch (r.Below(5)) {
        case 0: case 1: {
            size_t b = at, e = at;
            while (b > 0 && numeric(t[b - 1])) --b;
            while (e < t.size() && numeric(t[e])) ++e;
            t.replace(b, e - b, r.Pick(numbers));
            break;
        }
        case 2: t.resize(at); break;
        case 3: {
            const size_t b = t.rfind('\n', at), e = t.find('\n', at);
            const size_t from = b == std::string::npos ? 0 : b + 1, to = e == std::string::npos ? t.size() : e + 1;
            if (r.Chance(50)) t.erase(from, to - from);
            else t.insert(from, t.substr(from, to - from));
            break;
        }
        default: t[at] = static_cast<char>(r.Below(256)); break;
    }
}

inline void Prepare(const fs::path& dir, const fs::path& examples, const Setup& s, uint64_t seed) {
    if (!s.example) return;
    std::map<std::string, std::string> files;
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
        files[f] = ReadBytes(examples / f);
    files["OLD15.Z3E"] = OldModel();
    Rng r(seed ^ 0xBADF11Eull);
    if (s.mutations && r.Chance(25)) {
        std::string cfg(336, ' ');
        for (char& c : cfg) c = static_cast<char>(r.Below(256));
        files["TAVRO.CFG"] = cfg;
    }
    static const char* const mutable_[] = {"FRAME3D.Z3E", "FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO",
                                           "GEOMETRY.PRO", "OLD15.Z3E"};
    for (int i = 0; i < s.mutations; ++i) Mutate(files[r.Pick(mutable_)], r);
    for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
}

struct Verdict {
    bool ok = true;
    std::string why;
    void Fail(const std::string& w) {
        ok = false;
        why += w + "\n";
    }
};

inline bool SanitizerReport(const std::string& err) {
    for (const char* m : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                          "ERROR: UndefinedBehaviorSanitizer", "SUMMARY: "})
        if (err.find(m) != std::string::npos) return true;
    return false;
}

// Files the run had no business damaging: what was there is either unchanged or
// still a complete file; nothing half-written is left behind.
inline void CheckFiles(const std::map<std::string, std::string>& before, const fs::path& dir, Verdict& v) {
    const auto after = Snapshot(dir);
    for (const auto& [name, text] : after) {
        // a replacement in progress is "<target>.~XXXXXX"
        const size_t n = name.size();
        if (n > 8 && name.compare(n - 8, 2, ".~") == 0 && !before.count(name))
            v.Fail("temporary file left: " + name);
    }
    for (const auto& [name, text] : before) {
        auto it = after.find(name);
        if (it != after.end() && it->second.empty() && !text.empty()) v.Fail("file emptied: " + name);
    }
}

// The script with a snapshot before every key, so that the last one holds the
// screen the program ended on. Words split as the script backend splits them: a
// "<...>" word (or "!<...>") is one key, "<click X Y>" and the like span several
// words, anything else types one key per character ("!u" is '!' then 'u').
inline std::string Traced(const std::string& script) {
    auto spans = [](const std::string& w) {
        std::string head = w.substr(w[0] == '!' ? 1 : 0);
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return w.find('>') == std::string::npos &&
               (head == "<click" || head == "<rclick" || head == "<snap" || head == "<key" || head == "<wait");
    };
    std::istringstream in(script);
    std::string out, w, pending;
    while (in >> w) {
        if (pending.empty() && spans(w)) {
            pending = w;
            continue;
        }
        if (!pending.empty()) {
            pending += " " + w;
            if (w.find('>') == std::string::npos) continue;
            w = pending;
            pending.clear();
        }
        const std::string body = w.substr(w.size() > 1 && w[0] == '!' && w[1] == '<' ? 1 : 0);
        if (body.size() >= 3 && body.front() == '<' && body.back() == '>')
            out += "<snap last> " + w + " ";
        else
            for (char ch : w) out += std::string("<snap last> ") + ch + " ";
    }
    return out + "<snap last>";
}

// Exit code 1 is right for a fatal error, which the last screen shows.
inline bool EndedFatally(const fs::path& dir) {
    std::ifstream in(dir / "snaps" / "last.txt");
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last.rfind("FATAL EXITING: ", 0) == 0;
}

// A model written back by the program (the utilities only save what they read)
// must still analyse with the property files it came with.
inline void CheckModelStillAnalyses(const std::map<std::string, std::string>& before, const fs::path& dir,
                                    const std::string& binDir, Verdict& v) {
    const auto after = Snapshot(dir);
    auto same = [&](const char* f) {
        auto a = after.find(f);
        return a != after.end() && a->second == before.at(f);
    };
    auto present = [&](const char* f) { return after.count(f) != 0; };
    if (!same("MATERIAL.PRO") || !same("GEOMETRY.PRO")) return;
    if (!present("FRAME3D.Z3E") || !present("FRAME3D.Z3L")) return;
    if (same("FRAME3D.Z3E") && same("FRAME3D.Z3L")) return;
    Scratch check;
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
        std::ofstream(check.dir / f, std::ios::binary) << after.at(f);
    std::ofstream(check.dir / "script.txt") << Traced("N N N N <Enter> <Enter>");
    const Outcome o = Run(binDir + "/tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, check.dir,
                          {{"TAVRO_DISPLAY", "script"},
                           {"TAVRO_SCRIPT", (check.dir / "script.txt").string()},
                           {"TAVRO_SNAPDIR", (check.dir / "snaps").string()},
                           {"TAVRO_HOME", check.dir.string()}},
                          60);
    // Nodes added and left free make a model the analysis rightly calls unstable.
    const bool unstable = o.exitCode == 2 && ReadBytes(check.dir / "snaps" / "last.txt").find("Model is unstable") !=
                                                 std::string::npos;
    if (o.exitCode != 0 && o.exitCode != 99 && !unstable) v.Fail("model files written back no longer analyse");
}

inline Verdict Judge(const Outcome& o, Program p) {
    Verdict v;
    if (o.timedOut) v.Fail("hang: killed after the time limit");
    if (o.signal) v.Fail("signal " + std::to_string(o.signal));
    if (SanitizerReport(o.errors)) v.Fail("sanitizer report");
    // The analysis stopped with its message, or a file could not be converted.
    const bool reported = (p == Program::Tavroc || p == Program::Tavrocvt) && o.exitCode == 2;
    if (!o.timedOut && !o.signal && o.exitCode != 0 && o.exitCode != 99 && !reported) {
        if (o.exitCode != 1 || !o.fatal) v.Fail("exit code " + std::to_string(o.exitCode));
    }
    return v;
}

struct Case {
    uint64_t seed;
    Program program;
    int tokens;
};

struct Report {
    Verdict verdict;
    std::string script;
    std::vector<std::string> args;
    Outcome outcome;
};

inline Report RunCase(const Case& c, const std::string& binDir, const fs::path& examples, int seconds) {
    Scratch s;
    const Setup setup = RandomSetup(c.seed);
    Prepare(s.dir, examples, setup, c.seed);
    Report rep;
    rep.script = Script(c.seed, c.program, c.tokens);
    rep.args = Arguments(c.seed, c.program);
    std::ofstream(s.dir / "script.txt") << rep.script;
    const auto before = Snapshot(s.dir);
    std::vector<std::pair<std::string, std::string>> env = {
        {"TAVRO_DISPLAY", "script"},
        {"TAVRO_SCRIPT", (s.dir / "script.txt").string()},
        {"TAVRO_SNAPDIR", (s.dir / "snaps").string()},
        {"TAVRO_HOME", s.dir.string()},
        {"HOME", s.dir.string()},
        {"XDG_DATA_HOME", (s.dir / "xdg").string()},
        {"TAVRO_DATE", "2024-01-02"},
        {"TAVRO_TIME", "10:00:00.00"},
        {"TAVRO_LPT1", (s.dir / "lpt1.out").string()},
        {"TAVRO_LPT2", (s.dir / "lpt2.out").string()},
        {"TAVRO_COM1", (s.dir / "com1.out").string()},
        {"TAVRO_COM2", (s.dir / "com2.out").string()},
        {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0:exitcode=86"},
        {"UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1:exitcode=87"},
    };
    if (setup.memory) env.push_back({"TAVRO_MEMORY", std::to_string(setup.memory)});
    const std::string exe = binDir + "/" + ProgramName(c.program);
    rep.outcome = Run(exe, rep.args, s.dir, env, seconds);
    if (rep.outcome.exitCode == 1) {
        // Again from the same files, tracing the screen.
        const auto after = Snapshot(s.dir);
        for (const auto& [name, text] : after)
            if (!before.count(name)) fs::remove(s.dir / name);
        for (const auto& [name, text] : before) std::ofstream(s.dir / name, std::ios::binary) << text;
        std::ofstream(s.dir / "script.txt") << Traced(rep.script);
        const Outcome again = Run(exe, rep.args, s.dir, env, seconds);
        rep.outcome.fatal = again.exitCode == 1 && EndedFatally(s.dir);
        for (const auto& [name, text] : after) std::ofstream(s.dir / name, std::ios::binary) << text;
    }
    rep.verdict = Judge(rep.outcome, c.program);
    CheckFiles(before, s.dir, rep.verdict);
    if (setup.example && !setup.mutations && c.program == Program::Tavro)
        CheckModelStillAnalyses(before, s.dir, binDir, rep.verdict);
    if (const char* keep = std::getenv("TAVRO_MONKEY_KEEP"); keep && !rep.verdict.ok) {
        std::error_code ec;
        fs::copy(s.dir, fs::path(keep) / std::to_string(c.seed), fs::copy_options::recursive, ec);
    }
    return rep;
}

}  // namespace monkey
