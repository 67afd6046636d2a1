#pragma once
// Runs TAVRO on the script backend in a fresh program directory and reads back
// its text snapshots.
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

struct TavroRun {
    TempDir temp{"shell"};
    std::string home;  // program directory (TAVRO_HOME), ends in '/'
    int exitCode = -1;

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
