#pragma once

class CMainWindowAppServices;
class CTimelineDockWidget;
class QWidget;

// A close of the main window asked while a run shows its progress (the
// progress box of a bake, Simplify's shots, an export, or an image
// sequence): the run's documents stay until it has returned, so the close
// is recorded, the run cancelled where it can be, and the window closed
// again from the event loop once the run has ended.
class CCloseAfterRun
{
public:
    CCloseAfterRun(QWidget& window, CMainWindowAppServices& app);

    // The sequence's Stop also ends a run; null without a timeline.
    void SetTimeline(CTimelineDockWidget* pTimeline) { m_pTimeline = pTimeline; }
    // True when a run shows its progress: the close is recorded and the
    // run cancelled (one that cannot be cancelled goes on to its end).
    bool DeferDuringRun();
    // A close that went through spends the recorded one.
    void Forget() { m_bPending = false; }
    // A run has ended: a recorded close is made from the event loop, where
    // the run has left the stack (a run started before then defers again).
    void RunEnded();

private:
    bool IsRunning() const;

    QWidget& m_window;
    CMainWindowAppServices& m_app;
    // A child of the window.
    CTimelineDockWidget* m_pTimeline = nullptr;
    bool m_bPending = false;
};
