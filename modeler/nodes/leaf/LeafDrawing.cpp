// The leaf's render passes: render batches (categories 5-8 by facing and
// wind group), the immediate gathering of cards and meshes, selection
// points, overlays, material binding and the generator icon. A removed leaf
// (disabled, deleted or culled) takes part in no pass.

#include "nodes/leaf/LeafDrawing.h"

#include "nodes/leaf/LeafNode.h"

#include "HostServices.h"
#include "ZelDisplayObject.h"
#include "ZelImmediateModeBuffer.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeDrawTable.h"
#include "node/NodePropertyRecord.h"
#include "node/RenderBatch.h"
#include "node/GeneratorIconBinder.h"
#include "nodes/SelectionPoint.h"
#include "nodes/leaf/LeafOverlayRenderer.h"

namespace
{
// The material property kind leaves bind.
const int kMaterialKind = 20;

} // namespace

// The base works on the general node; the typed reference gives access to leaf data. The node must
// outlive this object.
LeafDrawing::LeafDrawing(CLeafNode& node)
    : DefaultNodeDrawing(node)
    , m_node(node)
{
}

void LeafDrawing::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                      bool bSelectedOnly)
{
    // This returns before the base call, so a removed leaf or a level it doesn't have skips the
    // children too.
    if (m_node.IsRemoved() || nLod < 0 || static_cast<size_t>(nLod) >= m_node.m_vecLods.size())
        return;
    // One thread adds the leaf: the node's number picks it.
    const int nColumns = nThreadCount > 0 ? nThreadCount : 1;
    // The second remainder keeps negative numbers in range: -3 with 4 threads gives -3, then 1, so
    // thread 1 adds the leaf. Exactly one thread matches, which keeps the leaf from being added
    // twice and its skin from being written by two threads.
    const bool bOwnThread = ((m_node.m_iNodeSeed % nColumns) + nColumns) % nColumns == nThread;
    NodeSkin* pSkin = m_node.PresentSkin(nLod);
    if (pModel != nullptr && bOwnThread && pSkin != nullptr && m_node.IsShown() &&
        (!bSelectedOnly || m_node.IsSelectedWithGenerator()))
    {
        // Only the full pass writes the render info; the pass for selected leaves uses the skin as
        // it stands.
        if (!bSelectedOnly)
            pSkin->SetRenderInfo((DrawFlagsOf(m_node) & NodeDrawTable::kFlagsRenderStyle) == 0,
                                 m_node.RecordFloat(CLeafNode::kAoOffset), m_node.RecordFloat(CLeafNode::kAoContrast),
                                 m_node.RecordFloat(CLeafNode::kAoMin), m_node.RecordFloat(CLeafNode::kAoMax),
                                 m_node.GetBounds(), false);
        pModel->AddToRenderBatch(m_node.GetDrawCategory(), nLod, nThread,
                                 static_cast<uint32_t>(m_node.GetLeafMaterialId()), pSkin, 0, 0);
    }
    // This runs on all threads, not just the one that owns the leaf, because the children may
    // belong to others.
    DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

// In the two leaf passes the leaf gathers itself and then lets the base go on to the children. Any
// other pass goes straight to the base.
void LeafDrawing::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                              RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (ePass == GeometryPass::LeafMesh || ePass == GeometryPass::FacingLeaf)
    {
        // A culled leaf hides its subtree here too, as in every other pass; so
        // does a leaf in the pass of the other form.
        if (m_node.IsRemoved() || m_node.HasLeafFlag(CLeafNode::kFlagFacing) != (ePass == GeometryPass::FacingLeaf))
            return;
        GatherLeafGeometry(nMaterial, nLod, nVariant, pBatch, pSecond);
    }
    DefaultNodeDrawing::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

// Adds the skin to at most one batch. The wind group has to match, and so does the material unless
// nMaterial is -1, which accepts any.
void LeafDrawing::GatherLeafGeometry(int nMaterial, int nLod, int nWindGroup, RenderBatch* pBatch, RenderBatch* pSecond)
{
    NodeSkin* pSkin = m_node.PresentSkin(nLod);
    if (nWindGroup != m_node.GetLeafWindGroup() || (nMaterial != -1 && nMaterial != m_node.GetLeafMaterialId()) ||
        !m_node.IsShown() || pSkin == nullptr)
        return;
    RenderBatch* pTarget = pBatch;
    // Without a second batch the leaf goes to pBatch whatever its selection. With one, an
    // unselected leaf is left out, a selected and edited one goes to pSecond, and any other
    // selected one stays in pBatch.
    if (pSecond != nullptr)
    {
        if (!m_node.IsSelectedWithGenerator())
            pTarget = nullptr;
        else if (m_node.Flags().IsEdited())
            pTarget = pSecond;
    }
    if (pTarget != nullptr)
        pTarget->AddSkin(m_node.GetHostServices(), *pSkin, false, false);
}

// Binds the leaf's material for a category, but only if the leaf would draw in it: same wind group
// and a skin at this level. Facing and fixed categories of one number share a group, and any other
// category leaves the group at 0 and binds nothing.
void LeafDrawing::PrepareGeometryCategory(int nCategory, int nLod)
{
    int nGroup = 0;
    if (nCategory == CLeafNode::kCategoryFacing1 || nCategory == CLeafNode::kCategoryFixed1)
        nGroup = 1;
    else if (nCategory == CLeafNode::kCategoryFacing2 || nCategory == CLeafNode::kCategoryFixed2)
        nGroup = 2;
    if (nGroup == 0 || nGroup != m_node.GetLeafWindGroup() || nLod < 0 ||
        static_cast<size_t>(nLod) >= m_node.m_vecLods.size() || !m_node.m_vecLods[static_cast<size_t>(nLod)].pSkin)
        return;
    if (NodeDrawModel* pDraw = DrawModelOf(m_node))
        pDraw->BindMaterial(kMaterialKind, m_node.GetLeafMaterialId());
}

// Emits points at the leaf's position, then visits the children if asked to.
void LeafDrawing::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                      ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (m_node.IsRemoved())
        return;
    const bool bSelected = m_node.IsSelectedWithGenerator();
    if (!bSkip && m_node.IsShown() && !m_node.m_vecLods.empty() && (bSelected || bIncludeUnselected) && nLod >= 0 &&
        static_cast<size_t>(nLod) < m_node.m_vecLods.size())
    {
        const NodeSkin* pSkin = m_node.m_vecLods[static_cast<size_t>(nLod)].pSkin.get();
        // The vertex count is tested because the first vertex is read below.
        if (pSkin != nullptr && pSkin->GetVertexCount() > 0)
        {
            // The alpha tells the states apart: 0.21 for selected and edited, 0.11 for selected, 0
            // for a leaf included without being selected.
            const float fAlpha = bSelected ? (m_node.Flags().IsEdited() ? 0.21f : 0.11f) : 0.0f;
            // The points carry the wind data of the skin's first vertex.
            const float* pWind = pSkin->GetVertices()[0].m_afWindBranch;
            if (pFirst != nullptr)
            {
                EmitSelectionPoint(*pFirst, fAlpha, m_node.m_vecLeafPosition, pWind);
                EmitSelectionPoint(*pFirst, fAlpha, m_node.m_vecLeafPosition, pWind);
            }
            if (pSecond != nullptr)
                EmitSelectionPoint(*pSecond, fAlpha, m_node.m_vecLeafPosition, pWind);
        }
    }
    // The children get false for bSkip, so skipping applies to this leaf alone.
    if (bRecurse)
        DefaultNodeDrawing::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, false, bIncludeUnselected);
}

// Draws normals and hints for a selected leaf only, and each of the two has its own draw flag.
void LeafDrawing::DrawOverlays(bool bDrawLit, int nLod)
{
    if (m_node.IsRemoved())
        return;
    const uint32_t uiFlags = DrawFlagsOf(m_node);
    if (m_node.IsShown() && !m_node.m_vecLods.empty() && m_node.IsSelectedWithGenerator() &&
        (uiFlags & (NodeDrawTable::kFlagNormals | NodeDrawTable::kFlagHints)) != 0)
    {
        LeafOverlayRenderer* pRenderer = LeafOverlayRenderer::ForDrawing();
        // A level out of range gives a null skin, which drops the normals but still lets the hints
        // be drawn, as they don't need one.
        const NodeSkin* pSkin = nLod >= 0 && static_cast<size_t>(nLod) < m_node.m_vecLods.size()
                                    ? m_node.m_vecLods[static_cast<size_t>(nLod)].pSkin.get()
                                    : nullptr;
        // Sizes follow the leaf's width: a width of 10 gives normals of length 3 and crosses
        // reaching 0.5 to each side.
        if (pRenderer != nullptr && (uiFlags & NodeDrawTable::kFlagNormals) != 0 && pSkin != nullptr)
            pRenderer->DrawSkinNormals(*pSkin, m_node.m_fWidth * 0.3f, m_node.HasLeafFlag(CLeafNode::kFlagFacing));
        if (pRenderer != nullptr && (uiFlags & NodeDrawTable::kFlagHints) != 0)
        {
            const float fHalf = m_node.m_fWidth * 0.05f;
            // The magenta cross marks the point that a sky-sensitive leaf takes from its parent
            // sensitivity, measured from the far end: 0.25 asks for the point at 0.75. Facing
            // leaves don't show it.
            if (!m_node.HasLeafFlag(CLeafNode::kFlagFacing) &&
                m_node.RecordOption(CLeafNode::kOrientation) == CLeafNode::kOrientationSkySensitive)
                pRenderer->DrawAnchorCross(
                    m_node.GetAnatomicalPoint(1.0f - m_node.RecordFloat(CLeafNode::kSensitivityParent)), fHalf,
                    ZelRgba(1.0f, 0.25f, 1.0f, 0.5f));
            ZelVector3 vAnchor;
            // The anchor is read only if the call reports one; otherwise there is no orange cross.
            if (m_node.GetLightingAnchor(vAnchor))
                pRenderer->DrawAnchorCross(vAnchor, fHalf, ZelRgba(1.0f, 0.5f, 0.0f, 0.5f));
        }
    }
    // The base's overlays, unlike the leaf's own, are drawn only in the lit pass.
    if (bDrawLit)
        DefaultNodeDrawing::DrawOverlays(bDrawLit, nLod);
}

void LeafDrawing::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    // Without a binder for drawing, the texture binding stays as it was. The host services come
    // from the generator, as the icon belongs to the whole class and not to one leaf.
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), CLeafNode::s_pIconPath);
}
