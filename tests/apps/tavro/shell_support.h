#pragma once
// Runs TAVRO on the script backend in a fresh program directory and reads back
// its text snapshots.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

struct TavroRun {
    TempDir temp{"shell"};
    std::string home;  // program directory (TAVRO_HOME), ends in '/'
    int exitCode = -1;
    // Extra environment for the run (a printer destination, a memory budget);
    // TAVRO_LPT1 goes to the file "LPT1.txt" of the directory unless set here.
    std::vector<std::pair<std::string, std::string>> env;
    // How large the files of the run may grow.
    SizeLimit fileSize;

    // Creates the directory with the stroked font in it.
    TavroRun();
    ~TavroRun();
    // Starts tavro with the script text and arguments; returns the exit code.
    int Run(const std::string& script, const std::vector<std::string>& args = {});
    // A snapshot's 25 rows, trailing blanks removed, the home path shown as "HOME/".
    std::vector<std::string> Screen(const std::string& name) const;
    // A snapshot's attribute of the cell at (column, row), 1-based.
    int Attr(const std::string& name, int column, int row) const;
    std::string Read(const std::string& file) const;
    void Write(const std::string& file, const std::string& bytes) const;
    bool Exists(const std::string& file) const;
};

// The rows of an expected screen written as text, one line per row.
std::vector<std::string> Rows(const std::string& text);

// A screen row: the text starting at a 1-based column.
std::string At(int column, const std::string& text);

// A whole screen from the rows that are not blank.
struct RowText {
    int row;
    std::string text;
};
std::vector<std::string> ScreenOf(std::initializer_list<RowText> rows);
