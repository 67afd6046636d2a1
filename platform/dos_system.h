#pragma once
// System services: version, clock, memory budget, program directory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// "DOS version": the kernel's major and minor version.
void SystemVersion(int& major, int& minor);
bool FpuPresent();

struct DateParts { int year, month, day, dayOfWeek; };          // dayOfWeek 0 = Sunday
struct TimeParts { int hour, minute, second, hundredths; };
DateParts Today();
TimeParts TimeOfDay();
// Tests may pin the clock: TAVRO_DATE=YYYY-MM-DD fixes the date.

// Memory budget. Free memory and the largest free block come from the budget:
// by default what the operating system makes available, or TAVRO_MEMORY bytes.
// Large structures take their bytes from it; a refused take returns false.
size_t MemAvail();
size_t MaxAvail();
bool MemTake(size_t bytes);
void MemGive(size_t bytes);
// Resets the budget (tests): a limit of 0 re-reads the environment.
void MemReset(size_t limit = 0);

// Where the configuration and the property files live: TAVRO_HOME when set, else
// $XDG_CONFIG_HOME/tavro, else ~/.config/tavro. Never the executable's directory.
// Always ends in '/'. Finding it creates nothing.
std::string ProgramDir();
// Creates the program directory (and its missing parents) when it does not exist;
// a failure shows later, when the first file there cannot be written.
void EnsureProgramDir();
// Where read-only data files are looked for after the program directory: the
// executable's own directory, then the installed share directories. When
// TAVRO_DATA_DIRS is set, its colon-separated list stands in their place (an
// empty value: none), so a relocated install or a test can choose.
std::vector<std::string> DataDirs();
// A read-only data file: the program directory first, then DataDirs(). The path
// found, or "" when none holds it.
std::string FindDataFile(const std::string& name);
// The same over an explicit list of directories (letter case resolved).
std::string FindDataFileIn(const std::string& name, const std::vector<std::string>& dirs);
// The executable's own directory (ends in '/'), and its file name ("tavroc").
std::string ExecutableDir();
std::string ProgramName();
