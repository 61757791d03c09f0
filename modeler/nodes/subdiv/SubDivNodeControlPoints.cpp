// The on-screen control points of a hand-drawn subdivision branch, and
// picking where on the branch a drawn child starts.

#include "nodes/subdiv/SubDivNode.h"

#include "forces/CControlPoint.h"
#include "node/HandDrawnRecord.h"
#include "nodes/DrawnChildAngle.h"
#include "nodes/FindClosestSpinePoint.h"
#include "nodes/FrameTurn.h"
#include "nodes/HandDrawnControlPoints.h"

void CSubDivNode::CreateControlPointObjects()
{
    if (!m_pDrawnPath)
        return;
    SpineHandDrawnRecord& path = *m_pDrawnPath;
    path.m_bControlPointsQueued = false;
    if (!m_pHandDrawn || IsNodeDeleted())
        return;
    HandDrawnRecord& source = *m_pHandDrawn;
    float g = GetSizeScalar();
    if (source.m_fStartSizeScalar != 0.0f)
        g /= source.m_fStartSizeScalar;
    // The markers follow the sunk skin spine.
    ZelVector3 vSink;
    if (m_vecSpine.size() > 1)
        vSink = m_vecSpine[1].m_mFrame.Column(2) * GetScaledSink();
    PlaceControlPointObjects(*this, source, path, MultiplyFrames(GetHandDrawnFrame(), m_matFrame), g, m_vecPosition,
                             -vSink);
}

void CSubDivNode::ReleaseControlPointObjects()
{
    if (!m_pDrawnPath)
        return;
    for (CControlPoint* pPoint : m_pDrawnPath->m_vManipulators)
        delete pPoint;
    m_pDrawnPath->m_vManipulators.clear();
}

bool CSubDivNode::GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart,
                                    const ZelVector3& vAxisA, const ZelVector3& vAxisB,
                                    const ZelVector3& vView) const
{
    nPart = 0;
    ZelVector3 vClosest;
    float fPercent = -1.0f;
    FindClosestSpinePoint(vPoint, m_vecSpine, vClosest, fPercent);

    ZelVector3 vSpot;
    ZelMatrix3 M;
    ZelMatrix3 second;
    M.SetIdentity();
    second.SetIdentity();
    float fBaseDistance = 0.0f;
    // The placement query of this node answers for its own children; asking
    // it from a const pick leaves the node's state as it was.
    auto* pSelf = const_cast<CSubDivNode*>(this);
    if (!pSelf->ComputeChildFrame(fPercent, 0.0f, vSpot, M, second, fBaseDistance, nullptr, 0, m_pGenerator, false))
        return false;
    fFrom = fPercent;
    return DrawnChildAngle(vPoint, vSpot, M, vAxisA, vAxisB, vView, fTo);
}
