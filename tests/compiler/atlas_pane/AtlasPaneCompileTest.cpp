// The interactive compile with the window's atlas pane: the shown atlas
// keeps its data, and the compile renders in the pane's render context.

#include "../app/gl/CompileTestModels.h"
#include "DefaultSurfaceFormatScope.h"
#include "EditorUiFixture.h"
#include "ZelProperty.h"
#include "atlas_view/CAtlasPane.h"
#include "atlas_view/AtlasLayerStrip.h"
#include "atlas_view/SAtlasPageFrame.h"
#include "atlas_view/gl/CAtlasView.h"
#include "batch/CompileRun.h"
#include "compile/CCompileRenderer.h"
#include "services/CCompilerServices.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <QOpenGLContext>
#include <QTest>

#include <memory>
#include <string>

namespace
{
// As the application has it: every context shares with Qt's global one, so
// the view draws the textures the pane's render context loads.
[[maybe_unused]] const bool g_bShareContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Interactive services that note the GL context current when the compile
// writes its trees (the atlas's compile has just run in it).
class ContextRecordingServices : public CCompilerServices
{
public:
    ContextRecordingServices() : CCompilerServices(true, false) {}
    bool StepProgress(int nStep, const char* pMessage) override
    {
        if (std::string(pMessage) == "Writing trees")
            m_vContexts.push_back(QOpenGLContext::currentContext());
        return CCompilerServices::StepProgress(nStep, pMessage);
    }

    std::vector<QOpenGLContext*> m_vContexts;
};

class AtlasPaneCompileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        m_pServices = std::make_unique<ContextRecordingServices>();
        m_pRun = std::make_unique<CompileRun>(*m_pServices);
        Document().GetGeneral().GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(Path("out"));
        m_strBark = WriteTestTga(Path("bark.tga"), 16, 32, false);
        m_pPane = std::make_unique<CAtlasPane>(m_pServices->GetCompileState());
        m_pPane->resize(400, 400);
        m_pPane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPane.get()));
        m_pRun->SetCompileView(m_pPane.get());
    }
    void TearDown() override
    {
        m_pRun.reset();
        m_pPane.reset();
        m_pServices.reset();
    }

    CSettingsDocument& Document() { return m_pServices->GetDocument(); }
    CSettingsAtlas& Atlas(size_t nAtlas) { return *Document().GetAtlases()[nAtlas]; }
    std::string Path(const std::string& strName) const
    {
        return m_folder.filePath(QString::fromStdString(strName)).toStdString();
    }
    void SetGeneral(CSettingsGeneral::EProperty eProperty, bool bOn)
    {
        Document().GetGeneral().GetPropertyByNumber(eProperty)->SetBool(bOn);
    }
    // A tree with one atlas texture, so its atlas has data to unload.
    void AddTree(int nAtlas, const std::string& strName)
    {
        const std::string strModel = Path(strName + ".vpm");
        ASSERT_TRUE(WriteTestCompileModel(strModel, {{1, m_strBark, true, false}}, false));
        ASSERT_TRUE(Document().InsertNewTree(nAtlas, strModel).isValid());
    }
    static bool IsLoaded(const CSettingsAtlas& atlas) { return !atlas.GetTrees()[0]->GetRecord().m_vLods.empty(); }

    // First in, last out: the services change the default format.
    DefaultSurfaceFormatScope m_surfaceFormat;
    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::string m_strBark;
    std::unique_ptr<ContextRecordingServices> m_pServices;
    std::unique_ptr<CompileRun> m_pRun;
    std::unique_ptr<CAtlasPane> m_pPane;
};

TEST_F(AtlasPaneCompileTest, UnloadingHiddenDataKeepsTheShownAtlasLoaded)
{
    Document().InsertNewAtlas();
    AddTree(0, "oak");
    AddTree(1, "elm");
    // Only the models and the layout: no images, no files.
    SetGeneral(CSettingsGeneral::MAKE_ATLASES, false);
    SetGeneral(CSettingsGeneral::COPY_TEXTURES, false);
    SetGeneral(CSettingsGeneral::EXPORT_TREES, false);
    m_pPane->SetAtlas(&Atlas(1));
    for (bool bUnload : {true, false})
    {
        SCOPED_TRACE(bUnload ? "unload hidden data" : "keep all data");
        SetGeneral(CSettingsGeneral::UNLOAD_HIDDEN_DATA, bUnload);
        ASSERT_TRUE(m_pRun->CompileAtlases(false));
        EXPECT_EQ(IsLoaded(Atlas(0)), !bUnload);
        EXPECT_TRUE(IsLoaded(Atlas(1)));
    }
    // Without a view every atlas counts as hidden.
    SetGeneral(CSettingsGeneral::UNLOAD_HIDDEN_DATA, true);
    m_pRun->SetCompileView(nullptr);
    ASSERT_TRUE(m_pRun->CompileAtlases(false));
    EXPECT_FALSE(IsLoaded(Atlas(1)));
    m_pPane->SetAtlas(nullptr);
}

// A second compile makes no context of its own: both render in the pane's,
// and the view draws the atlas texture the compile loaded there.
TEST_F(AtlasPaneCompileTest, CompilesRenderInThePanesContext)
{
    AddTree(0, "oak");
    SetGeneral(CSettingsGeneral::MAKE_ATLASES, false);
    SetGeneral(CSettingsGeneral::COPY_TEXTURES, false);
    m_pPane->SetAtlas(&Atlas(0));
    CCompileRenderer* pRenderer = m_pPane->GetRenderer();
    ASSERT_NE(pRenderer, nullptr);
    pRenderer->MakeCurrent();
    QOpenGLContext* pPaneContext = QOpenGLContext::currentContext();
    ASSERT_NE(pPaneContext, nullptr);
    for (int nCompile = 0; nCompile < 2; ++nCompile)
    {
        SCOPED_TRACE(nCompile);
        m_pServices->m_vContexts.clear();
        ASSERT_TRUE(m_pRun->CompileAtlases(false));
        ASSERT_EQ(m_pServices->m_vContexts.size(), 1u);
        EXPECT_EQ(m_pServices->m_vContexts[0], pPaneContext);
    }

    ASSERT_EQ(Atlas(0).GetTextureMap().size(), 1u);
    const CSettingsAtlasTexture& texture = *Atlas(0).GetTextureMap().begin()->second;
    CAtlasView& view = *m_pPane->GetView();
    const QImage image = view.grabFramebuffer();
    // The placed rectangle's centre through the main page's frame (zoom 1,
    // no pan).
    const std::array<float, 4> rect = texture.GetPlacedRect(false);
    const float fX = rect[0] + rect[2] - 1.0f;
    const float fY = rect[1] + rect[3] - 1.0f;
    const int nPageWidth = view.width() - kAtlasLayerStripWidth;
    const SAtlasPageFrame frame = SAtlasPageFrame::Make(nPageWidth, view.height(), Atlas(0).GetTexturePageSize(), true);
    const int nX = kAtlasLayerStripWidth + static_cast<int>((fX / frame.ex + 1.0f) * 0.5f * static_cast<float>(nPageWidth));
    const int nY = static_cast<int>((1.0f - fY / frame.ey) * 0.5f * static_cast<float>(view.height()));
    // The test image's colour (its bytes are blue 40, green 200, red 60).
    const QColor actual = image.pixelColor(nX, nY);
    EXPECT_NEAR(actual.red(), 60, 2) << nX << "," << nY;
    EXPECT_NEAR(actual.green(), 200, 2) << nX << "," << nY;
    EXPECT_NEAR(actual.blue(), 40, 2) << nX << "," << nY;
    m_pPane->SetAtlas(nullptr);
}
} // namespace
