// The compile's renderer on its own hidden render context.

#include "compile/CCompileRenderer.h"

#include "render/gl/CRenderContext.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

namespace
{
class CCompileGlRenderer : public CCompileRenderer
{
public:
    bool IsValid() const override { return m_context.IsValid(); }
    std::string GetError() const override { return m_context.GetError(); }
    bool LoadFragmentPrograms() override
    {
        m_context.MakeCurrent();
        return ::LoadFragmentPrograms();
    }
    void MakeCurrent() override { m_context.MakeCurrent(); }
    void RenderBillboards(CSettingsTree& tree, bool bFinal) override { tree.RenderBillboards(m_context, bFinal); }
    void CreateAtlasLayers(CSettingsAtlas& atlas, CSettingsDocument& document,
                           const std::string& strAtlasFolder) override
    {
        atlas.CreateAtlasLayers(m_context, document, strAtlasFolder);
    }
    void CopyTextures(CSettingsTree& tree, CSettingsDocument& document, const std::string& strAtlasFolder) override
    {
        tree.CopyTextures(m_context, document, strAtlasFolder);
    }

private:
    CRenderContext m_context;
};
} // namespace

std::unique_ptr<CCompileRenderer> CreateCompileRenderer()
{
    return std::make_unique<CCompileGlRenderer>();
}
