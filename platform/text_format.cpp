/*
 * Turns numbers into text and offers small helpers that trim, replace and split strings. RealToSci
 * builds the scientific form digit by digit and cuts decimals, while RealToFixed prints through
 * snprintf, which rounds, and hands NaN and infinity to the scientific path. The helpers treat a
 * blank as the space character alone, so tabs stay. No state is kept between calls; results are
 * new strings or go into the reference arguments.
 */
#include "platform/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

// ---- Numbers to text -----------------------------------------------------

std::string RealToSci(double x, int decimals, int expDigits) {
    // Negative zero gets a blank like plain zero, and NaN shows no sign at all.
    const char sign = std::signbit(x) && x != 0 ? '-' : ' ';
    if (std::isnan(x)) return " NAN";
    if (std::isinf(x)) return std::string(1, sign) + "INF";
    // Fifteen figures, rounded to nearest (ties to even) from the exact binary
    // value, as printf's %.14E gives them: d.dddddddddddddde+xx.
    char figures[40];
    // Taking the absolute value keeps the first digit at figures[0] and the point at figures[1],
    // which the mantissa length below relies on.
    const char* end = std::to_chars(figures, figures + sizeof figures, std::fabs(x), std::chars_format::scientific, 14).ptr;
    const char* e = std::find(static_cast<const char*>(figures), end, 'e');
    // Decimals are cut, never rounded.
    const size_t mantissa = 2 + size_t(Clamp(decimals, 0, 14));
    // Leading exponent zeros go, but never a digit the exponent needs.
    const char* exponent = e + 2;
    while (end - exponent > 1 && *exponent == '0') ++exponent;
    // The exponent is padded up to keep digits but not shortened below what it needs.
    // RealToSci(1234.5678, 3, 2) gives " 1.234E+03", and 1e100 with the same arguments gives "
    // 1.000E+100".
    const size_t digits = size_t(end - exponent), keep = size_t(Clamp(expDigits, 1, 4));
    const size_t zeros = keep > digits ? keep - digits : 0;
    char out[32];
    char* o = out;
    *o++ = sign;
    o = std::copy(figures, figures + mantissa, o);
    *o++ = 'E';
    *o++ = e[1];
    o = std::fill_n(o, zeros, '0');
    o = std::copy(exponent, end, o);
    return std::string(out, o);
}

std::string RealToSciTrim(double x, int decimals, int expDigits) {
    std::string s = RealToSci(x, decimals, expDigits);
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

std::string RealToFixed(double x, int decimals) {
    if (!std::isfinite(x)) return RealToSciTrim(x, 0, 1);
    char buf[400];
    // The largest double has 309 digits before the point; with a sign, the point and 30 decimals
    // it still fits in buf.
    std::snprintf(buf, sizeof buf, "%.*f", Clamp(decimals, 0, 30), x);
    std::string s = buf;
    // A value that rounds to zero shows without a sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string WholeToText(long n) { return std::to_string(n); }

std::string WholeToTextWidth(long n, int width) {
    std::string s = WholeToText(n);
    // The size is compared as int so that a negative width adds nothing. A number longer than
    // width is returned whole.
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
    return s;
}

// ---- Text utilities ------------------------------------------------------

std::string Blanks(int n) { return std::string(size_t(Clamp(n, 0, 255)), ' '); }

std::string TrimRight(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string TrimLeft(const std::string& s) {
    size_t start = s.find_first_not_of(' ');
    // Without this test substr would throw on an empty or all-blank string.
    return start == std::string::npos ? std::string() : s.substr(start);
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string RemoveBlanks(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += c;
    return r;
}

// Changes a to z alone, independent of the locale, so character codes from 128 up stay as they
// are.
std::string UpperText(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

// Replaces count characters from the 1-based position. ReplaceAt("ABCDE", 2, 3, "x") gives "AxE".
// A position outside the text erases nothing and the replacement goes to the nearer end, so
// position 9 gives "ABCDEx".
std::string ReplaceAt(const std::string& text, int position, int count, const std::string& replacement) {
    std::string r = text;
    int len = int(r.size());
    if (position >= 1 && position <= len && count > 0)
        r.erase(size_t(position - 1), size_t(std::min(count, len - position + 1)));
    size_t at = size_t(Clamp(position, 1, int(r.size()) + 1) - 1);
    r.insert(at, replacement);
    return r;
}

// Searches from the start again after each replacement, so matches formed by an earlier one are
// replaced too: two blanks to one turns a run of four into a single blank.
std::string ReplaceAll(const std::string& pattern, const std::string& text, const std::string& replacement) {
    if (pattern.empty()) return text;
    std::string r = text;
    if (replacement.find(pattern) != std::string::npos) {
        // Repeating would never end: replace each occurrence once, left to right.
        std::string out;
        size_t from = 0, at;
        while ((at = r.find(pattern, from)) != std::string::npos) {
            out += r.substr(from, at - from) + replacement;
            from = at + pattern.size();
        }
        return out + r.substr(from);
    }
    // Bounded so that a replacement which rebuilds the pattern cannot run away.
    for (int guard = 0; guard < 100000; ++guard) {
        size_t at = r.find(pattern);
        if (at == std::string::npos) break;
        r.replace(at, pattern.size(), replacement);
        // Tested after the replacement, so the result can exceed 65535 characters and still
        // contain the pattern.
        if (r.size() > 65535) break;
    }
    return r;
}

// text may be the same string as rest but not as first, because first is written before text is
// read for the second part.
void SplitAtComma(const std::string& text, std::string& first, std::string& rest) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) {
        first = text;
        rest.clear();
    } else {
        first = text.substr(0, comma);
        rest = text.substr(comma + 1);
    }
}

// c takes all that follows the second comma: "1,2,3,4" gives "1", "2" and "3,4". Missing parts
// come out empty.
void SplitTriple(const std::string& text, std::string& a, std::string& b, std::string& c) {
    std::string rest;
    SplitAtComma(text, a, rest);
    SplitAtComma(rest, b, c);
}
