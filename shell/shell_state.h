#pragma once
// Program-wide state of the interactive shell: directories, the current file
// and the existence of its four files.
#include <string>

struct ShellState {
    std::string startupDirectory;  // current directory at start, ends in '/'
    std::string programDirectory;  // configuration, property and font files
    std::string fileDirectory;     // the user's files; made current
    std::string currentFileName;   // base name without extension
    std::string fileTitle;         // title of a model file about to be created
};
ShellState& Shell();  // kept in the shell session

// The four file names and their existence live in the model family (CurrentFamily).
// Forms the four file names from the base.
void SetFileNames(const std::string& base);
// Looks the four files up; an I/O failure is shown and ends the check early.
void CheckFilesExist();
