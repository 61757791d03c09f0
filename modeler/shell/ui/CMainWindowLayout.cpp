// The main window's docks and layout: the dock entries, the screen modes,
// the stored layout with its reset, and the re-tabbing of docks after a tab
// was moved.
#include "shell/ui/CMainWindowLayout.h"

#include "WindowLayoutReset.h"
#include "ZelSysApp.h"
#include "shell/ui/CMessageService.h"
#include "shell/ui/Ui_MainWindow.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QSettings>
#include <QTabBar>

#include <algorithm>

// Window, form and application are kept by reference and must outlive this object. It has no Qt
// parent, so its owner has to delete it.
CMainWindowLayout::CMainWindowLayout(QMainWindow& window, Ui_MainWindow& form, ZelSysApp& app,
                                     std::function<CMessageService&()> fnMessages, std::function<void()> fnRequestIdle)
    : QObject(nullptr), m_window(window), m_form(form), m_app(app), m_fnMessages(std::move(fnMessages)),
      m_fnRequestIdle(std::move(fnRequestIdle))
{
}

void CMainWindowLayout::ConnectActions(const std::vector<std::pair<QAction*, QDockWidget*>>& toggled)
{
    for (const auto& [pAction, pDock] : toggled)
    {
        // Stored as a QObject pointer because SlotToggleVisibilityAndRaise reads that very type
        // back; a QVariant holding another pointer type might not convert.
        pAction->setData(QVariant::fromValue(static_cast<QObject*>(pDock)));
        connect(pAction, &QAction::triggered, this, &CMainWindowLayout::SlotToggleVisibilityAndRaise);
    }
    // Covers the docks that exist at this moment, so the window's docks have to be created before
    // this call.
    for (QDockWidget* pDock : m_window.findChildren<QDockWidget*>())
        connect(pDock, &QDockWidget::visibilityChanged, this, &CMainWindowLayout::DockingBarsChanged);
    // The numbers are the modes that SetFullscreenMode takes; ToggleFullscreen reads them from the
    // sender.
    m_form.actionNormal->setData(0);
    m_form.actionFullscreen_2->setData(1);
    m_form.actionFullscreen_no_bars->setData(2);
    for (QAction* pAction : {m_form.actionNormal, m_form.actionFullscreen_2, m_form.actionFullscreen_no_bars})
        connect(pAction, &QAction::triggered, this, &CMainWindowLayout::ToggleFullscreen);
    connect(m_form.m_pwMenuResetLayout, &QAction::triggered, this, &CMainWindowLayout::ResetLayout);
}

void CMainWindowLayout::SaveLayout()
{
    QSettings store;
    // The state is saved with version 0, and restoreState in SetFullscreenMode has to pass the
    // same number or Qt refuses it.
    store.setValue(WindowLayoutKeys::kGeometry, m_window.saveState(0));
    store.setValue(WindowLayoutKeys::kWidth, m_window.width());
    store.setValue(WindowLayoutKeys::kHeight, m_window.height());
    store.setValue(WindowLayoutKeys::kMaximized, m_window.isMaximized());
}

void CMainWindowLayout::ResetLayout()
{
    QSettings store;
    // The flag is set only when the reset went through and is never taken back, so a cancelled
    // question leaves saving at exit as it was.
    if (AskAndResetWindowLayout(&m_window, m_fnMessages(), store))
        m_bLayoutReset = true;
}

void CMainWindowLayout::ToggleFullscreen()
{
    auto* pAction = qobject_cast<QAction*>(sender());
    // Called without a sending action, it steps through the modes in a circle: 0, 1, 2, then (2 +
    // 1) % 3 = 0.
    const int nMode = pAction != nullptr ? pAction->data().toInt() : (m_iFullscreenMode + 1) % 3;
    SetFullscreenMode(nMode);
}

void CMainWindowLayout::SetFullscreenMode(int nMode)
{
    // The check marks are refreshed even when the mode stays, because clicking a checkable entry
    // may already have flipped its own mark.
    if (nMode == m_iFullscreenMode || nMode < 0 || nMode > 2)
    {
        UpdateDockActions();
        return;
    }
    QSettings store;
    // Leaving mode 2 brings back the docks from the state stored on entering it. This runs before
    // the new mode is recorded, while m_iFullscreenMode still names the old one.
    if (m_iFullscreenMode == 2)
        m_window.restoreState(store.value(WindowLayoutKeys::kGeometry).toByteArray(), 0);
    // Stored before the docks are hidden below, or the hidden arrangement would be what comes
    // back. Going from 2 to 2 has already returned above, so it cannot overwrite the stored state.
    if (nMode == 2)
        store.setValue(WindowLayoutKeys::kGeometry, m_window.saveState(0));
    m_iFullscreenMode = nMode;
    if (nMode == 0)
        m_window.showMaximized();
    else
    {
        m_window.showFullScreen();
        if (nMode == 2)
            for (QDockWidget* pDock : m_window.findChildren<QDockWidget*>())
                pDock->hide();
    }
    UpdateDockActions();
}

void CMainWindowLayout::SlotToggleVisibilityAndRaise()
{
    auto* pAction = qobject_cast<QAction*>(sender());
    auto* pDock = pAction != nullptr ? qobject_cast<QDockWidget*>(pAction->data().value<QObject*>()) : nullptr;
    if (pDock == nullptr)
        return;
    // Showing a dock is not enough when it shares a tab group, so a dock that becomes visible is
    // also raised to the front.
    pDock->setVisible(!pDock->isVisible());
    if (pDock->isVisible())
        pDock->raise();
    UpdateDockActions();
}

void CMainWindowLayout::DockingBarsChanged(bool bVisible)
{
    (void)bVisible;
    UpdateDockActions();
}

void CMainWindowLayout::UpdateDockActions()
{
    // With no docks given, the screen mode marks below are left alone too.
    if (m_vDocks.empty())
        return;
    // setChecked emits toggled but not triggered, so matching the marks to the docks does not set
    // off the slots connected in ConnectActions.
    for (const auto& [pAction, pDock] : m_vDocks)
        pAction->setChecked(pDock->isVisible());
    m_form.actionNormal->setChecked(m_iFullscreenMode == 0);
    m_form.actionFullscreen_2->setChecked(m_iFullscreenMode == 1);
    m_form.actionFullscreen_no_bars->setChecked(m_iFullscreenMode == 2);
}

void CMainWindowLayout::ShowOutputDock()
{
    m_form.dockOutput->show();
    m_form.dockOutput->raise();
}

void CMainWindowLayout::DecorateTabBars()
{
    for (QTabBar* pBar : m_window.findChildren<QTabBar*>())
    {
        // Applies to every tab bar under the window, while the rest of the loop is for those that
        // are its direct children.
        pBar->setElideMode(Qt::ElideNone);
        // Qt's own tab bars of tabbed docks.
        if (pBar->parent() != &m_window)
            continue;
        pBar->setMovable(true);
        // Qt creates these bars as docks are tabbed, so this method may meet the same bar again.
        // Dropping the old connection first keeps one move from calling the slot several times.
        disconnect(pBar, &QTabBar::tabMoved, this, &CMainWindowLayout::SlotRearrangeTab);
        connect(pBar, &QTabBar::tabMoved, this, &CMainWindowLayout::SlotRearrangeTab);
    }
}

void CMainWindowLayout::SlotRearrangeTab(int nFrom, int nTo)
{
    (void)nFrom;
    (void)nTo;
    // Only the bar is remembered; the docks are re-tabbed later in RetabDocks, once the drag is
    // over. The QPointer turns null by itself if Qt deletes the bar meanwhile.
    m_pRearrangedTabBar = qobject_cast<QTabBar*>(sender());
    m_fnRequestIdle();
}

bool CMainWindowLayout::RetabDocks()
{
    QTabBar* pBar = m_pRearrangedTabBar.data();
    if (pBar == nullptr)
    {
        m_pRearrangedTabBar.clear();
        return true;
    }
    // The user is still dragging.
    if (m_app.IsNavigationInput(0))
        return false;
    const QList<QDockWidget*> docks = m_window.findChildren<QDockWidget*>();
    std::vector<QDockWidget*> ordered;
    for (int i = 0; i < pBar->count(); ++i)
    {
        const QString strTab = pBar->tabText(i);
        // A tab is matched to its dock by title, so dock titles have to be unique. A tab without a
        // matching dock is skipped.
        const auto it = std::find_if(docks.begin(), docks.end(),
                                     [&strTab](const QDockWidget* pDock) { return pDock->windowTitle() == strTab; });
        if (it != docks.end())
            ordered.push_back(*it);
    }
    // Read before the docks are tabbed again, since that can change the current tab.
    const int nCurrent = pBar->currentIndex();
    // The first dock is the anchor and the others are added to it in bar order: for tabs A, C, B
    // the calls are (A, C) and then (A, B). With fewer than two docks nothing is moved.
    for (size_t i = 1; i < ordered.size(); ++i)
        m_window.tabifyDockWidget(ordered.front(), ordered[i]);
    pBar->updateGeometry();
    if (nCurrent < pBar->count())
        pBar->setCurrentIndex(nCurrent);
    m_pRearrangedTabBar.clear();
    return true;
}
