#include "FormatWithThousands.h"

#include <algorithm>

std::string FormatWithThousands(int64_t nCount)
{
    // Negated in unsigned arithmetic, so that the most negative value has a
    // magnitude too.
    const int64_t lValue = nCount;
    uint64_t ulMagnitude = lValue < 0 ? 0u - static_cast<uint64_t>(lValue) : static_cast<uint64_t>(lValue);

    // Digits from the right, a comma before every fourth one.
    char acReversed[32];
    int nLength = 0;
    int nDigits = 0;
    do
    {
        if (nDigits > 0 && nDigits % 3 == 0)
            acReversed[nLength++] = ',';
        acReversed[nLength++] = static_cast<char>('0' + ulMagnitude % 10);
        ulMagnitude /= 10;
        ++nDigits;
    } while (ulMagnitude != 0);
    if (lValue < 0)
        acReversed[nLength++] = '-';
    std::string strText(acReversed, static_cast<size_t>(nLength));
    std::reverse(strText.begin(), strText.end());
    return strText;
}
