// A new user's first steps in the Modeler's real window: the samples open
// without a complaint, and the Add Geometry menu, filled from the predefined
// templates, is enough on its own to start a tree from File › New. Driven
// through the real widgets under the test display.
#include "../../../shell/ui/RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"

#include "assets/gl/LoadModelDisplayList.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/MainWindow.h"
#include "treewindow/ui/CTreeWindow.h"
#include "treewindow/ui/CTreeWindowMaker.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/ModelerGlRenderers.h"

#include "ZelBox.h"
#include "ZelVector3.h"

#include "gl/ZelGlRenderers.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class FirstStepsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EnsureEditorUiApplication();
        // As the program does at start: the light's models load from files.
        InstallZelGlRenderers(LoadModelDisplayList);
        InstallModelerGlRenderers();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true, &m_maker);
        auto pMessages = std::make_unique<RecordingMessageService>();
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        m_pWindow->resize(1280, 1000);
        m_pWindow->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }
    void TearDown() override { m_pWindow.reset(); }

    void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            m_pWindow->OnIdle();
            QCoreApplication::processEvents();
        }
    }
    // The entry of the Add Geometry menu with the text; null without one.
    QAction* Entry(const QString& strText) const
    {
        for (QAction* pAction : m_pWindow->menuGeometry->actions())
            if (pAction->text() == strText)
                return pAction;
        return nullptr;
    }

    TempSettingsStore m_store;
    CTreeWindowMaker m_maker;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pMessages = nullptr;
};

// Both samples open into a tree window with the view they were saved with:
// the Output shows no error and no warning, and the tree lies in view.
TEST_F(FirstStepsTest, EachSampleOpensWithoutAnErrorAndWithTheTreeInView)
{
    for (const char* pSample : {"broadleaf.vpm", "conifer.vpm"})
    {
        SCOPED_TRACE(pSample);
        m_pWindow->textOutput->clear();
        const std::string strPath = TestDataPath(std::string("../../samples/") + pSample);
        ASSERT_TRUE(m_pWindow->OpenFile(QString::fromStdString(strPath)));
        auto* pWindow = dynamic_cast<CTreeWindow*>(m_pWindow->GetActiveTreeWindow());
        ASSERT_NE(pWindow, nullptr);
        Settle();
        m_pWindow->textOutput->UpdateConsole();
        const QString strOutput = m_pWindow->textOutput->toPlainText();
        EXPECT_FALSE(strOutput.contains(QLatin1String("[ERROR]"))) << strOutput.toStdString();
        EXPECT_FALSE(strOutput.contains(QLatin1String("[WARNING]"))) << strOutput.toStdString();
        EXPECT_TRUE(m_pMessages->m_vMessages.empty());

        // The saved camera sees the whole tree: every corner of its box lies
        // in front of it and within the far clipping distance.
        CTreeModel& model = pWindow->GetTreeModel();
        ASSERT_TRUE(model.GetBounds().IsValid());
        C3dDisplaySystem& display = pWindow->GetDisplaySystem();
        const RenderContext& context = *display.GetView(display.GetCurrentSlot());
        const ZelVector3 eye = ZelVector3::Load(context.m_vecPosition);
        const ZelVector3 direction = ZelVector3::Load(context.m_vecDirection);
        const ZelBox& box = model.GetBounds();
        for (int nCorner = 0; nCorner < 8; ++nCorner)
        {
            const ZelVector3 corner((nCorner & 1) ? box.m_vMax.x : box.m_vMin.x,
                                    (nCorner & 2) ? box.m_vMax.y : box.m_vMin.y,
                                    (nCorner & 4) ? box.m_vMax.z : box.m_vMin.z);
            EXPECT_GT(Dot(corner - eye, direction), 0.0f) << "corner " << nCorner << " behind the camera";
            EXPECT_LT(Length(corner - eye), context.m_fFar) << "corner " << nCorner;
        }
    }
}

TEST_F(FirstStepsTest, OffersEveryPredefinedTemplateTheHandDrawnOnesAndFromFile)
{
    const QList<QAction*> actions = m_pWindow->menuGeometry->actions();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(QStringLiteral("From file..."), actions.back()->text());
    for (const char* pText : {"Trunk", "Branches", "Twigs", "Fronds", "Leaf Cards", "Leaf Meshes", "Zone", "Proxy",
                              "SubD Trunk", "SubD Branch", "Cage", "Broadleaf Tree", "Conifer Tree", "Hand Drawn"})
    {
        SCOPED_TRACE(pText);
        QAction* pEntry = Entry(QString::fromLatin1(pText));
        ASSERT_NE(pEntry, nullptr);
        // Templates carry their file's path; folders open a submenu.
        EXPECT_EQ(QStringLiteral("Hand Drawn") == pEntry->text(), pEntry->menu() != nullptr);
        if (pEntry->menu() == nullptr)
        {
            EXPECT_TRUE(pEntry->data().toString().endsWith(QString::fromLatin1(pText) + ".vtp"));
        }
    }
}

// A new user's first tree: File › New, then Add Geometry › Trunk, Branches
// and Leaf Cards, each going under what the one before added.
TEST_F(FirstStepsTest, FileNewThenTrunkBranchesAndLeavesComputesATree)
{
    m_pWindow->actionNew->trigger();
    Settle();
    auto* pWindow = dynamic_cast<CTreeWindow*>(m_pWindow->GetActiveTreeWindow());
    ASSERT_NE(pWindow, nullptr);
    CTreeModel& model = pWindow->GetTreeModel();
    ASSERT_EQ(1u, model.GetGenerators().size());
    ASSERT_TRUE(m_pWindow->menuGeometry->isEnabled());

    for (const char* pText : {"Trunk", "Branches", "Leaf Cards"})
    {
        SCOPED_TRACE(pText);
        QAction* pEntry = Entry(QString::fromLatin1(pText));
        ASSERT_NE(pEntry, nullptr);
        ASSERT_TRUE(pEntry->isEnabled());
        pEntry->trigger();
        Settle();
    }
    ASSERT_EQ(4u, model.GetGenerators().size());
    // Each new generator hangs under the one added before it.
    const std::vector<CGenerator*>& generators = model.GetGenerators();
    for (size_t i = 1; i < generators.size(); ++i)
        EXPECT_EQ(static_cast<int>(i), generators[i]->GetLevel()) << generators[i]->GetName();

    pWindow->ZoomExtents(0);
    Settle();
    const TreeStatistics& tree = model.GetSceneDrawing().GetDrawStatistics().m_tree;
    // Branches in category 0, leaves in the leaf categories 5 to 8.
    EXPECT_GT(tree.m_aCategories[0].m_uiTriangles, 0u);
    unsigned uiLeaves = 0;
    for (int nCategory = 5; nCategory <= 8; ++nCategory)
        uiLeaves += tree.m_aCategories[nCategory].m_uiTriangles;
    EXPECT_GT(uiLeaves, 0u);
    EXPECT_GT(model.GetSceneDrawing().GetDrawStatistics().TotalTriangles(), 0u);
    for (const auto& message : m_pMessages->m_vMessages)
        EXPECT_TRUE(false) << "a message box: " << message.strText.toStdString();
}
} // namespace
