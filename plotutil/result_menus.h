#pragma once
// POST PROCESS STRESS and POST PROCESS LOAD: the displaced shape, the animation,
// the information screens and the six diagrams of each kind.
void StressMenu();
void LoadResultMenu();
