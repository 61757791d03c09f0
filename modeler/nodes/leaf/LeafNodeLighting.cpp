// The points a leaf's lighting normal turns away from: a point on one of its
// ancestors picked by the generator's parent-curve reference, or the
// anatomical point part of the way back towards the tree's base.

#include "nodes/leaf/LeafNode.h"

#include "CSplineProperty.h"
#include "ZelMatrix3.h"
#include "node/CNodeGenerator.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// Nodes of the root "Tree" generator mark the tree's base.
bool IsTreeRoot(const CNode* pNode)
{
    return pNode->m_pGenerator != nullptr && pNode->m_pGenerator->GetLevel() == 0;
}

// The point at fraction fStart (angle 0) along the node; false when the
// node has none there.
bool PointOn(CNode* pNode, float fStart, uint32_t uiSeedId, ZelVector3& vPoint)
{
    ZelMatrix3 frame;
    ZelMatrix3 startFrame;
    float fRootDistance = 0.0f;
    return pNode->ComputeChildFrame(fStart, 0.0f, vPoint, frame, startFrame, fRootDistance, nullptr, uiSeedId,
                                    nullptr, true);
}
} // namespace

bool CLeafNode::GetLightingAnchor(ZelVector3& vAnchor) const
{
    const NodePropertyRecord* pStyle = Records().GetPropertyRecord(kGlobalStyle);
    if (pStyle != nullptr && pStyle->GetOptionIndex() == kGlobalStyleAnatomical)
    {
        vAnchor = GetAnatomicalPoint(RecordFloat(kGlobalAnchor));
        return true;
    }

    // K + 1 steps up the node ancestors, K the parent level the generator's
    // reference curve names.
    int64_t nSteps = 1;
    if (m_pGenerator != nullptr)
    {
        const std::vector<ZelProperty*>& properties = m_pGenerator->GetDerivedProperties();
        if (static_cast<size_t>(kGlobalReference) < properties.size())
        {
            if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(properties[kGlobalReference]))
                nSteps = static_cast<int64_t>(static_cast<int32_t>(pCurve->GetParentLevel())) + 1;
        }
    }
    // A walk that stays at the leaf finds nothing: a leaf hosts no points.
    CNode* pNode = nSteps > 0 ? GetParentNode() : nullptr;
    for (int64_t i = 1; pNode != nullptr && i < nSteps; ++i)
    {
        CNode* pParent = pNode->GetParentNode();
        if (pParent == nullptr)
            break;
        pNode = pParent;
    }
    const float fStart = std::clamp(RecordFloat(kGlobalReference), 0.0f, 1.0f);
    if (pNode != nullptr && PointOn(pNode, fStart, m_uiSeedId, vAnchor))
        return true;
    vAnchor = ZelVector3();
    return false;
}

ZelVector3 CLeafNode::GetAnatomicalPoint(float f) const
{
    f = std::clamp(f, 0.01f, 0.99f);
    const float fLeafDistance = m_fPlacementScratch;
    ZelVector3 vResult;
    if (!(fLeafDistance > 0.0f))
        return vResult;

    const bool bGrowing = HasLeafFlag(kFlagGrowing);
    const float fTarget = fLeafDistance * (1.0f - f);
    float fGrowthScale = 1.0f;
    for (CNode* pAncestor = GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
    {
        if (!IsTreeRoot(pAncestor))
            vResult = pAncestor->GetPosition();
        if (bGrowing)
            fGrowthScale *= pAncestor->GetSpineScale();
        const float fStart = pAncestor->m_fPlacementScratch;
        const float fLength = pAncestor->GetLength();
        ZelVector3 vPoint;
        if (fStart < fTarget && fLength > 0.0f && PointOn(pAncestor, (fTarget - fStart) / fLength, m_uiSeedId, vPoint))
        {
            vResult = vPoint;
            break;
        }
    }

    // A growing tree: the point scales about the base of the outermost
    // ancestor below the root.
    if (bGrowing)
    {
        const CNode* pBase = nullptr;
        for (const CNode* pAncestor = GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
        {
            if (!IsTreeRoot(pAncestor))
                pBase = pAncestor;
        }
        if (pBase != nullptr)
            vResult = pBase->GetPosition() + (vResult - pBase->GetPosition()) * fGrowthScale;
    }
    return vResult;
}
