/*
 * Sends synthetic Qt events to a shown main window and checks what comes of them: keys held down,
 * files dragged in, a request to open a file and a double click on the document area. The fixture
 * gives each test a fresh window and swaps in a recording message service, so a question to the
 * user becomes a count instead of a dialog. QApplication::sendEvent delivers at once, which lets
 * the next line check the result without running the event loop.
 */
#include "shell/ui/MainWindow.h"

#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "WidgetsApplication.h"

#include "document/TreeDocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace
{
class MainWindowEventsTest : public ::testing::Test
{
protected:
    MainWindowEventsTest() { EnsureWidgetsApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        auto pService = std::make_unique<RecordingMessageService>();
        // The window takes ownership on the next line. This pointer is only for reading the
        // records and is valid as long as the window keeps the service.
        m_pService = pService.get();
        m_pWindow->SetMessageService(std::move(pService));
    }

    // Declared before the window, so it is destroyed after it and the settings store still exists
    // while the window shuts down.
    TempSettingsStore m_store;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pService = nullptr;
};

TEST_F(MainWindowEventsTest, KeysAreHeldUntilReleasedOrTheWindowIsLeft)
{
    // A widget outside the window: the key state must follow events sent to other objects too.
    QWidget other;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&other, &press);
    EXPECT_TRUE(m_pWindow->GetApp().IsKeyDown('a'));
    EXPECT_TRUE(m_pWindow->GetApp().IsKeyDown('A'));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&other, &release);
    EXPECT_FALSE(m_pWindow->GetApp().IsKeyDown('a'));

    // The second press gets no release. Leaving the window must clear the key by itself, or it
    // would count as held for good.
    QApplication::sendEvent(&other, &press);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(m_pWindow.get(), &deactivate);
    EXPECT_FALSE(m_pWindow->GetApp().IsKeyDown('a'));
}

TEST_F(MainWindowEventsTest, ADropIsAcceptedOnlyWhenEveryFileIsAModel)
{
    struct SCase
    {
        QStringList files;
        bool bAccepted;
    };
    // The suffix is matched without regard to case and only at the end of the name: "B.VPM"
    // passes, while "vpm" without a dot and "a.vpm.bak" fail. An empty list must be refused,
    // though "every file is a model" holds for it trivially.
    const SCase cases[] = {
        {{"/m/a.vpm"}, true},
        {{"/m/a.vpm", "/m/B.VPM"}, true},
        {{"/m/a.vpm", "/m/b.png"}, false},
        {{"/m/vpm"}, false},
        {{"/m/a.vpm.bak"}, false},
        {{}, false},
    };
    for (const SCase& c : cases)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& strFile : c.files)
            urls << QUrl::fromLocalFile(strFile);
        data.setUrls(urls);
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_pWindow.get(), &event);
        EXPECT_EQ(event.isAccepted(), c.bAccepted) << c.files.join(' ').toStdString();
    }
}

TEST_F(MainWindowEventsTest, AFileOpenEventOpensItsFileAndIsConsumed)
{
    QTemporaryDir folder;
    const QString strModel = folder.filePath("oak.vpm");
    {
        CTreeDocument document;
        ASSERT_TRUE(document.Save(strModel.toStdString(), false));
    }
    QFileOpenEvent event(strModel);
    // Sent to any object, the application's filter takes it.
    QObject target;
    EXPECT_TRUE(QApplication::sendEvent(&target, &event));
    ASSERT_NE(m_pWindow->GetActiveTreeWindow(), nullptr);
    EXPECT_EQ(m_pWindow->GetDocumentPath(*m_pWindow->GetActiveTreeWindow()), strModel.toLocal8Bit().toStdString());
}

TEST_F(MainWindowEventsTest, OnlyALeftDoubleClickOnTheEmptyAreaAsksForAFile)
{
    QMdiArea* pArea = m_pWindow->findChild<QMdiArea*>("mdiArea");
    ASSERT_NE(pArea, nullptr);
    const QPointF ptAt(20, 20);
    // The counter is not reset between passes, so the right button comes first: it must leave 0,
    // then the left one raises it to 1.
    for (const auto& [eButton, nQuestions] : {std::pair{Qt::RightButton, 0}, {Qt::LeftButton, 1}})
    {
        QMouseEvent click(QEvent::MouseButtonDblClick, ptAt, pArea->viewport()->mapToGlobal(ptAt), eButton, eButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pArea->viewport(), &click);
        EXPECT_EQ(m_pService->m_nOpenFileQuestions, nQuestions) << eButton;
    }
}
} // namespace
