#pragma once
// The shell's calls into the facilities below it, in one place.
#include <string>

// Creates the default property files when missing (fatal on failure).
void EnsurePropertyFiles(const std::string& materialPath, const std::string& geometryPath);
// Resets the per-file display settings when a model's menu starts.
void ResetPerFileSettings();
// Tells the utilities whether the current model has a load file and which
// title a new model file gets.
void PublishCurrentFile(bool loadPresent, const std::string& fileTitle);
// The facilities of the model menu; each releases what it took when it ends.
void StartModelUtility();
void StartAnalysisRun();
