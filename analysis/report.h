#pragma once
// Lines of the output report (.Z3O). Each builder returns one line without its
// CR LF; the run writes them in order as it goes.
#include <array>
#include <string>
#include <vector>

#include "analysis/assembly.h"

struct OutputChoices {
    bool nodeElement = false, displacements = false, localLoads = false, localStress = false;
};

// The load file's summary as the run reads it.
struct LoadCounts {
    int constraints = 0, springs = 0, temperatures = 0, loads = 0;
    int trapezoidal = 0, uniform = 0, moments = 0, displacements = 0;
    Vec3 acceleration;
};

std::string Sci3(double v);
std::string AxisName(int direction);  // 1..6: X Y Z RX RY RZ

// Disclaimer, date, title and the summary.
std::vector<std::string> ReportHeader(const std::string& date, const std::string& title, int nodes,
                                      int elements, int largestDifference, const LoadCounts& c);
std::string NodeEchoHeading();
std::string NodeEchoLine(int node, const Vec3& xyz);
std::string ElementEchoHeading();
std::string ElementEchoLine(int e, const RunElement& el);

// Load echo headings and lines.
std::string TemperatureHeading();
std::string TemperatureLine(int e, double deltaT);
std::string TrapezoidHeading();
std::string TrapezoidLine(int e, const std::array<double, 4>& w);
std::string UniformHeading();
std::string UniformLine(int e, const Vec3& w);
std::string ConstraintHeading();
std::string ConstraintLine(int node, long code);
std::string SpringHeading();
std::string SpringLine(int node, double stiffness, int direction);
std::string LoadHeading();
std::string LoadLine(int node, double force, int direction);
std::string MomentHeading();
std::string MomentLine(int node, double moment, int direction);
std::string DisplacementHeading();
std::string DisplacementLine(int node, double value, int direction);

// Results.
std::vector<std::string> DisplacementResultHeading();
std::vector<std::string> ReactionHeading();
std::vector<std::string> SpringReactionHeading();
std::string NodeRow(int node, const Six& values);  // node in width 4, six values
// The element block as the choices ask for it; empty when neither loads nor stresses.
std::vector<std::string> ElementBlock(int e, const RunElement& el, double length, const ElementResults& r,
                                      const OutputChoices& choices);
