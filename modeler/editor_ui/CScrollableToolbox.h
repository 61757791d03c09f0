#pragma once

#include "CScrollableToolboxItem.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class QGroupShadow;
class QMenu;

// The scroll area of the property bar: a tree of items drawn as one list of
// 20-pixel rows, top-level groups with a header button and a help button.
// With group stacking the headers of the groups above and below the visible
// part stick to the edges, with a shadow band beside them. Items and editor
// widgets are lent from pools, so frequent rebuilds create nothing.
class CScrollableToolbox : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CScrollableToolbox(QWidget* pParent = nullptr);
    ~CScrollableToolbox() override;

    void AddItem(CScrollableToolboxItem* pItem);
    const std::vector<CScrollableToolboxItem*>& GetItems() const { return m_vItems; }

    // The next unused pooled item of the class.
    template <class T> T* TakeItem()
    {
        SItemPool& pool = m_mItemPools[T::staticMetaObject.className()];
        if (pool.m_nNext >= pool.m_vObjects.size())
            GrowPool(pool.m_vObjects, [] { return std::unique_ptr<CScrollableToolboxItem>(new T()); });
        return static_cast<T*>(pool.m_vObjects[pool.m_nNext++].get());
    }
    // The next unused pooled widget of the class and object name, with the
    // toolbox filtering its events.
    template <class T> T* TakeWidget(const QString& strObjectName)
    {
        // Keyed by the C++ type: a subclass without its own meta-object
        // (CNoWheelComboBox) must not share its base class's pool.
        SWidgetPool& pool = m_mWidgetPools[std::string(typeid(T).name()) + "/" + strObjectName.toStdString()];
        if (pool.m_nNext >= pool.m_vWidgets.size())
            GrowPool(pool.m_vWidgets, [this, &strObjectName] { return PrepareWidget(MakeWidget<T>(), strObjectName); });
        QWidget* pWidget = pool.m_vWidgets[pool.m_nNext++];
        pWidget->installEventFilter(this);
        return static_cast<T*>(pWidget);
    }

    // Returns every item and widget to its pool.
    void Clear();
    // Lays out with fresh values and repaints: the property bar's refresh.
    void Relayout();
    // Starts the scroll to a group; null scrolls to the top.
    void ScrollToItem(CScrollableToolboxItem* pItem);
    void SetGroupStacking(bool bStacking);
    bool IsGroupStacking() const { return m_bGroupStacking; }
    // true: a header click reveals its group; false: slams it to the top.
    void SetRevealMode(bool bReveal);
    bool IsRevealMode() const { return m_bRevealMode; }
    int GetScrollTarget() const { return m_nScrollTarget; }
    int GetStackTop() const { return m_nStackTop; }
    int GetStackBottom() const { return m_nStackBottom; }
    const QGroupShadow* GetShadow(bool bBottom) const { return bBottom ? m_pBottomShadow : m_pTopShadow; }

    // The group menu ("Copy '<label>'", "Paste") for the item; the caller
    // runs it. ShowContextMenu runs it at the cursor.
    std::unique_ptr<QMenu> CreateGroupMenu(CScrollableToolboxItem* pItem);
    void ShowContextMenu(CScrollableToolboxItem* pItem);
    // The label of the group whose values the property clipboard holds.
    static std::string& GroupClipboardLabel();

    // Little room (the material pane): narrow right margin, no variance mode.
    bool m_bCompact = false;
    // The most of the width the label column takes, in percent (labels
    // longer than that are elided).
    void SetLabelShare(int nPercent);
    int GetLabelShare() const { return m_nLabelSharePercent; }
    // The label column's width at the last layout.
    int GetLabelWidth() const { return m_nSavedLabelWidth; }

public slots:
    void ScrollTimer();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void scrollContentsBy(int nDx, int nDy) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct SItemPool
    {
        std::vector<std::unique_ptr<CScrollableToolboxItem>> m_vObjects;
        size_t m_nNext = 0;
    };
    struct SWidgetPool
    {
        std::vector<QWidget*> m_vWidgets;
        size_t m_nNext = 0;
    };

    // Grows a pool by its size plus 8.
    template <class V, class F> static void GrowPool(V& objects, F make)
    {
        const size_t nGrowth = objects.size() + 8;
        objects.reserve(objects.size() + nGrowth);
        for (size_t i = 0; i < nGrowth; ++i)
            objects.push_back(make());
    }
    template <class T> T* MakeWidget()
    {
        // Colour buttons start grey.
        if constexpr (std::is_constructible_v<T, QWidget*, QColor>)
            return new T(viewport(), QColor(Qt::gray));
        else
            return new T(viewport());
    }
    QWidget* PrepareWidget(QWidget* pWidget, const QString& strObjectName);
    void ReturnWidget(QWidget* pWidget);

    void Layout(bool bRefresh, QPainter* pPainter);
    void StackHeaders();
    void PlaceItemWidgets(CScrollableToolboxItem* pItem, int nDepth, bool bRefresh);
    void PaintItem(QPainter& painter, CScrollableToolboxItem* pItem, int nDepth);
    // Puts this toolbox's layout quantities into the shared ones.
    void ApplyMetrics();
    int CountGroupsBefore(const CScrollableToolboxItem* pItem) const;
    void MarkDirty();
    CScrollableToolboxItem* HitTopLevel(const QPoint& point) const;
    CScrollableToolboxItem* StackedHeaderAt(const QPoint& point) const;
    void UpdateLabelToolTip(const QPoint& point);

    QGroupShadow* m_pTopShadow = nullptr;
    QGroupShadow* m_pBottomShadow = nullptr;
    std::vector<CScrollableToolboxItem*> m_vItems;
    int m_nScrollStart = 0;
    int m_nScrollTarget = 0;
    bool m_bLayoutDirty = true;
    bool m_bGroupStacking = true;
    bool m_bRevealMode = true;
    int m_nStackTop = 0;
    int m_nStackBottom = 0;
    std::map<std::string, SWidgetPool> m_mWidgetPools;
    std::map<std::string, SItemPool> m_mItemPools;
    int m_nSavedLabelWidth = 0;
    int m_nLabelSharePercent = 25;
    int m_nSavedIndentStep = 10;
    int m_nSavedIndentAllowance = 0;
};
