#pragma once
// How names typed or given on a command line become the model family's base and the
// property file names.
#include <string>

#include "model/model_files.h"

// A name as given on a command line, the name part upper-cased (directory parts keep
// their case). It is never cut: a cut path could name another model.
std::string CommandLineName(const std::string& argument);
// A model name made absolute against the current directory, extension dropped.
std::string ModelBaseOf(const std::string& name);
// A property name resolved against the program directory (an absolute name stands
// alone), its extension replaced by ".PRO".
std::string PropertyFileOf(const std::string& programDir, const std::string& name);
