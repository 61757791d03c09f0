// The idle pass (the atlas to show, requests held while a progress is
// open) and the progress display.

#include "WindowFixture.h"

#include "CPropertyBar.h"
#include "CProgressDialog.h"
#include "atlas_view/CAtlasPane.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <omp.h>

namespace
{
// The busy pointer an atlas's compile asks for: nested, each request undone
// by one restore; a batch run has no pointer to change.
TEST_F(CompilerWindowTest, TheBusyPointerNestsAndABatchWindowLeavesThePointerAlone)
{
    ShowWindow();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Qt keeps override cursors on a stack, and overrideCursor() gives null once it is empty. Two
    // requests therefore need two restores, and the checks below look at the stack after each one.
    m_pWindow->SetWaitCursor();
    m_pWindow->SetWaitCursor();
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    m_pWindow->RestoreCursor();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    m_pWindow->RestoreCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The cursor stack belongs to the application, not to a window, so a null below shows that the
    // batch window pushed nothing onto it.
    m_pWindow.reset();
    MainWindow batch(nullptr, false, false);
    batch.SetWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    batch.RestoreCursor();
}

TEST_F(CompilerWindowTest, TheIdlePassShowsTheAtlasOfTheSelection)
{
    CSettingsDocument& document = m_pWindow->GetDocument();
    // A new document already holds one atlas, so a single insert makes two.
    document.InsertNewAtlas();
    ASSERT_EQ(document.GetAtlases().size(), 2u);
    // The models do not exist, but the trees are added all the same. The test needs only to know
    // which atlas holds which tree; the first argument is the atlas's index.
    document.InsertNewTree(0, "/missing/oak.vpm");
    document.InsertNewTree(1, "/missing/pine.vpm");
    CSettingsAtlas* pFirst = document.GetAtlases()[0];
    CSettingsAtlas* pSecond = document.GetAtlases()[1];
    ASSERT_EQ(pFirst->GetTrees().size(), 1u);
    ASSERT_EQ(pSecond->GetTrees().size(), 1u);
    ZelPropertyContainer* pOak = pFirst->GetTrees()[0];
    ZelPropertyContainer* pPine = pSecond->GetTrees()[0];

    struct SCase
    {
        const char* pWhat;
        CSettingsAtlas* pShownBefore;
        std::vector<ZelPropertyContainer*> selection;
        CSettingsAtlas* pExpected;
    };
    // Each tree on the walk replaces the result, and an atlas ends it. With {pPine, pOak} the pine
    // gives the second atlas and the oak then the first; with {pFirst, pPine} the walk stops at
    // once and the pine does not count.
    const SCase cases[] = {
        {"nothing selected or shown: the first atlas", nullptr, {}, pFirst},
        {"nothing selected: the shown one stays", pSecond, {}, pSecond},
        {"a tree: its atlas", pFirst, {pPine}, pSecond},
        {"an atlas ends the walk", nullptr, {pFirst, pPine}, pFirst},
        {"trees only: the last tree's atlas", nullptr, {pPine, pOak}, pFirst},
        {"an atlas after a tree", nullptr, {pOak, pSecond}, pSecond},
    };
    for (const SCase& c : cases)
    {
        // Every case sets its own starting atlas, so none inherits what the case before it left in
        // the pane.
        Form().m_pwView->SetAtlas(c.pShownBefore);
        m_pWindow->SetSelectedObjects(c.selection);
        m_pWindow->RequestRecompute();
        RunIdle();
        EXPECT_EQ(Form().m_pwView->GetAtlas(), c.pExpected) << c.pWhat;
    }
    // The selection holds plain pointers into the document, so it is emptied before the fixture
    // takes the window down.
    m_pWindow->SetSelectedObjects({});
}

TEST_F(CompilerWindowTest, TheIdlePassServesDeferredPackingTheFilterAndTextureDeletion)
{
    ShowWindow();
    RunIdle();
    // The window shows the document's first atlas from the start; shown,
    // its next paint would render the billboards the idle pass marks.
    Form().m_pwView->SetAtlas(nullptr);
    CSettingsAtlas* pAtlas = m_pWindow->GetDocument().GetAtlases().front();
    // Cleared here so that a set flag further down can only come from a change made after this
    // point.
    pAtlas->SetBillboardsDirty(false);
    // Dragging a control: the atlas packs without extra space and waits.
    QTest::mousePress(Form().m_pwView, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Asked while the button is down: the atlas goes onto the pending list instead of being marked
    // at once.
    m_pWindow->UseExtraSpaceNow(pAtlas);
    // The event loop turns for 30 ms with the button still held. The clean flag and the one
    // pending atlas afterwards show that the idle pass leaves the request alone until the release.
    QTest::qWait(30);
    EXPECT_FALSE(pAtlas->AreBillboardsDirty());
    EXPECT_EQ(m_pWindow->GetPendingAtlases().size(), 1u);
    QTest::mouseRelease(Form().m_pwView, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(WaitFor([this]() { return m_pWindow->GetPendingAtlases().empty(); }));
    EXPECT_TRUE(pAtlas->AreBillboardsDirty());

    m_pWindow->SetPropertyFilter("Seed");
    m_pWindow->QueueTextureDeletion(123456u);
    // Only the deletion queue is waited for. The two filter checks after it rely on the idle pass
    // having handed the filter text to the property bar by then, which also empties the pending
    // text.
    EXPECT_TRUE(WaitFor([this]() { return m_pWindow->GetTexturesToDelete().empty(); }));
    EXPECT_EQ(m_pWindow->GetPendingFilterText(), "");
    EXPECT_EQ(Form().dockPropertyBar->GetFilterText(), "Seed");
}

TEST_F(CompilerWindowTest, ARedrawAskedByAWorkerRunsAfterTheProgressCloses)
{
    // Requests left from setting up the window are served first, so that they are not mistaken for
    // ones held by the progress.
    RunIdle();
    ASSERT_TRUE(m_pWindow->BeginProgress("Compiling", 10, true));
#pragma omp parallel num_threads(4)
    {
        // Thread 0 of a parallel region is the thread that entered it, here the GUI thread, so
        // number 2 is a worker.
        if (omp_get_thread_num() == 2)
            m_pWindow->RequestRedraw();
    }
    // Idle passes get 50 ms to run while the progress is open; the flag must outlast them.
    QTest::qWait(50);
    EXPECT_TRUE(m_pWindow->HasStateFlag(MainWindow::STATE_REDRAW_REQUESTED));
    // A request of the GUI thread meanwhile is held too.
    m_pWindow->RequestViewUpdate();
    QTest::qWait(50);
    EXPECT_TRUE(m_pWindow->HasStateFlag(MainWindow::STATE_VIEW_UPDATE_REQUESTED));
    m_pWindow->EndProgress();
    // The held request is served by a later idle pass, not necessarily inside EndProgress, hence
    // the polling.
    EXPECT_TRUE(WaitFor([this]() { return !m_pWindow->HasStateFlag(MainWindow::STATE_REDRAW_REQUESTED); }));
}

TEST_F(CompilerWindowTest, AProgressShowsOnlyAfterASecond)
{
    ShowWindow();
    ASSERT_TRUE(m_pWindow->BeginProgress("Short", 5, false));
    CProgressDialog* pDialog = m_pWindow->GetProgressDialog();
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->windowTitle(), "Short");
    // Five waits of 100 ms come to about half a second, which keeps the dialog hidden although it
    // exists and takes steps.
    for (int i = 0; i < 5; ++i)
    {
        QTest::qWait(100);
        EXPECT_TRUE(m_pWindow->StepProgress(i, "step"));
        EXPECT_FALSE(pDialog->isVisible()) << i;
    }
    // A nested begin resets the open dialog.
    ASSERT_TRUE(m_pWindow->BeginProgress("Nested", 0, true));
    EXPECT_EQ(m_pWindow->GetProgressDialog(), pDialog);
    EXPECT_EQ(pDialog->windowTitle(), "Short");
    // At least 500 + 600 = 1100 ms have now passed since the first begin, but only about 600 since
    // the nested one. A visible dialog shows that the second counts from the first begin.
    QTest::qWait(600);
    EXPECT_TRUE(m_pWindow->StepProgress(0, "longer"));
    EXPECT_TRUE(pDialog->isVisible());
    pDialog->GetCancelButton()->click();
    // The cancel reaches the working code only through this return value: false tells it to stop.
    EXPECT_FALSE(m_pWindow->StepProgress(1, ""));
    // Begins are not counted: one end closes the dialog after two begins, unlike the busy pointer.
    m_pWindow->EndProgress();
    EXPECT_EQ(m_pWindow->GetProgressDialog(), nullptr);

    // A batch window has none.
    MainWindow batch(nullptr, false, false);
    // False here says that no display was opened, while the true from StepProgress means go on. A
    // loop that stops on a false step thus runs to its end in a batch window.
    EXPECT_FALSE(batch.BeginProgress("Batch", 3, true));
    EXPECT_TRUE(batch.StepProgress(1, "x"));
}

TEST_F(CompilerWindowTest, AResetProgressDialogTurnsIndeterminateWithCancelAndKeepsACancel)
{
    CProgressDialog dialog(m_pWindow.get(), 10, false);
    EXPECT_EQ(dialog.GetCancelButton(), nullptr);
    // 75 without the Cancel button and 110 with it below: the dialog grows when a reset adds the
    // button.
    EXPECT_EQ(dialog.height(), 75);
    dialog.SetProgress(4, "four");
    EXPECT_EQ(dialog.GetProgressBar()->value(), 4);
    dialog.Reset(0, true);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy bar without a percentage.
    EXPECT_EQ(dialog.GetProgressBar()->maximum(), 0);
    ASSERT_NE(dialog.GetCancelButton(), nullptr);
    EXPECT_EQ(dialog.height(), 110);
    dialog.GetCancelButton()->click();
    EXPECT_TRUE(dialog.IsCancelled());
    dialog.Reset(3, false);
    EXPECT_EQ(dialog.GetCancelButton(), nullptr);
    EXPECT_EQ(dialog.GetProgressBar()->maximum(), 3);
    // The reset also takes the bar back to its start, so no earlier step shows in the new range.
    EXPECT_EQ(dialog.GetProgressBar()->value(), 0);
    EXPECT_TRUE(dialog.IsCancelled()) << "a reset keeps the cancel";
    // Empty text and negative steps leave the label and the bar.
    dialog.SetProgress(2, "two");
    dialog.SetProgress(-1, "");
    EXPECT_EQ(dialog.GetProgressBar()->value(), 2);
    EXPECT_EQ(dialog.GetLabel()->text(), "two");
}
} // namespace
