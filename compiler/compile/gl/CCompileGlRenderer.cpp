// The compile's renderer on its own hidden render context.

#include "compile/CCompileRenderer.h"

#include "atlas/gl/CopyTreeTextures.h"
#include "atlas/gl/CreateAtlasLayers.h"
#include "billboards/gl/RenderTreeBillboards.h"
#include "compile_state/CCompileState.h"
#include "host/CCompilerHost.h"
#include "render/gl/CRenderContext.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsDocument.h"

namespace
{
// Owns the render context and borrows the compile state, which must outlive it. The producer calls
// hand both on, so they share one context's textures and one cancel flag.
class CCompileGlRenderer : public CCompileRenderer
{
public:
    explicit CCompileGlRenderer(CCompileState& state) : m_state(state) {}
    bool IsValid() const override { return m_context.IsValid(); }
    std::string GetError() const override { return m_context.GetError(); }
    bool LoadFragmentPrograms() override
    {
        // GL calls act on whichever context is current, so this one is made current before the
        // programs are loaded.
        m_context.MakeCurrent();
        // The leading :: picks the free function; without it the method would call itself without
        // end.
        return ::LoadFragmentPrograms();
    }
    void MakeCurrent() override { m_context.MakeCurrent(); }
    void RenderBillboards(CSettingsTree& tree, bool bFinal) override
    {
        // The compile settings are fetched from the current host at each call, not kept, so a
        // render uses those in force when it starts.
        RenderTreeBillboards(tree, m_context, bFinal, CCompilerHost::Current().GetCompileSettings(),
                             m_state);
    }
    void CreateAtlasLayers(CSettingsAtlas& atlas, CSettingsDocument& document,
                           const std::string& strAtlasFolder) override
    {
        ::CreateAtlasLayers(atlas, m_context, document.GetTextures(), strAtlasFolder, m_state);
    }
    void CopyTextures(CSettingsTree& tree, CSettingsDocument& document, const std::string& strAtlasFolder) override
    {
        CopyTreeTextures(tree, m_context, document.GetTextures(), strAtlasFolder, m_state);
    }

private:
    CRenderContext m_context;
    CCompileState& m_state;
};
} // namespace

std::unique_ptr<CCompileRenderer> CreateCompileRenderer(CCompileState& state)
{
    return std::make_unique<CCompileGlRenderer>(state);
}
