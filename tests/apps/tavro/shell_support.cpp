#include "tests/apps/tavro/shell_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string TrimEnd(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

TavroRun::TavroRun() {
    char pattern[] = "/tmp/tavro-shell-XXXXXX";
    home = std::string(mkdtemp(pattern)) + "/";
    fs::create_directories(home + "snaps");
    fs::copy_file(fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR", home + "LITT.CHR");
}

TavroRun::~TavroRun() {
    std::error_code ec;
    fs::remove_all(home, ec);
}

int TavroRun::Run(const std::string& script, const std::string& args) {
    Write("script.txt", script);
    std::string cmd = "cd '" + home + "' && TAVRO_DISPLAY=script TAVRO_SCRIPT='" + home +
                      "script.txt' TAVRO_SNAPDIR='" + home + "snaps' TAVRO_HOME='" + home +
                      "' TAVRO_MEMORY= '" + TAVRO_TEST_BIN_DIR + "/tavro' " + args +
                      " > '" + home + "out.txt' 2>&1 < /dev/null";
    int status = std::system(cmd.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode;
}

std::vector<std::string> TavroRun::Screen(const std::string& name) const {
    std::vector<std::string> rows;
    for (std::string line : Lines(Slurp(home + "snaps/" + name + ".txt"))) {
        for (size_t at; (at = line.find(home)) != std::string::npos;) line.replace(at, home.size(), "HOME/");
        rows.push_back(TrimEnd(line));
    }
    return rows;
}

int TavroRun::Attr(const std::string& name, int column, int row) const {
    std::vector<std::string> lines = Lines(Slurp(home + "snaps/" + name + ".attr"));
    if (row < 1 || row > int(lines.size())) return -1;
    const std::string& l = lines[row - 1];
    size_t at = size_t(column - 1) * 2;
    if (at + 2 > l.size()) return -1;
    return std::stoi(l.substr(at, 2), nullptr, 16);
}

std::string TavroRun::Read(const std::string& file) const { return Slurp(home + file); }

void TavroRun::Write(const std::string& file, const std::string& bytes) const {
    std::ofstream out(home + file, std::ios::binary);
    out << bytes;
}

bool TavroRun::Exists(const std::string& file) const { return fs::exists(home + file); }

std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    for (const std::string& l : Lines(text)) rows.push_back(TrimEnd(l));
    if (!rows.empty() && rows.front().empty()) rows.erase(rows.begin());  // after R"(
    while (rows.size() < 25) rows.push_back("");
    return rows;
}
