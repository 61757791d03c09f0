/*
 * Appends numbers to a caller's string, each followed by one blank, so that a long list grows in
 * place without a temporary string per value; UIntText alone returns its text. Integers and fixed
 * notation go through std::to_chars, which ignores the locale, and the short float form is left to
 * AppendGcvtText.
 */
#include "raw/RawNumberText.h"

#include "GcvtText.h"

#include <charconv>

namespace
{
const int kCurveDigits = 6;
const int kFixedDecimals = 6;
} // namespace

void FloatToSpacedText(std::string& strOut, float fValue)
{
    AppendGcvtText(strOut, static_cast<double>(fValue), kCurveDigits);
    strOut += ' ';
}

void UIntToSpacedText(std::string& strOut, uint32_t uiValue)
{
    char acText[16];
    const std::to_chars_result result = std::to_chars(acText, acText + sizeof(acText), uiValue);
    strOut.append(acText, static_cast<size_t>(result.ptr - acText));
    strOut += ' ';
}

void FixedToSpacedText(std::string& strOut, float fValue)
{
    // The largest float takes 39 digits before the point.
    char acText[64];
    // A sign, 39 digits, the point and six decimals make 47 characters, so every finite float
    // fits.
    const std::to_chars_result result = std::to_chars(acText, acText + sizeof(acText), static_cast<double>(fValue),
                                                      std::chars_format::fixed, kFixedDecimals);
    // The fallback still appends a number, so the list keeps one entry per value and later entries
    // do not shift.
    if (result.ec == std::errc())
        strOut.append(acText, static_cast<size_t>(result.ptr - acText));
    else
        strOut += '0';
    strOut += ' ';
}

void IntToSpacedText(std::string& strOut, int32_t nValue)
{
    // The longest text, "-2147483648", has 11 characters, so the conversion cannot run out of
    // room.
    char acText[16];
    const std::to_chars_result result = std::to_chars(acText, acText + sizeof(acText), nValue);
    strOut.append(acText, static_cast<size_t>(result.ptr - acText));
    strOut += ' ';
}

std::string UIntText(uint32_t uiValue)
{
    char acText[16];
    const std::to_chars_result result = std::to_chars(acText, acText + sizeof(acText), uiValue);
    return std::string(acText, static_cast<size_t>(result.ptr - acText));
}
