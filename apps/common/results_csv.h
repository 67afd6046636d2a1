#pragma once
// The results of an analysis as CSV for spreadsheets and scripts: the model file
// and the plot results file of a model family are read (no analysis is run) and
// the node displacements, a blank line, then the element end loads and stresses
// are written with every stored digit (%.17g), so a reader gets the values back
// exactly.
#include <cstdio>
#include <string>

// Returns the exit code: 0 when written, 2 when the model or results could not be
// read (the error's text then goes to `err`, and nothing to `out`) or when a write,
// the flush or the close of `out` failed (the error's text goes to `err`). `out` is
// closed when the results were read.
int ExportResultsCsv(const std::string& modelName, std::FILE* out, std::FILE* err);
