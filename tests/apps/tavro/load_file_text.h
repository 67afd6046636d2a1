#pragma once
// Load files written out as the load file writer lays them out, for comparing
// what the load utility saved with what the rules produce.
#include <string>
#include <vector>

#include "tests/apps/tavro/run_tavro.h"

// A load file in the writer's layout: the counts, accelerations and
// the data lines of each section (empty when none).
struct Sections {
    int counts[8] = {};  // constraints, springs, temperatures, loads, trapezoidal, uniform, moments, displacements
    std::string acc[3] = {" 0.0000E+00", " 0.0000E+00", " 0.0000E+00"};
    std::vector<std::string> data[8];  // temperature, trapezoid, uniform, restraint, spring, load, moment, displacement
};

inline std::string LoadFile(const std::string& title, const Sections& s) {
    static const char* const labels[8] = {
        "TOTAL NUMBER OF CONSTRAINTS",      "TOTAL NUMBER OF SPRINGS",
        "TOTAL NUMBER OF DELTA TEMPERATURES", "TOTAL NUMBER OF LOADS",
        "TOTAL NUMBER OF TRAPEZOIDAL LOADED ELEMENTS",
        "TOTAL NUMBER OF GLOBAL UNIFORM LOADED ELEMENTS", "TOTAL NUMBER OF MOMENTS",
        "TOTAL NUMBER OF DISPLACED NODES"};
    static const char* const headings[8] = {
        "ELEMENT   DELTA_TEMPERATURE",
        "ELEMENT   TRAP_Y1       TRAP_Y2       TRAP_Z1       TRAP_Z2",
        "ELEMENT   UNIFORM_X     UNIFORM_Y     UNIFORM_Z",
        "NODE      RESTRAINT_DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)",
        "NODE      SPRING_STIFFNESS    DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)",
        "NODE      LOAD                DIRECTION(1-X/2-Y/3-Z)",
        "NODE      MOMENT              DIRECTION(4-RX/5-RY/6-RZ)",
        "NODE      DISPLACE/ROTATE     DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)"};
    std::vector<std::string> lines = {title, ""};
    for (int i = 0; i < 8; ++i) {
        std::string n = std::to_string(s.counts[i]);
        lines.push_back(std::string(4 - n.size(), ' ') + n + std::string(10, ' ') + labels[i]);
    }
    for (int i = 0; i < 3; ++i) lines.push_back(s.acc[i] + "    ACCELERATION " + "XYZ"[i]);
    for (int i = 0; i < 8; ++i) {
        lines.push_back("");
        lines.push_back(headings[i]);
        for (const std::string& d : s.data[i]) lines.push_back(d);
    }
    lines.push_back("");
    return CrLf(lines);
}

enum { Temp, Trap, Unif, Restraint, Spring, Force, Moment, Disp };
enum { NCons, NSpri, NTemp, NLoad, NTrap, NUnif, NMome, NDisp };

// Puts the data lines of a section and sets its count from them: one per line,
// or the code digits of the restraint lines.
inline void Put(Sections& s, int section, const std::vector<std::string>& lines) {
    static const int countOf[8] = {NTemp, NTrap, NUnif, NCons, NSpri, NLoad, NMome, NDisp};
    int count = int(lines.size());
    if (section == Restraint) {
        count = 0;
        for (const std::string& l : lines) count += int(l.size()) - int(l.find_last_of(' ')) - 1;
    }
    s.data[section] = lines;
    s.counts[countOf[section]] = count;
}
