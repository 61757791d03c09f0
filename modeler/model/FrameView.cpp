#include "model/FrameView.h"

namespace
{
// out = m x in for a column-major 4x4 matrix.
void Transform(const double* pMatrix, const double adIn[4], double adOut[4])
{
    for (int r = 0; r < 4; ++r)
    {
        adOut[r] = pMatrix[r] * adIn[0] + pMatrix[4 + r] * adIn[1] + pMatrix[8 + r] * adIn[2] +
                   pMatrix[12 + r] * adIn[3];
    }
}
} // namespace

bool FrameView::ProjectToWindow(const double adPoint[3], double adWindow[3]) const
{
    const double adWorld[4] = {adPoint[0], adPoint[1], adPoint[2], 1.0};
    double adEye[4];
    double adClip[4];
    Transform(m_adModelview, adWorld, adEye);
    Transform(m_adProjection, adEye, adClip);
    if (adClip[3] == 0.0)
        return false;
    for (int i = 0; i < 3; ++i)
        adClip[i] = adClip[i] / adClip[3] * 0.5 + 0.5;
    adWindow[0] = adClip[0] * m_aiViewport[2] + m_aiViewport[0];
    adWindow[1] = adClip[1] * m_aiViewport[3] + m_aiViewport[1];
    adWindow[2] = adClip[2];
    return true;
}

bool FrameView::IsOrthographic() const
{
    return m_adProjection[3] == 0.0 && m_adProjection[7] == 0.0 && m_adProjection[11] == 0.0 &&
           m_adProjection[15] != 0.0;
}
