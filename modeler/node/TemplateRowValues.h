#pragma once

#include "ZelVariant.h"

#include <cstdint>
#include <string>
#include <vector>

// Helpers for node templates written as tables of rows.

// A row's default value as a variant of the row's type (Boolean, Integer,
// anything else Real).
ZelVariant TemplateDefaultValue(uint32_t eType, float fValue);

// The option labels of a row, given as one text with '|' between them; none
// for a null text.
std::vector<std::string> SplitTemplateLabels(const char* pLabels);
