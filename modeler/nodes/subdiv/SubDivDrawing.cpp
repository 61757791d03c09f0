// A subdivision branch's render passes: its two skins (kinds 1 and 3), the
// patch quads of a failed attachment, the normals and hints of a selected
// branch, the material binding and the generator icon.

#include "nodes/subdiv/SubDivDrawing.h"

#include "nodes/subdiv/SubDivNode.h"

#include "ZelBox.h"
#include "ZelImmediateModeBuffer.h"
#include "HostServices.h"
#include "node/AssetLibrary.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeDrawTable.h"
#include "node/OverlayRenderer.h"
#include "node/RenderBatch.h"
#include "nodes/SkinFrameRenderer.h"

#include <algorithm>

namespace
{
// These numbers serve twice: AddInstanceGeometry files the skins in the model's batches under
// them, and PrepareGeometryCategory compares its category with them to choose the material. Both
// uses must keep the same values.
const int kBranchSkinKind = 1;
const int kCapSkinKind = 3;
const int kSpaceKey = 0x20;
const int kPrimitivePoints = 0;
const int kPrimitiveLineStrip = 1;

// The patch quads are asked for by selecting the branch or its generator,
// by an isolation in the model, or by holding Space.
bool PatchQuadsAsked(const CNode& node)
{
    if (IsSelectedWithGenerator(node))
        return true;
    // A node without a draw model cannot be isolated, so it falls through to the key test.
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
    // A filter of -1 lets every material pass. With a filter of 4, a skin of material 7 is left
    // out here, before its material is flagged as used.
    if ((nMaterial != -1 && nMaterial != nSkinMaterial) || IsHiddenWithGenerator(node))
        return;
    const bool bSelected = IsSelectedWithGenerator(node);
    CNodeTreeModel* pModel = node.GetTreeModel();
    // The use is flagged before the target is chosen, so an unselected branch in a pass with two
    // batches still reports its material although its skin is not added.
    if (AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr)
        pAssets->FlagMaterialUse(nSkinMaterial, true, false, false);
    // A null target means that the skin is not added. Without a second batch the target is pBatch
    // for selected and unselected nodes alike.
    RenderBatch* pTarget = pBatch;
    if (pSecond != nullptr)
        pTarget = !bSelected ? nullptr : (node.Flags().IsEdited() ? pSecond : pBatch);
    if (pTarget != nullptr)
        pTarget->AddSkin(node.GetHostServices(), skin, false, false);
}

// One orange vertex with its index, for an immediate draw.
void AddHintVertex(ZelImmediateModeBuffer& buffer, const float* pPosition, int& nIndex)
{
    // The index is taken by reference, so repeated calls number the vertices 0, 1, 2 in the order
    // they are added. Each buffer therefore needs a counter of its own, starting at 0.
    buffer.Color4(1.0f, 0.5f, 0.0f, 1.0f);
    buffer.Vertex3v(pPosition);
    buffer.AddIndex(nIndex++);
}

} // namespace

SubDivDrawing::SubDivDrawing(CSubDivNode& node)
    : DefaultNodeDrawing(node)
    , m_node(node)
{
}

void SubDivDrawing::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                                RenderBatch* pBatch, RenderBatch* pSecond)
{
    // Other passes have no skin here and go straight to the base class.
    if (ePass == GeometryPass::SubDiv || ePass == GeometryPass::SubDivCap)
    {
        // Returning here skips the base call too. A hidden branch is treated differently:
        // AddSkinToBatches drops its skin, but the base call still follows.
        if (IsRemovedFromDrawing(m_node))
            return;
        if (ePass == GeometryPass::SubDiv)
            AddSkinToBatches(m_node, m_node.m_sBranchSkin, m_node.m_nBranchMaterial, nMaterial, pBatch, pSecond);
        else
            AddSkinToBatches(m_node, m_node.m_sCapSkin, m_node.m_nCapMaterial, nMaterial, pBatch, pSecond);
    }
    DefaultNodeDrawing::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

void SubDivDrawing::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                        ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (m_node.IsRemoved())
        return;
    // The branch adds nothing itself, so without bRecurse the call ends with nothing done.
    if (bRecurse)
        DefaultNodeDrawing::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, bSkip, bIncludeUnselected);
}

void SubDivDrawing::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                        bool bSelectedOnly)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    // At least one column keeps the modulo below from dividing by zero when the thread count is 0.
    const int nColumns = std::max(nThreadCount, 1);
    // The second modulo brings negative seeds into range: seed -3 with 4 threads gives -3, then 1,
    // so thread 1 takes the node. Each node thus falls to a single thread number, and its skins
    // are not added twice.
    const bool bOwnThread = ((m_node.m_iNodeSeed % nColumns) + nColumns) % nColumns == nThread;
    if (pModel != nullptr && bOwnThread && !IsHiddenWithGenerator(m_node) && !m_node.IsCulled() &&
        (!bSelectedOnly || IsSelectedWithGenerator(m_node)))
    {
        const std::uint32_t uiFlags = DrawFlagsOf(m_node);
        float afAo[4];
        m_node.GetOcclusionPass().GetOcclusionParameters(afAo[0], afAo[1], afAo[2], afAo[3]);
        // Shading is on only when none of the render style bits is set.
        const bool bShading = (uiFlags & NodeDrawTable::kFlagsRenderStyle) == 0;
        const bool bCages = (uiFlags & NodeDrawTable::kFlagCagePreview) != 0;
        NodeSkin* apSkins[2] = {&m_node.m_sBranchSkin, &m_node.m_sCapSkin};
        const int anKinds[2] = {kBranchSkinKind, kCapSkinKind};
        for (int s = 0; s < 2; ++s)
        {
            NodeSkin& skin = *apSkins[s];
            // A selected-only pass leaves the render information of the skins as it was; only the
            // full pass writes it.
            if (!bSelectedOnly)
                skin.SetRenderInfo(bShading, afAo[0], afAo[1], afAo[2], afAo[3], m_node.GetBounds(), false);
            // With the cage preview on, a selected-only pass adds neither skin.
            if (!bSelectedOnly || !bCages)
                pModel->AddToRenderBatch(
                    anKinds[s], nLod, nThread,
                    static_cast<std::uint32_t>(s == 0 ? m_node.m_nBranchMaterial : m_node.m_nCapMaterial), &skin,
                    static_cast<int>(skin.GetTriangleCount()), static_cast<int>(skin.GetVertexCount()));
        }
    }
    // This stands outside the ownership test because every thread has to reach the base class: a
    // child's own seed may assign it to another thread than its parent's.
    DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

void SubDivDrawing::DrawOverlays(bool bDrawLit, int nLod)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    const std::uint32_t uiFlags = DrawFlagsOf(m_node);
    const bool bCages = (uiFlags & NodeDrawTable::kFlagCagePreview) != 0;
    // The request is tested last, so selection, isolation and the key are looked at only for a
    // failed attachment with the cage preview on.
    if (m_node.m_bAttachFailed != 0 && bCages && PatchQuadsAsked(m_node))
    {
        const ZelRgba color =
            m_node.m_bNonManifold != 0 ? ZelRgba(1.0f, 0.0f, 0.0f, 1.0f) : ZelRgba(1.0f, 0.5f, 0.0f, 1.0f);
        const CageWireRenderer::WireQuads quads = m_node.BuildPatchQuads(color);
        // An empty colour list means there are no quads to draw, and the renderer is not fetched.
        if (!quads.m_vColors.empty())
        {
            if (CageWireRenderer* pRenderer = CageWireRenderer::ForDrawing())
                pRenderer->DrawCageWire(quads);
        }
    }
    if (!IsHiddenWithGenerator(m_node) && IsSelectedWithGenerator(m_node))
    {
        // The two flags are independent, so both overlays can be drawn in one call.
        if ((uiFlags & NodeDrawTable::kFlagNormals) != 0)
            DrawVertexFrameOverlay();
        if ((uiFlags & NodeDrawTable::kFlagHints) != 0)
            DrawHintOverlay();
    }
    if (bDrawLit)
        DefaultNodeDrawing::DrawOverlays(bDrawLit, nLod);
}

void SubDivDrawing::DrawVertexFrameOverlay() const
{
    SkinFrameRenderer* pRenderer = SkinFrameRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    const ZelBox& box = m_node.GetBounds();
    const ZelVector3 vSize = box.m_vMax - box.m_vMin;
    // The 0 in the list keeps the length from going negative when the box is inverted, with its
    // minimum above its maximum. A box of 2 x 1 x 10 gives frames 0.5 long.
    const float fLength = 0.05f * std::max({vSize.x, vSize.y, vSize.z, 0.0f});
    pRenderer->DrawVertexFrames(m_node.m_sBranchSkin, fLength);
    pRenderer->DrawVertexFrames(m_node.m_sCapSkin, fLength);
}

void SubDivDrawing::DrawHintOverlay() const
{
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    // One filled list is enough to go on; the buffer of the other then simply stays empty.
    if (pRenderer == nullptr || (m_node.m_vecSpine.empty() && m_node.m_vecControlVertices.empty()))
        return;
    ZelImmediateModeBuffer spine(static_cast<int>(m_node.m_vecSpine.size()));
    ZelImmediateModeBuffer controls(static_cast<int>(m_node.m_vecControlVertices.size()));
    int nSpine = 0;
    for (const SpineVertex& vertex : m_node.m_vecSpine)
    {
        // AddHintVertex reads three floats in a row, so the vector is copied into an array first.
        const float afPosition[3] = {vertex.m_vPosition.x, vertex.m_vPosition.y, vertex.m_vPosition.z};
        AddHintVertex(spine, afPosition, nSpine);
    }
    int nControls = 0;
    // The control vertex is passed without a copy, which relies on its position being three
    // consecutive values from kPosition on.
    for (const SubDivPoint& point : m_node.m_vecControlVertices)
        AddHintVertex(controls, &point.m_afValues[SubDivPoint::kPosition], nControls);
    // The guide state has the depth test off, so the hints show through the skin.
    pRenderer->DrawGuides(ZelRgba(1.0f, 0.5f, 0.0f, 1.0f), [&spine, &controls]() {
        // Both buffers are locals captured by reference, so this callback has to run before
        // DrawHintOverlay returns.
        spine.DrawImmediate(kPrimitiveLineStrip);
        controls.DrawImmediate(kPrimitivePoints);
    });
}

void SubDivDrawing::PrepareDrawing()
{
    if (IsRemovedFromDrawing(m_node))
        return;
    // Neither selection nor the cage preview is asked for here, unlike in DrawOverlays; an empty
    // result is what ends the call.
    CageWireRenderer::WireQuads quads = m_node.BuildPatchQuads(ZelRgba(1.0f, 1.0f, 1.0f, 1.0f));
    // The flag is set on this local result only, so the quads that DrawOverlays builds for itself
    // are not affected.
    quads.m_bFilled = true;
    if (quads.m_vColors.empty())
        return;
    if (CageWireRenderer* pRenderer = CageWireRenderer::ForDrawing())
        pRenderer->DrawCageWire(quads);
}

void SubDivDrawing::PrepareGeometryCategory(int nCategory, int)
{
    NodeDrawModel* pDraw = DrawModelOf(m_node);
    if (pDraw == nullptr)
        return;
    // The category is the kind under which AddInstanceGeometry added the skin, and the material
    // index is the one it was filed with, so the bound material fits the batch.
    if (nCategory == kBranchSkinKind)
        pDraw->BindMaterial(CSubDivNode::kMaterialsBranch, m_node.m_nBranchMaterial);
    else if (nCategory == kCapSkinKind)
        pDraw->BindMaterial(CSubDivNode::kMaterialsCap, m_node.m_nCapMaterial);
}

void SubDivDrawing::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    // The host services are looked up through the generator, not through m_node. Without a binder
    // nothing is bound.
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), CSubDivNode::s_pIconPath);
}
