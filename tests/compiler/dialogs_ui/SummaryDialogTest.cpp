// The atlas summary opened by the atlas's "Compile:Summary" button in an
// interactive main window.

#include "EditorUiFixture.h"

#include "ZelProperty.h"
#include "app/MainWindow.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace
{

// Each test gets its own main window over a temporary settings store, with the application made
// once for the suite. The summary is modal, so a button press does not return until the dialog
// closes; the tests therefore queue a zero timer first, which fires inside the dialog's own event
// loop to inspect and close it.
class SummaryDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        // The window themes the whole application and leaves the theme
        // behind: later tests' pictures are of the plain look.
        m_strStyleSheet = qApp->styleSheet();
        // The second argument separates this interactive window from the batch one built in the
        // last test.
        m_pWindow = std::make_unique<MainWindow>(nullptr, true, false);
    }
    void TearDown() override
    {
        // The window goes first, so that the saved style sheet is the last one set on the
        // application.
        m_pWindow.reset();
        qApp->setStyleSheet(m_strStyleSheet);
    }
    // Presses the atlas's summary button; a dialog it opens is closed again.
    static bool PressSummaryOpensADialog(CSettingsAtlas& atlas)
    {
        bool bOpened = false;
        // Queued before the action, because a modal dialog would block the code after it and
        // nobody would close it.
        QTimer::singleShot(0, [&bOpened]() {
            if (QWidget* pModal = QApplication::activeModalWidget())
            {
                bOpened = true;
                pModal->close();
            }
        });
        atlas.DoAction(atlas.GetPropertyByNumber(CSettingsAtlas::COMPILE_SUMMARY));
        // If no dialog opened, the timer is still pending and holds a reference to bOpened. It has
        // to run here, before that local goes out of scope.
        QCoreApplication::processEvents();
        return bOpened;
    }

    // Declared before the window, so it is constructed earlier and outlives the window on
    // destruction.
    TempSettingsStore m_store;
    QString m_strStyleSheet;
    std::unique_ptr<MainWindow> m_pWindow;
};

// What the timer callback saw while the dialog was up. It is only collected there and checked
// after the action has returned; the defaults fail the checks if no dialog appeared.
struct SSeen
{
    int m_nDialogs = 0;
    bool m_bModal = false;
    QStringList m_tabs;
    QStringList m_treeTexts;
};

TEST_F(SummaryDialogTest, TheButtonOpensOneModalSummaryPerClick)
{
    CSettingsAtlas* pAtlas = m_pWindow->GetDocument().GetAtlases().front();
    CSettingsTree* pTree = new CSettingsTree();
    pTree->SetName("Oak");
    pAtlas->AppendTree(pTree);
    pTree->UpdateProperties();

    // The second round shows that the button works again and that the first dialog is not still
    // around, which would raise the count to 2.
    for (int nClick = 0; nClick < 2; ++nClick)
    {
        SSeen seen;
        QTimer::singleShot(0, [&seen]() {
            QWidget* pModal = QApplication::activeModalWidget();
            // Counts by object name over all top-level widgets, so a second summary behind the
            // modal one would be noticed as well.
            for (QWidget* pWidget : QApplication::topLevelWidgets())
                seen.m_nDialogs += pWidget->objectName() == QStringLiteral("SummaryDialog") ? 1 : 0;
            if (pModal == nullptr)
                return;
            seen.m_bModal = pModal->objectName() == QStringLiteral("SummaryDialog");
            QTabWidget* pTabs = pModal->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
            for (int i = 0; pTabs != nullptr && i < pTabs->count(); ++i)
                seen.m_tabs << pTabs->tabText(i);
            QWidget* pTrees = pModal->findChild<QWidget*>(QStringLiteral("TreeScrollContents"));
            for (QLabel* pLabel : pTrees->findChildren<QLabel*>())
                seen.m_treeTexts << pLabel->text();
            QDialogButtonBox* pButtons = pModal->findChild<QDialogButtonBox*>();
            // Pressing OK ends the modal loop, which lets the blocked DoAction below return.
            QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        pAtlas->DoAction(pAtlas->GetPropertyByNumber(CSettingsAtlas::COMPILE_SUMMARY));

        EXPECT_TRUE(seen.m_bModal);
        EXPECT_EQ(seen.m_nDialogs, 1);
        EXPECT_EQ(seen.m_tabs, (QStringList{"Trees", "Atlas textures", "Copied textures"}));
        EXPECT_TRUE(seen.m_treeTexts.contains(QStringLiteral("<not set>/Atlas/Oak.vrt")))
            << seen.m_treeTexts.join('|').toStdString();
        // An object released with deleteLater lives until its deferred-delete event is delivered.
        // Sending those events here makes the count below independent of when the event loop next
        // runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int nLeft = 0;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            nLeft += pWidget->objectName() == QStringLiteral("SummaryDialog") ? 1 : 0;
        EXPECT_EQ(nLeft, 0) << "the dialog goes with its run";
    }
}

TEST_F(SummaryDialogTest, ABatchRunShowsNoSummary)
{
    // The interactive window is destroyed before the batch one is built. Assigning directly would
    // construct the new window while the old one still existed.
    m_pWindow.reset();
    m_pWindow = std::make_unique<MainWindow>(nullptr, false, false);
    EXPECT_FALSE(PressSummaryOpensADialog(*m_pWindow->GetDocument().GetAtlases().front()));
}

} // namespace
