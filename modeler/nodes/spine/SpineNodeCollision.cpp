// The spine node's answers to the tree model's collision-primitive
// generation (the capsule around the lower part of its spine and whether its
// fronds are meshes, which then get a bounding sphere like leaves) and to the
// mesh asset made from the selection (its geometry of one category).

#include "nodes/spine/SpineNode.h"

#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
bool HasGeometry(const NodeSkin* pSkin)
{
    return pSkin != nullptr && pSkin->GetVertexCount() > 0;
}

// How far the point lies from the capsule's axis line through vStart: the
// sine of its angle to the axis times its distance from the start. Without
// an axis the whole distance counts, so the point stays enclosed.
float DistanceFromAxis(const ZelVector3& vPoint, const ZelVector3& vStart, const ZelVector3& vAxis)
{
    const ZelVector3 vOffset = vPoint - vStart;
    const float fAxisLength = Length(vAxis);
    if (fAxisLength == 0.0f)
        return Length(vOffset);
    return Length(Cross(vOffset, vAxis)) / fAxisLength;
}
} // namespace

bool CSpineNode::AddCollisionPrimitives(float fEncompass, ZelVector3& vStart, ZelVector3& vEnd, float& fRadius) const
{
    fRadius = 0.0f;
    if (!IsActiveInTree() || m_mesh.m_vLods.empty() || !m_mesh.m_vLods[0].m_apParts[0])
        return false;
    const SpineLod& lod = m_mesh.m_vLods[0];
    const SpinePart& main = *lod.m_apParts[0];
    if (main.m_vSpine.empty())
        return false;
    const bool bBranch = !lod.m_bNoBranch && HasGeometry(main.m_pBranchSkin.get());
    const bool bFronds =
        !lod.m_bNoFronds && (HasGeometry(main.m_pFrondSkin.get()) || HasGeometry(main.m_pFrondMeshSkin.get()));
    if (!bBranch && !bFronds)
        return false;

    vStart = main.m_vSpine[0].m_vPosition;
    vEnd = vStart;
    // The points below the fraction, and the end: the last such point of the
    // spine, or on a bifurcated spine the middle between the forks' last ones.
    std::vector<const SpineVertex*> taken;
    taken.reserve(main.m_vSpine.size());
    for (const SpineVertex& point : main.m_vSpine)
    {
        if (point.m_fPercent > fEncompass)
            break;
        taken.push_back(&point);
        vEnd = point.m_vPosition;
    }
    const SpinePart* pLeft = lod.m_apParts[1].get();
    const SpinePart* pRight = lod.m_apParts[2].get();
    if (m_shape.IsBifurcated() && pLeft != nullptr && pRight != nullptr)
    {
        const size_t nForkPoints = std::min(pLeft->m_vSpine.size(), pRight->m_vSpine.size());
        for (size_t i = 0; i < nForkPoints; ++i)
        {
            const SpineVertex& left = pLeft->m_vSpine[i];
            const SpineVertex& right = pRight->m_vSpine[i];
            if (left.m_fPercent > fEncompass || right.m_fPercent > fEncompass)
                break;
            taken.push_back(&left);
            taken.push_back(&right);
            vEnd = (left.m_vPosition + right.m_vPosition) * 0.5f;
        }
    }
    if (taken.empty())
        return false;

    const ZelVector3 vAxis = vEnd - vStart;
    for (const SpineVertex* pPoint : taken)
        fRadius = std::max(fRadius, DistanceFromAxis(pPoint->m_vPosition, vStart, vAxis) + 2.0f * pPoint->m_fRadius);
    if (RecordValues().Bool(kGeometryTypesFrond))
        fRadius = std::max(fRadius, lod.m_fFrondExtent);

    // The skins were moved down by the sink along the spine's base direction
    // (SpineLevelSkins::ApplySink); the capsule follows them.
    const ZelVector3 vDirection = main.m_vSpine[main.m_vSpine.size() > 1 ? 1 : 0].m_mFrame.Column(2);
    const ZelVector3 vSink = GetScaledSink() * vDirection;
    vStart -= vSink;
    vEnd -= vSink;
    return true;
}

bool CSpineNode::DrawsFrondsAsMeshes() const
{
    return RecordValues().Bool(kGeometryTypesFrond) && m_mesh.m_nFrondMesh != 0;
}

bool CSpineNode::CreateMeshAssetGeometry(int nCategory, int nLod, std::vector<NodeSkinVertex>& vertices,
                                         std::vector<uint32_t>& indices, int& nMaterialId, bool) const
{
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_mesh.m_vLods.size() || !IsActiveInTree())
        return false;
    const SpineLod& lod = m_mesh.m_vLods[static_cast<size_t>(nLod)];
    switch (nCategory)
    {
        case 0:
            nMaterialId = m_mesh.m_nBranchMaterial;
            break;
        case 2:
            nMaterialId = m_mesh.m_nCapMaterial;
            break;
        case 4:
            nMaterialId = m_mesh.m_nFrondMaterial;
            break;
        default:
            return false;
    }
    std::vector<NodeSkinVertex> pieceVertices;
    std::vector<uint32_t> pieceIndices;
    for (int p = 0; p < m_shape.VisitedPartCount(); ++p)
    {
        const SpinePart* pPart = lod.m_apParts[p].get();
        if (pPart == nullptr)
            continue;
        const NodeSkin* pSkin = nullptr;
        if (nCategory == 0 && !lod.m_bNoBranch)
            pSkin = pPart->m_pBranchSkin.get();
        else if (nCategory == 2 && !lod.m_bNoCap && pPart->m_pCap)
            pSkin = &pPart->m_pCap->m_sSkin;
        else if (nCategory == 4 && !lod.m_bNoFronds)
        {
            // The mesh fronds when they hold faces, else the frond strips.
            const NodeSkin* pMesh = pPart->m_pFrondMeshSkin.get();
            pSkin = pMesh != nullptr && pMesh->GetIndexCount() > 0 ? pMesh : pPart->m_pFrondSkin.get();
        }
        if (pSkin == nullptr)
            continue;
        pieceVertices.clear();
        pieceIndices.clear();
        pSkin->CopyVerticesOut(pieceVertices, pieceIndices);
        const uint32_t uiOffset = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), pieceVertices.begin(), pieceVertices.end());
        for (uint32_t uiIndex : pieceIndices)
            indices.push_back(uiIndex + uiOffset);
    }
    return !indices.empty();
}
