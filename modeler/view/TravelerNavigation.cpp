/*
 * Steers a first-person camera by rewriting its matrix on each wheel or drag step. Every step
 * reads the current matrix, splits it into rotation and position, changes them, stores the result
 * and then calls FollowCamera so that the pivot keeps up. World Z is the vertical throughout:
 * turning goes about it, and walking stays level to it unless Shift is down. Framing a box places
 * the camera first and leaves the final levelling to UpdateView.
 */
#include "view/TravelerNavigation.h"

#include "ZelMouseState.h"
#include "ZelSysApp.h"

#include <cmath>

CTravelerNavigation::CTravelerNavigation(ZelDisplayObject* pCamera) : CNavigation(pCamera) {}

CNavigation* CTravelerNavigation::Clone(ZelDisplayObject* pCamera) const
{
    auto* pClone = new CTravelerNavigation(pCamera);
    pClone->CopyFrom(*this);
    return pClone;
}

int CTravelerNavigation::GetType() const
{
    return 2;
}

void CTravelerNavigation::MouseWheel(const ZelMouseState&, int16_t nDelta)
{
    const ZelMatrix4 matrix = ReadCameraMatrix();
    ZelMatrix4 rotation = RotationOf(matrix);
    // With a rotation scale of 0.25 and a camera speed of 1, a wheel delta of 120 gives 120 * 0.25
    // * 0.1 = 3.
    const float fAngle = static_cast<float>(nDelta) * m_fRotationScale * m_fCameraRotationSpeed * 0.1f;
    rotation = Product(Rotation(Column(rotation, 0), fAngle), rotation);
    // The product holds the rotation alone, so the old position is put back to pitch the camera on
    // the spot.
    Column(matrix, 3).Store(rotation.m_af + 12);
    StoreCameraMatrix(rotation);
    FollowCamera();
}

void CTravelerNavigation::MouseDrag(const ZelMouseState& state, float fDx, float fDy, bool& bRedraw)
{
    const ZelMatrix4 matrix = ReadCameraMatrix();
    ZelMatrix4 rotation = RotationOf(matrix);
    const ZelVector3 axisZ(0.0f, 0.0f, 1.0f);
    const bool bLeft = state.IsNavigating(0);
    const bool bMiddle = state.IsNavigating(1);
    ZelSysApp* pApp = ZelSysApp::Instance();
    const bool bShift = pApp != nullptr && pApp->IsShiftDown();
    const float fTurn = m_fRotationScale * m_fCameraRotationSpeed;
    float fForward = 0.0f;
    ZelVector3 move;
    if (bLeft && !bMiddle)
    {
        // Walk.
        bRedraw = true;
        // Turning about world Z rather than the camera's up axis keeps the horizon level.
        rotation = Product(Rotation(axisZ, -fDx * fTurn), rotation);
        fForward = fDy * m_fTranslationScale * m_fCameraTranslationSpeed;
    }
    else if (bLeft && bMiddle)
    {
        // Look around.
        bRedraw = true;
        rotation = Product(Rotation(axisZ, -fDx * fTurn), rotation);
        // The right axis is read again after the turn, so the pitch uses the camera's new heading.
        rotation = Product(Rotation(Column(rotation, 0), fDy * fTurn), rotation);
    }
    else if (bMiddle)
    {
        // Slide.
        bRedraw = true;
        const float fGain = 0.5f * m_fTranslationScale * m_fCameraTranslationSpeed;
        if (!bShift)
        {
            // Dropping z keeps a sideways slide level even when the camera is rolled; vertical
            // drag then moves along world Z. With Shift both directions follow the camera's own
            // axes.
            ZelVector3 level = Column(rotation, 0);
            level.z = 0.0f;
            move = Unit(level) * (fDx * fGain) + axisZ * (fDy * fGain);
        }
        else
        {
            move = Column(rotation, 0) * (fDx * fGain) + Column(rotation, 1) * (fDy * fGain);
        }
    }
    // The camera looks along its negative z axis. Taken after the turn, this makes a walk follow
    // the new heading; normalizing after z is dropped keeps the speed the same however steep the
    // view. fForward is nonzero only in the walk case, so the other drags add nothing here.
    ZelVector3 walk = -Column(rotation, 2);
    if (!bShift)
        walk.z = 0.0f;
    walk = Unit(walk);
    (Column(matrix, 3) + walk * fForward + move).Store(rotation.m_af + 12);
    StoreCameraMatrix(rotation);
    FollowCamera();
}

void CTravelerNavigation::FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3])
{
    const float fSize = TakeLongestExtent(box);
    m_fRotationScale = 0.25f;
    m_fTranslationScale = 0.0075f * m_fLongestExtent;
    const ZelVector3 x = Unit(ZelVector3::Load(afRight));
    ZelVector3 y = Unit(ZelVector3::Load(afUp));
    ZelVector3 z = Cross(x, y);
    // For right (1, 0, 0) and up (0, 1, 0), z is (0, 0, 1). The tilt turns it into about (0, -0.1,
    // 0.995), which leaves a small horizontal part to take a heading from.
    if (std::fabs(z.z) == 1.0f)
    {
        // Straight down (or up) has no heading to level: tilt off the vertical.
        y.z += 0.1f;
        y = Unit(y);
        z = Unit(Cross(x, y));
    }
    const ZelVector3 eye = m_vecPivot + z * (2.0f * fSize);
    // LevelRotation gets the direction from the target back to the eye, the same sense as the
    // camera's z axis that UpdateView passes.
    ZelMatrix4 matrix = LevelRotation(eye - m_vecPivot);
    eye.Store(matrix.m_af + 12);
    StoreCameraMatrix(matrix);
    UpdateView();
}

void CTravelerNavigation::UpdateView()
{
    // The scales are set here too because UpdateView also runs without FrameBox, when another
    // scheme's values may still be in place.
    m_fRotationScale = 0.25f;
    m_fTranslationScale = 0.0075f * m_fLongestExtent;
    const ZelMatrix4 matrix = ReadCameraMatrix();
    ZelMatrix4 level = LevelRotation(Column(RotationOf(matrix), 2));
    Column(matrix, 3).Store(level.m_af + 12);
    StoreCameraMatrix(level);
    FollowCamera();
}
