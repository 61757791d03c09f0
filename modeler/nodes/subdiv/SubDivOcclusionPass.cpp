/*
 * Feeds a subdivision branch's two skins to the ambient-occlusion bake and writes the baked
 * samples back into them. Gathering appends plain float lists, and applying walks the result list
 * with a running index that the whole tree shares. Nothing in the lists says which skin a sample
 * belongs to, so both walks must visit the same skins in the same order, with the same vertex
 * counts in between.
 */
#include "nodes/subdiv/SubDivOcclusionPass.h"

#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeSkinVertex.h"
#include "nodes/subdiv/SubDivNode.h"

#include <algorithm>

namespace
{
// Adds three position floats, three normal floats and one two-sided flag per vertex, so the three
// lists stay in step.
void AppendSkin(const NodeSkin& skin, bool bTwoSided, std::vector<float>& positions, std::vector<float>& normals,
                std::vector<uint8_t>& twoSided)
{
    const uint32_t uiCount = skin.GetVertexCount();
    const NodeSkinVertex* pVertices = skin.GetVertices();
    // Widening the count before multiplying keeps the product from wrapping in 32 bits.
    positions.reserve(positions.size() + 3 * size_t{uiCount});
    normals.reserve(normals.size() + 3 * size_t{uiCount});
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        positions.insert(positions.end(), pVertices[i].m_afPosition, pVertices[i].m_afPosition + 3);
        normals.insert(normals.end(), pVertices[i].m_afNormal, pVertices[i].m_afNormal + 3);
    }
    twoSided.insert(twoSided.end(), uiCount, bTwoSided ? 1 : 0);
}

// Takes four floats per vertex and moves nIndex on by four. A 10-vertex branch skin starting at 0
// uses floats 0 to 39, and the cap skin goes on at 40. If the results run out, the remaining
// vertices keep their old values.
void ApplySamples(NodeSkin& skin, const std::vector<float>& results, size_t& nIndex)
{
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    const uint32_t n = skin.GetVertexCount();
    // Samples are never read past the list.
    for (uint32_t i = 0; i < n && nIndex + 4 <= results.size(); ++i, nIndex += 4)
        std::copy(results.begin() + static_cast<std::ptrdiff_t>(nIndex),
                  results.begin() + static_cast<std::ptrdiff_t>(nIndex + 4), pExtras[i].m_afAmbientOcclusion);
}
} // namespace

SubDivOcclusionPass::SubDivOcclusionPass(CSubDivNode& node)
    : NodeChildrenOcclusionPass(node)
    , m_node(node)
{
}

void SubDivOcclusionPass::GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions,
                                                  std::vector<float>& normals, std::vector<uint8_t>& twoSided)
{
    NodeChildrenOcclusionPass::GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
    if (!m_node.IsActiveInTree() || (nMask & 1) == 0)
        return;
    const bool bBranchTwoSided = ShowsBothSides(m_node, m_node.m_nBranchMaterial);
    const bool bCapTwoSided = ShowsBothSides(m_node, m_node.m_nCapMaterial);
    AppendSkin(m_node.m_sBranchSkin, bBranchTwoSided, positions, normals, twoSided);
    AppendSkin(m_node.m_sCapSkin, bCapTwoSided, positions, normals, twoSided);
}

void SubDivOcclusionPass::ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex)
{
    // The same order as GatherOcclusionGeometry: children, branch, cap.
    NodeChildrenOcclusionPass::ApplyOcclusion(nLod, nMask, results, nIndex);
    // Has to match the condition in GatherOcclusionGeometry; otherwise the samples of later nodes
    // would land on the wrong vertices.
    if (!m_node.IsActiveInTree() || (nMask & 1) == 0)
        return;
    ApplySamples(m_node.m_sBranchSkin, results, nIndex);
    ApplySamples(m_node.m_sCapSkin, results, nIndex);
}

void SubDivOcclusionPass::GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum,
                                                 float& fMaximum) const
{
    fOffset = m_node.RecordFloat(CSubDivNode::kAmbientOcclusionOffset);
    fContrast = m_node.RecordFloat(CSubDivNode::kAmbientOcclusionContrast);
    fMinimum = m_node.RecordFloat(CSubDivNode::kAmbientOcclusionMin);
    fMaximum = m_node.RecordFloat(CSubDivNode::kAmbientOcclusionMax);
}
