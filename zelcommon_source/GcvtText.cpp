/*
 * Formats a double in scientific form first and reads the exponent back from that text, so a carry
 * from rounding is already included. The exponent then picks either a second, fixed conversion or
 * the scientific text itself, and both share the trimming of zeros. Text is appended, so searches
 * start where the new number begins.
 */
#include "GcvtText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// Drops the zeros that end a fraction; the point itself stays.
void TrimFractionZeros(std::string& strOut, std::size_t uiStart)
{
    // Without a point the zeros belong to the number: "100" would shrink to "1".
    if (strOut.find('.', uiStart) == std::string::npos)
        return;
    while (!strOut.empty() && strOut.back() == '0')
        strOut.pop_back();
}
} // namespace

void AppendGcvtText(std::string& strOut, double value, int nDigits)
{
    if (nDigits < 1)
        nDigits = 1;
    else if (nDigits > 17)
        nDigits = 17;

    if (std::isnan(value))
    {
        strOut += "nan";
        return;
    }
    if (std::isinf(value))
    {
        strOut += value < 0.0 ? "-inf" : "inf";
        return;
    }

    // The scientific form tells the decimal exponent after rounding to nDigits.
    char acSci[48];
    const std::to_chars_result sci =
        std::to_chars(acSci, acSci + sizeof(acSci), value, std::chars_format::scientific, nDigits - 1);
    const char* pE = static_cast<const char*>(std::memchr(acSci, 'e', static_cast<std::size_t>(sci.ptr - acSci)));
    if (sci.ec != std::errc() || pE == nullptr)
    {
        strOut += "0.";
        return;
    }
    // The text is not terminated: read the exponent up to its end.
    int nExponent = 0;
    const char* pDigit = pE + 1;
    const bool bNegative = pDigit < sci.ptr && *pDigit == '-';
    if (pDigit < sci.ptr && (*pDigit == '-' || *pDigit == '+'))
        ++pDigit;
    // from_chars accepts no plus sign, hence the sign is skipped and applied by hand.
    std::from_chars(pDigit, sci.ptr, nExponent);
    if (bNegative)
        nExponent = -nExponent;

    const std::size_t uiStart = strOut.size();
    // With 2 digits, 9.96 becomes 1.0e+01: exponent 1, so 2 - 1 - 1 = 0 decimals, giving "10" and
    // then "10.".
    if (nExponent >= -1 && nExponent < nDigits)
    {
        char acFixed[64];
        const std::to_chars_result fixed = std::to_chars(acFixed, acFixed + sizeof(acFixed), value,
                                                         std::chars_format::fixed, nDigits - 1 - nExponent);
        strOut.append(static_cast<const char*>(acFixed), static_cast<const char*>(fixed.ptr));
        if (strOut.find('.', uiStart) == std::string::npos)
            strOut += '.';
        else
            TrimFractionZeros(strOut, uiStart);
        return;
    }

    // The mantissa is trimmed before the exponent is attached, or "e+10" would lose its zero.
    strOut.append(static_cast<const char*>(acSci), pE);
    if (strOut.find('.', uiStart) == std::string::npos)
        strOut += '.';
    else
        TrimFractionZeros(strOut, uiStart);
    strOut.append(pE, static_cast<const char*>(sci.ptr));
}

std::string FormatGcvtText(double value, int nDigits)
{
    std::string str;
    AppendGcvtText(str, value, nDigits);
    return str;
}
