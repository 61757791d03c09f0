// The cage's render passes: the wire overlay of the welded control mesh
// and the generator icon.

#include "nodes/cage/CageDrawing.h"

#include "nodes/cage/CageNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"
#include "node/NodeDrawQueries.h"

CageDrawing::CageDrawing(CCageNode& node)
    : DefaultNodeDrawing(node)
    , m_node(node)
{
}

void CageDrawing::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                      ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    // Returning here skips the base call whole, including whatever it would do under bRecurse.
    if (m_node.IsRemoved())
        return;
    DefaultNodeDrawing::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, bSkip, bIncludeUnselected);
}

void CageDrawing::DrawOverlays(bool bDrawLit, int nLod)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    // The quads come back empty when the overlay is not to be shown. There is one colour per quad,
    // so an empty colour list means there is nothing to draw.
    const CageWireRenderer::WireQuads quads = m_node.BuildWireQuads();
    if (!quads.m_vColors.empty())
    {
        // Without a renderer just the wire is left out; the base overlays below still get their
        // turn.
        if (CageWireRenderer* pRenderer = CageWireRenderer::ForDrawing())
            pRenderer->DrawCageWire(quads);
    }
    // The wire above does not depend on bDrawLit.
    if (bDrawLit)
        DefaultNodeDrawing::DrawOverlays(bDrawLit, nLod);
}

void CageDrawing::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    // Without a binder no texture is bound here.
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), CCageNode::s_pIconPath);
}
