#pragma once

#include <QObject>

#include <memory>

class C3dDisplaySystem;
class CProjection;
class CTemplateMenuBuilder;
class CTreeModel;
class CTreeWindowCameras;
class CTreeWindowRibbon;
class CTreeWindowSlotRouter;
class QMenu;
class TreeWindowSettings;
struct SelectionCounts;

// The tree window's popups (render mode, show, selection style, transform
// tool, window, add geometry) and the view's context menu. Each is built
// parentless per call so that its checks show the state of the moment; the
// slots run them at the cursor. Entries reach their slots through the router.
class CTreeWindowViewMenus : public QObject
{
    Q_OBJECT

public:
    CTreeWindowViewMenus(CTreeModel& model, C3dDisplaySystem& display, const TreeWindowSettings& settings,
                         const CTreeWindowSlotRouter& router, const CTreeWindowRibbon& ribbon,
                         CTreeWindowCameras& cameras);

    // Appends the ten render-mode entries (the render popup and the context menu).
    void AddRenderModeActions(QMenu* pMenu);
    std::unique_ptr<QMenu> BuildRenderModeMenu();
    std::unique_ptr<QMenu> BuildShowMenu();
    std::unique_ptr<QMenu> BuildSelectionMenu();
    std::unique_ptr<QMenu> BuildTransformMenu();
    std::unique_ptr<QMenu> BuildWindowMenu();
    std::unique_ptr<QMenu> BuildAddGeometryMenu();
    // The view's context menu; bOverLabel: only the viewport entries.
    std::unique_ptr<QMenu> BuildContextMenu(bool bOverLabel);
    void ShowContextMenu();
    // What fills the add-geometry menus; null: they stay empty.
    void SetTemplateMenuBuilder(CTemplateMenuBuilder* pBuilder) { m_pTemplateMenuBuilder = pBuilder; }

public slots:
    void SlotNewRenderModeMenu();
    void SlotNewShowMenu();
    void SlotNewSelectionMenu();
    void SlotTransformMenu();
    void SlotWindowMenu();
    void SlotAddGeometry();

private:
    void RunPopup(std::unique_ptr<QMenu> pMenu);
    void AddTemplateSection(QMenu* pMenu);
    void AddViewportEntries(QMenu* pMenu);
    // The context menu's sections, in their order below adding geometry.
    void AddForceMenu(QMenu* pMenu);
    void AddCollisionMenu(QMenu* pMenu);
    void AddSelectMenu(QMenu* pMenu);
    void AddClipboardEntries(QMenu* pMenu, const SelectionCounts& counts);
    void AddShowAndRenderMenus(QMenu* pMenu);
    void AddZoomMenu(QMenu* pMenu, bool bAnySelected, const CProjection* pProjection);
    void AddVisibilityAndManipulatorMenus(QMenu* pMenu, bool bAnySelected);
    void AddWindowMenu(QMenu* pMenu, CProjection* pProjection);

    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    const TreeWindowSettings& m_settings;
    const CTreeWindowSlotRouter& m_router;
    const CTreeWindowRibbon& m_ribbon;
    CTreeWindowCameras& m_cameras;
    CTemplateMenuBuilder* m_pTemplateMenuBuilder = nullptr; // not owned
};
