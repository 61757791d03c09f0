// The shipped preview shaders on a real GL context: every program compiles
// and links with no wind option and with all of them, and the tree model's
// load reports a missing file once and leaves no programs; a geometry
// preview samples the asset library's fallbacks.

#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include "assets/SColorSetAsset.h"
#include "model/PreviewShaders.h"
#include "model/ShaderFailureHandler.h"
#include "model/ShaderPrefixes.h"
#include "model/TreeModel.h"
#include "shaders/CShader.h"
#include "shaders/CShaderManager.h"
#include "view/gl/ModelerGlRenderers.h"
#include "wind/WindOption.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Keeps the last failure's texts and counts the calls, so a test can tell one report from two or
// none. The bool argument is ignored.
class CountingFailureHandler : public ShaderFailureHandler
{
public:
    void ShowShaderFailure(const std::string& strMessage, const std::string& strDetails, bool) override
    {
        ++m_nCalls;
        m_strMessage = strMessage;
        m_strDetails = strDetails;
    }
    int m_nCalls = 0;
    std::string m_strMessage;
    std::string m_strDetails;
};

// A copy of the shipped shaders beside an application folder, as installed.
class InstalledShaders
{
public:
    InstalledShaders()
    {
        // The process id and the object's address keep test processes that run at the same time
        // out of each other's folder. A crashed run can still have left a folder of the same name,
        // which is why it is removed before the copy.
        m_root = fs::temp_directory_path() / ("verdaxion_shaders_gl_" + std::to_string(getpid()) + "_" +
                                              std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(m_root);
        // Makes the root as well, which the copy needs because fs::copy creates no more than the
        // last folder of its target. Without the recursive option it takes the files directly in
        // the shaders folder, not subfolders.
        fs::create_directories(m_root / "bin");
        fs::copy(TestDataPath("../../app_data/standard_shaders"), m_root / "standard_shaders");
    }
    ~InstalledShaders() { fs::remove_all(m_root); }
    std::string AppDirectory() const { return (m_root / "bin").string(); }
    // Goes through the bin folder, so bin has to exist for the path to resolve. The slash at the
    // end matters, since callers append a bare file name.
    std::string Folder() const { return (m_root / "bin").string() + "/../standard_shaders/"; }
    void Remove(const char* pFile) const { fs::remove(m_root / "standard_shaders" / pFile); }

private:
    fs::path m_root;
};

// The parameter false leaves the wind options, screenshot assist and season blending off; true
// turns them all on.
class PreviewShadersGl : public ::testing::TestWithParam<bool>
{
protected:
    GlTestContext m_ctx{16, 16};
    InstalledShaders m_installed;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(WindOptions, PreviewShadersGl, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "AllOn" : "NoneOn"; });

TEST_P(PreviewShadersGl, EveryProgramLinks)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    InstallModelerGlRenderers();
    CShaderManager manager;
    ASSERT_TRUE(manager.IsSupported());
    uint8_t abOptions[kWindOptionCount] = {};
    for (uint8_t& b : abOptions)
        b = GetParam() ? 1 : 0;
    ShaderPrefixes::Inputs inputs;
    inputs.m_nShadowSamples = 25;
    inputs.m_pWindOptions = abOptions;
    inputs.m_bScreenshotAssist = GetParam();
    inputs.m_bSeasonBlending = GetParam();
    // Both prefixes go into the manager before the first GetShader call, so the check pair and the
    // whole set are requested under the same options.
    manager.m_strVertexPrefix = ShaderPrefixes::Vertex(inputs);
    manager.m_strFragmentPrefix = ShaderPrefixes::Fragment(inputs);

    {
        std::unique_ptr<CShader> pCheck(
            manager.GetShader(m_installed.Folder() + "vs_vtf_check.fx", m_installed.Folder() + "fs_solid.fx", false));
        EXPECT_NE(pCheck, nullptr) << manager.GetLastError();
    }
    manager.ClearCache();

    PreviewShaders shaders;
    EXPECT_TRUE(shaders.Load(manager, m_installed.Folder())) << manager.GetLastError();
    EXPECT_EQ(shaders.CountLoaded(), PreviewShaders::kProgramCount);
    for (int i = 0; i < PreviewShaders::kProgramCount; ++i)
    {
        // A null entry must stop the test here, as the checks below dereference it. Location -1 is
        // GL's answer for a uniform the linked program does not have, and a density program must
        // exist exactly for the table entries flagged m_bDensity.
        const CShader* pShader = shaders.Get(i);
        ASSERT_NE(pShader, nullptr) << PreviewShaders::s_aFiles[i].m_pVertex << " + "
                                    << PreviewShaders::s_aFiles[i].m_pFragment;
        EXPECT_NE(pShader->GetConstantsLocation(), -1);
        EXPECT_EQ(pShader->GetDensityProgram() != 0, PreviewShaders::s_aFiles[i].m_bDensity) << i;
    }
    // A bind uploads the bank without a GL error.
    ASSERT_TRUE(shaders.Get(PreviewShaders::kBranchMain)->Bind(true));
    shaders.Get(PreviewShaders::kBranchMain)->Unbind();
    // GL keeps an error until it is read, so this also catches one raised while the programs were
    // built, if nothing read it before.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    shaders.Clear();
    manager.ClearCache();
}

TEST(TreeModelShadersGl, TheModelLoadsTheInstalledSetAndReportsAMissingFileOnce)
{
    GlTestContext ctx(16, 16);
    REQUIRE_GL_CONTEXT(ctx);
    InstallModelerGlRenderers();
    RecordingSysApp app;
    InstalledShaders installed;
    app.m_strAppDirectory = installed.AppDirectory();
    CountingFailureHandler handler;
    // The handler is a local object, so it is uninstalled before the test returns. The model's
    // block holds EXPECT checks and no ASSERT, so a failed check still reaches that line.
    ShaderFailureHandler::Install(&handler);
    {
        CTreeModel model;
        model.GetBatches().LoadShaders();
        EXPECT_FALSE(model.GetBatches().IsShaderLoadFailed()) << model.GetBatches().GetShaderManager().GetLastError();
        EXPECT_EQ(model.GetBatches().GetPreviewShaders().CountLoaded(), PreviewShaders::kProgramCount);
        EXPECT_EQ(app.CountConsole("OpenGL error"), 0u) << app.ConsoleText();

        installed.Remove("fs_pick.fx");
        // One missing file has to drop the count to 0, not to one less than before. The handler's
        // single call spans both loads, so the complete first load must have reported nothing.
        model.GetBatches().LoadShaders();
        EXPECT_TRUE(model.GetBatches().IsShaderLoadFailed());
        EXPECT_EQ(model.GetBatches().GetPreviewShaders().CountLoaded(), 0);
        EXPECT_EQ(handler.m_nCalls, 1);
        EXPECT_NE(handler.m_strDetails.find("fs_pick.fx"), std::string::npos) << handler.m_strDetails;
    }
    ShaderFailureHandler::Install(nullptr);
}

TEST(TreeModelShadersGl, APreviewSamplesTheLibrarysFallbacksNotTheTexturesLeftBound)
{
    GlTestContext ctx(16, 16);
    REQUIRE_GL_CONTEXT(ctx);
    InstallModelerGlRenderers();
    RecordingSysApp app;
    InstalledShaders installed;
    app.m_strAppDirectory = installed.AppDirectory();
    CTreeModel model;
    model.LoadDisplayResources();
    ASSERT_FALSE(model.GetBatches().IsShaderLoadFailed()) << model.GetBatches().GetShaderManager().GetLastError();
    const AssetFallbackTextures& fallbacks = model.GetAssets().GetFallbackTextures();
    const GLint nColor = static_cast<GLint>(fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackColor));
    const GLint nNormal = static_cast<GLint>(fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackNormal));
    const GLint nDetail = static_cast<GLint>(fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackDetail));
    ASSERT_NE(0, nColor);
    ASSERT_NE(nColor, nNormal);
    ASSERT_NE(nNormal, nDetail);

    // What an earlier draw left on every unit.
    GLuint uiStale = 0;
    // GL hands out a name not in use, so uiStale differs from the fallbacks. A unit the preview
    // forgets to bind then still shows uiStale in the loop below.
    glGenTextures(1, &uiStale);
    for (int i = 0; i < 7; ++i)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, uiStale);
    }
    glActiveTexture(GL_TEXTURE0);

    SColorSetAsset colorSet;
    model.GetBatches().DrawGeometryPreview(colorSet, ZelVector3(0.0f, -5.0f, 0.0f));
    GLint nProgram = 0;
    // Reads the program the draw leaves current; 0 would mean that no mesh program was bound.
    glGetIntegerv(GL_CURRENT_PROGRAM, &nProgram);
    EXPECT_NE(0, nProgram) << "the mesh program";
    const GLint anExpected[7] = {nColor, nNormal, nDetail, nNormal, nDetail, nColor, nColor};
    for (int i = 0; i < 7; ++i)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        GLint nBound = 0;
        // This query answers for the active unit alone, hence the glActiveTexture call in each
        // round.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &nBound);
        EXPECT_EQ(anExpected[i], nBound) << "unit " << i;
    }
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glDeleteTextures(1, &uiStale);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
