// The leaf's geometry per level of detail: which levels keep the leaf, the
// skin of each level, and every vertex's level-of-detail position, the
// point it moves to as the view blends towards the next level (cards grow,
// leaves gone at the next level collapse). Positions are relative to the
// leaf's anchor, so the anchor is the origin of every rule here.

#include "nodes/leaf/LeafNode.h"

#include "ZelDisplayObject.h"
#include "ZelMatrix3.h"
#include "meshing/ScopedMeshPhase.h"
#include "node/Bone.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"

#include <algorithm>
#include <cmath>

namespace
{
// Fraction of level i of n: 0 for the first, 1 for the last, 0 alone.
float LodFraction(size_t i, size_t n)
{
    return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}

bool IsAbsent(const LeafLod& lod)
{
    return (lod.uFlags & LeafLod::kFlagAbsent) != 0;
}

// The mean position of a skin's vertices.
ZelVector3 Centroid(const NodeSkin& skin)
{
    ZelVector3 vSum;
    const NodeSkinVertex* pVertices = skin.GetVertices();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
        vSum += ZelVector3::Load(pVertices[i].m_afPosition);
    return vSum / static_cast<float>(skin.GetVertexCount());
}
} // namespace

size_t CLeafNode::GetGeometryLodCount() const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    if (pModel == nullptr || !pModel->IsLodEnabled())
        return 1;
    return static_cast<size_t>(std::max(pModel->GetLodCount(), 1));
}

void CLeafNode::ComputeGeometry()
{
    ScopedMeshPhase phase(MeshPhase::kLeaves);
    SetStateFlag(kStateHasSkin, false);
    // A degraded interaction without skin compute keeps the skins and bounds
    // of the last full compute.
    const ModelComputeState* pState = GetModelComputeState();
    if (pState != nullptr && pState->m_bDegradingInteractively && pState->m_bDegradationEnabled &&
        !pState->m_bInteractiveAllowSkinCompute)
        return;
    if (!HasStateFlag(kStateValidPosition))
    {
        UpdateBounds();
        return;
    }

    const size_t n = GetGeometryLodCount();
    if (n != m_vecLods.size())
    {
        FreeLodSkins();
        m_vecLods.clear();
        m_vecLods.resize(n);
    }

    if (GetLeafMeshId() == 0)
    {
        ZelVector3 vNormal;
        ZelVector3 vBinormal;
        ZelVector3 vTangent;
        SetUpCard(vNormal, vBinormal, vTangent);
        for (size_t i = 0; i < n; ++i)
            BuildCardLod(m_vecLods[i], LodFraction(i, n), vNormal, vBinormal, vTangent);
    }
    else
    {
        const int nMesh = GetLeafMeshId();
        ZelMatrix3 orientation;
        orientation.SetIdentity();
        ZelVector3 vZRow;
        ZelVector3 vYRow;
        ZelVector3 vXRow;
        SetUpMeshLeaf(nMesh, orientation, vZRow, vYRow, vXRow);
        for (size_t i = 0; i < n; ++i)
            BuildMeshLod(nMesh, m_vecLods[i], LodFraction(i, n), orientation);
    }

    const NodeSkin* pFirst = m_vecLods[0].pSkin.get();
    const bool bFirstHasVertices = pFirst != nullptr && pFirst->GetVertexCount() > 0;
    const ZelVector3 vCentroid = n > 1 && bFirstHasVertices ? Centroid(*pFirst) : ZelVector3();
    const size_t nPresent = static_cast<size_t>(
        std::count_if(m_vecLods.begin(), m_vecLods.end(), [](const LeafLod& lod) { return !IsAbsent(lod); }));
    const bool bEverywhere = nPresent == n;
    const LodMotion motion = ReadLodMotion();

    for (size_t i = 0; i < n; ++i)
    {
        LeafLod& lod = m_vecLods[i];
        if (IsAbsent(lod) || !lod.pSkin)
            continue;
        const float t0 = LodFraction(i, n);
        const float t1 = n > 1 ? std::min(static_cast<float>(i + 1) / static_cast<float>(n - 1), 1.0f) : 1.0f;
        const bool bCollapse = !bFirstHasVertices || (i + 1 < n && IsAbsent(m_vecLods[i + 1]));
        NodeSkinVertex* pVertices = lod.pSkin->GetVertices();
        for (uint32_t v = 0; v < lod.pSkin->GetVertexCount(); ++v)
        {
            NodeSkinVertex& vertex = pVertices[v];
            if (bCollapse)
                CollapseVertex(motion, vCentroid, vertex);
            else if (bEverywhere)
                GrowVertex(motion, vCentroid, vertex, t0, t1);
            else
                std::copy(vertex.m_afPosition, vertex.m_afPosition + 3, vertex.m_afLodPosition);
        }
    }
    UpdateBounds();
}

bool CLeafNode::IsAbsentAtLod(float t) const
{
    // Size rank: 0 for the generator's largest leaf, 1 for its smallest.
    float fRank = 1.0f;
    if (m_pGenerator != nullptr)
    {
        const float* pRange = GetLodBasis(m_pGenerator);
        if (pRange != nullptr && pRange[0] != pRange[1])
            fRank = 1.0f - (RecordFloat(kLeavesSize) - pRange[1]) / (pRange[0] - pRange[1]);
    }

    const int32_t nOverride = RecordEditInt(kKeepOverride);
    if (nOverride == 1)
        return false;
    if (nOverride == 2 && t == 1.0f)
        return true;

    // The leaf's place in the keep curve: position and size rank blended,
    // shifted by the fuzziness and wrapped into [0, 1].
    const float fPosition = 1.0f - RecordFloat(kLodPositionInfluence);
    float u = RecordFloat(kLodFuzziness) + fPosition + (fRank - fPosition) * RecordFloat(kLodSizeInfluence);
    u -= std::trunc(u);
    if (u < 0.0f)
        u += 1.0f;
    u = std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, 1.0f);

    const float fChance = std::clamp(RecordCurve(kLodKeep, u), 0.0f, 1.0f);
    const float fKeep = RecordFloat(kLodKeep);
    const float fKept = fKeep + (1.0f - fKeep) * RecordCurve(kLodKeep, t);
    return fChance < 1.0f - fKept;
}

CLeafNode::LodMotion CLeafNode::ReadLodMotion() const
{
    // A facing leaf collapses to its anchor and grows evenly about it.
    const bool bFacing = HasLeafFlag(kFlagFacing);
    LodMotion motion;
    motion.fCollapsePoint = bFacing ? 0.0f : RecordFloat(kCollapsePoint);
    motion.fCollapseLine = bFacing ? 0.0f : RecordFloat(kCollapseLine);
    // A size scale below 1 counts as 1: the leaf keeps its size.
    motion.fSizeScale = std::max(1.0f, RecordFloat(kLodSizeScale));
    motion.vGrowAxes = bFacing ? ZelVector3(1.0f, 1.0f, 1.0f)
                               : ZelVector3(RecordFloat(kGrowScaleX), RecordFloat(kGrowScaleY),
                                            RecordFloat(kGrowScaleZ));
    motion.fGrowPoint = bFacing ? 0.0f : RecordFloat(kGrowPoint);
    return motion;
}

void CLeafNode::CollapseVertex(const ZelVector3& vCentroid, NodeSkinVertex& vertex) const
{
    CollapseVertex(ReadLodMotion(), vCentroid, vertex);
}

void CLeafNode::GrowVertex(const ZelVector3& vCentroid, NodeSkinVertex& vertex, float t0, float t1) const
{
    GrowVertex(ReadLodMotion(), vCentroid, vertex, t0, t1);
}

void CLeafNode::CollapseVertex(const LodMotion& motion, const ZelVector3& vCentroid, NodeSkinVertex& vertex)
{
    // The line through the anchor and the centroid; the up axis when the
    // centroid sits on the anchor (or too close to it to divide by).
    ZelVector3 vLine = vCentroid;
    if (!(Dot(vLine, vLine) > 0.0f))
        vLine = ZelVector3(0.0f, 1.0f, 0.0f);
    const ZelVector3 vTarget = 2.0f * motion.fCollapsePoint * vCentroid;
    const ZelVector3 vPosition = ZelVector3::Load(vertex.m_afPosition);
    const ZelVector3 vOnLine = (Dot(vPosition, vLine) / Dot(vLine, vLine)) * vLine;
    (vTarget + (vOnLine - vTarget) * motion.fCollapseLine).Store(vertex.m_afLodPosition);
}

void CLeafNode::GrowVertex(const LodMotion& motion, const ZelVector3& vCentroid, NodeSkinVertex& vertex, float t0,
                           float t1)
{
    const ZelVector3 vGrowPoint = 2.0f * motion.fGrowPoint * vCentroid;
    const ZelVector3 vPosition = ZelVector3::Load(vertex.m_afPosition);
    const ZelVector3 vGrown = vGrowPoint + (vPosition - vGrowPoint) * motion.fSizeScale - vPosition;
    const ZelVector3 vDelta(vGrown.x * motion.vGrowAxes.x, vGrown.y * motion.vGrowAxes.y,
                            vGrown.z * motion.vGrowAxes.z);
    (vPosition + vDelta * t0).Store(vertex.m_afPosition);
    (vPosition + vDelta * t1).Store(vertex.m_afLodPosition);
}

void CLeafNode::FinishGeometry(int nLod, Bone* pRoot)
{
    const ZelDisplayObject* pGenerator = m_pGenerator != nullptr ? m_pGenerator->AsDisplayObject() : nullptr;
    const bool bSkipped = IsNodeDeleted() || IsDisabled() || IsHidden() ||
                          (pGenerator != nullptr && pGenerator->IsHidden());
    if (!bSkipped && pRoot != nullptr && nLod >= 0 && static_cast<size_t>(nLod) < m_vecLods.size())
    {
        LeafLod& lod = m_vecLods[static_cast<size_t>(nLod)];
        if (lod.pSkin && !IsAbsent(lod))
            lod.pSkin->SetBoneId(pRoot->m_nID);
    }
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (CNode* pNode = dynamic_cast<CNode*>(pChild))
            pNode->FinishGeometry(nLod, pRoot);
    }
}
