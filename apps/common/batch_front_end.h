#pragma once
// The batch solver's start: banner, usage line, the model and the two property
// names from the command line or from prompts, and the names of the files the
// analysis reads and writes.
#include <string>
#include <vector>

#include "apps/common/file_naming.h"
#include "platform/result.h"

struct BatchNames {
    std::string startupDir;    // current directory at start, ends in '/'
    std::string programDir;    // where the property files live, ends in '/'
    ModelFamily model;         // four file names, existence flags
    std::string materialFile;  // full name, ".PRO"
    std::string geometryFile;
};

// Draws the TAVROC screen and gathers the names into `names`. False when the user
// left a prompt with Esc (nothing has been written then). A start-up directory that
// cannot be read is fatal (exit code 1).
bool RunBatchFrontEnd(const std::vector<std::string>& args, BatchNames& names);

// A fresh install has no property tables yet: the default ones (MATERIAL.PRO and
// GEOMETRY.PRO of the program directory) are created when they are named and
// missing, as the interactive program's first start does. Any other missing name
// stays missing and is reported by the analysis, never filled with defaults.
FatalOutcome EnsureDefaultPropertyFiles(const BatchNames& names);
