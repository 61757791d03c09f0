// The on-screen control points of a hand-drawn spine (made, numbered,
// placed, linked and released), and picking a spot on the spine in the view.

#include "nodes/spine/SpineNode.h"

#include "forces/CControlPoint.h"
#include "node/CNodeTreeModel.h"
#include "node/HandDrawnRecord.h"
#include "nodes/DrawnChildAngle.h"
#include "nodes/FindClosestSpinePoint.h"
#include "nodes/FrameTurn.h"
#include "nodes/HandDrawnControlPoints.h"
#include "meshing/spine/SpinePart.h"

void CSpineNode::CreateControlPointObjects()
{
    if (!m_pSpineHandDrawn)
        return;
    SpineHandDrawnRecord& record = *m_pSpineHandDrawn;
    record.m_bControlPointsQueued = false;
    if (!m_pHandDrawn || IsNodeDeleted())
        return;
    HandDrawnRecord& source = *m_pHandDrawn;
    const ZelMatrix3 F = MultiplyFrames(GetHandDrawnFrame(), m_matFrame);
    float fScale = GetSizeScalar();
    if (source.m_fStartSizeScalar != 0.0f)
        fScale /= source.m_fStartSizeScalar;
    // The markers follow the sunk spine.
    ZelVector3 vSink;
    if (!m_vLods.empty() && m_vLods[0].m_apParts[0] && m_vLods[0].m_apParts[0]->m_vSpine.size() > 1)
        vSink = m_vLods[0].m_apParts[0]->m_vSpine[1].m_mFrame.Column(2) * GetScaledSink();
    PlaceControlPointObjects(*this, source, record, F, fScale, m_vecPosition, -vSink);
}

void CSpineNode::ReleaseControlPointObjects()
{
    if (!m_pSpineHandDrawn)
        return;
    for (CControlPoint* pPoint : m_pSpineHandDrawn->m_vManipulators)
        delete pPoint;
    m_pSpineHandDrawn->m_vManipulators.clear();
}

bool CSpineNode::GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart,
                                   const ZelVector3& vAxisA, const ZelVector3& vAxisB, const ZelVector3& vView) const
{
    if (m_vLods.empty() || !m_vLods[0].m_apParts[0])
        return false;
    const SpineLod& lod = m_vLods[0];

    ZelVector3 vClosest;
    float fPercent = -1.0f;
    FindClosestSpinePoint(vPoint, lod.m_apParts[0]->m_vSpine, vClosest, fPercent);
    nPart = 0;
    if (IsBifurcated() && lod.m_apParts[1] && lod.m_apParts[2])
    {
        ZelVector3 avClosest[3] = {vClosest, vClosest, vClosest};
        float afPercent[3] = {fPercent, -1.0f, -1.0f};
        for (int p = 1; p < kPartCount; ++p)
            FindClosestSpinePoint(vPoint, lod.m_apParts[p]->m_vSpine, avClosest[p], afPercent[p]);
        const float s0 = Distance(vPoint, avClosest[0]);
        const float s1 = Distance(vPoint, avClosest[1]);
        const float s2 = Distance(vPoint, avClosest[2]);
        if (s0 > s1 && s1 <= s2)
            nPart = 1;
        // A tie between the forks goes to the second.
        if (s0 > s2 && s1 >= s2)
            nPart = 2;
        vClosest = avClosest[nPart];
        fPercent = afPercent[nPart];
    }

    ZelVector3 vSpot;
    ZelMatrix3 G;
    ZelMatrix3 second;
    G.SetIdentity();
    second.SetIdentity();
    float fBaseDistance = 0.0f;
    const uint32_t uiSide = nPart == 2 ? 1u : 0u;
    // The placement query of this node answers for its own children; asking
    // it from a const pick leaves the node's state as it was.
    auto* pSelf = const_cast<CSpineNode*>(this);
    if (!pSelf->ComputeChildFrame(fPercent, 0.0f, vSpot, G, second, fBaseDistance, nullptr, uiSide, m_pGenerator,
                                  false))
        return false;
    fFrom = fPercent;
    return DrawnChildAngle(vPoint, vClosest, G, vAxisA, vAxisB, vView, fTo);
}
