// The window's close box clicked while a long run shows its progress box (an
// ambient occlusion bake of the broadleaf sample in its tree window): the
// request is never dropped; the run is cancelled and the window closes once
// the run has returned, asking about the modified model as any close does.
// The close also comes while another window is the active one, when the
// document area still names the closing tree window as its current one.
// CLOSE_DURING_RUN_PICTURE=<file.png> saves the screen as the close is sent.
#include "../../../treewindow/ui/gl/SampleMainWindowFixture.h"
#include "ActivateWindow.h"
#include "gl/WindowSystemClose.h"

#include "CProgressDialog.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/CProgressService.h"

#include <QMap>
#include <QMenuBar>
#include <QScreen>

#include <cstdlib>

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

class MainWindowCloseDuringRunTest : public SampleMainWindowFixture
{
protected:
    void SetUp() override
    {
        SampleMainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pWindow->SetDialogRunner([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        m_pWindow->installEventFilter(&m_closes);
        m_before = Files();
    }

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
    // Bakes (with pActive the active window); at the first step with the box
    // shown the close box is clicked and the test waits for the request to
    // reach the window.
    void BakeClosingOnTheWay(QWidget* pActive)
    {
        m_pWindow->GetApp().SetClock(
            [this, pActive]()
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
        if (pActive != nullptr)
        {
            EXPECT_TRUE(ActivateForKeys(pActive));
        }
        m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    }

    QMap<QString, QByteArray> m_before;
    CloseCounter m_closes;
    double m_dNow = 0.0;
    bool m_bSent = false;
    bool m_bArrived = false;
};

TEST_F(MainWindowCloseDuringRunTest, TheCloseBoxDuringABakeCancelsItThenClosesAskingAsEver)
{
    QWidget other;
    other.resize(120, 80);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    struct SCase
    {
        const char* pName;
        QWidget* pActive;
        QMessageBox::StandardButton eSave;
        bool bCloses;
    };
    for (const SCase& c : {SCase{"Cancel at the save question", nullptr, QMessageBox::Cancel, false},
                           SCase{"another window active, Cancel", &other, QMessageBox::Cancel, false},
                           SCase{"another window active, No", &other, QMessageBox::No, true}})
    {
        SCOPED_TRACE(c.pName);
        m_pMessages->m_vMessages.clear();
        m_pMessages->m_eAnswer = c.eSave;
        m_bSent = m_bArrived = false;
        m_closes.m_nCloses = 0;
        CTreeDocument* pDocument = m_pWindow->GetActiveTreeWindow();
        ASSERT_NE(pDocument, nullptr);
        BakeClosingOnTheWay(c.pActive);
        ASSERT_TRUE(m_bSent);
        EXPECT_TRUE(m_bArrived) << "the close request was dropped";
        // Nothing closed under the running bake.
        EXPECT_TRUE(m_pWindow->isVisible());
        EXPECT_TRUE(m_pMessages->m_vMessages.empty());
        EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), pDocument);

        // The close comes from the event loop and asks about the model.
        EXPECT_TRUE(QTest::qWaitFor([this]() { return !m_pMessages->m_vMessages.empty(); }));
        ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
        Settle();
        EXPECT_EQ(m_pWindow->isVisible(), !c.bCloses);
        EXPECT_TRUE(Files() == m_before) << "the user's files changed";
        EXPECT_EQ(SubWindowCount(), c.bCloses ? 0 : 1);
        if (!c.bCloses)
        {
            // The window works on, and the request is spent.
            // The form's own menu bar: it sits in the menu row's wrapper, so
            // QMainWindow::menuBar() would make a new one and drop the row.
            EXPECT_TRUE(m_pWindow->Ui::MainWindow::menuBar->isEnabled());
            EXPECT_TRUE(m_pWindow->QMainWindow::centralWidget()->isEnabled());
            EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), pDocument);
            m_pWindow->GetApp().BeginProgress("Task", 10, true);
            m_pWindow->GetApp().EndProgress();
            Settle();
            EXPECT_TRUE(m_pWindow->isVisible());
        }
        else
            EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), nullptr);
    }
}
} // namespace
