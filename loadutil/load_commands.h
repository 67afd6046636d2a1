#pragma once
// The commands of the INPUT LOAD menu and the two-level passes they share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/model_draw.h"
#include "graphics/range_pass.h"

// A command over nodes or elements that asks its values under `heading`, then
// applies them to range after range until Esc at the range goes back to the
// values. The status line counts the items and what `counter` counts; `layer`
// is the symbols the command edits, always shown; the labels are the values'.
enum class LoadItems { Nodes, Elements };
RangePass LoadPass(const std::string& title, const std::string& heading, Layer layer, LoadItems of,
                   const std::string& counterLabel, const int16_t& counter,
                   const std::vector<std::string>& labels);
// A load pass whose values are reals in the fields of its labels, each "0" at
// first and in [low, high]; apply(item, values) sets them.
void RunRealColumn(RangePass pass, double low, double high,
                   void (*apply)(int, const std::vector<double>&));

void InputConstraints();
void InputSprings();
void InputLoads();
void InputVectorLoads();
void InputMoments();
void InputDisplacedNodes();
void InputTemperature();
void InputTrapezoidal();
void InputUniformLoads();
void InputAcceleration();
void ApplyLoadFactors();

void InputLoadMenu();
