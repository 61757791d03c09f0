// The on-screen control points of a hand-drawn spine (made, numbered,
// placed, linked and released), and picking a spot on the spine in the view.

#include "nodes/SpineNode.h"

#include "ZelFormat.h"
#include "forces/CControlPoint.h"
#include "node/CNodeTreeModel.h"
#include "node/HandDrawnRecord.h"
#include "nodes/FindClosestSpinePoint.h"
#include "nodes/FrameTurn.h"
#include "nodes/SpinePart.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

// The start of the view ray lies this far behind the picked point.
const float kRayBack = 100.0f;

// The chain's links: a knot to its handles and its neighbouring knots, a
// handle to its knot and the knots on either side of that knot. Indices
// outside the chain link nothing.
void LinkControlPoints(std::vector<CControlPoint*>& points)
{
    const int k = static_cast<int>(points.size());
    auto at = [&points, k](int j) -> CControlPoint* { return j >= 0 && j < k ? points[static_cast<size_t>(j)] : nullptr; };
    for (int i = 0; i < k; ++i)
    {
        CControlPoint* pPoint = points[static_cast<size_t>(i)];
        if (pPoint == nullptr)
            continue;
        const bool bLast = i == k - 1;
        switch (i % 3)
        {
        case 0:
            pPoint->SetKind(CControlPoint::kPoint);
            pPoint->SetLinks(i > 0 ? at(i - 1) : nullptr, bLast ? nullptr : at(i + 1));
            pPoint->SetNeighbours(i > 0 ? at(i - 3) : nullptr, bLast ? nullptr : at(i + 3));
            break;
        case 1:
            pPoint->SetKind(CControlPoint::kOutHandle);
            pPoint->SetLinks(at(i - 1), nullptr);
            pPoint->SetNeighbours(i >= 4 ? at(i - 4) : nullptr, at(i + 2));
            break;
        default:
            pPoint->SetKind(CControlPoint::kInHandle);
            pPoint->SetLinks(nullptr, bLast ? nullptr : at(i + 1));
            pPoint->SetNeighbours(at(i - 2), i < k - 2 ? at(i + 4) : nullptr);
            break;
        }
    }
}
} // namespace

void CSpineNode::CreateControlPointObjects()
{
    if (!m_pSpineHandDrawn)
        return;
    SpineHandDrawnRecord& record = *m_pSpineHandDrawn;
    record.m_bControlPointsQueued = false;
    if (!m_pHandDrawn || IsNodeDeleted())
        return;
    HandDrawnRecord& source = *m_pHandDrawn;
    const size_t k = record.m_vControlPointPositions.size();
    // A refit since the last build changed the points: the next build
    // places them.
    if (source.m_vTransformedControlPoints.size() != k)
        return;

    CNodeTreeModel* pModel = GetTreeModel();
    const bool bRebuild = k != record.m_vManipulators.size();
    if (bRebuild)
    {
        // Objects of the old count still present go first, out of the
        // model's list too, so that none is leaked or left dangling.
        const bool bStale = std::any_of(record.m_vManipulators.begin(), record.m_vManipulators.end(),
                                        [](const CControlPoint* pPoint) { return pPoint != nullptr; });
        if (bStale)
        {
            if (pModel != nullptr)
                pModel->RemoveControlPoints(this, true);
            ReleaseControlPointObjects();
        }
        record.m_vManipulators.assign(k, nullptr);
        if (source.m_vControlPointOffsets.size() != k)
            source.m_vControlPointOffsets.assign(k, ZelVector3());
    }
    if (source.m_vControlPointStyles.size() != k)
        source.m_vControlPointStyles.resize(k, CControlPoint::kCorner);

    const ZelMatrix3 F = MultiplyFrames(GetHandDrawnFrame(), m_matFrame);
    float fScale = GetSizeScalar();
    if (source.m_fStartSizeScalar != 0.0f)
        fScale /= source.m_fStartSizeScalar;
    // The markers follow the sunk spine.
    ZelVector3 vSink;
    if (!m_vLods.empty() && m_vLods[0].m_apParts[0] && m_vLods[0].m_apParts[0]->m_vSpine.size() > 1)
        vSink = FrameAxis(m_vLods[0].m_apParts[0]->m_vSpine[1].m_mFrame, 2) * GetScaledSink();

    for (size_t i = 0; i < k; ++i)
    {
        CControlPoint* pPoint = bRebuild ? new CControlPoint() : record.m_vManipulators[i];
        if (pPoint == nullptr)
            continue;
        const ZelVector3 vBase = (F * source.m_vTransformedControlPoints[i]) * fScale + m_vecPosition;
        // The owner first: the placement's own move is then not taken for a drag.
        pPoint->SetNode(this);
        pPoint->SetIndex(static_cast<int>(i));
        pPoint->SetName(ZelFormat("cp.%d", static_cast<int>(i)).c_str());
        pPoint->Place(source.m_vTransformedControlPoints[i], record.m_vControlPointPositions[i], vBase);
        pPoint->SetStyle(source.m_vControlPointStyles[i]);
        pPoint->SetFrames(source.m_matStart, record.m_matStartFrame);
        pPoint->SetDrawOffset(-vSink);
        if (bRebuild)
        {
            record.m_vManipulators[i] = pPoint;
            if (pModel != nullptr)
                pModel->AddControlPoint(pPoint);
        }
    }
    if (bRebuild)
        LinkControlPoints(record.m_vManipulators);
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
    float fScratch = 0.0f;
    const uint32_t uiSide = nPart == 2 ? 1u : 0u;
    // The placement query of this node answers for its own children; asking
    // it from a const pick leaves the node's state as it was.
    auto* pSelf = const_cast<CSpineNode*>(this);
    if (!pSelf->ComputeChildFrame(fPercent, 0.0f, vSpot, G, second, fScratch, nullptr, uiSide, m_pGenerator, false))
        return false;
    fFrom = fPercent;

    // Where the view ray meets the plane through the spot across the view.
    const ZelVector3 vNormal = Normalised(Cross(vAxisB, vAxisA));
    const float fFacing = Dot(vView, vNormal);
    if (fFacing >= 0.0f)
        return false;
    const ZelVector3 vOrigin = vPoint - vView * kRayBack;
    const float h = -(Dot(vNormal, vOrigin) - Dot(vNormal, vClosest)) / fFacing;
    if (h < 0.0f)
        return false;
    ZelMatrix3 inverse = G;
    if (!inverse.Invert())
        return false;
    const ZelVector3 w = inverse * (vOrigin + vView * h - vClosest);
    fTo = std::atan2(w.x, w.y) / -kTwoPi;
    return true;
}
