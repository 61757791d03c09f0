/*
 * Forwards the atlas compile's calls to the render context and the tree being rendered.
 */
#include "settings/gl/CAtlasRenderContext.h"

#include "render/gl/CRenderContext.h"
#include "settings/CSettingsTree.h"

void CAtlasRenderContext::MakeCurrent()
{
    m_context.MakeCurrent();
}

void CAtlasRenderContext::RenderBillboards(CSettingsTree& tree, bool bFinal)
{
    tree.RenderBillboards(m_context, bFinal);
}
