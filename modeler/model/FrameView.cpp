/*
 * Projects world points with the view's stored matrices and tells parallel from perspective
 * projections.
 */
#include "model/FrameView.h"

#include "ZelViewMath.h"

bool FrameView::ProjectToWindow(const double adPoint[3], double adWindow[3]) const
{
    return ZelViewMath::Project(adPoint, m_adModelview, m_adProjection, m_aiViewport, adWindow);
}

bool FrameView::IsOrthographic() const
{
    // In column-major order the last row sits at 3, 7, 11 and 15.
    return m_adProjection[3] == 0.0 && m_adProjection[7] == 0.0 && m_adProjection[11] == 0.0 &&
           m_adProjection[15] != 0.0;
}
