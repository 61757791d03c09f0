/*
 * Multiplies two frames row by column into a separate result; order matters, as a's rows weight
 * the axes of b.
 */
#include "node/FrameMatrix.h"

ZelMatrix3 MultiplyFrames(const ZelMatrix3& a, const ZelMatrix3& b)
{
    ZelMatrix3 result;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            float fSum = 0.0f;
            for (int k = 0; k < 3; ++k)
                fSum += a.m_af[i * 3 + k] * b.m_af[k * 3 + j];
            result.m_af[i * 3 + j] = fSum;
        }
    }
    return result;
}
