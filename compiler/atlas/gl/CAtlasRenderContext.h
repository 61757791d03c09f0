#pragma once

#include "atlas/CAtlasGlContext.h"

class CCompileState;
class CRenderContext;
class CSettingsCompile;

// The atlas compile's GL context: the compile's render context, in which
// the trees render their billboard images with the compile settings (none:
// the default) and the compile's state.
class CAtlasRenderContext : public CAtlasGlContext
{
public:
    CAtlasRenderContext(CRenderContext& context, const CSettingsCompile* pCompile, CCompileState& state)
        : m_context(context), m_pCompile(pCompile), m_state(state)
    {
    }

    void MakeCurrent() override;
    void RenderBillboards(CSettingsTree& tree, bool bFinal) override;

private:
    CRenderContext& m_context;
    const CSettingsCompile* m_pCompile;
    CCompileState& m_state;
};
