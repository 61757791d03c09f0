/*
 * Remembers how the area's windows are laid out and applies that layout again after activations
 * and closings. Tile, Cascade and a user's maximize set m_eMode; Activated and Rearrange read it.
 * Moving windows makes Qt send activations and state changes too, so the moves run with
 * m_bArranging set and the handlers ignore what arrives meanwhile.
 */
#include "shell/ui/CSubWindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

CSubWindowArrangement::CSubWindowArrangement(QMdiArea& area) : QObject(&area), m_area(area)
{
    connect(&m_area, &QMdiArea::subWindowActivated, this, &CSubWindowArrangement::Activated);
}

void CSubWindowArrangement::Track(QMdiSubWindow* pSubWindow)
{
    connect(pSubWindow, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates eOld, Qt::WindowStates eNew)
            {
                // Only the step into maximized counts: a state change of a window that was
                // maximized already leaves the mode alone.
                if (!m_bArranging && (eNew & Qt::WindowMaximized) != 0 && (eOld & Qt::WindowMaximized) == 0)
                    m_eMode = EMode::kMaximized;
            });
}

void CSubWindowArrangement::Tile()
{
    m_bArranging = true;
    m_area.tileSubWindows();
    m_bArranging = false;
    m_eMode = EMode::kTiled;
}

void CSubWindowArrangement::Cascade()
{
    m_bArranging = true;
    m_area.cascadeSubWindows();
    FitInsideArea();
    m_bArranging = false;
    m_eMode = EMode::kCascaded;
}

void CSubWindowArrangement::Rearrange()
{
    switch (m_eMode)
    {
    case EMode::kMaximized:
    {
        // An inactive application may report no current window while some remain.
        QMdiSubWindow* pFront = m_area.currentSubWindow();
        const QList<QMdiSubWindow*> history = m_area.subWindowList(QMdiArea::ActivationHistoryOrder);
        // The history's last entry is the window activated most recently; with no windows left
        // Activated gets null and returns.
        Activated(pFront != nullptr || history.isEmpty() ? pFront : history.last());
        break;
    }
    case EMode::kTiled:
        Tile();
        break;
    case EMode::kCascaded:
        Cascade();
        break;
    }
}

void CSubWindowArrangement::Activated(QMdiSubWindow* pSubWindow)
{
    if (m_bArranging || pSubWindow == nullptr || m_eMode != EMode::kMaximized || pSubWindow->isMaximized())
        return;
    m_bArranging = true;
    pSubWindow->showMaximized();
    m_bArranging = false;
}

void CSubWindowArrangement::FitInsideArea()
{
    // The cascade sizes windows by what their views ask for, which may be
    // more than the area has.
    const QRect area = m_area.viewport()->rect();
    for (QMdiSubWindow* pSubWindow : m_area.subWindowList())
    {
        if (pSubWindow->isHidden() || pSubWindow->isMinimized())
            continue;
        QRect frame = pSubWindow->geometry();
        // right() is the last pixel inside, hence the + 1: in an area 800 wide, a frame at 60
        // asking for 900 gets 799 - 60 + 1 = 740.
        frame.setWidth(std::min(frame.width(), area.right() - frame.left() + 1));
        frame.setHeight(std::min(frame.height(), area.bottom() - frame.top() + 1));
        pSubWindow->setGeometry(frame);
    }
}
