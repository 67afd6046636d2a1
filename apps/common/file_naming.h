#pragma once
// The model family: one base name (directory + name, no extension) and its four
// files, with flags telling which of them exist; and the property file names.
#include <string>

constexpr int MaxNameLength = 79;

// Not the model layer's ModelFamily (model/model_files.h): one name per struct in a program.
struct FamilyNames {
    std::string base;
    std::string modelFile;   // base + ".Z3E"
    std::string loadFile;    // base + ".Z3L"
    std::string outputFile;  // base + ".Z3O"
    std::string plotFile;    // base + ".Z3P"
    bool modelExists = false;
    bool loadExists = false;
    bool outputExists = false;
    bool plotExists = false;
};

// The four names of a base; the flags stay clear.
FamilyNames FamilyOf(const std::string& base);
// Looks the four files up; a missing file is no error and nothing is shown.
void CheckFamilyExists(FamilyNames& family);
// The same for the interactive menus: a failed look-up (other than a missing file
// or directory) is shown with CheckIO and ends the check; false then.
bool CheckFamilyExistsShown(FamilyNames& family);

// A name as given on a command line: cut to 79 characters, the name part upper-cased
// (directory parts keep their case).
std::string CommandLineName(const std::string& argument);
// A model name made absolute against the current directory, extension dropped.
std::string ModelBaseOf(const std::string& name);
// A property name resolved against the program directory (an absolute name stands
// alone), its extension replaced by ".PRO".
std::string PropertyFileOf(const std::string& programDir, const std::string& name);
