#pragma once
// Runs a built program in a fresh directory with the script or terminal backend,
// and reads back its exit code, output and snapshots.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ProgramRun {
    std::string dir;  // the working directory, ends in '/'
    ProgramRun() {
        char tmpl[] = "/tmp/tavro-tavroc-XXXXXX";
        dir = mkdtemp(tmpl);
        dir += '/';
        std::filesystem::create_directory(dir + "snaps");
        std::filesystem::create_directory(dir + "home");
    }
    ~ProgramRun() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    static std::string Bin(const std::string& program) { return std::string(TAVRO_TEST_BIN_DIR) + "/" + program; }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int Shell(const std::string& command) const {
        std::string full = "cd " + Quote(dir) + " && TAVRO_HOME=" + Quote(dir + "home") + " " + command;
        int status = std::system(full.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Args(const std::vector<std::string>& args) const {
        std::string a;
        for (const auto& s : args) a += " " + Quote(s);
        return a;
    }
    // Through the script backend; the script text goes to a file.
    int Script(const std::string& program, const std::vector<std::string>& args, const std::string& script) const {
        std::ofstream(dir + "script.txt") << script;
        return Shell("TAVRO_DISPLAY=script TAVRO_SCRIPT=script.txt TAVRO_SNAPDIR=snaps " + Quote(Bin(program)) +
                     Args(args) + " </dev/null >out.txt 2>err.txt");
    }
    // Through the terminal backend with the given bytes as standard input.
    int Piped(const std::string& program, const std::vector<std::string>& args, const std::string& input) const {
        std::ofstream(dir + "input.bin", std::ios::binary) << input;
        return Shell("TAVRO_DISPLAY=terminal " + Quote(Bin(program)) + Args(args) + " <input.bin >out.txt 2>err.txt");
    }
    // Row y (1-based) of a text snapshot.
    std::string SnapRow(const std::string& snap, int y) const {
        std::istringstream in(Read("snaps/" + snap + ".txt"));
        std::string line;
        for (int i = 1; std::getline(in, line); ++i)
            if (i == y) return line;
        return "<no row " + std::to_string(y) + ">";
    }
};

inline std::string Padded80(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
