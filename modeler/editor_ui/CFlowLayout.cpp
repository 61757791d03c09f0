/*
 * Flows items into rows. ArrangeItems is the one pass behind both heightForWidth, which only
 * measures, and setGeometry, which moves the items, so the height asked of the parent matches the
 * rows placed. Both spacings are resolved again on each pass, from the constructor's value, the
 * parent or the item's own style. The layout owns its items, not the widgets in them.
 */
#include "CFlowLayout.h"

#include <QWidget>

#include <algorithm>

CFlowLayout::CFlowLayout(QWidget* pParent, int nMargin, int nHorizontalSpacing, int nVerticalSpacing)
    : QLayout(pParent), m_nHorizontalSpacing(nHorizontalSpacing), m_nVerticalSpacing(nVerticalSpacing)
{
    setContentsMargins(nMargin, nMargin, nMargin, nMargin);
}

CFlowLayout::CFlowLayout(int nMargin, int nHorizontalSpacing, int nVerticalSpacing)
    : m_nHorizontalSpacing(nHorizontalSpacing), m_nVerticalSpacing(nVerticalSpacing)
{
    setContentsMargins(nMargin, nMargin, nMargin, nMargin);
}

// takeAt answers null once the list is empty, which ends the loop.
CFlowLayout::~CFlowLayout()
{
    while (QLayoutItem* pItem = takeAt(0))
        delete pItem;
}

void CFlowLayout::addItem(QLayoutItem* pItem)
{
    m_lItems.append(pItem);
}

int CFlowLayout::count() const
{
    return static_cast<int>(m_lItems.size());
}

QLayoutItem* CFlowLayout::itemAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_lItems.size() ? m_lItems.at(nIndex) : nullptr;
}

QLayoutItem* CFlowLayout::takeAt(int nIndex)
{
    return nIndex >= 0 && nIndex < m_lItems.size() ? m_lItems.takeAt(nIndex) : nullptr;
}

Qt::Orientations CFlowLayout::expandingDirections() const
{
    return {};
}

bool CFlowLayout::hasHeightForWidth() const
{
    return true;
}

int CFlowLayout::heightForWidth(int nWidth) const
{
    // The rectangle starts at y 0 and its height is not read, so 0 will do.
    return ArrangeItems(QRect(0, 0, nWidth, 0), true);
}

void CFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    ArrangeItems(rect, false);
}

QSize CFlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize CFlowLayout::minimumSize() const
{
    // The largest single item sets the minimum, so the layout may shrink to one item per row; the
    // height of the rows is told through heightForWidth.
    QSize size;
    for (const QLayoutItem* pItem : m_lItems)
        size = size.expandedTo(pItem->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int CFlowLayout::GetHorizontalSpacing() const
{
    return m_nHorizontalSpacing >= 0 ? m_nHorizontalSpacing : SmartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int CFlowLayout::GetVerticalSpacing() const
{
    return m_nVerticalSpacing >= 0 ? m_nVerticalSpacing : SmartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int CFlowLayout::SmartSpacing(QStyle::PixelMetric eMetric) const
{
    // The result may be -1, without a parent or from a style that has no single value;
    // ArrangeItems then asks ItemSpacing for each item.
    QObject* pParent = parent();
    if (pParent == nullptr)
        return -1;
    if (pParent->isWidgetType())
    {
        QWidget* pWidget = static_cast<QWidget*>(pParent);
        return pWidget->style()->pixelMetric(eMetric, nullptr, pWidget);
    }
    return static_cast<QLayout*>(pParent)->spacing();
}

int CFlowLayout::ItemSpacing(const QLayoutItem* pItem, Qt::Orientation eOrientation)
{
    const QWidget* pWidget = pItem->widget();
    if (pWidget == nullptr)
        return 0;
    return pWidget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, eOrientation);
}

int CFlowLayout::ArrangeItems(const QRect& rect, bool bMeasureOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int nX = area.x();
    int nY = area.y();
    int nLineHeight = 0;
    const int nHorizontal = GetHorizontalSpacing();
    const int nVertical = GetVerticalSpacing();

    for (QLayoutItem* pItem : m_lItems)
    {
        const int nSpaceX = nHorizontal == -1 ? ItemSpacing(pItem, Qt::Horizontal) : nHorizontal;
        const int nSpaceY = nVertical == -1 ? ItemSpacing(pItem, Qt::Vertical) : nVertical;
        const QSize hint = pItem->sizeHint();
        // With an area 100 wide, items 40 wide and spacing 10, the first two end at 40 and 90 and
        // stay; the third would end at 140 and opens a new row. The trailing spacing does not
        // count against the width.
        int nNextX = nX + hint.width() + nSpaceX;
        // A row break needs a non-empty row, so a too-wide item stays put.
        if (nNextX - nSpaceX > area.right() && nLineHeight > 0)
        {
            nX = area.x();
            nY += nLineHeight + nSpaceY;
            nNextX = nX + hint.width() + nSpaceX;
            nLineHeight = 0;
        }
        if (!bMeasureOnly)
            pItem->setGeometry(QRect(QPoint(nX, nY), hint));
        nX = nNextX;
        nLineHeight = std::max(nLineHeight, hint.height());
    }
    // nY began below the top margin, so only the bottom one is added: margins of 5 and one row of
    // 20 give 5 + 20 - 0 + 5 = 30.
    return nY + nLineHeight - rect.y() + contentsMargins().bottom();
}
