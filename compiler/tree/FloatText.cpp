/*
 * Reads decimal numbers by hand from a bounded character range. ParseFloatText moves the caller's
 * cursor over one number, and ParseFloatList calls it repeatedly and watches that cursor to tell
 * whether anything was consumed.
 */
#include "tree/FloatText.h"

#include <cmath>
#include <cstring>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
} // namespace

float ParseFloatText(const char*& rpCursor, const char* pEnd)
{
    const char* p = rpCursor;
    while (p < pEnd && IsBlank(*p))
        ++p;

    bool bNegative = false;
    if (p < pEnd && (*p == '-' || *p == '+'))
    {
        bNegative = *p == '-';
        ++p;
    }

    float fValue = 0.0f;
    while (p < pEnd && IsDigit(*p))
        fValue = fValue * 10.0f + static_cast<float>(*p++ - '0');

    if (p < pEnd && *p == '.')
    {
        ++p;
        // For ".25" the sum is 2 * 0.1 + 5 * 0.01.
        float fWeight = 0.1f;
        float fSum = 0.0f;
        while (p < pEnd && IsDigit(*p))
        {
            fSum += static_cast<float>(*p++ - '0') * fWeight;
            fWeight *= 0.1f;
        }
        fValue += fSum;
    }

    if (p < pEnd && (*p == 'e' || *p == 'E'))
    {
        // An exponent letter without digits is consumed as well and multiplies by 1.
        ++p;
        bool bNegativeExponent = false;
        if (p < pEnd && (*p == '-' || *p == '+'))
        {
            bNegativeExponent = *p == '-';
            ++p;
        }
        // A long run of digits saturates instead of overflowing.
        int nExponent = 0;
        while (p < pEnd && IsDigit(*p))
        {
            // Growth stops at six digits, 999999 at most, far within int, while the cursor still
            // passes the remaining digits.
            if (nExponent < 100000)
                nExponent = nExponent * 10 + (*p - '0');
            ++p;
        }
        fValue *= std::pow(10.0f, static_cast<float>(bNegativeExponent ? -nExponent : nExponent));
    }

    rpCursor = p;
    return bNegative ? -fValue : fValue;
}

int ParseFloatList(std::string_view text, float* pDestination, size_t nStrideBytes, int nCount)
{
    if (text.empty() || pDestination == nullptr)
        return 0;
    const char* p = text.data();
    const char* const pEnd = p + text.size();
    unsigned char* pByte = reinterpret_cast<unsigned char*>(pDestination);
    int nWritten = 0;
    while (nWritten < nCount)
    {
        // If the cursor has not moved from here, the character must be stepped over, or it would
        // fill all remaining entries with 0. "1,2" therefore writes 1, 0, 2.
        const char* const pBefore = p;
        const float fValue = ParseFloatText(p, pEnd);
        // memcpy allows any stride, even one that leaves floats unaligned. With a stride of 12 the
        // values land at bytes 0, 12 and 24.
        std::memcpy(pByte + static_cast<size_t>(nWritten) * nStrideBytes, &fValue, sizeof(float));
        ++nWritten;
        // Blanks after the last number end the list too: they start no number.
        while (p < pEnd && IsBlank(*p))
            ++p;
        if (p >= pEnd)
            break;
        // A character that starts no number reads as 0 and is passed over.
        if (p == pBefore)
            ++p;
    }
    return nWritten;
}
