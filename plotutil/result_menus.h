#pragma once
#include "plotutil/result_diagram.h"

// POST PROCESS STRESS or POST PROCESS LOAD: the displaced shape, the animation,
// the information screens and the six diagrams of the kind.
void ResultMenu(ResultKind kind);
