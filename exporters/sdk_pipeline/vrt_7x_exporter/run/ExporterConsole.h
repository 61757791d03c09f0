#pragma once

#include <string>

// The exporter's console output. Each call formats like printf into at most
// 32,767 characters (longer output is cut), with '.' in numbers whatever the
// locale, and writes one whole line to standard output. They keep no state;
// callers on worker threads hold the run's lock when lines must not mix.

// Prints "\n[Error]: %s\n" with the formatted text.
void        PrintErrorLine(const char* strFormat, ...) __attribute__((format(printf, 1, 2)));
// Prints "[Warning]: %s\n" with the formatted text.
void        PrintWarningLine(const char* strFormat, ...) __attribute__((format(printf, 1, 2)));
// Prints the formatted text unchanged, for lines that carry their own
// console tag and line feed ("<error> ...\n"). One write per call, so the
// line never mixes with another thread's.
void        PrintConsoleLine(const char* strFormat, ...) __attribute__((format(printf, 1, 2)));
// The same bounded formatting, returned instead of printed.
std::string FormatText(const char* strFormat, ...) __attribute__((format(printf, 1, 2)));

// Longest text the three functions above format.
const int   EXPORTER_LINE_LIMIT = 32767;
