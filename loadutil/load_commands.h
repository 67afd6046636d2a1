#pragma once
// The commands of the INPUT LOAD menu and the two-level passes they share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/model_draw.h"

// A command that asks its values, then applies them to range after range of
// nodes or elements until Esc at the range goes back to the values.
struct PassCommand {
    std::string title;
    std::string heading;
    Layer layer;          // the symbols the command edits, always shown
    bool nodes = true;    // node command, else element command
    std::string counterLabel;
    const int16_t* counter = nullptr;
    std::vector<std::string> labels;  // drawn at x = 5 from row 30 before the first input
    std::function<bool()> askValues;  // false on Esc
    std::function<void(int)> apply;   // one node or element
};
void RunPassCommand(const PassCommand& command);
// A command without its prompts and operation yet.
PassCommand MakePassCommand(const char* title, const char* heading, Layer layer, bool nodes,
                            const char* counterLabel, const int16_t& counter,
                            const std::vector<std::string>& labels);

// Reals asked at x = 70 from row 30 down, each in [low, high]; false on Esc.
bool AskRealColumn(std::vector<std::string>& texts, std::vector<double>& values, double low,
                   double high);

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
