/*
 * Lays out and paints a tree of items inside a scroll area, using pools of items and widgets that
 * Clear rewinds instead of freeing. Changes mostly just mark the layout dirty and ask for a
 * repaint; paintEvent then measures the labels, runs Layout and draws the items. Relayout lays out
 * at once with the label widths already saved. Row rectangles are in viewport coordinates, so
 * scrolling calls for a new layout too. The metrics are shared between toolboxes, so each one
 * saves its own widths after a layout and loads them again before it uses them.
 */
#include "CScrollableToolbox.h"

#include "CDoubleSpinBox.h"
#include "CEditorHost.h"
#include "PropertyClipboard.h"
#include "QGroupShadow.h"
#include "ToolboxMetrics.h"
#include "ZelSysApp.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
constexpr int kRow = SToolboxMetrics::kRowHeight;

// Restores the shared variance mode and right margin when a layout or paint
// ends; a compact toolbox never draws in variance mode.
class CCompactScope
{
public:
    // The right margin is set on every entry, for compact and ordinary toolboxes alike, so the
    // destructor has only the variance flag to put back.
    explicit CCompactScope(bool bCompact) : m_bVariance(ToolboxMetrics().m_bVarianceMode)
    {
        SToolboxMetrics& metrics = ToolboxMetrics();
        if (bCompact)
            metrics.m_bVarianceMode = false;
        metrics.m_nRightMargin = bCompact ? SToolboxMetrics::kCompactRightMargin : SToolboxMetrics::kRightMargin;
    }
    ~CCompactScope() { ToolboxMetrics().m_bVarianceMode = m_bVariance; }
    CCompactScope(const CCompactScope&) = delete;
    CCompactScope& operator=(const CCompactScope&) = delete;

private:
    bool m_bVariance;
};

// Opacity grows with the distance and levels off at 40 pixels: a distance of 10 gives 63, and 40
// or more gives 255. The integer divisions round down.
int ShadowAlpha(int nDistance)
{
    return std::min(nDistance, 40) * 255 / 20 / 2;
}

// Builds the rectangle from two corner points, both of which belong to it, so its width is nRight
// - nLeft + 1.
QRect Corners(int nLeft, int nTop, int nRight, int nBottom)
{
    return QRect(QPoint(nLeft, nTop), QPoint(nRight, nBottom));
}
} // namespace

CScrollableToolbox::CScrollableToolbox(QWidget* pParent) : QAbstractScrollArea(pParent)
{
    m_pTopShadow = new QGroupShadow(this, false);
    m_pBottomShadow = new QGroupShadow(this, true);
    m_pTopShadow->hide();
    m_pBottomShadow->hide();
    // Tracking reports mouse moves with no button held, which the label tool tip depends on.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setViewportMargins(0, 0, -1, 0);
    setMinimumSize(200, 50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Clear comes first, while the items and their widgets still exist. Deleting a widget also takes
// it off its parent's child list, so Qt does not delete it a second time.
CScrollableToolbox::~CScrollableToolbox()
{
    Clear();
    for (auto& [key, pool] : m_mWidgetPools)
        for (QWidget* pWidget : pool.m_vWidgets)
            delete pWidget;
    m_mWidgetPools.clear();
    m_mItemPools.clear();
}

// One label for all toolboxes, so a group copied in one can be pasted in another.
std::string& CScrollableToolbox::GroupClipboardLabel()
{
    static std::string s_strLabel;
    return s_strLabel;
}

// Sets only the flag. Callers also update the viewport, since the layout itself waits for the next
// paint.
void CScrollableToolbox::MarkDirty()
{
    m_bLayoutDirty = true;
}

void CScrollableToolbox::AddItem(CScrollableToolboxItem* pItem)
{
    if (pItem == nullptr)
        return;
    pItem->SetToolbox(this);
    m_vItems.push_back(pItem);
    MarkDirty();
    viewport()->update();
}

QWidget* CScrollableToolbox::PrepareWidget(QWidget* pWidget, const QString& strObjectName)
{
    pWidget->setObjectName(strObjectName);
    pWidget->setStyleSheet(" ");
    pWidget->hide();
    return pWidget;
}

// Brings a used widget back to a neutral state before it is pooled, so that its next user does not
// inherit text, icon, tool tip, cursor or connections.
void CScrollableToolbox::ReturnWidget(QWidget* pWidget)
{
    // Takes the focus before the widget is hidden; otherwise Qt would pass it on to another
    // widget.
    if (pWidget->hasFocus())
        setFocus();
    // This has to come before the resets below: setChecked and clear can emit signals, which would
    // reach the slots of the row that used the widget last.
    pWidget->disconnect();
    pWidget->hide();
    pWidget->setEnabled(true);
    pWidget->setToolTip(QString());
    pWidget->unsetCursor();
    pWidget->removeEventFilter(this);
    // Widgets named by PrepareWidget keep their style sheet; only unnamed ones lose it.
    if (pWidget->objectName().isEmpty())
        pWidget->setStyleSheet(QString());
    if (auto* pButton = qobject_cast<QPushButton*>(pWidget))
    {
        pButton->setText(QString());
        pButton->setIcon(QIcon());
        pButton->setFlat(false);
        pButton->setChecked(false);
    }
    else if (auto* pTool = qobject_cast<QToolButton*>(pWidget))
    {
        pTool->setText(QString());
        pTool->setIcon(QIcon());
        pTool->setChecked(false);
    }
    else if (auto* pSpin = qobject_cast<CDoubleSpinBox*>(pWidget))
        pSpin->clear();
    else if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        pEdit->clear();
}

// Rewinds the pools without freeing anything. Every pooled item is reset, but only the widgets
// before m_nNext are returned, since those past it were not handed out since the last Clear.
void CScrollableToolbox::Clear()
{
    for (auto& [key, pool] : m_mItemPools)
    {
        pool.m_nNext = 0;
        for (auto& pItem : pool.m_vObjects)
            pItem->Reset();
    }
    for (auto& [key, pool] : m_mWidgetPools)
    {
        for (size_t i = 0; i < pool.m_nNext; ++i)
            ReturnWidget(pool.m_vWidgets[i]);
        pool.m_nNext = 0;
    }
    m_vItems.clear();
    MarkDirty();
    viewport()->update();
    m_pTopShadow->hide();
    m_pBottomShadow->hide();
}

// Without a painter the labels are not measured, so the saved column width stays. The dirty flag
// is left as it is, and a pending measurement still happens at the next paint.
void CScrollableToolbox::Relayout()
{
    Layout(true, nullptr);
    viewport()->update();
}

void CScrollableToolbox::SetGroupStacking(bool bStacking)
{
    m_bGroupStacking = bStacking;
    MarkDirty();
    viewport()->update();
}

void CScrollableToolbox::SetRevealMode(bool bReveal)
{
    m_bRevealMode = bReveal;
    MarkDirty();
    viewport()->update();
    // Changing the mode also scrolls back to the top, starting once control returns to the event
    // loop.
    m_nScrollStart = verticalScrollBar()->value();
    m_nScrollTarget = 0;
    QTimer::singleShot(0, this, &CScrollableToolbox::ScrollTimer);
}

void CScrollableToolbox::SetLabelShare(int nPercent)
{
    m_nLabelSharePercent = std::clamp(nPercent, 10, 60);
    MarkDirty();
    viewport()->update();
}

// Loads this toolbox's widths into the shared metrics, where another toolbox may have left its
// own.
void CScrollableToolbox::ApplyMetrics()
{
    SToolboxMetrics& metrics = ToolboxMetrics();
    metrics.m_nLabelWidth = m_nSavedLabelWidth;
    metrics.m_nIndentStep = m_nSavedIndentStep;
    metrics.m_nIndentAllowance = m_nSavedIndentAllowance;
}

// Positions everything in a fixed order: label widths, rows, scroll range, stacked headers, then
// widgets. Each step uses the results of those before it. bRefresh is passed on to the items'
// PlaceWidgets. An empty or invisible toolbox is left alone.
void CScrollableToolbox::Layout(bool bRefresh, QPainter* pPainter)
{
    if (m_vItems.empty() || !isVisible())
        return;
    SToolboxMetrics& metrics = ToolboxMetrics();
    ApplyMetrics();
    const CCompactScope compact(m_bCompact);
    const QRect rView = viewport()->rect();
    QScrollBar* pScroll = verticalScrollBar();

    // Only a paint brings the font to measure with. The widths start again from zero so that
    // labels no longer shown do not keep the column wide. The cap then limits it: with a share of
    // 40, a view 400 pixels wide allows a column of 160.
    if (pPainter != nullptr)
    {
        metrics.m_nLabelWidth = 0;
        metrics.m_nIndentAllowance = 0;
        const QFontMetrics fontMetrics = pPainter->fontMetrics();
        for (CScrollableToolboxItem* pItem : m_vItems)
            pItem->MeasureLabels(fontMetrics, 0);
        metrics.m_nLabelWidth = std::min(metrics.m_nLabelWidth, rView.width() * m_nLabelSharePercent / 100);
    }

    // The cursor starts above the view by the scrolled distance and is handed from item to item.
    // Adding the scroll value back to its final bottom makes nEnd the same at every scroll
    // position.
    QRect rCursor(rView.left(), 0, rView.width(), 1);
    rCursor.setTop(rView.top() - pScroll->value());
    rCursor.setBottom(rCursor.top() + kRow);
    for (CScrollableToolboxItem* pItem : m_vItems)
        pItem->Place(rCursor, kRow, 0);
    const int nEnd = rCursor.bottom() + pScroll->value();
    const int nHeight = rView.height();

    // Content ending at 900 in a view 600 high gives 300, and content that fits gives 0.
    int nMaximum = std::max(nEnd - nHeight, 0);
    if (!m_bRevealMode || m_bGroupStacking)
    {
        // Room to bring the last group's header under the headers stacked
        // above it; in reveal mode too, or that stack covers the rows of the
        // last groups for good.
        const int nStacked = m_bGroupStacking ? static_cast<int>(m_vItems.size()) : 1;
        const QRect& rLast = m_vItems.back()->GetFrameRect();
        const int nRoomForLast = nEnd - kRow * nStacked + 10 - (rLast.bottom() - rLast.top()) - 3;
        nMaximum = m_bRevealMode ? std::max(nMaximum, nRoomForLast) : std::max(nRoomForLast, nEnd - nHeight - kRow);
    }
    // Reacting only to a changed maximum keeps layouts of unchanged content from calling
    // RefreshPropertyBar each time.
    if (nMaximum != pScroll->maximum())
    {
        pScroll->setMaximum(nMaximum);
        pScroll->setValue(std::min(nMaximum, pScroll->value()));
        pScroll->setSingleStep(kRow);
        if (ZelSysApp::Instance() != nullptr)
            ZelSysApp::Instance()->RefreshPropertyBar(false, false);
    }

    m_pTopShadow->hide();
    m_pBottomShadow->hide();
    m_nStackTop = rView.top();
    m_nStackBottom = rView.bottom();
    // Stacking moves header rows, so it has to run after Place and before the widgets are placed.
    if (m_bGroupStacking)
        StackHeaders();

    for (CScrollableToolboxItem* pItem : m_vItems)
        PlaceItemWidgets(pItem, 0, bRefresh);

    // The minimum height grows by a row per top-level item, which leaves room for all headers when
    // they are stacked.
    setMinimumSize(metrics.m_nLabelWidth + metrics.m_nIndentAllowance + 150,
                   kRow * static_cast<int>(m_vItems.size()) + 50);
    m_nSavedLabelWidth = metrics.m_nLabelWidth;
    m_nSavedIndentStep = metrics.m_nIndentStep;
    m_nSavedIndentAllowance = metrics.m_nIndentAllowance;
}

// Pins group headers that have scrolled out of view to the top or bottom edge and shades the
// content next to them. Only the header rows move; the frame rectangles stay put and so still tell
// how far a group has scrolled.
void CScrollableToolbox::StackHeaders()
{
    const QRect rView = viewport()->rect();
    CScrollableToolboxItem* pStuck = nullptr;
    // Going from first to last, each pinned header lowers m_nStackTop by a row, so the next one
    // lands below it. pStuck ends as the lowest header of the pile.
    for (CScrollableToolboxItem* pItem : m_vItems)
    {
        if (!pItem->HasChildren() || pItem->GetRowRect().top() >= m_nStackTop)
            continue;
        pItem->MoveRowBy(m_nStackTop - pItem->GetRowRect().top());
        m_nStackTop += kRow;
        pStuck = pItem;
    }
    m_nStackTop = std::max(m_nStackTop, kRow);

    if (pStuck != nullptr)
    {
        const QRect& rRow = pStuck->GetRowRect();
        const QRect& rFrame = pStuck->GetFrameRect();
        // The distance between the pinned row and its frame's top is how far the group has
        // scrolled under its header. At zero there is nothing to shade.
        const int nAlpha = rRow.top() - rFrame.top() > 0 ? ShadowAlpha(rRow.top() - rFrame.top()) : 0;
        if (nAlpha > 0)
        {
            m_pTopShadow->SetMaxAlpha(nAlpha);
            m_pTopShadow->setGeometry(Corners(rRow.left() + 3, rRow.top() + 21, rRow.right() - 1,
                                              std::min(rRow.bottom() + SToolboxMetrics::kShadowHeight, rFrame.bottom() - 6)));
            m_pTopShadow->show();
            m_pTopShadow->raise();
        }
    }

    size_t nBottomStuck = 0;
    bool bBottomStuck = false;
    // Runs from last to first, so the headers pile upwards from the bottom edge. nBottomStuck is
    // overwritten on the way and ends as the uppermost pinned header apart from the first group's.
    for (size_t i = m_vItems.size(); i-- > 0;)
    {
        CScrollableToolboxItem* pItem = m_vItems[i];
        if (!pItem->HasChildren() || pItem->GetRowRect().bottom() <= m_nStackBottom)
            continue;
        pItem->MoveRowBy(m_nStackBottom - pItem->GetRowRect().bottom());
        m_nStackBottom -= kRow;
        // The first group never counts: nothing lies above it to shade.
        if (i > 0)
        {
            nBottomStuck = i;
            bBottomStuck = true;
        }
    }

    int nAlpha = 0;
    QRect rShadow;
    if (bBottomStuck)
    {
        const QRect& rRow = m_vItems[nBottomStuck]->GetRowRect();
        const int nDistance = m_vItems[nBottomStuck]->GetFrameRect().top() - rRow.top();
        if (nDistance > 0)
        {
            nAlpha = ShadowAlpha(nDistance);
            // nBottomStuck is at least 1 here, so there is a group before it. Its row's bottom
            // limits the shadow, which would otherwise cover that header.
            const int nAbove = m_vItems[nBottomStuck - 1]->GetRowRect().bottom();
            rShadow = Corners(rRow.left() + 3, std::max(rRow.top() - SToolboxMetrics::kShadowHeight, nAbove),
                              rRow.right() - 1, rRow.bottom() - 21);
        }
    }
    else
    {
        // With no header counted at the bottom, the shadow shows instead that the last group runs
        // on below the view.
        const CScrollableToolboxItem* pLast = m_vItems.back();
        const QRect& rFrame = pLast->GetFrameRect();
        const int nDistance = rFrame.bottom() - rView.bottom();
        if (nDistance > 0)
        {
            nAlpha = ShadowAlpha(nDistance);
            rShadow = Corners(rFrame.left(), std::max(rView.bottom() - SToolboxMetrics::kShadowHeight, pLast->GetRowRect().bottom()),
                              rFrame.right() + 2, rView.bottom());
        }
    }
    if (nAlpha > 0)
    {
        m_pBottomShadow->SetMaxAlpha(nAlpha);
        m_pBottomShadow->setGeometry(rShadow);
        m_pBottomShadow->show();
        m_pBottomShadow->raise();
    }
}

// Parents come before their children, and the depth grows by one per level.
void CScrollableToolbox::PlaceItemWidgets(CScrollableToolboxItem* pItem, int nDepth, bool bRefresh)
{
    pItem->PlaceWidgets(nDepth, bRefresh);
    for (CScrollableToolboxItem* pChild : pItem->GetChildren())
        PlaceItemWidgets(pChild, nDepth + 1, bRefresh);
}

void CScrollableToolbox::PaintItem(QPainter& painter, CScrollableToolboxItem* pItem, int nDepth)
{
    pItem->Paint(painter, nDepth);
    for (CScrollableToolboxItem* pChild : pItem->GetChildren())
        PaintItem(painter, pChild, nDepth + 1);
}

// Laying out here gives Layout a painter whose font it can measure. A saved label width of zero
// means no measurement has been kept yet and forces a layout even when the flag is clear.
void CScrollableToolbox::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().window());
    if (m_vItems.empty())
        return;
    if (m_bLayoutDirty || m_nSavedLabelWidth == 0)
    {
        Layout(false, &painter);
        m_bLayoutDirty = false;
    }
    // Needed even right after a layout: the scope inside Layout has already put the variance flag
    // back, and without a layout the metrics may hold another toolbox's widths.
    ApplyMetrics();
    const CCompactScope compact(m_bCompact);
    for (CScrollableToolboxItem* pItem : m_vItems)
        PaintItem(painter, pItem, 0);
}

// Knows top-level items only. For an item not among them the search ends at the end of the list,
// and the result is the number of items.
int CScrollableToolbox::CountGroupsBefore(const CScrollableToolboxItem* pItem) const
{
    const auto it = std::find(m_vItems.begin(), m_vItems.end(), pItem);
    return static_cast<int>(it - m_vItems.begin());
}

// Starts a scroll that brings a group into view, or goes to the top for null. Frames are in
// viewport coordinates, so adding the current position turns them into scroll values. With
// stacking, a row is taken off for each group before it, whose headers will cover that space.
void CScrollableToolbox::ScrollToItem(CScrollableToolboxItem* pItem)
{
    QScrollBar* pScroll = verticalScrollBar();
    const int nPosition = pScroll->value();
    int nTarget = 0;
    if (pItem != nullptr)
    {
        const QRect& rFrame = pItem->GetFrameRect();
        const int nBefore = CountGroupsBefore(pItem);
        const int nAfter = static_cast<int>(m_vItems.size()) - nBefore - 1;
        nTarget = nPosition + rFrame.top() - (m_bGroupStacking ? kRow * nBefore : 0);
        const int nHalf = (rFrame.bottom() - rFrame.top()) / 2;
        if (m_bRevealMode && m_bGroupStacking)
        {
            // The headers of the groups after this one may be pinned at the bottom, so their rows
            // are taken off the usable height.
            const int nLimit = height() + 7 - kRow * nAfter;
            if (rFrame.bottom() - nLimit > nHalf)
                nTarget = std::min(nTarget, nPosition + rFrame.bottom() - nLimit);
        }
        else if (m_bRevealMode)
        {
            nTarget = nPosition + rFrame.top();
            // If more than half of the group lies below the view, scrolling just far enough to
            // show its end will do. At position 100, with a frame from 500 to 800 and a height of
            // 600, the excess of 200 is over the half of 150, so the target is the smaller of 600
            // and 300 + kRow.
            if (rFrame.bottom() - height() > nHalf)
                nTarget = std::min(nTarget, nPosition + kRow + rFrame.bottom() - height());
        }
    }
    m_nScrollStart = nPosition;
    // The scroll bar stops at its maximum, so an animated scroll to a target beyond it might never
    // arrive and the timer would keep restarting.
    m_nScrollTarget = std::min(nTarget, pScroll->maximum());
    QTimer::singleShot(0, this, &CScrollableToolbox::ScrollTimer);
}

// Makes one step towards the target and schedules the next after 50 ms until it arrives. Animated
// steps cover 7/12 of the remaining distance but at least 5: from 0 to 120 the positions are 70,
// 99, 111, 116 and 120. Without a host or with animation off, the first step covers the whole
// distance.
void CScrollableToolbox::ScrollTimer()
{
    QScrollBar* pScroll = verticalScrollBar();
    const int nPosition = pScroll->value();
    int nStep = std::abs(m_nScrollTarget - nPosition);
    const CEditorHost* pHost = CEditorHost::Instance();
    if (pHost != nullptr && pHost->IsAnimateScrolling())
        nStep = nStep * 7 / 12;
    nStep = std::max(nStep, 5);
    if (m_nScrollTarget < m_nScrollStart)
        nStep = -nStep;
    // The direction comes from the starting position, and min or max keeps the step from
    // overshooting the target.
    const int nNew = m_nScrollStart < m_nScrollTarget ? std::min(nPosition + std::max(nStep, 1), m_nScrollTarget)
                                                      : std::max(nPosition + std::min(nStep, -1), m_nScrollTarget);
    pScroll->setValue(nNew);
    MarkDirty();
    if (nNew != m_nScrollTarget)
        QTimer::singleShot(50, this, &CScrollableToolbox::ScrollTimer);
}

void CScrollableToolbox::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractScrollArea::resizeEvent(pEvent);
    verticalScrollBar()->setPageStep(viewport()->height());
    MarkDirty();
    viewport()->update();
}

// The base class's pixel scrolling is not used, because pinned headers do not move with the
// content; everything is placed anew.
void CScrollableToolbox::scrollContentsBy(int, int)
{
    MarkDirty();
    viewport()->update();
}

CScrollableToolboxItem* CScrollableToolbox::HitTopLevel(const QPoint& point) const
{
    for (CScrollableToolboxItem* pItem : m_vItems)
        if (CScrollableToolboxItem* pHit = pItem->HitTest(point))
            return pHit;
    return nullptr;
}

// Looks at the header rows alone. A pinned header lies over rows of other groups, so callers ask
// here before the general hit test, which could find the row beneath.
CScrollableToolboxItem* CScrollableToolbox::StackedHeaderAt(const QPoint& point) const
{
    for (CScrollableToolboxItem* pItem : m_vItems)
        if (pItem->GetRowRect().contains(point))
            return pItem;
    return nullptr;
}

// Shows the full label, which the capped column may cut short, and only while the point is within
// that column. Elsewhere the tip is cleared.
void CScrollableToolbox::UpdateLabelToolTip(const QPoint& point)
{
    CScrollableToolboxItem* pItem = m_bGroupStacking ? StackedHeaderAt(point) : nullptr;
    if (pItem == nullptr)
        pItem = HitTopLevel(point);
    if (pItem != nullptr && point.x() < m_nSavedLabelWidth)
        setToolTip(pItem->GetLabel());
    else
        setToolTip(QString());
}

void CScrollableToolbox::mouseMoveEvent(QMouseEvent* pEvent)
{
    UpdateLabelToolTip(pEvent->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(pEvent);
}

void CScrollableToolbox::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton && point.x() < m_nSavedLabelWidth)
    {
        if (CScrollableToolboxItem* pItem = HitTopLevel(point))
        {
            pItem->NameDoubleClicked();
            return;
        }
    }
    QAbstractScrollArea::mouseDoubleClickEvent(pEvent);
}

// A right click opens the menu on a top-level row, on any item with children, or in the label
// column of a plain row. Over the value part of a plain nested row nothing opens.
void CScrollableToolbox::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::RightButton)
    {
        QAbstractScrollArea::mousePressEvent(pEvent);
        return;
    }
    const QPoint point = pEvent->position().toPoint();
    CScrollableToolboxItem* pItem = StackedHeaderAt(point);
    if (pItem == nullptr)
    {
        for (CScrollableToolboxItem* pTop : m_vItems)
        {
            CScrollableToolboxItem* pHit = pTop->HitTest(point);
            if (pHit != nullptr && (pHit->HasChildren() || point.x() < m_nSavedLabelWidth))
            {
                pItem = pHit;
                break;
            }
        }
    }
    if (pItem != nullptr)
        ShowContextMenu(pItem);
}

// While the mouse is over a row's widget the toolbox gets no moves of its own, so entering the
// widget updates the tip, with the widget's centre as the point.
bool CScrollableToolbox::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Enter && pWatched->isWidgetType())
    {
        const QWidget* pWidget = static_cast<QWidget*>(pWatched);
        UpdateLabelToolTip(pWidget->geometry().center());
    }
    return QAbstractScrollArea::eventFilter(pWatched, pEvent);
}

// The actions keep a bare pointer to the item, so the menu must not be used after the item is
// gone.
std::unique_ptr<QMenu> CScrollableToolbox::CreateGroupMenu(CScrollableToolboxItem* pItem)
{
    auto pMenu = std::make_unique<QMenu>(this);
    QAction* pCopy = pMenu->addAction("Copy '" + pItem->GetLabel() + "'");
    connect(pCopy, &QAction::triggered, this, [pItem] {
        GroupClipboardLabel() = pItem->GetLabel().toStdString();
        std::vector<PropertyClipboardEntry>& records = PropertyClipboard();
        // Emptied first, so the clipboard holds the values of one copy only and matches the label
        // stored above.
        records.clear();
        pItem->CopyValues(records);
    });
    QAction* pPaste = pMenu->addAction("Paste");
    CEditorHost* pHost = CEditorHost::Instance();
    // The call with true decides whether Paste is enabled; choosing the action makes the same call
    // with false, and looks the host up again in case it has changed.
    pPaste->setEnabled(pHost != nullptr && pHost->PasteProperties(GroupClipboardLabel(), pItem->GetProperty(), true));
    connect(pPaste, &QAction::triggered, this, [pItem] {
        if (CEditorHost* pPasteHost = CEditorHost::Instance())
            pPasteHost->PasteProperties(GroupClipboardLabel(), pItem->GetProperty(), false);
    });
    return pMenu;
}

void CScrollableToolbox::ShowContextMenu(CScrollableToolboxItem* pItem)
{
    if (pItem == nullptr)
        return;
    std::unique_ptr<QMenu> pMenu = CreateGroupMenu(pItem);
    // exec returns only when the menu is closed, so the menu outlives the user's choice and is
    // deleted right after.
    pMenu->exec(QCursor::pos());
}
