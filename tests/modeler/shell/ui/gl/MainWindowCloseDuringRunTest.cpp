// The window's close box clicked while a long run shows its progress box
// (an ambient occlusion bake of the broadleaf sample): the request is never
// dropped; the run is cancelled and the window closes once the run has
// returned, asking about the modified model as any close does.
// CLOSE_DURING_RUN_PICTURE=<file.png> saves the screen as the close is sent.
#include "../RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"
#include "gl/WindowSystemClose.h"

#include "CProgressDialog.h"
#include "document/TreeDocument.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/CProgressService.h"
#include "shell/ui/MainWindow.h"
#include "view/gl/ModelerGlRenderers.h"

#include "gl/ZelGlRenderers.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace
{
// Counts the close events that reach the window.
class CloseCounter : public QObject
{
public:
    int m_nCloses = 0;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Close)
            ++m_nCloses;
        return QObject::eventFilter(pObject, pEvent);
    }
};

class MainWindowCloseDuringRunTest : public ::testing::Test
{
protected:
    // As the program does at start: the bake draws through the GL renderers.
    static void SetUpTestSuite()
    {
        EnsureEditorUiApplication();
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        const QDir samples(QString::fromStdString(TestDataPath("../../samples")));
        for (const QString& strFile : samples.entryList({QStringLiteral("broadleaf*")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(samples.filePath(strFile), m_folder.filePath(strFile)));
        m_before = Files();
        m_pWindow = std::make_unique<MainWindow>(true);
        auto pService = std::make_unique<RecordingMessageService>();
        m_pMessages = pService.get();
        m_pWindow->SetMessageService(std::move(pService));
        m_pWindow->SetDialogRunner([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        m_pWindow->installEventFilter(&m_closes);
        ASSERT_TRUE(m_pWindow->OpenFile(m_folder.filePath("broadleaf.vpm")));
    }
    void TearDown() override { m_pWindow.reset(); }

    QMap<QString, QByteArray> Files() const
    {
        QMap<QString, QByteArray> contents;
        for (const QString& strFile : QDir(m_folder.path()).entryList(QDir::Files))
        {
            QFile file(m_folder.filePath(strFile));
            contents[strFile] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        }
        return contents;
    }
    // Bakes; at the first step with the box shown the close box is clicked
    // and the test waits for the request to reach the window.
    void BakeClosingOnTheWay()
    {
        m_pWindow->GetApp().SetClock(
            [this]()
            {
                // Each reading a second later: the box shows at once.
                m_dNow += 1.0;
                CProgressDialog* pDialog = m_pWindow->GetApp().GetProgress().GetDialog();
                if (m_bSent || pDialog == nullptr || !pDialog->isVisible())
                    return m_dNow;
                if (const char* pPicture = std::getenv("CLOSE_DURING_RUN_PICTURE"))
                    m_pWindow->screen()->grabWindow(0).save(QString::fromLocal8Bit(pPicture));
                m_bSent = SendWindowSystemClose(*m_pWindow);
                m_bArrived = QTest::qWaitFor([this]() { return m_closes.m_nCloses > 0; });
                return m_dNow;
            });
        m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    QMap<QString, QByteArray> m_before;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pMessages = nullptr;
    CloseCounter m_closes;
    double m_dNow = 0.0;
    bool m_bSent = false;
    bool m_bArrived = false;
};

TEST_F(MainWindowCloseDuringRunTest, TheCloseBoxDuringABakeCancelsItThenClosesAskingAsEver)
{
    struct SCase
    {
        const char* pName;
        QMessageBox::StandardButton eSave;
        bool bCloses;
    };
    for (const SCase& c : {SCase{"Cancel at the save question", QMessageBox::Cancel, false},
                           SCase{"No at the save question", QMessageBox::No, true}})
    {
        SCOPED_TRACE(c.pName);
        m_pMessages->m_vMessages.clear();
        m_pMessages->m_eAnswer = c.eSave;
        m_bSent = m_bArrived = false;
        m_closes.m_nCloses = 0;
        BakeClosingOnTheWay();
        ASSERT_TRUE(m_bSent);
        EXPECT_TRUE(m_bArrived) << "the close request was dropped";
        // Nothing closed under the running bake.
        EXPECT_TRUE(m_pWindow->isVisible());
        EXPECT_TRUE(m_pMessages->m_vMessages.empty());
        ASSERT_NE(m_pWindow->GetActiveTreeWindow(), nullptr);

        // The close comes from the event loop and asks about the model.
        EXPECT_TRUE(QTest::qWaitFor([this]() { return !m_pMessages->m_vMessages.empty(); }));
        ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
        QTest::qWait(0);
        EXPECT_EQ(m_pWindow->isVisible(), !c.bCloses);
        EXPECT_TRUE(Files() == m_before) << "the user's files changed";
        if (!c.bCloses)
        {
            // The window works on, and the request is spent.
            EXPECT_TRUE(m_pWindow->QMainWindow::menuBar()->isEnabled());
            EXPECT_TRUE(m_pWindow->QMainWindow::centralWidget()->isEnabled());
            EXPECT_NE(m_pWindow->GetActiveTreeWindow(), nullptr);
            m_pWindow->GetApp().BeginProgress("Task", 10, true);
            m_pWindow->GetApp().EndProgress();
            QTest::qWait(0);
            EXPECT_TRUE(m_pWindow->isVisible());
        }
    }
}
} // namespace
