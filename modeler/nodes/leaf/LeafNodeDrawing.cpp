// The leaf's render passes: render batches (categories 5-8 by facing and
// wind group), the immediate gathering of cards and meshes, selection
// points, overlays and material binding. A removed leaf (disabled, deleted
// or culled) takes part in no pass.

#include "nodes/leaf/LeafNode.h"

#include "HostServices.h"
#include "ZelDisplayObject.h"
#include "ZelImmediateModeBuffer.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "node/RenderBatch.h"
#include "nodes/leaf/LeafOverlayRenderer.h"

namespace
{
// Draw flags of the tree model.
const uint32_t kDrawHints = 0x80;
const uint32_t kDrawNormals = 0x100;
const uint32_t kRenderStyleMask = 0x4000 | 0x8000;
// The material property kind leaves bind.
const int kMaterialKind = 20;

NodeDrawModel* DrawModelOf(const CNode& node)
{
    CNodeTreeModel* pModel = node.GetTreeModel();
    return pModel != nullptr ? pModel->GetDrawModel() : nullptr;
}

uint32_t DrawFlagsOf(const CNode& node)
{
    const NodeDrawModel* pDraw = DrawModelOf(node);
    return pDraw != nullptr ? pDraw->GetDrawFlags() : 0;
}

// One selection point: colour, the constant attributes, the wind data of
// the skin's first vertex on layer 6, then the position.
void EmitPoint(ZelImmediateModeBuffer& buffer, float fAlpha, const ZelVector3& vPoint, const float* pWind)
{
    buffer.Color4(1.0f, 1.0f, 1.0f, fAlpha);
    buffer.Normal3(0.0f, 0.0f, 1.0f);
    buffer.TexCoord4(0, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord3(1, 1.0f, 0.0f, 0.0f);
    buffer.TexCoord3(2, 0.0f, 1.0f, 0.0f);
    buffer.TexCoord2(3, 0.0f, 0.0f);
    buffer.TexCoord4(6, pWind[0], pWind[1], pWind[2], pWind[3]);
    buffer.TexCoord4(7, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord3(4, 0.0f, 0.0f, 0.0f);
    buffer.AddIndex(buffer.GetVertexCount());
    buffer.Vertex3(vPoint.x, vPoint.y, vPoint.z);
}
} // namespace

int CLeafNode::GetLeafMaterialId() const
{
    const NodePropertyRecord* pType = GetPropertyRecord(kLeavesType);
    return pType != nullptr ? pType->GetIndex() : 0;
}

int CLeafNode::GetLeafWindGroup() const
{
    return RecordOption(kWindGroup) + 1;
}

int CLeafNode::GetDrawCategory() const
{
    const bool bFacing = HasLeafFlag(kFlagFacing);
    if (GetLeafWindGroup() == 1)
        return bFacing ? kCategoryFacing1 : kCategoryFixed1;
    return bFacing ? kCategoryFacing2 : kCategoryFixed2;
}

bool CLeafNode::IsShown() const
{
    const CNodeGenerator* pGenerator = GetGenerator();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    return !IsHidden() && !(pObject != nullptr && pObject->IsHidden());
}

bool CLeafNode::IsSelectedWithGenerator() const
{
    const CNodeGenerator* pGenerator = GetGenerator();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    return IsSelected() || (pObject != nullptr && pObject->IsSelected());
}

NodeSkin* CLeafNode::PresentSkin(int nLod) const
{
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_vecLods.size())
        return nullptr;
    const LeafLod& lod = m_vecLods[static_cast<size_t>(nLod)];
    if ((lod.uFlags & LeafLod::kFlagAbsent) != 0)
        return nullptr;
    return lod.pSkin.get();
}

void CLeafNode::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount, bool bSelectedOnly)
{
    if (IsRemoved() || nLod < 0 || static_cast<size_t>(nLod) >= m_vecLods.size())
        return;
    // One thread adds the leaf: the node's number picks it.
    const int nColumns = nThreadCount > 0 ? nThreadCount : 1;
    const bool bOwnThread = ((m_iNodeSeed % nColumns) + nColumns) % nColumns == nThread;
    NodeSkin* pSkin = PresentSkin(nLod);
    if (pModel != nullptr && bOwnThread && pSkin != nullptr && IsShown() &&
        (!bSelectedOnly || IsSelectedWithGenerator()))
    {
        if (!bSelectedOnly)
            pSkin->SetRenderInfo((DrawFlagsOf(*this) & kRenderStyleMask) == 0, RecordFloat(kAoOffset),
                                 RecordFloat(kAoContrast), RecordFloat(kAoMin), RecordFloat(kAoMax), GetBounds(),
                                 false);
        pModel->AddToRenderBatch(GetDrawCategory(), nLod, nThread, static_cast<uint32_t>(GetLeafMaterialId()), pSkin, 0,
                                 0);
    }
    CNode::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

void CLeafNode::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                            RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (ePass == GeometryPass::LeafMesh || ePass == GeometryPass::FacingLeaf)
    {
        // A culled leaf hides its subtree here too, as in every other pass; so
        // does a leaf in the pass of the other form.
        if (IsRemoved() || HasLeafFlag(kFlagFacing) != (ePass == GeometryPass::FacingLeaf))
            return;
        GatherLeafGeometry(nMaterial, nLod, nVariant, pBatch, pSecond);
    }
    CNode::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

void CLeafNode::GatherLeafGeometry(int nMaterial, int nLod, int nWindGroup, RenderBatch* pBatch,
                                   RenderBatch* pSecond)
{
    NodeSkin* pSkin = PresentSkin(nLod);
    if (nWindGroup != GetLeafWindGroup() || (nMaterial != -1 && nMaterial != GetLeafMaterialId()) || !IsShown() ||
        pSkin == nullptr)
        return;
    RenderBatch* pTarget = pBatch;
    if (pSecond != nullptr)
    {
        if (!IsSelectedWithGenerator())
            pTarget = nullptr;
        else if (IsEdited())
            pTarget = pSecond;
    }
    if (pTarget != nullptr)
        pTarget->AddSkin(GetHostServices(), *pSkin, false, false);
}

void CLeafNode::PrepareGeometryCategory(int nCategory, int nLod)
{
    int nGroup = 0;
    if (nCategory == kCategoryFacing1 || nCategory == kCategoryFixed1)
        nGroup = 1;
    else if (nCategory == kCategoryFacing2 || nCategory == kCategoryFixed2)
        nGroup = 2;
    if (nGroup == 0 || nGroup != GetLeafWindGroup() || nLod < 0 || static_cast<size_t>(nLod) >= m_vecLods.size() ||
        !m_vecLods[static_cast<size_t>(nLod)].pSkin)
        return;
    if (NodeDrawModel* pDraw = DrawModelOf(*this))
        pDraw->BindMaterial(kMaterialKind, GetLeafMaterialId());
}

void CLeafNode::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                    ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (IsRemoved())
        return;
    const bool bSelected = IsSelectedWithGenerator();
    if (!bSkip && IsShown() && !m_vecLods.empty() && (bSelected || bIncludeUnselected) && nLod >= 0 &&
        static_cast<size_t>(nLod) < m_vecLods.size())
    {
        const NodeSkin* pSkin = m_vecLods[static_cast<size_t>(nLod)].pSkin.get();
        if (pSkin != nullptr && pSkin->GetVertexCount() > 0)
        {
            const float fAlpha = bSelected ? (IsEdited() ? 0.21f : 0.11f) : 0.0f;
            const float* pWind = pSkin->GetVertices()[0].m_afWindBranch;
            if (pFirst != nullptr)
            {
                EmitPoint(*pFirst, fAlpha, m_vecLeafPosition, pWind);
                EmitPoint(*pFirst, fAlpha, m_vecLeafPosition, pWind);
            }
            if (pSecond != nullptr)
                EmitPoint(*pSecond, fAlpha, m_vecLeafPosition, pWind);
        }
    }
    if (bRecurse)
        CNode::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, false, bIncludeUnselected);
}

void CLeafNode::DrawOverlays(bool bDrawLit, int nLod)
{
    if (IsRemoved())
        return;
    const uint32_t uiFlags = DrawFlagsOf(*this);
    if (IsShown() && !m_vecLods.empty() && IsSelectedWithGenerator() && (uiFlags & (kDrawNormals | kDrawHints)) != 0)
    {
        LeafOverlayRenderer* pRenderer = LeafOverlayRenderer::ForDrawing();
        const NodeSkin* pSkin = nLod >= 0 && static_cast<size_t>(nLod) < m_vecLods.size()
                                    ? m_vecLods[static_cast<size_t>(nLod)].pSkin.get()
                                    : nullptr;
        if (pRenderer != nullptr && (uiFlags & kDrawNormals) != 0 && pSkin != nullptr)
            pRenderer->DrawSkinNormals(*pSkin, m_fWidth * 0.3f, HasLeafFlag(kFlagFacing));
        if (pRenderer != nullptr && (uiFlags & kDrawHints) != 0)
        {
            const float fHalf = m_fWidth * 0.05f;
            if (!HasLeafFlag(kFlagFacing) && RecordOption(kOrientation) == kOrientationSkySensitive)
                pRenderer->DrawAnchorCross(GetAnatomicalPoint(1.0f - RecordFloat(kSensitivityParent)), fHalf,
                                           ZelRgba(1.0f, 0.25f, 1.0f, 0.5f));
            ZelVector3 vAnchor;
            if (GetLightingAnchor(vAnchor))
                pRenderer->DrawAnchorCross(vAnchor, fHalf, ZelRgba(1.0f, 0.5f, 0.0f, 0.5f));
        }
    }
    if (bDrawLit)
        CNode::DrawOverlays(bDrawLit, nLod);
}
