// The generation editor drawn in its GL widget under the test display.
// Pictures are compared with stored PNGs under tests/data/generation_editor
// with a per-channel tolerance; after a deliberate change of their look,
// rewrite them with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='GenerationEditor*'
// and look at every rewritten file before committing it. CTest runs every
// case in a process of its own, which matters here: the first font loaded
// stays for the whole process.

#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"
#include "TempSettingsStore.h"
#include "ZelQtImage.h"
#include "view/ViewTestWindow.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "gl/ZelGlRenderers.h"
#include "gl/ZelTextureText.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/gl.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The test host with the programs' image loader, which the pictures need.
class ImageLoadingApp : public RecordingSysApp
{
public:
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override
    {
        return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
    }
};

class GenerationEditorGlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        const char* pData = std::getenv("VERDAXION_TEST_DATA");
        // app_data lies beside tests/, one folder above the application's.
        m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
    }

    void Show(int nWidth, int nHeight)
    {
        m_pEditor = new CGenerationEditor;
        m_pWindow = std::make_unique<ViewTestWindow>(m_pEditor, ZelDisplaySystemHost::RefreshKind::EditorRedraw,
                                                     nWidth, nHeight);
    }

    QImage Grab() { return m_pWindow->Grab(); }

    GLenum GlError()
    {
        m_pWindow->GetGLWidget()->makeCurrent();
        const GLenum eError = glGetError();
        m_pWindow->GetGLWidget()->doneCurrent();
        return eError;
    }

    CGenerator* Add(const char* pName, CGenerator* pParent, int nLevel,
                    CTreeModel::NodeTemplate eTemplate = CTreeModel::kTemplateSpine)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(eTemplate));
        pGenerator->SetName(pName);
        pGenerator->SetLevel(nLevel);
        if (pParent != nullptr)
            CreateLink(&m_model, pParent, pGenerator);
        return pGenerator;
    }

    CForceObject* AddForce(const char* pName, bool bMesh, bool bSelected)
    {
        auto* pForce = new CForceObject(&m_model.GetForceModel());
        m_model.GetForceRegistry().AddForce(pForce, pName);
        if (bMesh)
            pForce->FindProperty("Force:Type")->SetInt(CForceObject::kMesh);
        pForce->SetSelected(bSelected);
        return pForce;
    }

    // Every mark the editor draws: collapsed, hidden, hand-drawn target,
    // locked, a selected link and generator, a force acting on a generator,
    // a selected node, and sections with counts.
    void MakeFixtureGraph()
    {
        CGenerator* pTree = m_model.GetTreeGenerator();
        CGenerator* pTrunk = Add("Trunk", pTree, 1);
        CGenerator* pBranches = Add("Branches with a long name", pTrunk, 2);
        CGenerator* pFronds = Add("Fronds", pTrunk, 2);
        CGenerator* pLeaves = Add("Leaves", pBranches, 3, CTreeModel::kTemplateLeaf);
        CGenerator* pTwigs = Add("Twigs", pFronds, 3);
        Add("Hidden below", pTwigs, 4);
        CGenerator* pDrawn = Add("Drawn", pTrunk, 2);

        pBranches->SetHidden(true);
        pFronds->SetSelected(true);
        pDrawn->SetHandDrawnFlag(true);
        pDrawn->GetLinkRoles().SetHandDrawnTarget(true);
        pLeaves->GetLinkRoles().SetHandDrawnSource(false);
        std::vector<CLink*> links;
        m_model.GetGraph().GetLinksTo(pFronds, links);
        links.front()->SetSelected(true);

        AddForce("Wind", false, false);
        AddForce("Mesh A", true, true);
        AddForce("Mesh B", true, false);
        CreateCollisionObject(&m_model);
        for (CForceObject* pForce : m_model.GetForces())
            pForce->SetSelected(pForce->GetName() != std::string("Mesh B"));
        // The selected forces act on the trunk alone.
        m_model.GetForceRegistry().SyncForceGroups();
        for (CGenerator* pGenerator : m_model.GetGenerators())
        {
            for (const ForceGroup& group : pGenerator->GetForceGroups().GetGroups())
                group.m_pProperty->SetCurveEnabled(pGenerator == pTrunk);
        }
        // Two nodes of the trunk, one selected.
        for (int i = 0; i < 2; ++i)
        {
            CNode* pNode = pTrunk->CreateNode();
            pNode->m_pGenerator = pTrunk;
            pTrunk->AddNode(pNode);
            m_model.GetRootNode()->AddChild(pNode, true);
            // Outside node editing, selecting a node selects its generator:
            // mark the node itself as node editing would.
            pNode->ZelDisplayObject::SetSelected(i == 0);
        }

        m_pEditor->SetModel(&m_model);
        m_pEditor->UpdateDescendantFlags();
        pTwigs->GetEditorState().ToggleCollapsed(1.0f);
        m_pEditor->UpdateLayout();
        for (CGenerator* pGenerator : m_model.GetGenerators())
        {
            pGenerator->GetEditorState().SetEditorPosition(pGenerator->GetEditorState().GetEditorTarget(), true);
            pGenerator->GetEditorState().GetFadeFactor(1.0f);
        }
        m_pEditor->ZoomAll();
    }

    // A copy of app_data without some files, in a temporary application folder.
    std::string AppFolderWithout(const QString& strLeftOut, const QByteArray& replacement = QByteArray())
    {
        const QString strSource = QString::fromStdString(m_app.m_strAppDirectory) + "/../app_data";
        const QString strTarget = m_folder.path() + "/app_data";
        QDir().mkpath(strTarget);
        for (const QString& strName : QDir(strSource).entryList(QDir::Files))
        {
            if (strName != strLeftOut)
                QFile::link(QDir(strSource).absoluteFilePath(strName), strTarget + "/" + strName);
        }
        if (!replacement.isEmpty())
        {
            QFile file(strTarget + "/" + strLeftOut);
            if (file.open(QIODevice::WriteOnly))
                file.write(replacement);
        }
        QDir().mkpath(m_folder.path() + "/bin");
        return (m_folder.path() + "/bin").toStdString();
    }

    ImageLoadingApp m_app;
    TempSettingsStore m_store;
    CTreeModel m_model;
    CGenerationEditor* m_pEditor = nullptr; // owned by the widget
    std::unique_ptr<ViewTestWindow> m_pWindow;
    QTemporaryDir m_folder;
};

TEST_F(GenerationEditorGlTest, FixtureGraphBaselineInPortrait)
{
    Show(360, 420);
    MakeFixtureGraph();
    const QImage image = Grab();
    EXPECT_FALSE(m_pEditor->GetLayout().IsLandscape());
    EXPECT_EQ(GLenum(GL_NO_ERROR), GlError());
    EXPECT_TRUE(ZelTextureText::IsFontLoaded());
    ExpectMatchesBaseline(image, "generation_editor", "fixture_portrait");
}

TEST_F(GenerationEditorGlTest, FixtureGraphBaselineInLandscape)
{
    Show(480, 260);
    MakeFixtureGraph();
    const QImage image = Grab();
    EXPECT_TRUE(m_pEditor->GetLayout().IsLandscape());
    EXPECT_EQ(GLenum(GL_NO_ERROR), GlError());
    ExpectMatchesBaseline(image, "generation_editor", "fixture_landscape");
}

TEST_F(GenerationEditorGlTest, TreeGeneratorOnlyShowsGroundHintAndDimmedSections)
{
    // A tall widget, as the dock usually is: the hint above the root is in view.
    Show(240, 400);
    // A square graph counts as wide: keep portrait to show the hint above.
    m_pEditor->GetLayout().SetAutoLandscape(false);
    m_pEditor->SetModel(&m_model);
    const QImage image = Grab();
    EXPECT_EQ(GLenum(GL_NO_ERROR), GlError());
    ExpectMatchesBaseline(image, "generation_editor", "tree_only");
}

TEST_F(GenerationEditorGlTest, WithoutAModelOnlyTheTwoLinesShow)
{
    Show(300, 200);
    const QImage image = Grab();
    EXPECT_EQ(GLenum(GL_NO_ERROR), GlError());
    ExpectMatchesBaseline(image, "generation_editor", "no_model");
}

// Without the font file the editor says so once and draws everything but
// the texts.
TEST_F(GenerationEditorGlTest, AMissingFontLeavesOutOnlyTheTexts)
{
    ASSERT_TRUE(m_folder.isValid());
    m_app.m_strAppDirectory = AppFolderWithout("verdana_large.fnt");
    Show(360, 420);
    MakeFixtureGraph();
    const QImage image = Grab();
    EXPECT_EQ(1u, m_app.CountConsole("<error>Font load failure - failed to load file '" + m_app.m_strAppDirectory +
                                     "/../app_data/verdana_large.fnt' [No such file or directory]\n"));
    EXPECT_FALSE(ZelTextureText::IsFontLoaded());
    EXPECT_EQ(GLenum(GL_NO_ERROR), GlError());
    ExpectMatchesBaseline(image, "generation_editor", "fixture_without_font");
}

TEST_F(GenerationEditorGlTest, AFontFileThatIsNoBitmapFontLoadsNothing)
{
    ASSERT_TRUE(m_folder.isValid());
    QFile good(QString::fromStdString(m_app.m_strAppDirectory) + "/../app_data/verdana_large.fnt");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray cut = good.readAll().left(6000); // inside the glyph table
    m_app.m_strAppDirectory = AppFolderWithout("verdana_large.fnt", cut);
    Show(360, 420);
    MakeFixtureGraph();
    const QImage image = Grab();
    EXPECT_EQ(1u, m_app.CountConsole("is not a bitmap font [the glyph table is incomplete]\n"));
    EXPECT_FALSE(ZelTextureText::IsFontLoaded());
    EXPECT_EQ(GLenum(GL_NO_ERROR), GlError());
    ExpectMatchesBaseline(image, "generation_editor", "fixture_without_font");
}
} // namespace

namespace
{
// The orientation preferences are read once, when the editor is made; without
// them the editor starts in portrait with automatic orientation.
TEST_F(GenerationEditorGlTest, OrientationPreferencesAreReadAtConstruction)
{
    {
        CGenerationEditor editor;
        EXPECT_FALSE(editor.GetLayout().IsLandscape());
        EXPECT_TRUE(editor.GetLayout().IsAutoLandscape());
        EXPECT_STREQ("GenerationEditor", editor.GetTypeName());
        EXPECT_STREQ("Generation Editor", editor.GetName());
        const ZelGuid id = editor.GetClassId();
        EXPECT_EQ(0x934fccf0u, id.m_auiData[0]);
        EXPECT_EQ(0x7193d30du, id.m_auiData[3]);
    }
    QSettings settings;
    settings.setValue("preferences/generation_editor_landscape", true);
    settings.setValue("preferences/generation_editor_auto_landscape", false);
    settings.sync();
    CGenerationEditor editor;
    EXPECT_TRUE(editor.GetLayout().IsLandscape());
    EXPECT_FALSE(editor.GetLayout().IsAutoLandscape());
}
} // namespace
