/*
 * Fits the shared navigation to a camera that circles a pivot: wheel and drag go straight to the
 * base class, while FrameBox and UpdateView work out the camera's rotation here and leave storing
 * it to base helpers.
 */
#include "view/StandardNavigation.h"

#include "ZelDisplayObject.h"

CStandardNavigation::CStandardNavigation(ZelDisplayObject* pCamera) : CNavigation(pCamera) {}

CNavigation* CStandardNavigation::Clone(ZelDisplayObject* pCamera) const
{
    // The clone is allocated with new and returned as a plain pointer, so the caller has to delete
    // it.
    auto* pClone = new CStandardNavigation(pCamera);
    pClone->CopyFrom(*this);
    return pClone;
}

int CStandardNavigation::GetType() const
{
    return 0;
}

void CStandardNavigation::MouseWheel(const ZelMouseState&, int16_t nDelta)
{
    ZoomWheel(nDelta);
}

void CStandardNavigation::MouseDrag(const ZelMouseState&, float fDx, float fDy, bool& bRedraw)
{
    PivotDrag(fDx, fDy, bRedraw, false);
}

void CStandardNavigation::FrameBox(const ZelBox& box, const float*, const float*)
{
    const float fSize = TakeLongestExtent(box);
    m_fRotationScale = 0.5f;
    m_fTranslationScale = 0.01f * m_fLongestExtent;
    // The direction comes from the camera's own rotation; the right and up vectors of the framing
    // are ignored.
    const ZelAxisAngle current = m_pDisplayObject->GetRotation();
    ZelMatrix4 rotation;
    // A turn of 0 about any axis is the untouched identity.
    if (current.angle == 0.0f)
    {
        rotation = Product(Rotation(ZelVector3(1.0f, 0.0f, 0.0f), 90.0f),
                           Rotation(ZelVector3(0.0f, 1.0f, 0.0f), -45.0f));
    }
    else
    {
        rotation.RotateAxisAngle(current);
    }
    PlaceCamera(rotation, 2.0f * fSize);
}

void CStandardNavigation::UpdateView()
{
    // The position is read before the matrix is rebuilt and then written back, so only the
    // orientation changes.
    const ZelVector3 position = Column(ReadCameraMatrix(), 3);
    ZelMatrix4 matrix = LevelRotation(position - m_vecPivot);
    position.Store(matrix.m_af + 12);
    StoreCameraMatrix(matrix);
    RefreshCameraOffset();
}
