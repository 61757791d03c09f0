// What a subdivision branch gives the bound and bake passes: the patch
// quads of a failed attachment, and the skins' bounds and occlusion
// samples. The drawing is in SubDivDrawing.cpp, the lightmap passes in
// SubDivNodeLightmap.cpp.

#include "nodes/subdiv/SubDivNode.h"

#include "ZelBox.h"

#include <algorithm>

namespace
{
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

CageWireRenderer::WireQuads CSubDivNode::BuildPatchQuads(const ZelRgba& color) const
{
    CageWireRenderer::WireQuads quads;
    if (m_bAttachFailed == 0)
        return quads;
    quads.m_fLineWidth = 1.0f;
    quads.m_bOffset = false;
    quads.m_vCorners.reserve(m_vecPatches.size() * 12);
    for (const SkinPatch& patch : m_vecPatches)
    {
        for (const SkinPatchCorner& corner : patch.m_aCorners)
            quads.m_vCorners.insert(quads.m_vCorners.end(), corner.m_afPosition, corner.m_afPosition + 3);
        quads.m_vColors.push_back(color);
    }
    return quads;
}

void CSubDivNode::ExpandBounds(ZelBox& box) const
{
    CNode::ExpandBounds(box);
    if (!IsActiveInTree())
        return;
    m_sBranchSkin.ExpandBounds(box);
    m_sCapSkin.ExpandBounds(box);
}

void CSubDivNode::ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex)
{
    // The same order as GatherOcclusionGeometry: children, branch, cap.
    CNode::ApplyOcclusion(nLod, nMask, results, nIndex);
    if (!IsActiveInTree() || (nMask & 1) == 0)
        return;
    ApplySamples(m_sBranchSkin, results, nIndex);
    ApplySamples(m_sCapSkin, results, nIndex);
}
