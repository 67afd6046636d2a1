#pragma once
// The plot results file (.Z3P): 64-bit little-endian reals, no header. Per node its
// six displacements, then per element its 12 end loads and 12 stresses, each group
// as six (end I, end J) pairs: axial, shear-Y, shear-Z, torsion, moment-Y, moment-Z.
#include <array>
#include <cstdint>
#include <string>

#include "analysis/analysis_session.h"
#include "analysis/assembly.h"
#include "model/model_files.h"
#include "platform/result.h"

std::array<double, 24> PlotElementValues(const ElementResults& r);
// Bytes of a complete file for a model of the given size.
int64_t PlotFileLength(int nodes, int elements);

// A results file belongs to the model when its length is the model's exactly:
// the file carries no counts of its own (a missing file, length -1, never does).
bool PlotFileFits(long long fileLength, int nodes, int elements);

// Results written before the model file last changed are stale: they may fit by
// length and still belong to other node numbers. The files stay as they are; the
// callers show StaleResultsText and do not offer the results as current.
extern const char* const StaleResultsText;
bool ResultsStale(const ModelFamily& family);

// ReadPlotFile of a file that belongs to the model; one of another length is
// refused with the read error before anything is read.
Status ReadFittingPlotFile();

// Reads the plot file of the current model family into the result blocks of Model()
// (which must have been read with them) and sets PlotExtremes() (analysis session).
// Every read is checked; a failure is returned for the caller to show, with the
// values read so far kept.
Status ReadPlotFile();
