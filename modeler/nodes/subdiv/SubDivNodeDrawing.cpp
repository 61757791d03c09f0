// What a subdivision branch gives the bound passes: the patch quads of a
// failed attachment, and the skins' bounds. The drawing is in
// SubDivDrawing.cpp, the bake passes are SubDivOcclusionPass and
// SubDivLightmapPass.

#include "nodes/subdiv/SubDivNode.h"

#include "ZelBox.h"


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
