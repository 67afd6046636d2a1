#pragma once
// The information screens of the result menus: the displacements of a node and
// the stresses or end loads of an element, or (number 0) the maxima, with the
// nodes or elements concerned highlighted in the view until the next redraw.
#include "plotutil/result_diagram.h"

void NodeDisplacementInfo();
void ElementStressInfo();
void ElementLoadInfo();
// The answers offered by the prompts start at "0" each time the utility starts.
void ResetResultInfoAnswers();
