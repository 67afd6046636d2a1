/*
 * Gives each test its own program directory, runs the program there on a script, and reads back
 * what it left behind. Run comes first; Screen and Attr then parse the text and attribute files
 * under snaps/. Expected screens are built with the same trimming as captured ones, so the two
 * compare row by row. The directory lasts as long as the object, so a second Run sees the files of
 * the first.
 */
#include "tests/apps/tavro/shell_support.h"

#include <filesystem>
#include <sstream>

#include "tests/apps/tavro/run_tavro.h"
#include "tests/support/program_runner.h"

namespace fs = std::filesystem;

namespace {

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

// temp is declared before home, so the directory exists when home is taken from it.
TavroRun::TavroRun() : home(temp.Dir()) {
    fs::create_directories(home + "snaps");
    fs::copy_file(fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR", home + "LITT.CHR");
}

TavroRun::~TavroRun() = default;

int TavroRun::Run(const std::string& script, const std::vector<std::string>& args) {
    Launch launch = TavroScriptRun(home, home, script, args);
    launch.env.push_back({"TAVRO_MEMORY", ""});
    launch.env.push_back({"TAVRO_LPT1", home + "LPT1.txt"});
    // The caller's entries go in after the defaults above.
    launch.env.insert(launch.env.end(), env.begin(), env.end());
    launch.output = home + "out.txt";
    launch.fileSize = fileSize;
    exitCode = RunProgram(launch).exitCode;
    return exitCode;
}

std::vector<std::string> TavroRun::Screen(const std::string& name) const {
    std::vector<std::string> rows;
    for (std::string line : Lines(ReadBytes(home + "snaps/" + name + ".txt"))) {
        // Text right of a replaced path shifts by the difference in length, so expected columns
        // must count "HOME/".
        for (size_t at; (at = line.find(home)) != std::string::npos;) line.replace(at, home.size(), "HOME/");
        rows.push_back(TrimEnd(line));
    }
    return rows;
}

int TavroRun::Attr(const std::string& name, int column, int row) const {
    std::vector<std::string> lines = Lines(ReadBytes(home + "snaps/" + name + ".attr"));
    if (row < 1 || row > int(lines.size())) return -1;
    const std::string& l = lines[row - 1];
    // Each cell is two hex digits: column 37 reads offsets 72 and 73, and "70" gives 0x70.
    size_t at = size_t(column - 1) * 2;
    if (at + 2 > l.size()) return -1;
    return std::stoi(l.substr(at, 2), nullptr, 16);
}

std::string TavroRun::Read(const std::string& file) const { return ReadBytes(home + file); }

void TavroRun::Write(const std::string& file, const std::string& bytes) const { WriteBytes(home + file, bytes); }

bool TavroRun::Exists(const std::string& file) const { return fs::exists(home + file); }

std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    for (const std::string& l : Lines(text)) rows.push_back(TrimEnd(l));
    // Only one empty row is dropped, so a screen with a blank top row needs a second line break.
    if (!rows.empty() && rows.front().empty()) rows.erase(rows.begin());  // after R"(
    while (rows.size() < 25) rows.push_back("");
    return rows;
}

std::string At(int column, const std::string& text) { return std::string(column - 1, ' ') + text; }

std::vector<std::string> ScreenOf(std::initializer_list<RowText> rows) {
    std::vector<std::string> s(25);
    for (const RowText& r : rows) s[r.row - 1] = TrimEnd(r.text);  // snapshots drop trailing blanks
    return s;
}
