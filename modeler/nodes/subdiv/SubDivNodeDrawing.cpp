// What a subdivision branch gives the drawing and bound passes: its two
// skins (kinds 1 and 3), the patch quads of a failed attachment, the
// normals and hints of a selected branch, and the skins' bounds. The bake
// passes are SubDivOcclusionPass and SubDivLightmapPass.

#include "nodes/subdiv/SubDivNode.h"

#include "ZelBox.h"
#include "ZelImmediateModeBuffer.h"
#include "HostServices.h"
#include "node/AssetLibrary.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawTable.h"
#include "node/OverlayRenderer.h"
#include "node/RenderBatch.h"
#include "nodes/SkinFrameRenderer.h"

#include <algorithm>

namespace
{
const int kBranchSkinKind = 1;
const int kCapSkinKind = 3;
const std::uint32_t kNoShadingA = 0x4000;
const std::uint32_t kNoShadingB = 0x8000;
const int kSpaceKey = 0x20;
const std::uint32_t kDrawHints = 0x80;
const std::uint32_t kDrawNormals = 0x100;
const int kPrimitivePoints = 0;
const int kPrimitiveLineStrip = 1;

const ZelDisplayObject* GeneratorObject(const CNode& node)
{
    const CNodeGenerator* pGenerator = node.GetGenerator();
    return pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
}

bool IsSelectedWithGenerator(const CNode& node)
{
    const ZelDisplayObject* pGenerator = GeneratorObject(node);
    return node.IsSelected() || (pGenerator != nullptr && pGenerator->IsSelected());
}

bool IsHiddenWithGenerator(const CNode& node)
{
    const ZelDisplayObject* pGenerator = GeneratorObject(node);
    return node.IsHidden() || (pGenerator != nullptr && pGenerator->IsHidden());
}

// Disabled or deleted: the drawing passes skip the node and its subtree.
bool IsRemovedFromDrawing(const CNode& node)
{
    return node.HasNodeFlag(CNode::kNodeDisabled) || node.HasNodeFlag(CNode::kNodeDeleted);
}

const NodeDrawModel* DrawModelOf(const CNode& node)
{
    CNodeTreeModel* pModel = node.GetTreeModel();
    return pModel != nullptr ? pModel->GetDrawModel() : nullptr;
}

std::uint32_t DrawFlagsOf(const CNode& node)
{
    const NodeDrawModel* pDraw = DrawModelOf(node);
    return pDraw != nullptr ? pDraw->GetDrawFlags() : 0u;
}

// The patch quads are asked for by selecting the branch or its generator,
// by an isolation in the model, or by holding Space.
bool PatchQuadsAsked(const CNode& node)
{
    if (IsSelectedWithGenerator(node))
        return true;
    const NodeDrawModel* pDraw = DrawModelOf(node);
    if (pDraw != nullptr && pDraw->IsIsolationActive())
        return true;
    return node.GetHostServices().IsKeyDown(kSpaceKey);
}

// One skin of a geometry pass: the material filter, visibility and the
// selected-only target.
void AddSkinToBatches(CSubDivNode& node, NodeSkin& skin, int nSkinMaterial, int nMaterial, RenderBatch* pBatch,
                      RenderBatch* pSecond)
{
    if ((nMaterial != -1 && nMaterial != nSkinMaterial) || IsHiddenWithGenerator(node))
        return;
    const bool bSelected = IsSelectedWithGenerator(node);
    CNodeTreeModel* pModel = node.GetTreeModel();
    if (AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr)
        pAssets->FlagMaterialUse(nSkinMaterial, true, false, false);
    RenderBatch* pTarget = pBatch;
    if (pSecond != nullptr)
        pTarget = !bSelected ? nullptr : (node.IsEdited() ? pSecond : pBatch);
    if (pTarget != nullptr)
        pTarget->AddSkin(node.GetHostServices(), skin, false, false);
}

// One orange vertex with its index, for an immediate draw.
void AddHintVertex(ZelImmediateModeBuffer& buffer, const float* pPosition, int& nIndex)
{
    buffer.Color4(1.0f, 0.5f, 0.0f, 1.0f);
    buffer.Vertex3v(pPosition);
    buffer.AddIndex(nIndex++);
}

} // namespace

void CSubDivNode::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                              RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (ePass == GeometryPass::SubDiv || ePass == GeometryPass::SubDivCap)
    {
        if (IsRemovedFromDrawing(*this))
            return;
        if (ePass == GeometryPass::SubDiv)
            AddSkinToBatches(*this, m_sBranchSkin, m_nBranchMaterial, nMaterial, pBatch, pSecond);
        else
            AddSkinToBatches(*this, m_sCapSkin, m_nCapMaterial, nMaterial, pBatch, pSecond);
    }
    CNode::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

void CSubDivNode::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                      ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (IsRemoved())
        return;
    if (bRecurse)
        CNode::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, bSkip, bIncludeUnselected);
}

void CSubDivNode::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                      bool bSelectedOnly)
{
    if (IsRemovedFromDrawing(*this))
        return;
    const int nColumns = std::max(nThreadCount, 1);
    const bool bOwnThread = ((m_iNodeSeed % nColumns) + nColumns) % nColumns == nThread;
    if (pModel != nullptr && bOwnThread && !IsHiddenWithGenerator(*this) && !IsCulled() &&
        (!bSelectedOnly || IsSelectedWithGenerator(*this)))
    {
        const std::uint32_t uiFlags = DrawFlagsOf(*this);
        float afAo[4];
        GetOcclusionPass().GetOcclusionParameters(afAo[0], afAo[1], afAo[2], afAo[3]);
        const bool bShading = (uiFlags & (kNoShadingA | kNoShadingB)) == 0;
        const bool bCages = (uiFlags & NodeDrawTable::kFlagCagePreview) != 0;
        NodeSkin* apSkins[2] = {&m_sBranchSkin, &m_sCapSkin};
        const int anKinds[2] = {kBranchSkinKind, kCapSkinKind};
        for (int s = 0; s < 2; ++s)
        {
            NodeSkin& skin = *apSkins[s];
            if (!bSelectedOnly)
                skin.SetRenderInfo(bShading, afAo[0], afAo[1], afAo[2], afAo[3], GetBounds(), false);
            if (!bSelectedOnly || !bCages)
                pModel->AddToRenderBatch(
                    anKinds[s], nLod, nThread, static_cast<std::uint32_t>(s == 0 ? m_nBranchMaterial : m_nCapMaterial),
                    &skin, static_cast<int>(skin.GetTriangleCount()), static_cast<int>(skin.GetVertexCount()));
        }
    }
    CNode::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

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

void CSubDivNode::DrawOverlays(bool bDrawLit, int nLod)
{
    if (IsRemovedFromDrawing(*this))
        return;
    const std::uint32_t uiFlags = DrawFlagsOf(*this);
    const bool bCages = (uiFlags & NodeDrawTable::kFlagCagePreview) != 0;
    if (m_bAttachFailed != 0 && bCages && PatchQuadsAsked(*this))
    {
        const ZelRgba color = m_bNonManifold != 0 ? ZelRgba(1.0f, 0.0f, 0.0f, 1.0f) : ZelRgba(1.0f, 0.5f, 0.0f, 1.0f);
        const CageWireRenderer::WireQuads quads = BuildPatchQuads(color);
        if (!quads.m_vColors.empty())
        {
            if (CageWireRenderer* pRenderer = CageWireRenderer::ForDrawing())
                pRenderer->DrawCageWire(quads);
        }
    }
    if (!IsHiddenWithGenerator(*this) && IsSelectedWithGenerator(*this))
    {
        if ((uiFlags & kDrawNormals) != 0)
            DrawVertexFrameOverlay();
        if ((uiFlags & kDrawHints) != 0)
            DrawHintOverlay();
    }
    if (bDrawLit)
        CNode::DrawOverlays(bDrawLit, nLod);
}

void CSubDivNode::DrawVertexFrameOverlay() const
{
    SkinFrameRenderer* pRenderer = SkinFrameRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    const ZelBox& box = GetBounds();
    const ZelVector3 vSize = box.m_vMax - box.m_vMin;
    const float fLength = 0.05f * std::max({vSize.x, vSize.y, vSize.z, 0.0f});
    pRenderer->DrawVertexFrames(m_sBranchSkin, fLength);
    pRenderer->DrawVertexFrames(m_sCapSkin, fLength);
}

void CSubDivNode::DrawHintOverlay() const
{
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    if (pRenderer == nullptr || (m_vecSpine.empty() && m_vecControlVertices.empty()))
        return;
    ZelImmediateModeBuffer spine(static_cast<int>(m_vecSpine.size()));
    ZelImmediateModeBuffer controls(static_cast<int>(m_vecControlVertices.size()));
    int nSpine = 0;
    for (const SpineVertex& vertex : m_vecSpine)
    {
        const float afPosition[3] = {vertex.m_vPosition.x, vertex.m_vPosition.y, vertex.m_vPosition.z};
        AddHintVertex(spine, afPosition, nSpine);
    }
    int nControls = 0;
    for (const SubDivPoint& point : m_vecControlVertices)
        AddHintVertex(controls, &point.m_afValues[SubDivPoint::kPosition], nControls);
    // The guide state has the depth test off, so the hints show through the skin.
    pRenderer->DrawGuides(ZelRgba(1.0f, 0.5f, 0.0f, 1.0f), [&spine, &controls]() {
        spine.DrawImmediate(kPrimitiveLineStrip);
        controls.DrawImmediate(kPrimitivePoints);
    });
}

void CSubDivNode::PrepareDrawing()
{
    if (IsRemovedFromDrawing(*this))
        return;
    CageWireRenderer::WireQuads quads = BuildPatchQuads(ZelRgba(1.0f, 1.0f, 1.0f, 1.0f));
    quads.m_bFilled = true;
    if (quads.m_vColors.empty())
        return;
    if (CageWireRenderer* pRenderer = CageWireRenderer::ForDrawing())
        pRenderer->DrawCageWire(quads);
}

void CSubDivNode::ExpandBounds(ZelBox& box) const
{
    CNode::ExpandBounds(box);
    if (!IsActiveInTree())
        return;
    m_sBranchSkin.ExpandBounds(box);
    m_sCapSkin.ExpandBounds(box);
}
