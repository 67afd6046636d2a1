#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "platform/text_format.h"

namespace {

// The figures as printf rounds them, cut the way the report cuts them: the
// formatting the reports were always written with, kept here as the yardstick.
std::string PrintfSci(double x, int decimals, int expDigits) {
    std::string sign = std::signbit(x) && x != 0 ? "-" : " ";
    if (std::isnan(x)) return " NAN";
    if (std::isinf(x)) return sign + "INF";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14E", std::fabs(x));
    std::string s = buf;
    const size_t e = s.find('E');
    std::string mantissa = s.substr(0, e), exponent = s.substr(e + 2);
    if (exponent.size() < 4) exponent.insert(0, 4 - exponent.size(), '0');
    mantissa.resize(2 + size_t(std::clamp(decimals, 0, 14)));
    const size_t keep = size_t(std::clamp(expDigits, 1, 4));
    while (exponent.size() > keep && exponent[0] == '0') exponent.erase(0, 1);
    return sign + mantissa + "E" + s[e + 1] + exponent;
}

TEST(RealToSci, EdgesOfTheRealsAndOfTheRounding) {
    struct Case { double x; int decimals, expDigits; const char* text; };
    const Case cases[] = {
        {-0.0, 4, 2, " 0.0000E+00"},                          // no sign on zero
        {DBL_TRUE_MIN, 14, 2, " 4.94065645841247E-324"},      // the smallest subnormal
        {DBL_MIN, 3, 2, " 2.225E-308"},
        {-DBL_MAX, 14, 4, "-1.79769313486232E+0308"},
        {9.999999999999999, 4, 2,  " 1.0000E+01"},            // the 15th figure carries into the exponent
        {1234567890123455.0, 14, 2, " 1.23456789012346E+15"}, // an exact tie goes to the even figure
        {1234567890123445.0, 14, 2, " 1.23456789012344E+15"},
        {0.5, 0, 1, " 5.E-1"},
        {1e-5, 4, 0, " 1.0000E-5"},
        {1e5, 20, 9, " 1.00000000000000E+0005"},
        {-INFINITY, 4, 2, "-INF"},
        {INFINITY, 4, 2, " INF"},
        {NAN, 4, 2, " NAN"},
    };
    for (const Case& c : cases) EXPECT_EQ(RealToSci(c.x, c.decimals, c.expDigits), c.text) << c.x;
}

// Any bits at all, numbers of ordinary size, short decimals and subnormals, at
// every width, give the same text as printf's figures.
TEST(RealToSci, SameTextAsPrintfOnRandomReals) {
    std::mt19937_64 g(20270103);
    auto check = [&g](double x) {
        const int decimals = int(g() % 18) - 2, expDigits = int(g() % 7) - 1;
        ASSERT_EQ(RealToSci(x, decimals, expDigits), PrintfSci(x, decimals, expDigits))
            << std::hexfloat << x << " " << decimals << " " << expDigits;
    };
    for (int i = 0; i < 100000; ++i) {
        uint64_t bits = g();
        double x;
        std::memcpy(&x, &bits, 8);
        check(x);
        check(std::ldexp(double(g() >> 11), int(g() % 80) - 93));
        check(double(int64_t(g() % 2000001) - 1000000) / std::pow(10.0, int(g() % 12)));
        bits &= 0x800fffffffffffffULL;  // subnormal
        std::memcpy(&x, &bits, 8);
        check(x);
        check(double(int64_t(g() % 900000000000000ULL + 100000000000000ULL) * 10 + 5));  // a tie at 15 figures
    }
}

}  // namespace
