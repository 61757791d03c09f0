#include "StringToFloat.h"

#include <cfloat>
#include <cmath>

float StringToFloat(const char* pText)
{
    if (pText == nullptr)
        return 0.0f;

    const char* p = pText;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;

    bool bNegative = false;
    if (*p == '-' || *p == '+')
    {
        bNegative = (*p == '-');
        ++p;
    }

    float fValue = 0.0f;
    while (*p >= '0' && *p <= '9')
    {
        fValue = fValue * 10.0f + static_cast<float>(*p - '0');
        ++p;
    }

    if (*p == '.')
    {
        ++p;
        float fFraction = 0.0f;
        float fWeight = 0.1f;
        while (*p >= '0' && *p <= '9')
        {
            fFraction += static_cast<float>(*p - '0') * fWeight;
            fWeight *= 0.1f;
            ++p;
        }
        fValue += fFraction;
    }

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        bool bNegativeExponent = false;
        if (*p == '-' || *p == '+')
        {
            bNegativeExponent = (*p == '-');
            ++p;
        }
        // Saturate: any exponent beyond a few hundred already gives 0 or
        // infinity, and an unbounded one would overflow the integer.
        int nExponent = 0;
        while (*p >= '0' && *p <= '9')
        {
            if (nExponent < 100000)
                nExponent = nExponent * 10 + (*p - '0');
            ++p;
        }
        if (bNegativeExponent)
            nExponent = -nExponent;
        const double dValue = static_cast<double>(fValue) * std::pow(10.0, nExponent);
        // Beyond the float range the result is infinity (a plain conversion
        // would be undefined).
        if (dValue > FLT_MAX)
            fValue = INFINITY;
        else
            fValue = static_cast<float>(dValue);
    }

    return bNegative ? -fValue : fValue;
}
