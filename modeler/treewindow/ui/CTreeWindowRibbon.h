#pragma once

#include "treewindow/TreeWindowToolbarState.h"

#include <QCursor>
#include <QObject>

#include <array>
#include <memory>

class CDisplaySystemGroupWidget;
class CQtGuiLayer;
class CTreeModel;
class CTreeWindowSlotRouter;
class QAction;
class QIcon;
class QPushButton;
class TreeWindowSettings;

// The ribbon above the tree window's view: five groups of buttons that open
// the window's popups, the five draw-flag actions the menus and digit keys
// share, the focus cursor, the collapse to icons and the refresh of checked
// states.
class CTreeWindowRibbon : public QObject, public TreeWindowToolbarState
{
    Q_OBJECT

public:
    // view: the view whose host widget shows the ribbon.
    CTreeWindowRibbon(CTreeModel& model, const TreeWindowSettings& settings, const CTreeWindowSlotRouter& router,
                      const CQtGuiLayer& view);

    // Once per window, when the main window makes the view.
    void Build(CDisplaySystemGroupWidget* pGroup);
    // The check states, icons and texts as the model and window are now.
    void Refresh();
    void ApplyCompression();
    bool IsCompressed() const { return m_bCompressed; }
    // By TreeWindowRibbonTable::Button; null before the ribbon is built.
    QPushButton* GetButton(int nButton) const;
    // Leaves, Fronds, Branches, Zones, Proxies.
    QAction* GetQuickAction(int nIndex) const;
    const std::array<QAction*, 5>& GetQuickActions() const { return m_apQuickActions; }
    const QCursor* GetFocusCursor() const { return m_pFocusCursor.get(); }

    bool IsUpdatingToolbar() const override { return m_bUpdating; }
    // While set, the ribbon's toggle slots return at once.
    void SetUpdatingToolbar(bool bUpdating) { m_bUpdating = bUpdating; }

public slots:
    void SlotCompress();

private:
    QIcon Icon(const char* pFile) const;

    CTreeModel& m_model;
    const TreeWindowSettings& m_settings;
    const CTreeWindowSlotRouter& m_router;
    const CQtGuiLayer& m_view;
    std::array<QPushButton*, 16> m_apButtons{};
    std::array<QAction*, 5> m_apQuickActions{};
    std::unique_ptr<QCursor> m_pFocusCursor;
    bool m_bCompressed = false;
    bool m_bUpdating = false;
};
