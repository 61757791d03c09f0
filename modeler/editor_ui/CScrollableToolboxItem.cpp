/*
 * Measures, places, paints and hit-tests a tree of groups and rows that share one label column.
 * MeasureLabels first widens the shared metrics, then Place gives each node its rectangles, and
 * painting, hit tests and button placement read those. The item asks its toolbox for stack bounds,
 * palette and pooled buttons, so an unattached item paints nothing and counts as hidden. The walks
 * recurse through the children, so the tree must hold no cycles.
 */
#include "CScrollableToolboxItem.h"

#include "CEditorHost.h"
#include "CScrollableToolbox.h"
#include "ZelProperty.h"
#include "ToolboxMetrics.h"
#include "ZelSysApp.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

CScrollableToolboxItem::CScrollableToolboxItem() = default;

// Drops the pointers without deleting anything, since pools own the children and widgets. The
// label text stays until SetLabel replaces it.
void CScrollableToolboxItem::Reset()
{
    m_pwMain = nullptr;
    m_pwHelp = nullptr;
    m_nLabelWidth = 0;
    m_vChildren.clear();
    m_pParentItem = nullptr;
    m_pToolbox = nullptr;
    m_bPendingRefresh = false;
    m_rRow = QRect();
    m_rFrame = QRect();
}

// Reaches the whole subtree, so a group may be filled before it is attached.
void CScrollableToolboxItem::SetToolbox(CScrollableToolbox* pToolbox)
{
    m_pToolbox = pToolbox;
    for (CScrollableToolboxItem* pChild : m_vChildren)
        pChild->SetToolbox(pToolbox);
}

void CScrollableToolboxItem::AddChild(CScrollableToolboxItem* pItem)
{
    if (pItem == nullptr || pItem == this)
    {
        if (ZelSysApp::Instance() != nullptr)
            ZelSysApp::Instance()->PrintConsole("<error> a toolbox item cannot take a missing item or itself as child\n");
        return;
    }
    pItem->m_pParentItem = this;
    // The child takes this item's toolbox even when that is still null; a later SetToolbox on the
    // parent then fills it in.
    pItem->SetToolbox(m_pToolbox);
    m_vChildren.push_back(pItem);
}

void CScrollableToolboxItem::CopyValues(std::vector<PropertyClipboardEntry>& records)
{
    for (CScrollableToolboxItem* pChild : m_vChildren)
        pChild->CopyValues(records);
}

QString CScrollableToolboxItem::ElideLabel(const QString& strText, const QFontMetrics& metrics, const QRect& rect)
{
    const int nWidth = rect.right() - rect.left() + 1;
    if (metrics.horizontalAdvance(strText) <= nWidth)
        return strText;
    // One character goes before the first test because the full text is already known not to fit.
    QString strShort = strText.left(strText.size() - 1);
    while (!strShort.isEmpty() && metrics.horizontalAdvance(strShort + "...") > nWidth)
        strShort.chop(1);
    return strShort + "...";
}

// The shared values only grow here, so they must be reset beforehand if the column is to shrink.
void CScrollableToolboxItem::MeasureLabels(const QFontMetrics& metrics, int nDepth)
{
    SToolboxMetrics& shared = ToolboxMetrics();
    // The cached width includes the indent: at depth 2 with a step of 10, a 70-pixel label needs
    // 90. Zero means unmeasured.
    if (m_vChildren.empty() && m_nLabelWidth == 0)
        // The advance, as the label is drawn and shortened by: the tight box
        // of the ink is narrower, and the widest label came out cut.
        m_nLabelWidth = nDepth * shared.m_nIndentStep + metrics.horizontalAdvance(m_strLabel);
    shared.m_nLabelWidth = std::max(shared.m_nLabelWidth, m_vChildren.empty() ? m_nLabelWidth : 0);
    for (CScrollableToolboxItem* pChild : m_vChildren)
        pChild->MeasureLabels(metrics, nDepth + 1);
    shared.m_nIndentAllowance = std::max(shared.m_nIndentAllowance, nDepth * shared.m_nIndentStep);
}

// With 20-pixel rows and a cursor at 0..19, a top-level group with two rows puts its header at 0
// and its rows at 25 and 45. The cursor ends at 85..104 and the frame at 104 - 13 = 91.
void CScrollableToolboxItem::Place(QRect& rCursor, int nRowHeight, int nDepth)
{
    m_rRow = rCursor;
    m_rFrame = rCursor;
    if (m_vChildren.empty())
    {
        rCursor.translate(0, nRowHeight);
        return;
    }
    const int nIndent = nDepth == 0 ? 3 : ToolboxMetrics().m_nIndentStep;
    // Only the left edge moves, so nested rows get narrower while their right edges stay aligned.
    // The same indent is taken back after the children.
    rCursor.setLeft(rCursor.left() + nIndent);
    rCursor.translate(0, nDepth == 0 ? nRowHeight * 5 / 4 : nRowHeight);
    for (CScrollableToolboxItem* pChild : m_vChildren)
        pChild->Place(rCursor, nRowHeight, nDepth + 1);
    rCursor.setLeft(rCursor.left() - nIndent);
    rCursor.translate(0, nDepth == 0 ? nRowHeight : nRowHeight / 2);
    m_rFrame.setBottom(rCursor.bottom() - 2 * nRowHeight / 3);
}

CScrollableToolboxItem* CScrollableToolboxItem::HitTest(const QPoint& point)
{
    if (!m_rFrame.contains(point))
        return nullptr;
    // Later siblings are asked first because a group's frame reaches a few pixels into the row
    // after it; in that overlap the later item wins.
    for (auto it = m_vChildren.rbegin(); it != m_vChildren.rend(); ++it)
        if (CScrollableToolboxItem* pHit = (*it)->HitTest(point))
            return pHit;
    return this;
}

bool CScrollableToolboxItem::IsVisibleBetweenStacks() const
{
    if (m_pToolbox == nullptr)
        return false;
    // With stack bounds 40 and 200, a row at 30..49 fails this test but passes the looser one
    // below.
    if (m_pToolbox->IsGroupStacking())
        return m_rRow.top() >= m_pToolbox->GetStackTop() && m_rRow.bottom() <= m_pToolbox->GetStackBottom();
    return m_rRow.bottom() > m_pToolbox->GetStackTop() && m_rRow.top() < m_pToolbox->GetStackBottom();
}

bool CScrollableToolboxItem::IsHiddenForWidgets() const
{
    if (m_pToolbox == nullptr)
        return true;
    const QRect rView = m_pToolbox->viewport()->rect();
    if (m_rRow.bottom() < rView.top() || m_rRow.top() > rView.bottom())
        return true;
    return m_pToolbox->IsGroupStacking() && !IsVisibleBetweenStacks();
}

// Paints this node alone, not its children. A nested group must be painted before its children, or
// its filled box would cover them.
void CScrollableToolboxItem::Paint(QPainter& painter, int nDepth)
{
    if (m_vChildren.empty())
    {
        if (IsVisibleBetweenStacks())
        {
            PaintLabel(painter);
            PaintExtra(painter);
        }
        return;
    }
    // Top-level groups show themselves through their header button, so there is nothing to paint.
    if (nDepth <= 0 || m_pToolbox == nullptr)
        return;
    const SToolboxMetrics& metrics = ToolboxMetrics();
    const int nHalfRow = SToolboxMetrics::kRowHeight / 2;
    // The box starts halfway down the title row and ends half a row above the frame's bottom: a
    // frame of 0..56 gives a box of 10..46.
    const QRect rBox(QPoint(m_rFrame.left() + metrics.m_nIndentStep / 2, m_rFrame.top() + nHalfRow),
                     QPoint(m_rFrame.right(), m_rFrame.bottom() - nHalfRow));
    painter.fillRect(rBox, m_pToolbox->palette().color(nDepth % 2 == 1 ? QPalette::Midlight : QPalette::Window));
    painter.drawText(m_rRow.translated(metrics.m_nIndentStep, 0), Qt::AlignLeft | Qt::AlignVCenter, m_strLabel);
}

void CScrollableToolboxItem::PaintLabel(QPainter& painter)
{
    if (!IsVisibleBetweenStacks())
        return;
    // The right edge is a fixed x, not an offset from the row, so labels of all depths end on one
    // line.
    const QRect rLabel(QPoint(m_rRow.left(), m_rRow.top()), QPoint(ToolboxMetrics().m_nLabelWidth, m_rRow.bottom()));
    painter.drawText(rLabel, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     ElideLabel(m_strLabel, painter.fontMetrics(), rLabel));
}

void CScrollableToolboxItem::PlaceWidgets(int nDepth, bool bRefresh)
{
    (void)bRefresh;
    if (nDepth != 0 || m_vChildren.empty() || m_pToolbox == nullptr)
        return;
    // Buttons are taken and connected once, until Reset clears the pointer; connecting on every
    // layout would make one click fire repeatedly.
    if (m_pwMain == nullptr)
    {
        auto* pGroup = m_pToolbox->TakeWidget<QPushButton>("PropertyGroupButton");
        pGroup->setText(m_strLabel);
        pGroup->setToolTip(m_strLabel);
        pGroup->show();
        connect(pGroup, &QPushButton::clicked, this, &CScrollableToolboxItem::ScrollPress);
        auto* pHelp = m_pToolbox->TakeWidget<QPushButton>("PropertyHelpButton");
        pHelp->setText("?");
        pHelp->setToolTip("Show help");
        pHelp->show();
        connect(pHelp, &QPushButton::clicked, this, &CScrollableToolboxItem::ShowHelp);
        m_pwMain = pGroup;
        m_pwHelp = pHelp;
    }
    // Follows m_rRow, which MoveRowBy can shift without moving the frame. For a row ending at x =
    // 299 the header ends at 284 and the help button spans 284..297.
    m_pwMain->setGeometry(QRect(QPoint(m_rRow.left(), m_rRow.top() - 1), QPoint(m_rRow.right() - 15, m_rRow.bottom() + 1)));
    if (m_pwHelp != nullptr)
    {
        m_pwHelp->setGeometry(QRect(QPoint(m_rRow.right() - 15, m_rRow.top() - 1), QPoint(m_rRow.right() - 2, m_rRow.bottom() - 1)));
        m_pwHelp->raise();
    }
    // Raised last, so the header lies above the help button in the column they share.
    m_pwMain->raise();
}

void CScrollableToolboxItem::ScrollPress()
{
    if (m_pToolbox != nullptr)
        m_pToolbox->ScrollToItem(this);
}

void CScrollableToolboxItem::ContextMenu()
{
    if (m_pToolbox != nullptr)
        m_pToolbox->ShowContextMenu(this);
}

void CScrollableToolboxItem::ShowHelp()
{
    // Descends to the first row, since a plain group has no property. If that row has none either,
    // no other row is tried.
    const CScrollableToolboxItem* pRow = this;
    while (pRow->HasChildren())
        pRow = pRow->m_vChildren.front();
    ZelProperty* pProperty = pRow->GetProperty();
    CEditorHost* pHost = CEditorHost::Instance();
    if (pProperty != nullptr && pHost != nullptr)
        pHost->ShowPropertyHelp(pProperty->GetContainer(), m_strLabel);
}
