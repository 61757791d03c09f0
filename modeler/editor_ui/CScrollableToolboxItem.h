#pragma once

#include "PropertyClipboardEntry.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <vector>

class CScrollableToolbox;
class QFontMetrics;
class QPainter;
class QWidget;
class ZelProperty;

// A node of the toolbox's tree: a group (with children) or a row. Items
// live in the toolbox's pools and are lent to whoever builds the rows; they
// own neither their children nor their widgets.
class CScrollableToolboxItem : public QObject
{
    Q_OBJECT
public:
    CScrollableToolboxItem();

    virtual ZelProperty* GetProperty() const { return nullptr; }
    // Back to the pooled state: no group button, label unmeasured, no children.
    virtual void Reset();
    virtual void Paint(QPainter& painter, int nDepth);
    virtual void PaintLabel(QPainter& painter);
    virtual void PaintExtra(QPainter& painter) { (void)painter; }
    virtual void PlaceWidgets(int nDepth, bool bRefresh);
    virtual void NameDoubleClicked() {}
    // Appends the copy records of this item's rows, children in order.
    virtual void CopyValues(std::vector<PropertyClipboardEntry>& records);

    void AddChild(CScrollableToolboxItem* pItem);
    void SetToolbox(CScrollableToolbox* pToolbox);
    CScrollableToolbox* GetToolbox() const { return m_pToolbox; }
    CScrollableToolboxItem* GetParentItem() const { return m_pParentItem; }
    const std::vector<CScrollableToolboxItem*>& GetChildren() const { return m_vChildren; }
    bool HasChildren() const { return !m_vChildren.empty(); }
    QString GetLabel() const { return m_strLabel; }
    void SetLabel(const QString& strLabel) { m_strLabel = strLabel; }
    const QRect& GetRowRect() const { return m_rRow; }
    const QRect& GetFrameRect() const { return m_rFrame; }
    QWidget* GetGroupButton() const { return m_pwMain; }
    QWidget* GetHelpButton() const { return m_pwHelp; }

    // The text cut at its end, with "...", until it fits the rectangle's
    // width; stops at "..." alone when nothing fits.
    static QString ElideLabel(const QString& strText, const QFontMetrics& metrics, const QRect& rect);

    // --- used by the toolbox's layout -----------------------------------------------
    // Caches the label widths of rows and widens the shared label column and
    // indent allowance to fit them.
    void MeasureLabels(const QFontMetrics& metrics, int nDepth);
    // Places the row and group frame rectangles, advancing the cursor.
    void Place(QRect& rCursor, int nRowHeight, int nDepth);
    void MoveRowBy(int nDy) { m_rRow.translate(0, nDy); }
    // The deepest item whose group frame holds the point, or null.
    CScrollableToolboxItem* HitTest(const QPoint& point);

public slots:
    void ScrollPress();
    void ContextMenu();
    void ShowHelp();

protected:
    // True when the row lies between the stacked headers: wholly when the
    // headers stack (a stacked header is drawn over whatever it covers),
    // else at least in part.
    bool IsVisibleBetweenStacks() const;
    // True when the row's widgets must hide: out of view, or partly under a
    // stacked header.
    bool IsHiddenForWidgets() const;

    CScrollableToolbox* m_pToolbox = nullptr;
    CScrollableToolboxItem* m_pParentItem = nullptr;
    QString m_strLabel;
    QRect m_rRow;
    QRect m_rFrame;
    std::vector<CScrollableToolboxItem*> m_vChildren;
    // Top-level groups: the header button; property items: the main editor.
    QWidget* m_pwMain = nullptr;
    QWidget* m_pwHelp = nullptr;
    bool m_bPendingRefresh = false;
    int m_nLabelWidth = 0;
};
