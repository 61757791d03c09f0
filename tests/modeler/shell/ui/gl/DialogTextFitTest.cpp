// Every dialog of the Modeler lays out so that its texts fit at the default
// font: no label, button, group title or tab is cut or elided, no choice of a
// list is cut, and no two texts overlap. The main window's dialogs are shown
// through the real window, in its theme, at the tests' font and at the
// platform's own (the one the program runs with); each is checked as the
// user would see it.
#include "../RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"
#include "TextFit.h"

#include "imagetools/ui/CScreenshotDialog.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFontDatabase>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Joined(const std::vector<std::string>& problems)
{
    std::string strText;
    for (const std::string& strProblem : problems)
        strText += "\n  " + strProblem;
    return strText;
}

// Shows the dialog as its run would and lists what does not fit, on every
// page of its tab widgets.
std::vector<std::string> ShownProblems(QDialog& dialog)
{
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    std::vector<std::string> problems = FindClippedTexts(&dialog);
    for (const std::string& strCut : FindCutComboEntries(&dialog))
        problems.push_back(strCut);
    for (QTabWidget* pTabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < pTabs->count(); ++i)
        {
            pTabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const std::string& strProblem : FindClippedTexts(pTabs->widget(i)))
                problems.push_back(pTabs->tabText(i).toStdString() + ": " + strProblem);
        }
    dialog.hide();
    return problems;
}

class DialogTextFitTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        m_pWindow->SetMessageService(std::make_unique<RecordingMessageService>());
        m_pWindow->SetDialogRunner([this](QDialog& dialog) {
            m_vTitles.push_back(dialog.windowTitle().toStdString());
            const std::vector<std::string> problems = ShownProblems(dialog);
            EXPECT_TRUE(problems.empty()) << dialog.windowTitle().toStdString() << Joined(problems);
            return static_cast<int>(QDialog::Rejected);
        });
        m_pWindow->fileNew();
    }
    void TearDown() override { m_pWindow.reset(); }

    TempSettingsStore m_store;
    std::unique_ptr<MainWindow> m_pWindow;
    std::vector<std::string> m_vTitles;
};

TEST_F(DialogTextFitTest, TheMainWindowsDialogsShowEveryTextWhole)
{
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"Ambient Occlusion", [this]() { m_pWindow->GetDialogs().SlotComputeAmbientOcclusion(); }},
        {"Scene Scale", [this]() { m_pWindow->GetDialogs().SlotArbitrarySceneScale(); }},
        {"Scene Unit Conversion", [this]() { m_pWindow->GetDialogs().SlotSceneUnitConversion(); }},
        {"Create Mesh Asset From Selection", [this]() { m_pWindow->GetAssetPanes().GenerateMeshFromSelection(); }},
        {"About Verdaxion Modeler", [this]() { m_pWindow->GetDialogs().SlotAbout(); }},
        {"Preferences", [this]() { m_pWindow->slotPreferences(0); }},
    };
    const QFont testFont = QApplication::font();
    for (const QFont& font : {testFont, QFontDatabase::systemFont(QFontDatabase::GeneralFont)})
    {
        SCOPED_TRACE(font.toString().toStdString());
        QApplication::setFont(font);
        for (const auto& [pTitle, fnCommand] : commands)
        {
            SCOPED_TRACE(pTitle);
            const size_t nBefore = m_vTitles.size();
            fnCommand();
            EXPECT_EQ(nBefore + 1, m_vTitles.size()) << "no dialog";
        }
    }
    QApplication::setFont(testFont);
}

// The asset panes, each shown in its dock at the size the window gives it,
// with the broadleaf sample's assets in them.
TEST_F(DialogTextFitTest, TheAssetPanesShowEveryTextWhole)
{
    ASSERT_TRUE(m_pWindow->OpenFile(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm"))));
    m_pWindow->resize(1280, 1000);
    m_pWindow->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    for (QDockWidget* pPane : {m_pWindow->GetAssetPanes().GetMaterialPane(), m_pWindow->GetAssetPanes().GetMeshPane(),
                               m_pWindow->GetAssetPanes().GetDisplacementPane(), m_pWindow->GetAssetPanes().GetMaskPane()})
    {
        ASSERT_NE(pPane, nullptr);
        SCOPED_TRACE(pPane->objectName().toStdString());
        pPane->show();
        pPane->raise();
        QTest::qWait(50);
        const std::vector<std::string> problems = FindClippedTexts(pPane->widget());
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    }
}

// The tree image and material export dialog, in both of its modes.
TEST_F(DialogTextFitTest, TheImageExportDialogShowsEveryTextWhole)
{
    for (const bool bMaterial : {false, true})
    {
        SCOPED_TRACE(bMaterial ? "material" : "tree image");
        CScreenshotDialog dialog(m_pWindow.get());
        dialog.Prepare(bMaterial ? "Export material" : "Export tree image", bMaterial, 0);
        const std::vector<std::string> problems = ShownProblems(dialog);
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    }
}
} // namespace
