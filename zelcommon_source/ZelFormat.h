#pragma once

#include <cstdarg>
#include <string>

// printf-style formatting into a string of whatever length the text needs.
// A null format gives an empty text. The C library formats numbers, so callers
// that write files format numbers themselves (see ZelVariant::GetText).
std::string ZelFormatV(const char* pFormat, va_list args);
std::string ZelFormat(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
