/*
 * Moves a camera around a pivot point by rewriting the camera's matrix. A wheel or drag step reads
 * that matrix, splits it into a pure rotation and the distance to the pivot, changes one of these
 * or the pivot itself, and ends in PlaceCamera, which sets the camera at that distance behind the
 * pivot. PlaceCamera also refreshes the stored camera offset, whose length FollowCamera later uses
 * to derive the pivot from the camera instead.
 */
#include "view/Navigation.h"

#include "Zel3dCamera.h"
#include "ZelDisplayObject.h"
#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
// A value from a file; one that is not finite (a NaN pivot would blank the
// view for good) takes the default.
float ReadFinite(const ZelMasterXMLInterface& xml, const char* pName, float fDefault)
{
    const float fValue = xml.ReadFloat(pName, fDefault);
    return std::isfinite(fValue) ? fValue : fDefault;
}

// These names are shared by WriteXml and ReadXml. A changed name would not be found in files saved
// before, and its value would fall back to the default.
const char* const kapPivot[3] = {"m_vecPivot_0", "m_vecPivot_1", "m_vecPivot_2"};
const char* const kapMin[3] = {"m_boxExtents_min_0", "m_boxExtents_min_1", "m_boxExtents_min_2"};
const char* const kapMax[3] = {"m_boxExtents_max_0", "m_boxExtents_max_1", "m_boxExtents_max_2"};
const char* const kapOffset[3] = {"m_vecCameraToPivot_0", "m_vecCameraToPivot_1", "m_vecCameraToPivot_2"};

// An index other than 0 or 1 gives z, so callers keep i within 0..2.
float& At(ZelVector3& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

float At(const ZelVector3& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
} // namespace

CNavigation::CNavigation(ZelDisplayObject* pCamera) : m_pDisplayObject(pCamera)
{
    assert(m_pDisplayObject != nullptr && "m_pDisplayObject");
}

CNavigation::~CNavigation() = default;

void CNavigation::SetPivot(const float afPivot[3])
{
    m_vecPivot = ZelVector3::Load(afPivot);
}

void CNavigation::SetPivotAndUpdateView(const float afPivot[3])
{
    SetPivot(afPivot);
    UpdateView();
}

const float* CNavigation::GetPivot() const
{
    // Points into this object: it shows later pivot changes and is valid as long as the navigation
    // lives. Reading three floats through it relies on x, y and z lying in sequence.
    return &m_vecPivot.x;
}

// Does nothing here. SetPivotAndUpdateView and Scale call it last, so an override already sees the
// new pivot.
void CNavigation::UpdateView() {}

bool CNavigation::Animate()
{
    return false;
}

void CNavigation::CopyFrom(const CNavigation& other)
{
    m_vecPivot = other.m_vecPivot;
    m_boxExtents = other.m_boxExtents;
    m_fTranslationScale = other.m_fTranslationScale;
    m_fRotationScale = other.m_fRotationScale;
    m_fLongestExtent = other.m_fLongestExtent;
    m_fCameraTranslationSpeed = other.m_fCameraTranslationSpeed;
    m_fCameraRotationSpeed = other.m_fCameraRotationSpeed;
    m_vecCameraToPivot = other.m_vecCameraToPivot;
}

void CNavigation::SetCameraSpeeds(float fTranslation, float fRotation)
{
    m_fCameraTranslationSpeed = fTranslation;
    m_fCameraRotationSpeed = fRotation;
}

void CNavigation::GetCameraSpeeds(float& fTranslation, float& fRotation) const
{
    fTranslation = m_fCameraTranslationSpeed;
    fRotation = m_fCameraRotationSpeed;
}

void CNavigation::Scale(float fFactor)
{
    m_vecPivot *= fFactor;
    m_pDisplayObject->SetTranslation(m_pDisplayObject->GetTranslation() * fFactor);
    ZelPropertyContainer::MarkDirty(m_pDisplayObject);
    UpdateView();
}

// The two camera speeds are not among the saved values, and ReadXml leaves them as they are.
void CNavigation::WriteXml(ZelMasterXMLInterface& xml) const
{
    for (int i = 0; i < 3; ++i)
        xml.WriteFloat(kapPivot[i], At(m_vecPivot, i));
    for (int i = 0; i < 3; ++i)
        xml.WriteFloat(kapMin[i], At(m_boxExtents.m_vMin, i));
    for (int i = 0; i < 3; ++i)
        xml.WriteFloat(kapMax[i], At(m_boxExtents.m_vMax, i));
    xml.WriteFloat("m_fTranslationScale", m_fTranslationScale);
    xml.WriteFloat("m_fRotationScale", m_fRotationScale);
    xml.WriteFloat("m_fLongestExtent", m_fLongestExtent);
    for (int i = 0; i < 3; ++i)
        xml.WriteFloat(kapOffset[i], At(m_vecCameraToPivot, i));
}

bool CNavigation::ReadXml(ZelMasterXMLInterface& xml)
{
    for (int i = 0; i < 3; ++i)
        At(m_vecPivot, i) = ReadFinite(xml, kapPivot[i], 0.0f);
    for (int i = 0; i < 3; ++i)
        At(m_boxExtents.m_vMin, i) = ReadFinite(xml, kapMin[i], -1.0f);
    for (int i = 0; i < 3; ++i)
        At(m_boxExtents.m_vMax, i) = ReadFinite(xml, kapMax[i], 1.0f);
    m_fTranslationScale = ReadFinite(xml, "m_fTranslationScale", 1.0f);
    m_fRotationScale = ReadFinite(xml, "m_fRotationScale", 0.5f);
    m_fLongestExtent = ReadFinite(xml, "m_fLongestExtent", 1.0f);
    for (int i = 0; i < 3; ++i)
        At(m_vecCameraToPivot, i) = ReadFinite(xml, kapOffset[i], 0.0f);
    return true;
}

ZelMatrix4 CNavigation::ReadCameraMatrix() const
{
    ZelMatrix4 matrix;
    m_pDisplayObject->GetMatrix(matrix);
    return matrix;
}

ZelMatrix4 CNavigation::RotationOf(const ZelMatrix4& matrix)
{
    ZelAxisAngle axisAngle;
    matrix.ToAxisAngle(axisAngle);
    ZelMatrix4 rotation;
    rotation.RotateAxisAngle(axisAngle);
    return rotation;
}

ZelMatrix4 CNavigation::Rotation(const ZelVector3& axis, float fDegrees)
{
    ZelMatrix4 rotation;
    rotation.RotateAxis(axis, fDegrees);
    return rotation;
}

ZelMatrix4 CNavigation::Product(const ZelMatrix4& a, const ZelMatrix4& b)
{
    ZelMatrix4 out;
    a.Multiply(out, b);
    return out;
}

// A column takes four floats, so column 3, the position, starts at float 12; the fourth float of
// the column is not returned.
ZelVector3 CNavigation::Column(const ZelMatrix4& matrix, int nColumn)
{
    return ZelVector3::Load(matrix.m_af + 4 * nColumn);
}

ZelVector3 CNavigation::Unit(const ZelVector3& v)
{
    const float fLength = Length(v);
    return fLength != 0.0f ? v / fLength : v;
}

// The parameter is a copy, so the caller's matrix keeps its values. Orthonormalising stops the
// rounding errors of many small turns from adding up to skew or scale.
void CNavigation::StoreCameraMatrix(ZelMatrix4 matrix)
{
    matrix.Orthonormalize();
    m_pDisplayObject->SetMatrix(matrix);
}

// The position column of the given rotation is overwritten. With the identity, pivot (0, 0, 0) and
// distance 5, forward is (0, 0, -1) and the camera lands at (0, 0, 5).
void CNavigation::PlaceCamera(const ZelMatrix4& rotation, float fDistance)
{
    // The camera looks along F = -(third column), so P - F d is behind it.
    const ZelVector3 forward = -Column(rotation, 2);
    const ZelVector3 position = m_vecPivot - forward * fDistance;
    ZelMatrix4 matrix = rotation;
    position.Store(matrix.m_af + 12);
    StoreCameraMatrix(matrix);
    RefreshCameraOffset();
}

void CNavigation::RefreshCameraOffset()
{
    // Reads the position back from the camera, so the offset matches what the camera holds after
    // the store.
    m_vecCameraToPivot = Column(ReadCameraMatrix(), 3) - m_vecPivot;
}

ZelMatrix4 CNavigation::LevelRotation(const ZelVector3& backward)
{
    const float fHorizontal = std::sqrt(backward.x * backward.x + backward.y * backward.y);
    // A backward axis of (0, -1, 0) has the angle -90, so the yaw is -270, the same as 90: the
    // view along +X turns to +Y, opposite to backward.
    const float fYaw = std::atan2(backward.y, backward.x) * ZelMatrix4::RAD_TO_DEG - 180.0f;
    // The arc tangent stays within -90..90 degrees, so the view cannot tip over its head.
    const float fPitch = fHorizontal > 0.0f ? std::atan(backward.z / fHorizontal) * ZelMatrix4::RAD_TO_DEG : 0.0f;
    // The last two turns make the camera look along +X with Z up.
    ZelMatrix4 rotation = Rotation(ZelVector3(0.0f, 0.0f, 1.0f), fYaw);
    rotation = Product(rotation, Rotation(ZelVector3(0.0f, 1.0f, 0.0f), fPitch));
    rotation = Product(rotation, Rotation(ZelVector3(1.0f, 0.0f, 0.0f), 90.0f));
    return Product(rotation, Rotation(ZelVector3(0.0f, 1.0f, 0.0f), -90.0f));
}

// The counterpart of PlaceCamera: the camera stays and the pivot moves. The offset must still be
// the one from before the camera moved, since refreshing it first would measure against the old
// pivot.
void CNavigation::FollowCamera()
{
    const ZelMatrix4 matrix = ReadCameraMatrix();
    const ZelVector3 forward = -Column(matrix, 2);
    m_vecPivot = Column(matrix, 3) + forward * Length(m_vecCameraToPivot);
}

void CNavigation::ReverseSigns(float& fPan, float& fRotate, float& fZoom)
{
    bool bPan = false;
    bool bRotate = false;
    bool bZoom = false;
    ZelGetReverseNavigation(bPan, bRotate, bZoom);
    fPan = bPan ? -1.0f : 1.0f;
    fRotate = bRotate ? -1.0f : 1.0f;
    fZoom = bZoom ? -1.0f : 1.0f;
}

float CNavigation::TakeLongestExtent(const ZelBox& box)
{
    float fSize = 0.0f;
    for (int i = 0; i < 3; ++i)
        fSize = std::max(fSize, std::fabs(At(box.m_vMax, i) - At(box.m_vMin, i)));
    // The member becomes 1 for a box without size, so it can serve as a divisor, while the
    // returned 0 still tells the caller of that case. A box from (0, 0, 0) to (2, 5, 1) gives 5
    // for both.
    m_fLongestExtent = fSize != 0.0f ? fSize : 1.0f;
    return fSize;
}

void CNavigation::ZoomWheel(int16_t nDelta)
{
    float fPan = 1.0f;
    float fRotate = 1.0f;
    float fZoom = 1.0f;
    ReverseSigns(fPan, fRotate, fZoom);
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // This flip comes on top of the reverse zoom setting, so the two cancel when both are set.
    if (pApp != nullptr && pApp->UsesAlternateScheme())
        fZoom = -fZoom;
    const ZelMatrix4 matrix = ReadCameraMatrix();
    float fDistance = Distance(m_vecPivot, Column(matrix, 3));
    // At speed 1 and without reversal a notch of 120 multiplies the distance by 1.12 and one of
    // -120 by 0.88.
    fDistance *= 1.0f + 0.001f * m_fCameraTranslationSpeed * static_cast<float>(nDelta) * fZoom;
    // A large negative delta can make the factor zero or negative, which would put the camera on
    // or beyond the pivot; from distance 0 no later factor could bring it back.
    fDistance = std::max(fDistance, 0.001f * m_fLongestExtent);
    PlaceCamera(RotationOf(matrix), fDistance);
}

// The gestures are tested in the order rotate, zoom, pan, and the first match wins. Without a
// match the camera is still placed again with its old rotation and distance, which aims it at the
// pivot.
void CNavigation::PivotDrag(float fDx, float fDy, bool& bRedraw, bool bTrackball)
{
    float fPan = 1.0f;
    float fRotate = 1.0f;
    float fZoom = 1.0f;
    ReverseSigns(fPan, fRotate, fZoom);
    const ZelMatrix4 matrix = ReadCameraMatrix();
    float fDistance = Distance(m_vecPivot, Column(matrix, 3));
    ZelMatrix4 rotation = RotationOf(matrix);

    HostServices* pApp = ZelSysApp::TreeModelHost();
    // With the default scale 0.5 and speed 1, a drag of 10 pixels turns the camera by 5 degrees.
    const float fTurn = fRotate * m_fRotationScale * m_fCameraRotationSpeed;
    // Pan and dolly speed grows with the distance from the pivot.
    const float fGain = 0.25f * m_fTranslationScale * m_fCameraTranslationSpeed *
                        (m_fLongestExtent != 0.0f ? fDistance / m_fLongestExtent + 0.1f : 0.0f);
    if (pApp != nullptr && pApp->IsRotateInput())
    {
        bRedraw = true;
        if (bTrackball)
        {
            // A turn multiplied on the right is about the camera's own axes, so repeated drags can
            // roll the horizon.
            rotation = Product(rotation, Rotation(ZelVector3(0.0f, 1.0f, 0.0f), -fDx * fTurn));
            rotation = Product(rotation, Rotation(ZelVector3(1.0f, 0.0f, 0.0f), fDy * fTurn));
        }
        else
        {
            // A turn multiplied on the left is about a world axis. The yaw about world Z comes
            // first because the pitch on the next line needs the right axis as the yaw left it;
            // together they add no roll.
            rotation = Product(Rotation(ZelVector3(0.0f, 0.0f, 1.0f), -fDx * fTurn), rotation);
            rotation = Product(Rotation(Column(rotation, 0), fDy * fTurn), rotation);
        }
    }
    else if (pApp != nullptr && pApp->IsZoomInput(false))
    {
        bRedraw = true;
        // Scheme 1 counts both directions: dx = -3 and dy = 4 give 7, where the others use 4.
        const float fAmount = pApp->GetControlScheme() == 1 ? fDy - fDx : fDy;
        const float fSign = pApp->IsReversedScheme() ? -1.0f : 1.0f;
        const bool bShift = pApp->IsShiftDown();
        const bool bDolly = bTrackball ? bShift : (bShift && !pApp->IsAltDown());
        // Zoom scales the distance and so slows down near the pivot, which stays in place. Dolly
        // keeps the distance and shifts the pivot, so it can travel on without that limit.
        if (!bDolly)
        {
            fDistance *= 1.0f + 0.01f * fZoom * m_fCameraTranslationSpeed * fAmount * fSign;
            fDistance = std::max(fDistance, 0.001f * m_fLongestExtent);
        }
        else if (m_fLongestExtent != 0.0f)
        {
            // Camera and pivot move together along the view.
            const ZelVector3 forward = -Column(rotation, 2);
            m_vecPivot += forward * (-fAmount * fZoom * fSign * fGain);
        }
    }
    else if (pApp != nullptr && pApp->IsPanInput(false))
    {
        bRedraw = true;
        // The pivot moves against the drag and PlaceCamera brings the camera along. With all
        // scales 1 and a distance equal to the longest extent, the gain is 0.25 x 1.1 = 0.275
        // units per pixel; the added 0.1 keeps panning possible close to the pivot.
        if (m_fLongestExtent != 0.0f)
            m_vecPivot += Column(rotation, 0) * (-fDx * fPan * fGain) + Column(rotation, 1) * (-fDy * fPan * fGain);
    }
    PlaceCamera(rotation, fDistance);
}
