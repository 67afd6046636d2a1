#pragma once
// The current model family: the four files that share one base name and whether
// each exists. The batch front end and the shell fill CurrentFamily(); the model,
// load and results readers and writers use it.
#include <string>

struct ModelFamily {
    std::string modelPath;   // base + ".Z3E"
    std::string loadPath;    // base + ".Z3L"
    std::string outputPath;  // base + ".Z3O"
    std::string plotPath;    // base + ".Z3P"
    bool modelExists = false;
    bool loadExists = false;
    bool outputExists = false;
    bool plotExists = false;
};

// The one current family of the program (kept in the model session).
ModelFamily& CurrentFamily();

// The four names of a base (directory and name, no extension); the flags stay clear.
ModelFamily FamilyOf(const std::string& base);
// Looks the four files up; a missing file is no error and nothing is shown.
void LookUpFamily(ModelFamily& family);
