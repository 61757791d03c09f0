#pragma once

#include <cstdint>
#include <string>

// A count as text with comma thousands separators ("12,345"). Every value
// is grouped whole, with its sign in front ("-1,234", "2,147,483,647"); the
// 64-bit width keeps sums of 32-bit counts and unsigned counts whole.
std::string FormatWithThousands(int64_t nCount);
