#pragma once
// Graphics start-up: card settings, driver selection, opening and closing the
// graphics library, and the program's configured defaults.
#include <cstdint>
#include <string>

// The configuration as it is in memory (file layout in shell/config).
struct ConfigRecord {
    int32_t card = 0;          // graphic card setting 0..10
    int32_t printer = 1;       // 1..12
    int32_t printerMode = 1;
    int32_t orientation = 1;   // 1..2
    int32_t port = 1;          // 1..5
    std::string fileDirectory;
    std::string materialName = "MATERIAL";
    std::string geometryName = "GEOMETRY";
    double viewMin[3] = {-25, -25, -25};
    double viewMax[3] = {25, 25, 25};
    double viewAngles[3] = {0, 0, 0};
    bool autoFit = false;
    bool autoId = true;
    bool autoInfo = false;
    bool loadId = true;
};
ConfigRecord& Config();

constexpr int CardSettings = 11;
// Name of a card setting 0..10; empty outside.
std::string CardName(int setting);
// Driver and mode from the setting; 0 or an unknown setting detects the
// adapter and the setting becomes 0.
void SelectDriver(int32_t& setting);
// Opens graphics with the driver files of `dir`; false (ErrorShown set, messages
// shown) when the library fails.
bool StartGraphics(const std::string& dir);
void StopGraphics();
