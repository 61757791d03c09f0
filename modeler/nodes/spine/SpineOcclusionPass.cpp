// The ambient-occlusion bake's two walks over a spine node's geometry of a
// level. The gather appends one sample point per vertex; the write-back
// hands the bake's results (four floats each) back to the same vertices in
// the same order, so both walk one enumeration of the vertices.

#include "nodes/spine/SpineOcclusionPass.h"

#include "nodes/spine/SpineNode.h"

#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>

namespace
{
// What a visited vertex is to the bake.
enum class SampleKind
{
    Branch,
    Border, // the cap's border ring in the branch skin
    CapRing,
    Frond
};

// The n - 1 vertices of a ring from nFirst on (the last one repeats the
// first at the texture seam and takes the first's result), as far as the
// skin holds them.
template <class Visit> void VisitRing(NodeSkin& skin, int64_t nFirst, int32_t n, SampleKind eKind, Visit& visit)
{
    const int64_t nVertices = skin.GetVertexCount();
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (int64_t j = 0; j + 1 < n; ++j)
    {
        const int64_t v = nFirst + j;
        if (v < 0 || v >= nVertices)
            continue;
        const int64_t nTwin = nFirst + n - 1;
        NodeSkinVertexExtra* pTwin = j == 0 && nTwin < nVertices ? &pExtras[nTwin] : nullptr;
        visit(pVertices[v], pExtras[v], eKind, pTwin);
    }
}

// Every vertex the bake samples at one level, in bake order: per part the
// branch rings, the cap's border ring and rings, then the frond geometry.
template <class Visit> void VisitOcclusionVertices(SpineLod& lod, int nParts, int nMask, Visit&& visit)
{
    for (int p = 0; p < nParts; ++p)
    {
        SpinePart* pPart = lod.m_apParts[p].get();
        if (pPart == nullptr)
            continue;
        NodeSkin* pBranch = pPart->m_pBranchSkin.get();
        if ((nMask & 1) != 0 && !lod.m_bNoBranch && pBranch != nullptr)
        {
            for (const SpineVertex& point : pPart->m_vSpine)
                VisitRing(*pBranch, point.m_nFirstRingVertex, point.m_nRingVertexCount, SampleKind::Branch, visit);
        }
        if ((nMask & 1) != 0 && !lod.m_bNoCap && pPart->m_pCap)
        {
            if (pBranch != nullptr && !pPart->m_vSpine.empty())
            {
                const SpineVertex& last = pPart->m_vSpine.back();
                const int64_t nBorder = static_cast<int64_t>(last.m_nFirstRingVertex) + last.m_nRingVertexCount;
                if (last.m_nRingVertexCount > 1 && nBorder < pBranch->GetVertexCount())
                    VisitRing(*pBranch, nBorder, last.m_nRingVertexCount, SampleKind::Border, visit);
            }
            for (CapRing& ring : pPart->m_pCap->m_aRings)
            {
                const size_t n = std::min(ring.m_aVertices.size(), ring.m_aExtras.size());
                for (size_t i = 0; i < n; ++i)
                    visit(*ring.m_aVertices[i], *ring.m_aExtras[i], SampleKind::CapRing, nullptr);
            }
        }
        if ((nMask & 2) != 0 && !lod.m_bNoFronds)
        {
            NodeSkin* pMesh = pPart->m_pFrondMeshSkin.get();
            NodeSkin* pFrond = pMesh != nullptr && pMesh->GetIndexCount() > 0 ? pMesh : pPart->m_pFrondSkin.get();
            if (pFrond == nullptr)
                continue;
            for (uint32_t i = 0; i < pFrond->GetVertexCount(); ++i)
                visit(pFrond->GetVertices()[i], pFrond->GetExtras()[i], SampleKind::Frond, nullptr);
        }
    }
}
} // namespace

SpineOcclusionPass::SpineOcclusionPass(CSpineNode& node)
    : NodeChildrenOcclusionPass(node)
    , m_node(node)
{
}

void SpineOcclusionPass::GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions,
                                                 std::vector<float>& normals, std::vector<uint8_t>& twoSided)
{
    NodeChildrenOcclusionPass::GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
    if (!m_node.IsActiveInTree() || (nMask & 3) == 0 || nLod < 0 ||
        static_cast<size_t>(nLod) >= m_node.m_mesh.m_vLods.size())
        return;
    const uint8_t uiBranch = ShowsBothSides(m_node, m_node.m_mesh.m_nBranchMaterial) ? 1 : 0;
    const uint8_t uiCap = ShowsBothSides(m_node, m_node.m_mesh.m_nCapMaterial) ? 1 : 0;
    const uint8_t uiFrond = ShowsBothSides(m_node, m_node.m_mesh.m_nFrondMaterial) ? 1 : 0;
    const bool bLeafStyle = m_node.HasLeafStyleFronds();
    VisitOcclusionVertices(
        m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)], m_node.m_shape.VisitedPartCount(), nMask,
        [&](const NodeSkinVertex& vertex, const NodeSkinVertexExtra&, SampleKind eKind, const NodeSkinVertexExtra*) {
            ZelVector3 vPoint = ZelVector3::Load(vertex.m_afPosition);
            uint8_t uiFlag = 0;
            switch (eKind)
            {
                case SampleKind::Branch:
                    uiFlag = uiBranch;
                    break;
                case SampleKind::Border:
                    uiFlag = uiCap;
                    break;
                case SampleKind::CapRing:
                    uiFlag = 0;
                    break;
                case SampleKind::Frond:
                    uiFlag = uiFrond;
                    if (bLeafStyle)
                        vPoint += ZelVector3::Load(vertex.m_afAnchor);
                    break;
            }
            positions.insert(positions.end(), {vPoint.x, vPoint.y, vPoint.z});
            normals.insert(normals.end(), vertex.m_afNormal, vertex.m_afNormal + 3);
            twoSided.push_back(uiFlag);
        });
}

void SpineOcclusionPass::ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex)
{
    NodeChildrenOcclusionPass::ApplyOcclusion(nLod, nMask, results, nIndex);
    if (!m_node.IsActiveInTree() || (nMask & 3) == 0 || nLod < 0 ||
        static_cast<size_t>(nLod) >= m_node.m_mesh.m_vLods.size())
        return;
    VisitOcclusionVertices(
        m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)], m_node.m_shape.VisitedPartCount(), nMask,
        [&](const NodeSkinVertex&, NodeSkinVertexExtra& extra, SampleKind, NodeSkinVertexExtra* pTwin) {
            // Results are never read past the list.
            if (nIndex + 4 > results.size())
                return;
            std::copy_n(results.begin() + static_cast<std::ptrdiff_t>(nIndex), 4, extra.m_afAmbientOcclusion);
            if (pTwin != nullptr)
                std::copy_n(extra.m_afAmbientOcclusion, 4, pTwin->m_afAmbientOcclusion);
            nIndex += 4;
        });
}

void SpineOcclusionPass::GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum,
                                                float& fMaximum) const
{
    NodeChildrenOcclusionPass::GetOcclusionParameters(fOffset, fContrast, fMinimum, fMaximum);
    float* const apTargets[] = {&fOffset, &fContrast, &fMinimum, &fMaximum};
    for (int i = 0; i < 4; ++i)
    {
        if (const NodePropertyRecord* pRecord =
                m_node.Records().GetPropertyRecord(CSpineNode::kAmbientOcclusionOffset + i))
            *apTargets[i] = pRecord->GetFloat();
    }
}
