/*
 * Keeps a node's visibility bits and bounding radius, supplies default answers for the virtual
 * queries, and intersects rays with planes. The two hidden bits are set independently and combined
 * only when IsHidden reads them, so clearing one does not reveal a node the other still hides.
 * SetBounds is the one place that updates the radius after construction.
 */
#include "ZelNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

ZelNode::ZelNode()
    : m_fRadius(FLT_MAX)
{
}

ZelNode::~ZelNode() = default;

void ZelNode::SetStateBit(uint8_t uiBit, bool bOn)
{
    if (bOn)
        m_uiNodeState |= uiBit;
    else
        m_uiNodeState &= static_cast<uint8_t>(~uiBit);
}

void ZelNode::SetHidden(bool bHidden)
{
    SetStateBit(kStateHiddenSelf, bHidden);
}

uint8_t ZelNode::ToggleHidden()
{
    const uint8_t uiPrevious = m_uiNodeState;
    m_uiNodeState ^= kStateHiddenSelf;
    return uiPrevious;
}

bool ZelNode::IsHidden() const
{
    return (m_uiNodeState & (kStateHiddenSelf | kStateHiddenByParent)) != 0;
}

bool ZelNode::IsHiddenSelf() const
{
    return (m_uiNodeState & kStateHiddenSelf) != 0;
}

bool ZelNode::IsSubtreeHidden() const
{
    return false;
}

void ZelNode::SetHiddenByParent(bool bHidden)
{
    SetStateBit(kStateHiddenByParent, bHidden);
}

bool ZelNode::IsHiddenByParent() const
{
    return (m_uiNodeState & kStateHiddenByParent) != 0;
}

bool ZelNode::IncludeInBounds() const
{
    return true;
}

unsigned ZelNode::GetThreshold() const
{
    return 0;
}

bool ZelNode::MeetsThreshold(unsigned uValue) const
{
    return uValue >= GetThreshold();
}

bool ZelNode::GetPreferredView(ZelVector3& vDirection, ZelVector3& vSecond) const
{
    vDirection = ZelVector3(1.0f, 0.0f, 0.0f);
    vSecond = ZelVector3(0.0f, 1.0f, 1.0f);
    return false;
}

void ZelNode::SetBounds(const ZelBox& bounds)
{
    // An equal box returns early and leaves the radius untouched, even at its initial FLT_MAX.
    if (bounds == m_bounds)
        return;
    m_bounds = bounds;
    if (!bounds.IsValid())
    {
        m_fRadius = 0.0f;
        return;
    }
    // The farthest corner takes the larger magnitude on every axis.
    const float x = std::max(std::fabs(bounds.m_vMin.x), std::fabs(bounds.m_vMax.x));
    const float y = std::max(std::fabs(bounds.m_vMin.y), std::fabs(bounds.m_vMax.y));
    const float z = std::max(std::fabs(bounds.m_vMin.z), std::fabs(bounds.m_vMax.z));
    // For a box from (-3, 0, 0) to (1, 4, 0) the magnitudes are 3, 4 and 0, giving radius 5.
    m_fRadius = Length(ZelVector3(x, y, z));
}

bool IntersectRayWithPlane(const float afPlane[4], const ZelVector3& vOrigin, const ZelVector3& vDirection,
                           ZelVector3& vPoint, float& fT)
{
    const ZelVector3 normal = ZelVector3::Load(afPlane);
    const float fDenominator = Dot(normal, vDirection);
    if (fDenominator == 0.0f)
        return false;
    // With plane {0, 0, 1, -5}, origin (0, 0, 0) and direction (0, 0, 2), t is 5 / 2 = 2.5 and the
    // hit is (0, 0, 5).
    fT = -(Dot(normal, vOrigin) + afPlane[3]) / fDenominator;
    // The negated test also rejects a NaN t; vPoint is not written then.
    if (!(fT > 0.0f))
        return false;
    vPoint = vOrigin + fT * vDirection;
    return true;
}
