/*
 * Flies a camera along short random paths. Update drives the work: once the retarget time has
 * passed it lets ChoosePath draw new path parameters, then Advance moves position and target to
 * the given time, and the resulting matrix is stored for ApplyToRenderContext to pass on.
 * ChoosePath and Advance share the base, velocity, frequency and radius fields and the last time.
 */
#include "view/DemoCamera.h"

#include "view/3dCamera.h"
#include "model/RenderContext.h"

#include "ZelBox.h"
#include "ZelMatrix4.h"

#include <algorithm>
#include <cmath>
#include <ctime>

CDemoCamera::CDemoCamera() : CDemoCamera(static_cast<uint32_t>(std::time(nullptr) % 9999))
{
}

CDemoCamera::CDemoCamera(uint32_t uiStartIndex) : m_cRandom(uiStartIndex)
{
    SetName("Demo camera");
    CreateTransformProperties(true, true, true);
}

CDemoCamera::~CDemoCamera() = default;

ZelGuid CDemoCamera::GetClassId() const
{
    // Reports the class id of C3dCamera rather than one of its own, so a comparison of ids does
    // not tell the two apart.
    return C3dCamera::ClassId();
}

const char* CDemoCamera::GetTypeName() const
{
    return "Demo camera";
}

bool CDemoCamera::Animate()
{
    return true;
}

void CDemoCamera::ApplyToRenderContext(RenderContext* pContext)
{
    pContext->TakeCamera(GetLocalMatrix(), 45.0f);
}

void CDemoCamera::OnMousePress(ZelMouseState&)
{
    // Zero makes the retarget test in Update succeed at the next time above 0.
    m_fNextRetarget = 0.0f;
}

bool CDemoCamera::Update(float fTime, ZelBox bounds)
{
    bounds.m_vMin.z = std::max(bounds.m_vMin.z, 0.0f);
    if (fTime > m_fNextRetarget)
        ChoosePath(fTime, bounds);
    Advance(fTime);
    ZelMatrix4 matrix;
    matrix.LookAt(m_vecPosition, m_vecTarget, ZelVector3(0.0f, 0.0f, 1.0f));
    // The inverse of the look-at matrix is what gets stored, both as the object's matrix and as
    // the local matrix that ApplyToRenderContext reads.
    matrix.Invert();
    SetMatrix(matrix);
    SetLocalMatrix(matrix);
    return true;
}

void CDemoCamera::ChoosePath(float fTime, const ZelBox& bounds)
{
    // Every draw is its own statement: the order of the 21 draws is what
    // makes a start index replay the same paths.
    const ZelVector3 size = bounds.m_vMax - bounds.m_vMin;
    const ZelVector3 centre = (bounds.m_vMin + bounds.m_vMax) * 0.5f;
    const float L = std::max(std::fabs(size.x), std::max(std::fabs(size.y), std::fabs(size.z)));
    auto draw = [this]() { return m_cRandom.Next(); };

    // Makes the step in the Advance call that follows 0, so a new path starts at its base without
    // any drift.
    m_fLastTime = fTime;
    const float fAngle = draw() * 6.2831855f;
    // A draw of 0 gives 0.85 L and a draw of 1 gives 1.85 L: for a longest side of 20, a distance
    // of 17 to 37 from the centre.
    const float fDistance = (draw() - 0.5f + 1.35f) * L;
    m_vecPositionBase.x = centre.x + std::cos(fAngle) * fDistance;
    m_vecPositionBase.y = centre.y + std::sin(fAngle) * fDistance;
    m_vecPositionBase.z = bounds.m_vMin.z + size.z * draw();
    m_vecPositionVelocity.x = -0.05f * L + 0.1f * L * draw();
    m_vecPositionVelocity.y = -0.05f * L + 0.1f * L * draw();
    m_vecPositionVelocity.z = -0.05f * L + 0.1f * L * draw();
    // Cubing keeps the sign but shrinks the value strongly: 0.2 becomes 0.008 radians per second,
    // so the position sways slowly.
    auto cube = [](float f) { return f * f * f; };
    m_vecPositionFrequency.x = cube(0.4f * draw() - 0.2f);
    m_vecPositionFrequency.y = cube(0.4f * draw() - 0.2f);
    m_vecPositionFrequency.z = cube(0.1f * draw() - 0.05f);
    m_fPositionRadius = 0.1f * L + 0.15f * L * draw();
    m_vecTargetBase.x = centre.x - 0.05f * size.x + 0.1f * size.x * draw();
    m_vecTargetBase.y = centre.y - 0.05f * size.y + 0.1f * size.y * draw();
    // Draws from 0 to 1 give 0.15 to 0.075 of the height below the centre, so the camera aims a
    // little low.
    m_vecTargetBase.z = centre.z - 0.15f * size.z + 0.075f * size.z * draw();
    m_vecTargetVelocity.x = -0.01f * L + 0.02f * L * draw();
    m_vecTargetVelocity.y = -0.01f * L + 0.02f * L * draw();
    m_vecTargetVelocity.z = -0.0025f * L + 0.005f * L * draw();
    m_vecTargetFrequency.x = 0.1f * draw() - 0.05f;
    m_vecTargetFrequency.y = 0.1f * draw() - 0.05f;
    m_vecTargetFrequency.z = 0.1f * draw() - 0.05f;
    m_fTargetRadius = 0.05f * L * draw();
    // The result is dropped, but the call moves the stream on as the 21st draw. Removing it would
    // change every later path of a start index.
    draw();
    m_fNextRetarget = fTime + 4.0f;
}

void CDemoCamera::Advance(float fTime)
{
    const float fStep = fTime - m_fLastTime;
    auto wobble = [fTime, fStep](ZelVector3& base, const ZelVector3& velocity, const ZelVector3& frequency, float fRadius,
                          ZelVector3& out) {
        // The drift accumulates in the base, while the sway is recomputed from absolute time and
        // added to the output alone, so it does not build up from frame to frame.
        base += velocity * fStep;
        out = ZelVector3(base.x + std::cos(fTime * frequency.x) * fRadius,
                         base.y + std::sin(fTime * frequency.y) * fRadius,
                         base.z + std::sin(fTime * frequency.z) * fRadius * 0.5f);
    };
    wobble(m_vecPositionBase, m_vecPositionVelocity, m_vecPositionFrequency, m_fPositionRadius, m_vecPosition);
    wobble(m_vecTargetBase, m_vecTargetVelocity, m_vecTargetFrequency, m_fTargetRadius, m_vecTarget);
    m_fLastTime = fTime;
}
