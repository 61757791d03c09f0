// The proxy's render passes (immediate buffers, render batches, selection
// marks, overlays, material binding) and the generator icon. Proxies are
// draw category 15; a disabled or deleted proxy takes part in no pass, nor
// do its children.

#include "nodes/proxy/ProxyDrawing.h"

#include "nodes/proxy/ProxyNode.h"

#include "HostServices.h"
#include "ZelImmediateModeBuffer.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeDrawTable.h"
#include "node/RenderBatch.h"
#include "nodes/SkinFrameRenderer.h"

namespace
{
// The material property kind proxies bind.
const int kMaterialKind = 2;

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
    // Taken before Vertex3, while the count is still the index of the vertex about to be added:
    // with 5 vertices stored, the new one is number 5.
    buffer.AddIndex(buffer.GetVertexCount());
    buffer.Vertex3(vPoint.x, vPoint.y, vPoint.z);
}
} // namespace

ProxyDrawing::ProxyDrawing(CProxyNode& node)
    : DefaultNodeDrawing(node)
    , m_node(node)
{
}

void ProxyDrawing::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                               RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (ePass == GeometryPass::Proxy)
    {
        // Returning here skips the base class call too, which keeps the children of a removed
        // proxy out of this pass.
        if (IsRemovedFromDrawing(m_node))
            return;
        AddProxySkin(nMaterial, pBatch, pSecond);
    }
    DefaultNodeDrawing::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

void ProxyDrawing::AddProxySkin(int nMaterial, RenderBatch* pBatch, RenderBatch* pSecond)
{
    // A material of -1 matches any proxy; other values must equal the proxy's own id.
    if ((nMaterial == -1 || nMaterial == m_node.GetProxyMaterialId()) && m_node.IsShown())
    {
        // Shaded unless the render style draws flat.
        const uint32_t uiFlags = DrawFlagsOf(m_node);
        const uint8_t uiSkinFlags = m_node.m_skin.GetFlags();
        // Written anew on every call because the flag stays in the skin between passes. The skin's
        // other flag bits are kept.
        m_node.m_skin.SetFlags(static_cast<uint8_t>((uiFlags & NodeDrawTable::kFlagsRenderStyle) == 0
                                                        ? (uiSkinFlags | NodeSkin::kFlagNoShadingThisPass)
                                                        : (uiSkinFlags & ~NodeSkin::kFlagNoShadingThisPass)));
        RenderBatch* pTarget = pBatch;
        // With a second batch the call sorts by selection: an unselected proxy is dropped, a
        // selected one stays with the first batch, and one that is also being edited goes to the
        // second. The null test below covers both the dropped case and a batch the caller did not
        // supply.
        if (pSecond != nullptr)
        {
            if (!m_node.IsSelectedOrGeneratorSelected())
                pTarget = nullptr;
            else if (m_node.Flags().IsEdited())
                pTarget = pSecond;
        }
        if (pTarget != nullptr)
            pTarget->AddSkin(m_node.GetHostServices(), m_node.m_skin, false, false);
    }
}

void ProxyDrawing::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                       ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (m_node.IsRemoved())
        return;
    const bool bSelected = m_node.IsSelectedOrGeneratorSelected();
    if (!bSkip && m_node.IsShown() && (bSelected || bIncludeUnselected))
    {
        // Unselected proxies get here only through bIncludeUnselected. Their marks are still
        // written, with alpha 0, so the buffer holds their vertices too.
        const float fAlpha = bSelected ? (m_node.Flags().IsEdited() ? 0.21f : 0.11f) : 0.0f;
        if (m_node.IsMeshForm())
        {
            if (pSecond != nullptr)
                EmitMark(*pSecond, fAlpha, m_node.m_vecPosition);
        }
        else if (pFirst != nullptr)
        {
            EmitMark(*pFirst, fAlpha, m_node.m_vecPosition);
            // The far end of the segment lies one spike height along the third column of the
            // proxy's frame. The line takes its two vertices in pairs, so both marks must go into
            // the same buffer.
            EmitMark(*pFirst, fAlpha, m_node.m_vecPosition + m_node.m_fSpikeHeight * m_node.m_matFrame.Column(2));
        }
    }
    // bSkip holds back this proxy's own mark only; the call for the children passes false.
    if (bRecurse)
        DefaultNodeDrawing::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, false, bIncludeUnselected);
}

void ProxyDrawing::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                       bool bSelectedOnly)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    // One column adds the proxy: the node's number picks it.
    const int nColumns = nThreadCount > 0 ? nThreadCount : 1;
    // Each proxy falls to a single thread, so its skin is added once and changed by one thread:
    // seed 10 with 4 threads goes to thread 2. A thread count of 0 becomes a divisor of 1, where
    // the remainder is 0 and only thread 0 adds the proxy.
    if (m_node.m_iNodeSeed % nColumns == nThread && m_node.IsShown() && pModel != nullptr)
    {
        const uint32_t uiMaterial = static_cast<uint32_t>(m_node.GetProxyMaterialId());
        if (!bSelectedOnly)
        {
            // Render info is refreshed only in the full pass. The selected-only branch adds the
            // skin with whatever info it already carries.
            m_node.m_skin.SetRenderInfo(true, 1.0f, 1.0f, 0.0f, 1.0f, m_node.GetBounds(), false);
            pModel->AddToRenderBatch(CProxyNode::kCategory, nLod, nThread, uiMaterial, &m_node.m_skin, 0, 0);
        }
        else if (m_node.IsSelectedOrGeneratorSelected())
        {
            pModel->AddToRenderBatch(CProxyNode::kCategory, nLod, nThread, uiMaterial, &m_node.m_skin, 0, 0);
        }
    }
    // Called on every thread, outside the seed test, because that test decides only about this
    // proxy and not about its children.
    DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

void ProxyDrawing::DrawOverlays(bool bDrawLit, int nLod)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    if (!IsHiddenWithGenerator(m_node) && m_node.IsSelectedOrGeneratorSelected() &&
        (DrawFlagsOf(m_node) & NodeDrawTable::kFlagNormals) != 0)
    {
        // The lines are a quarter of the spike height long, so they grow with the proxy. Without
        // an installed renderer they are left out.
        if (SkinFrameRenderer* pRenderer = SkinFrameRenderer::ForDrawing())
            pRenderer->DrawVertexFrames(m_node.m_skin, 0.25f * m_node.m_fSpikeHeight);
    }
    // The proxy's own frames are drawn for either value of bDrawLit; the base class part runs only
    // when it is true.
    if (bDrawLit)
        DefaultNodeDrawing::DrawOverlays(bDrawLit, nLod);
}

void ProxyDrawing::PrepareGeometryCategory(int nCategory, int)
{
    if (nCategory != CProxyNode::kCategory)
        return;
    // Without a draw model nothing is bound, and whatever material was bound before stays in
    // place.
    if (NodeDrawModel* pDraw = DrawModelOf(m_node))
        pDraw->BindMaterial(kMaterialKind, m_node.GetProxyMaterialId());
}

// Uses nothing of m_node: the host services come from the generator passed in, and the icon path
// is shared by the class.
void ProxyDrawing::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), CProxyNode::s_pIconPath);
}
