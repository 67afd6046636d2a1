#pragma once
// The model file (.Z3E): title, counts, nodes and elements as text.
// Reads and writes the file of CurrentFamily() into Model().
#include <functional>
#include <string>

#include "platform/result.h"

// Reads the model file. Without a model file (CurrentFamily().modelExists false)
// the model is empty and complete. A failure is returned, not shown (the caller
// shows it with ShowStatus); Model() then holds what was created so far and the
// caller releases it with ReleaseAll.
// With checks the element checks of the verification are made; in both modes end
// nodes outside 1..node count are refused, and with checks an element whose node
// difference exceeds the stored largest node difference is refused (the band of the
// solver comes from that stored value). Without checks the stored value is raised
// to the real one instead.
Status ReadModelFile(bool withChecks, bool withBoundary, bool withResult);
// Recomputes the largest node difference and writes the model file (replace-safe:
// the old file stays intact when the write fails).
Status WriteModelFile();
// The same to a given path (converter, tests).
Status WriteModelFileTo(const std::string& path);
// The file's text as WriteModelFile writes it.
std::string ModelFileText();

// Retitle: reads the model (message "Reading Beam Model File . . ." at (5, 23)),
// lets editTitle change the title (false = Esc: nothing is written), then rewrites
// the model file and, when a load file exists, reads and rewrites it with the new
// title, with the messages at (5, 23). Releases the records at the end.
// A step of the file menu: it shows its own failures. False when Esc was
// pressed or an error was shown.
bool RetitleModel(const std::function<bool(std::string& title)>& editTitle);
