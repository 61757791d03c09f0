#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The number lists of the Compiler's XML files: decimal integers as element
// text, each followed by one blank ("3 3 2 "); the count travels in a
// "Count" attribute beside them.

// Every value in decimal, each followed by one blank; empty text for none.
std::string FormatIntegerList(const std::vector<int32_t>& values);

// At most nMaxCount whitespace-separated decimal integers (an optional sign,
// then digits), in order. Reading stops at the end of the text, at the limit,
// or at the first word that is not such a number. Values beyond the int32
// range are clamped to it.
std::vector<int32_t> ParseIntegerList(std::string_view text, size_t nMaxCount);
