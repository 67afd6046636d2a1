#pragma once
// The shell's calls into the facilities below it, in one place.
#include <string>

#include "platform/result.h"

// Creates the default property files when missing; a failure is fatal.
FatalOutcome EnsurePropertyFiles(const std::string& materialPath, const std::string& geometryPath);
// Resets the per-file display settings when a model's menu starts.
void ResetPerFileSettings();
// Gives a model that has no file yet the title typed when it was created.
void PublishCurrentFile(const std::string& fileTitle);
// The facilities of the model menu; each releases what it took when it ends.
void StartModelUtility();
void StartLoadUtility();
void StartAnalysisRun();
void StartPlotUtility();
