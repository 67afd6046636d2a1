/*
 * Formats dates and keeps one stopwatch in state shared by the whole program. StartTimer stores a
 * reading and zeroes the total; each ElapsedText call adds the time since the last reading, then
 * moves the start forward. Sums and differences go through whole hundredths of a second, which
 * takes care of the carries.
 */
#include "platform/clock_text.h"

#include <cstdio>

#include "platform/text_format.h"

// ---- Date and time -------------------------------------------------------

std::string MonthName(int month) {
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

// Days count from 0 for Sunday, months from 1; other values give empty text.
std::string DayName(int day) {
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return day >= 0 && day <= 6 ? names[day] : "";
}

std::string DateText(bool withDay) {
    DateParts d = Today();
    std::string text = MonthName(d.month) + " " + WholeToText(d.day) + ", " + WholeToText(d.year);
    return withDay ? DayName(d.dayOfWeek) + ", " + text : text;
}

namespace {
TimeSource timeSource = nullptr;
TimeParts timerStart{0, 0, 0, 0};
TimeParts timerTotal{0, 0, 0, 0};

TimeParts Now() { return timeSource ? timeSource() : TimeOfDay(); }

long Hundredths(const TimeParts& t) {
    return ((long(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

TimeParts FromHundredths(long h) {
    TimeParts t;
    t.hundredths = int(h % 100);
    h /= 100;
    t.second = int(h % 60);
    h /= 60;
    t.minute = int(h % 60);
    // Hours are not wrapped at 24, so a sum can run past a day.
    t.hour = int(h / 60);
    return t;
}
}  // namespace

void SetTimeSource(TimeSource source) { timeSource = source; }

TimeParts TimeBetween(const TimeParts& from, const TimeParts& to) {
    long d = Hundredths(to) - Hundredths(from);
    // From 23:59:59.00 to 00:00:01.00 the difference is -8639800; adding 8640000 leaves 200, two
    // seconds.
    if (d < 0) d += 24L * 60 * 60 * 100;  // the clock passed midnight
    return FromHundredths(d);
}

TimeParts AddTimes(const TimeParts& a, const TimeParts& b) {
    return FromHundredths(Hundredths(a) + Hundredths(b));
}

std::string TimeText(const TimeParts& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
    return buf;
}

void StartTimer() {
    timerStart = Now();
    timerTotal = TimeParts{0, 0, 0, 0};
}

std::string ElapsedText() {
    TimeParts now = Now();
    // Adding interval by interval lets the total exceed 24 hours, provided successive readings are
    // less than a day apart.
    timerTotal = AddTimes(timerTotal, TimeBetween(timerStart, now));
    timerStart = now;
    return TimeText(timerTotal);
}
