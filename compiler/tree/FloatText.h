#pragma once

#include <cstddef>
#include <string_view>

// Decimal numbers in the model file's texts, read whatever the process
// locale and without allocating.

// Reads one number from the range [rpCursor, pEnd) and leaves rpCursor after
// it: leading tabs, line feeds, carriage returns and blanks are skipped, then
// an optional sign, digits, an optional fraction after '.' and an optional
// exponent after 'e' or 'E'. Never reads at or past pEnd. A range without a
// number gives 0.
float ParseFloatText(const char*& rpCursor, const char* pEnd);

// Parses up to nCount numbers one after another from the start of the text
// into pDestination, nStrideBytes apart; stops when the text is used up
// (blanks after the last number included). A character that starts no number
// reads as 0 and is passed over. The
// entries after the last number keep their values. Answers how many were
// written.
int ParseFloatList(std::string_view text, float* pDestination, size_t nStrideBytes, int nCount);
