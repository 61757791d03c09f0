#pragma once

#include "settings/CAtlasGlContext.h"

class CRenderContext;

// The atlas compile's GL context: the compile's render context, in which
// the trees render their billboard images.
class CAtlasRenderContext : public CAtlasGlContext
{
public:
    explicit CAtlasRenderContext(CRenderContext& context) : m_context(context) {}

    void MakeCurrent() override;
    void RenderBillboards(CSettingsTree& tree, bool bFinal) override;

private:
    CRenderContext& m_context;
};
