// The main window's dialog runner and its timeline dock.

#include "shell/ui/MainWindow.h"

#include "shell/ui/CCloseAfterRun.h"
#include "shell/ui/CTimelineDockWidget.h"

int MainWindow::RunDialog(QDialog& dialog)
{
    return m_fnDialogRunner ? m_fnDialogRunner(dialog) : dialog.exec();
}

// --- timeline dock ------------------------------------------------------------------------------------------

void MainWindow::BuildTimelineDock()
{
    m_pTimelineWidget = new CTimelineDockWidget(this, [this]() { return ActiveDocument(); });
    // The stored layout knows the dock by this name.
    m_pTimelineWidget->setObjectName("dockTimeline");
    m_pTimeline = m_pTimelineWidget;
    m_pCloseAfterRun->SetTimeline(m_pTimelineWidget);
    connect(m_pTimelineWidget, &CTimelineDockWidget::SequenceEnded, this, &MainWindow::ProgressEnded);
}

void MainWindow::StepTimeline(int nStep)
{
    if (m_pTimelineWidget != nullptr)
        m_pTimelineWidget->StepBy(nStep);
}

void MainWindow::RefreshTimeline()
{
    if (m_pTimelineWidget != nullptr)
        m_pTimelineWidget->Refresh();
}
