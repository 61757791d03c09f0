/*
 * Hands the calls of the atlas context interface on to the render context and the billboard
 * renderer it holds.
 */
#include "atlas/gl/CAtlasRenderContext.h"

#include "billboards/gl/RenderTreeBillboards.h"
#include "render/gl/CRenderContext.h"

void CAtlasRenderContext::MakeCurrent()
{
    m_context.MakeCurrent();
}

void CAtlasRenderContext::RenderBillboards(CSettingsTree& tree, bool bFinal)
{
    RenderTreeBillboards(tree, m_context, bFinal, m_pCompile, m_state);
}
