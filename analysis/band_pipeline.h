#pragma once
// The forward reduction on several threads. The rows are cut into blocks of
// PipelineBlock rows (FewThreadsBlock on up to FewThreads threads). A block of rows
// takes the updates of the pivot blocks above it in ascending order, in groups of up
// to PivotBlock pivots; once it has all of them, its own pivot rows are reduced, and
// the next block of rows follows. Any worker
// holds one block of rows at a time, the next pivot rows first. Every entry so
// receives its updates in ascending pivot order, one multiply and one subtraction
// each, as on one thread: the bits are the same.
#include "analysis/band_solver.h"

// Small, so that the chain of blocks (each waits for the previous one's update of
// its rows and its own reduction) stays short; on a few threads each worker's share
// counts for more than the chain, and larger blocks serve it better.
constexpr int PipelineBlock = 4, FewThreadsBlock = 8, FewThreads = 4;

// The reduction on `threads` workers (at least 2); afterRow runs on the calling
// thread, once per pivot row in order, as on one thread.
SolveResult ReducePipelined(BandSystem& s, const RowHook& afterRow, int threads);

// The kernel's two steps of one block of pivots i0..i1 (band_kernel.cpp): its pivot
// rows, their multipliers within the block into coef (pivot i at coef + (i - i0) * bw),
// and the update of rows j0..j1 below it.
SolveResult ReducePanel(BandSystem& s, double* coef, int i0, int i1);
void UpdateRowsBelowPanel(BandSystem& s, int i0, int i1, int j0, int j1);
