// The proxy's render passes (immediate buffers, render batches, selection
// marks, overlays, material binding), its geometry query and its asset
// bookkeeping. Proxies are draw category 15; a disabled or deleted proxy
// takes part in no pass, nor do its children.

#include "nodes/proxy/ProxyNode.h"

#include "HostServices.h"
#include "ZelImmediateModeBuffer.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/RenderBatch.h"
#include "nodes/SkinFrameRenderer.h"

namespace
{
// Draw flags of the tree model.
const uint32_t kDrawNormals = 0x100;
const uint32_t kRenderStyleMask = 0x4000 | 0x8000;
// The material property kind proxies bind.
const int kMaterialKind = 2;

const NodeDrawModel* DrawModelOf(const CNode& node)
{
    CNodeTreeModel* pModel = node.GetTreeModel();
    return pModel != nullptr ? pModel->GetDrawModel() : nullptr;
}

// The colour and constant attributes of a selection mark, then the vertex.
void EmitMark(ZelImmediateModeBuffer& buffer, float fAlpha, const ZelVector3& vPoint)
{
    buffer.Color4(1.0f, 1.0f, 1.0f, fAlpha);
    buffer.Normal3(0.0f, 0.0f, 1.0f);
    buffer.TexCoord4(0, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord3(1, 1.0f, 0.0f, 0.0f);
    buffer.TexCoord3(2, 0.0f, 1.0f, 0.0f);
    for (int nLayer : {3, 4, 6, 7})
        buffer.TexCoord4(nLayer, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.AddIndex(buffer.GetVertexCount());
    buffer.Vertex3(vPoint.x, vPoint.y, vPoint.z);
}
} // namespace

void CProxyNode::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                             RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (ePass == GeometryPass::Proxy)
    {
        if (HasNodeFlag(kNodeDisabled) || HasNodeFlag(kNodeDeleted))
            return;
        AddProxySkin(nMaterial, pBatch, pSecond);
    }
    CNode::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

void CProxyNode::AddProxySkin(int nMaterial, RenderBatch* pBatch, RenderBatch* pSecond)
{
    if ((nMaterial == -1 || nMaterial == GetProxyMaterialId()) && IsShown())
    {
        // Shaded unless the render style draws flat.
        const NodeDrawModel* pDraw = DrawModelOf(*this);
        const uint32_t uiFlags = pDraw != nullptr ? pDraw->GetDrawFlags() : 0;
        const uint8_t uiSkinFlags = m_skin.GetFlags();
        m_skin.SetFlags(static_cast<uint8_t>((uiFlags & kRenderStyleMask) == 0
                                                 ? (uiSkinFlags | NodeSkin::kFlagNoShadingThisPass)
                                                 : (uiSkinFlags & ~NodeSkin::kFlagNoShadingThisPass)));
        RenderBatch* pTarget = pBatch;
        if (pSecond != nullptr)
        {
            if (!IsSelectedOrGeneratorSelected())
                pTarget = nullptr;
            else if (IsEdited())
                pTarget = pSecond;
        }
        if (pTarget != nullptr)
            pTarget->AddSkin(GetHostServices(), m_skin, false, false);
    }
}

void CProxyNode::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                     ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (IsRemoved())
        return;
    const bool bSelected = IsSelectedOrGeneratorSelected();
    if (!bSkip && IsShown() && (bSelected || bIncludeUnselected))
    {
        const float fAlpha = bSelected ? (IsEdited() ? 0.21f : 0.11f) : 0.0f;
        if (IsMeshForm())
        {
            if (pSecond != nullptr)
                EmitMark(*pSecond, fAlpha, m_vecPosition);
        }
        else if (pFirst != nullptr)
        {
            EmitMark(*pFirst, fAlpha, m_vecPosition);
            EmitMark(*pFirst, fAlpha, m_vecPosition + m_fSpikeHeight * m_matFrame.Column(2));
        }
    }
    if (bRecurse)
        CNode::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, false, bIncludeUnselected);
}

void CProxyNode::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                     bool bSelectedOnly)
{
    if (HasNodeFlag(kNodeDisabled) || HasNodeFlag(kNodeDeleted))
        return;
    // One column adds the proxy: the node's number picks it.
    const int nColumns = nThreadCount > 0 ? nThreadCount : 1;
    if (m_iNodeSeed % nColumns == nThread && IsShown() && pModel != nullptr)
    {
        const uint32_t uiMaterial = static_cast<uint32_t>(GetProxyMaterialId());
        if (!bSelectedOnly)
        {
            m_skin.SetRenderInfo(true, 1.0f, 1.0f, 0.0f, 1.0f, GetBounds(), false);
            pModel->AddToRenderBatch(kCategory, nLod, nThread, uiMaterial, &m_skin, 0, 0);
        }
        else if (IsSelectedOrGeneratorSelected())
        {
            pModel->AddToRenderBatch(kCategory, nLod, nThread, uiMaterial, &m_skin, 0, 0);
        }
    }
    CNode::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

void CProxyNode::DrawOverlays(bool bDrawLit, int nLod)
{
    if (HasNodeFlag(kNodeDisabled) || HasNodeFlag(kNodeDeleted))
        return;
    const CNodeGenerator* pGenerator = GetGenerator();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    const NodeDrawModel* pDraw = DrawModelOf(*this);
    if (!IsHidden() && !(pObject != nullptr && pObject->IsHidden()) && IsSelectedOrGeneratorSelected() &&
        pDraw != nullptr && (pDraw->GetDrawFlags() & kDrawNormals) != 0)
    {
        if (SkinFrameRenderer* pRenderer = SkinFrameRenderer::ForDrawing())
            pRenderer->DrawVertexFrames(m_skin, 0.25f * m_fSpikeHeight);
    }
    if (bDrawLit)
        CNode::DrawOverlays(bDrawLit, nLod);
}

void CProxyNode::PrepareGeometryCategory(int nCategory, int)
{
    if (nCategory != kCategory)
        return;
    CNodeTreeModel* pModel = GetTreeModel();
    if (NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr)
        pDraw->BindMaterial(kMaterialKind, GetProxyMaterialId());
}

bool CProxyNode::CreateMeshAssetGeometry(int nCategory, int, std::vector<NodeSkinVertex>& vertices,
                                         std::vector<uint32_t>& indices, int& nMaterialId, bool) const
{
    if (nCategory != kCategory || !IsActiveInTree())
        return false;
    nMaterialId = GetProxyMaterialId();
    m_skin.CopyVerticesOut(vertices, indices);
    return true;
}
