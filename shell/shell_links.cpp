/*
 * Connects the shell's menu to the model, load, analysis and plot code and hands the chosen paths
 * and title down to the model layer. ReleaseAll follows the model, load and plot utilities here,
 * while the analysis run is passed straight through.
 */
#include "shell/shell_links.h"

#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "graphics/view_start.h"
#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/records.h"
#include "loadutil/load_utility.h"
#include "modelutil/model_utility.h"
#include "plotutil/displaced_shape.h"
#include "plotutil/plot_utility.h"
#include "shell/analysis_link.h"

FatalOutcome EnsurePropertyFiles(const std::string& materialPath, const std::string& geometryPath) {
    // The Ensure calls take no paths, so both are stored first.
    CurrentPropertyFiles().materialPath = materialPath;
    CurrentPropertyFiles().geometryPath = geometryPath;
    if (FatalOutcome fatal = EnsureMaterialFile()) return fatal;
    return EnsureGeometryFile();
}

void ResetPerFileSettings() {
    ShrinkFactor() = 0.08;
    ResetViewForNewModel();
    ResetLoadDisplay();
    ResetDisplacedFactor();
}

void PublishCurrentFile(const std::string& fileTitle) {
    // A title already belonging to a model file must not be overwritten.
    if (!CurrentFamily().modelExists) Model().title = fileTitle.substr(0, MaxTitle);
}

void StartModelUtility() {
    RunModelUtility();
    ReleaseAll();
}

void StartLoadUtility() {
    RunLoadUtility();
    ReleaseAll();
}

void StartAnalysisRun() { RunAnalysisFromShell(); }

void StartPlotUtility() {
    PlotUtility();
    ReleaseAll();
}
