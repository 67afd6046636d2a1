#pragma once
// Date and elapsed-time texts of the report and the screens.
#include <string>

#include "platform/dos_system.h"

std::string MonthName(int month);
std::string DayName(int day);
std::string DateText(bool withDay);
void StartTimer();
std::string ElapsedText();
// The clock that StartTimer and ElapsedText read; tests pin it (nullptr: the system clock).
using TimeSource = TimeParts (*)();
void SetTimeSource(TimeSource source);
// The stopwatch arithmetic: the time from one reading to a later one (24 hours
// added when midnight passed), a carried sum, and the HH:MM:SS.CC text.
TimeParts TimeBetween(const TimeParts& from, const TimeParts& to);
TimeParts AddTimes(const TimeParts& a, const TimeParts& b);
std::string TimeText(const TimeParts& t);
