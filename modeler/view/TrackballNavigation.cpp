/*
 * Moves a camera freely around a pivot: wheel and drag input goes straight to the base class
 * helpers, while framing a box builds a new camera matrix and sets the drag speeds to match.
 */
#include "view/TrackballNavigation.h"

CTrackballNavigation::CTrackballNavigation(ZelDisplayObject* pCamera) : CNavigation(pCamera) {}

CNavigation* CTrackballNavigation::Clone(ZelDisplayObject* pCamera) const
{
    auto* pClone = new CTrackballNavigation(pCamera);
    pClone->CopyFrom(*this);
    return pClone;
}

int CTrackballNavigation::GetType() const
{
    return 1;
}

void CTrackballNavigation::MouseWheel(const ZelMouseState&, int16_t nDelta)
{
    ZoomWheel(nDelta);
}

void CTrackballNavigation::MouseDrag(const ZelMouseState&, float fDx, float fDy, bool& bRedraw)
{
    PivotDrag(fDx, fDy, bRedraw, true);
}

void CTrackballNavigation::FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3])
{
    const float fSize = TakeLongestExtent(box);
    m_fRotationScale = 0.5f;
    // Translation speed follows the scene's size: a longest extent of 50 gives a scale of 0.5.
    m_fTranslationScale = 0.01f * m_fLongestExtent;
    const ZelVector3 x = Unit(ZelVector3::Load(afRight));
    const ZelVector3 y = Unit(ZelVector3::Load(afUp));
    // This axis points from the pivot back to the camera, so adding it moves the camera away: a
    // size of 10 puts it 20 units off. The length is 1 only while right and up are perpendicular.
    const ZelVector3 z = Cross(x, y);
    ZelMatrix4 matrix;
    x.Store(matrix.m_af);
    y.Store(matrix.m_af + 4);
    z.Store(matrix.m_af + 8);
    (m_vecPivot + z * (2.0f * fSize)).Store(matrix.m_af + 12);
    StoreCameraMatrix(matrix);
    RefreshCameraOffset();
}

void CTrackballNavigation::UpdateView() {}
