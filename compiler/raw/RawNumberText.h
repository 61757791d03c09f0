#pragma once

#include <cstdint>
#include <string>

// The number lists of a raw tree file: each number followed by one blank,
// '.' as the decimal point whatever the process locale (the writers run on
// the compile's worker threads, where no locale may be switched).

// Six significant digits in the gcvt form ("1. ", "0.25 ", "5.e-02 ").
void FloatToSpacedText(std::string& strOut, float fValue);
// "%u ".
void UIntToSpacedText(std::string& strOut, uint32_t uiValue);
// "%f ": fixed notation with six decimals.
void FixedToSpacedText(std::string& strOut, float fValue);
// "%d ".
void IntToSpacedText(std::string& strOut, int32_t nValue);
// "%u" without the blank: packed colours.
std::string UIntText(uint32_t uiValue);
