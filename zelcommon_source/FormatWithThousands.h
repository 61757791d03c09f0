#pragma once

#include <cstdint>
#include <string>

// A count as text with comma thousands separators ("12,345"). Every int32
// is grouped whole, with its sign in front ("-1,234", "2,147,483,647").
std::string FormatWithThousands(int32_t nCount);
