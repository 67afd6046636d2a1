#pragma once
// Numbers to text and the small text utilities on strings of at most 255
// characters. Pure functions: numerical code and file writers use them without
// any screen.
#include <string>

// Numbers to text.
std::string RealToSci(double x, int decimals, int expDigits);
std::string RealToSciTrim(double x, int decimals, int expDigits);
std::string RealToFixed(double x, int decimals);
std::string WholeToText(long n);
std::string WholeToTextWidth(long n, int width);

// Text utilities.
std::string Blanks(int n);
std::string TrimRight(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string Trim(const std::string& s);
std::string RemoveBlanks(const std::string& s);
std::string UpperText(const std::string& s);
std::string ReplaceAt(const std::string& text, int position, int count, const std::string& replacement);
std::string ReplaceAll(const std::string& pattern, const std::string& text, const std::string& replacement);
void SplitAtComma(const std::string& text, std::string& first, std::string& rest);
void SplitTriple(const std::string& text, std::string& a, std::string& b, std::string& c);
