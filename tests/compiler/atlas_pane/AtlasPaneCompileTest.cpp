// The interactive compile with the window's atlas pane: the shown atlas
// keeps its data.

#include "../app/gl/CompileTestModels.h"
#include "EditorUiFixture.h"
#include "ZelProperty.h"
#include "atlas_view/CAtlasPane.h"
#include "batch/CompileRun.h"
#include "services/CCompilerServices.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QTest>

#include <memory>
#include <string>

namespace
{
class AtlasPaneCompileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        m_pServices = std::make_unique<CCompilerServices>(true, false);
        m_pRun = std::make_unique<CompileRun>(*m_pServices);
        Document().GetGeneral().GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(Path("out"));
        m_strBark = WriteTestTga(Path("bark.tga"), 16, 32, true);
        m_pPane = std::make_unique<CAtlasPane>();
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

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::string m_strBark;
    std::unique_ptr<CCompilerServices> m_pServices;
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
} // namespace
