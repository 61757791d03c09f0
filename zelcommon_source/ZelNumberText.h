#pragma once

#include <string>

// Number <-> text conversions for files. They ignore the process locale so a
// decimal point is always '.', whatever LC_NUMERIC the host has set.

// "%d"
std::string ZelFormatInt(int value);
// "%g": six significant digits, as printf in the "C" locale.
std::string ZelFormatReal(double value);
// strtol in base 10: leading blanks skipped, trailing text ignored, text that is
// no number gives 0; clamped to the int range.
int ZelParseInt(const char* text);
// strtod under the "C" locale: trailing text ignored, text that is no number gives 0.
double ZelParseReal(const char* text);
// The same narrowed to float.
float ZelParseFloat(const char* text);
// "true" in any letter case, compared in ASCII so that no locale changes the
// answer; anything else (null too) is false.
bool ZelParseBool(const char* text);
