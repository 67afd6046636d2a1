#pragma once
// TAVROCVT: converts version-1.5 model files in place to the current layout.
// Version 1.5 stated one element type for the whole model on an extra header
// line and wrote element lines without a type column.
#include <string>

#include "platform/result.h"

// The argument check: empty when the text is empty, holds a blank or one of
// + = < > [ ] , ; ^ | " \  or a ':' whose first occurrence is not the second
// character; otherwise the text unchanged. '*' and '?' are allowed.
std::string CheckPatternName(const std::string& text);

// Reads the version-1.5 file at `path` into Model() (nodes and elements without
// optional blocks, every element of the file's type). A failure is returned for
// the caller to show; Model() then holds what was created so far.
Status ReadVersion15Model(const std::string& path);

// Converts one file: read, then rewrite under the same name through a temporary
// file, so a refused or failed file stays as it was. The step of one file: it
// shows its failure and returns it, for the lines left on the terminal.
// The records are released in every case.
Status ConvertModelFile(const std::string& path);

// The whole program: banner, argument, question, conversions, totals.
// Returns the exit code: 2 when a file could not be converted, else 0.
int RunConverter(int argc, char** argv);
