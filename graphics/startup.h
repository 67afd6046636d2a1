#pragma once
// Graphics start-up: card settings, driver selection, opening and closing the
// graphics library. The configured values graphics reads are Settings()
// (graphics/graphics_session.h); the whole configuration is the shell's.
#include <cstdint>
#include <string>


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
