// Where children sit on a subdivision branch and where it bends: both read
// the skin spine the node's own compute finished on the level before.

#include "nodes/subdiv/SubDivNode.h"

#include "nodes/FrameTurn.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace
{
// The angle in degrees between two directions; 0 when either has no length.
float BendDegrees(const ZelVector3& a, const ZelVector3& b)
{
    const float fLengths = Length(a) * Length(b);
    if (fLengths == 0.0f)
        return 0.0f;
    const float fCosine = Dot(a, b) / fLengths;
    if (fCosine >= 1.0f)
        return 0.0f;
    if (fCosine <= -1.0f)
        return 180.0f;
    return std::acos(fCosine) * 57.295776f;
}
} // namespace

bool CSubDivNode::ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                    ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext*, uint32_t,
                                    CNodeGenerator*, bool)
{
    // A branch without its place on its parent carries nothing.
    if (m_bAttachFailed != 0)
        return false;
    size_t nUpper = 0;
    size_t nLower = 0;
    float f = 0.0f;
    if (!FindSpineSegment(fStart, nUpper, nLower, f))
        return false;
    const SpineVertex& lower = m_vecSpine[nLower];
    const SpineVertex& upper = m_vecSpine[nUpper];
    vPosition = lower.m_vPosition + (upper.m_vPosition - lower.m_vPosition) * f;
    ZelMatrix3 frame;
    for (int i = 0; i < 9; ++i)
        frame.m_af[i] = lower.m_mFrame.m_af[i] + (upper.m_mFrame.m_af[i] - lower.m_mFrame.m_af[i]) * f;
    frame.Orthonormalize();
    frame.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), fAngle * 360.0f);
    matStartFrame = frame;
    matFrame = frame;
    fBaseDistance = lower.m_fDistance + (upper.m_fDistance - lower.m_fDistance) * f + m_fPlacementScratch;

    const float fSink = GetScaledSink();
    if (fSink != 0.0f && m_vecSpine.size() >= 2)
        vPosition -= fSink * m_vecSpine[1].m_mFrame.Column(2);
    return true;
}

void CSubDivNode::CollectSplitPoints(BendProfile& profile) const
{
    const size_t m = m_vecSpine.size();
    if (m < 3)
        return;
    profile.resize(m);
    profile[0] = {0.0f, 0.0f};
    for (size_t j = 1; j + 1 < m; ++j)
    {
        const ZelVector3 vIn = m_vecSpine[j].m_vPosition - m_vecSpine[j - 1].m_vPosition;
        const ZelVector3 vOut = m_vecSpine[j + 1].m_vPosition - m_vecSpine[j].m_vPosition;
        profile[j] = {m_vecSpine[j].m_fPercent, BendDegrees(vIn, vOut)};
    }
    profile[m - 1] = {1.0f, 0.0f};
}
