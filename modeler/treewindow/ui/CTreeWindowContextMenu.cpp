// The view's context menu: adding geometry, forces and collision objects,
// selecting, the clipboard, show and render choices, zoom and cameras,
// visibility, manipulators and the window's layout and viewports. Over the
// viewport's label only the viewport entries are offered.
#include "treewindow/ui/CTreeWindow.h"

#include "assets/CAssets.h"
#include "document/XmlClipboard.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "import/CFbxScenePreview.h"
#include "model/TreeModel.h"
#include "treewindow/TreeWindowViewRules.h"
#include "treewindow/ui/CTemplateMenuBuilder.h"
#include "view/gl/Projection.h"

#include "Zel3dCamera.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>

namespace
{
// Builds an icon from a path relative to the application directory. The callers' paths start with
// "/../", so they climb out of that directory into its sibling app_data; keep the leading slash,
// because the two parts are joined as plain text.
QIcon AppIcon(const char* pRelative)
{
    // The instance may be null; the icon is then built from the relative part alone.
    ZelSysApp* pApp = ZelSysApp::Instance();
    return QIcon(QString::fromStdString(pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + pRelative);
}

// Scene objects are carried by address, as the selecting slots read them.
QVariant ObjectData(const void* pObject)
{
    // The variant holds a bare integer, not a reference: nothing keeps the object alive or notices
    // its deletion, so it must still exist when the menu entry fires.
    return QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<uintptr_t>(pObject)));
}
} // namespace

// Fills both the menu over a viewport's label and the Window > Viewport submenu. All view entries
// share SlotViewport() and differ by value: 0 to 3 are the fixed projections, 4 the demo camera,
// and 5 upward the cameras of the loaded FBX scene.
void CTreeWindow::AddViewportEntries(QMenu* pMenu)
{
    const int nType = m_cDisplaySystem.GetCurrentProjectionType();
    // The order is fixed by the projection type: the index is both the value sent and the number
    // compared with the current type, so reordering the names would tick and select the wrong
    // view.
    const char* const apNames[4] = {"Perspective", "XY Plane", "XZ Plane", "YZ Plane"};
    for (int i = 0; i < 4; ++i)
        AddValueEntry(pMenu, apNames[i], "SlotViewport()", i, true, nType == i);
    // Checked only when the view really looks through the window's demo camera.
    const bool bDemo = nType == 4 && m_cDisplaySystem.GetCurrentCamera() == &m_cDemoCamera;
    AddValueEntry(pMenu, "Demo camera", "SlotViewport()", 4, true, bDemo);
    if (m_pFbxCameraScene && m_pFbxCameraScene->GetCameraNodeCount() > 0)
    {
        pMenu->addSeparator();
        // The value is the camera's index plus 5, so the second camera (i = 1) sends 6. These
        // entries are checkable but are never shown ticked, even if the view already uses one of
        // them.
        for (int i = 0; i < m_pFbxCameraScene->GetCameraNodeCount(); ++i)
            AddValueEntry(pMenu, QString::fromStdString(m_pFbxCameraScene->GetCameraNodeName(i)), "SlotViewport()",
                          5 + i, true, false);
    }
    pMenu->addSeparator();
    // The tick is inverted: it stands for a disabled background, so it is set when the current
    // viewport's projection exists and is not showing its image. With no projection the entry
    // stays unticked.
    const CProjection* pProjection = m_cDisplaySystem.GetProjection(m_cDisplaySystem.GetCurrentSlot());
    QAction* pBackground = AddEntry(pMenu, "Disable background image", "SlotViewportDisableBackground()");
    pBackground->setCheckable(true);
    pBackground->setChecked(pProjection != nullptr && !pProjection->IsShowingBackground());
}

// Builds the whole menu from the state of the moment and hands it to the caller. Building is not
// free of side effects: with nothing selected and node editing off, it can select the tree
// generator, so don't call it just to inspect the entries.
std::unique_ptr<QMenu> CTreeWindow::BuildContextMenu(bool bOverLabel)
{
    // The raw pointer is only an alias for filling the menu; ownership stays in pOwned until it is
    // returned. Submenus made with addMenu(text) are children of this menu and are deleted with
    // it.
    auto pOwned = std::make_unique<QMenu>();
    QMenu* pMenu = pOwned.get();
    if (bOverLabel)
    {
        AddViewportEntries(pMenu);
        return pOwned;
    }
    CTreeModel& model = m_cTreeModel;
    TreeEditTools& tools = model.GetEditTools();
    const SelectionCounts& counts = tools.GetSelectionCounts();
    ZelSysApp* pApp = ZelSysApp::Instance();

    // A. Add geometry: generators only, or nothing, selected.
    if (!model.IsNodeEditingMode() && m_pTemplateMenuBuilder != nullptr &&
        counts.m_nSelectedGenerators == tools.CountSelectedObjects())
    {
        // The counts must match for this section to appear: two generators among two selected
        // objects pass, and so does 0 against 0 with nothing selected. Two generators and one
        // force give 2 against 3, and the section is left out.
        QMenu* pAdd = nullptr;
        if (counts.m_nSelectedGenerators > 0)
            pAdd = pMenu->addMenu("Add geometry to selected");
        else
        {
            // Nothing selected: the tree generator takes the selection, and
            // keeps it when the menu is dismissed.
            if (CGenerator* pTree = model.GetTreeGenerator())
                pTree->SetSelected(true);
            std::vector<ZelDisplayObject*> selected;
            tools.GatherSelection(selected, false);
            pAdd = pMenu->addMenu("Add geometry");
            // The selection was just changed by opening the menu, so the application is asked to
            // recompute.
            if (pApp != nullptr)
                pApp->RequestRecompute();
        }
        m_pTemplateMenuBuilder->BuildTemplateMenu(pAdd, QString());
        pMenu->addSeparator();
        AddTemplateSection(pMenu);
        pMenu->addSeparator();
    }

    // B. Add force.
    QMenu* pForces = pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/add_only.png"), "Add force");
    // Kind 6 is skipped here because the Mesh submenu below offers it, once without a mesh and
    // once for each known mesh.
    for (int nKind = 0; nKind <= 8; ++nKind)
    {
        if (nKind != 6)
            AddValueEntry(pForces, CForceObject::GetForceTypeName(nKind), "SlotAddForce()", nKind, false, false);
    }
    QMenu* pMesh = pForces->addMenu(AppIcon("/../app_data/Tree Window ToolBar/force-mesh.png"), "Mesh");
    AddValueEntry(pMesh, "No specified mesh", "SlotAddForce()", 6, false, false);
    std::vector<std::pair<std::string, int>> meshes;
    model.GetAssets().GetMeshList(meshes);
    if (!meshes.empty())
        pMesh->addSeparator();
    // SlotAddForce() gets a single number for two things: up to 8 it is a force kind, from 9 on it
    // is a position in this mesh list plus 9. The third mesh (i = 2) sends 11. The position only
    // makes sense against the same list order, and a new force kind would collide with the mesh
    // range.
    for (size_t i = 0; i < meshes.size(); ++i)
        AddValueEntry(pMesh, QString::fromStdString(meshes[i].first), "SlotAddForce()",
                      static_cast<unsigned>(9 + i), false, false);

    // C. Add collision object.
    QMenu* pCollision =
        pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/add_only.png"), "Add collision object");
    AddEntry(pCollision, "Sphere", "SlotAddCollisionSphere()");
    AddEntry(pCollision, "Capsule", "SlotAddCollisionCapsule()");
    pMenu->addSeparator();

    // E. Select.
    QMenu* pSelect = pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/selection_only.png"), "Select");
    // The text after the tab is only displayed in the menu's shortcut column; it doesn't register
    // a key. The index is the action number sent to SlotSelectAction(), so the order matters.
    const char* const apRelatives[7] = {"Parent\tDown",  "Next sibling\tRight", "Previous sibling\tLeft",
                                        "All siblings",  "Child\tUp",           "All children",
                                        "Descendants"};
    for (int i = 0; i < 7; ++i)
        AddValueEntry(pSelect, apRelatives[i], "SlotSelectAction()", i, false, false);
    pSelect->addSeparator();
    QMenu* pSelectForces = pSelect->addMenu("Forces");
    if (!model.GetForces().empty())
    {
        // Zero means all of them. It can't be confused with a single entry, whose value is the
        // address of an existing object.
        AddValueEntry(pSelectForces, "All", "SlotSelectForce()", 0, false, false);
        pSelectForces->addSeparator();
    }
    for (const CForceObject* pForce : model.GetForces())
        AddValueEntry(pSelectForces, pForce->GetName(), "SlotSelectForce()", ObjectData(pForce), true,
                      pForce->IsSelected());
    QMenu* pSelectObjects = pSelect->addMenu("Collision Objects");
    if (!model.GetCollisionObjects().empty())
    {
        // Same scheme as for the forces: 0 for all, otherwise the object's address.
        AddValueEntry(pSelectObjects, "All", "SlotSelectCollisionObject()", 0, false, false);
        pSelectObjects->addSeparator();
    }
    for (const CCollisionObject* pObject : model.GetCollisionObjects())
        AddValueEntry(pSelectObjects, pObject->GetName(), "SlotSelectCollisionObject()", ObjectData(pObject), true,
                      pObject->IsSelected());
    pMenu->addSeparator();

    // G. Clipboard: only forces and collision objects are cut, copied or duplicated here.
    const bool bSceneObjects = counts.m_nSelectedForces > 0 || counts.m_nSelectedCollisionObjects > 0;
    AddEntry(pMenu, "Cut\tCtrl+X", "SlotCut()")->setEnabled(bSceneObjects);
    AddEntry(pMenu, "Copy\tCtrl+C", "SlotCopy()")->setEnabled(bSceneObjects);
    // Enabled states are settled once, while the menu is built; a clipboard that changes while the
    // menu is open doesn't alter this entry.
    AddEntry(pMenu, "Paste\tCtrl+V", "SlotPaste()")->setEnabled(XmlClipboard().IsOpen());
    AddEntry(pMenu, "Duplicate\tCtrl+D", "SlotDuplicate()")->setEnabled(bSceneObjects);
    pMenu->addSeparator();

    // I. Show; J. Render mode.
    QMenu* pShow = pMenu->addMenu("Show");
    // These are the window's existing actions, not copies. QMenu::addAction(QAction*) doesn't take
    // ownership, so they survive this menu, and their check state and connections are shared with
    // every other place that shows them.
    for (QAction* pAction : m_apQuickActions)
    {
        if (pAction != nullptr)
            pShow->addAction(pAction);
    }
    pShow->addSeparator();
    const uint32_t uiFlags = model.GetDrawState().GetDrawFlags();
    // Each value is a bit mask, and the entry is ticked if any of its bits is set. With flags 5,
    // an entry of value 4 is ticked and one of value 2 is not.
    for (const TreeWindowViewRules::ValueEntry& entry : TreeWindowViewRules::ContextMenuFlagEntries())
        AddValueEntry(pShow, entry.m_pText, "SlotToggleDrawFlag()", entry.m_nValue, true,
                      (uiFlags & static_cast<uint32_t>(entry.m_nValue)) != 0);
    AddRenderModeActions(pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/render_mode_only.png"),
                                        "Render mode"));
    pMenu->addSeparator();

    // L. Zoom and cameras.
    QMenu* pZoom = pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/zoom_only.png"), "Zoom");
    // The value carried by the zoom entries is a flag: false for the current view, true for all
    // views.
    AddValueEntry(pZoom, "All", "SlotZoomAll()", false, false, false);
    AddValueEntry(pZoom, "All (all views)\tA", "SlotZoomAll()", true, false, false);
    // Counted here and not taken from the start of the method, because the geometry section may
    // have selected the tree generator in between.
    const bool bAnySelected = tools.CountSelectedObjects() != 0;
    AddValueEntry(pZoom, "Selected", "SlotZoomSelected()", false, false, false)->setEnabled(bAnySelected);
    AddValueEntry(pZoom, "Selected (all views)", "SlotZoomSelected()", true, false, false)->setEnabled(bAnySelected);
    pZoom->addSeparator();
    // The viewport under work; it may be null, which disables the three camera entries here and
    // the navigation schemes further down.
    CProjection* pProjection = m_cDisplaySystem.GetProjection(m_cDisplaySystem.GetCurrentSlot());
    AddValueEntry(pZoom, "Copy camera", "SlotCamera()", 0, false, false)
        ->setEnabled(pProjection != nullptr && pProjection->CanCopyCamera());
    AddValueEntry(pZoom, "Paste camera", "SlotCamera()", 1, false, false)
        ->setEnabled(pProjection != nullptr && pProjection->CanPasteCamera());
    AddValueEntry(pZoom, "Reset camera\t>", "SlotCamera()", 2, false, false)
        ->setEnabled(pProjection != nullptr && pProjection->CanResetCamera());

    // M. Visibility; N. Manipulator.
    QMenu* pVisibility =
        pMenu->addMenu(AppIcon("/../app_data/Generation ToolBar/toggle_visibility_only.png"), "Visibility");
    // The signature with its bool is text resolved at run time, so a change to the slot's
    // parameters must be repeated here by hand; the compiler won't notice a mismatch.
    AddValueEntry(pVisibility, "Toggle selected\tH", "SlotVisibilityAction(bool)", 0, false, false)
        ->setEnabled(bAnySelected);
    AddValueEntry(pVisibility, "Toggle isolation\tI", "SlotVisibilityAction(bool)", 1, false, false)
        ->setEnabled(bAnySelected);
    pVisibility->addSeparator();
    // Needs no selection, so it stays enabled when the two toggles above are greyed out.
    AddValueEntry(pVisibility, "Show all", "SlotVisibilityAction(bool)", 2, false, false);
    QMenu* pManipulator = pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/translate.png"), "Manipulator");
    AddEntry(pManipulator, "Translate", "SlotTranslate()");
    AddEntry(pManipulator, "Scale", "SlotScale()");
    AddEntry(pManipulator, "Rotate", "SlotRotate()");
    pMenu->addSeparator();

    // P. Window.
    QMenu* pWindow = pMenu->addMenu("Window");
    QMenu* pLayout = pWindow->addMenu("Layout");
    const int nLayout = IntOf(kTwLayout);
    const char* const apLayouts[4] = {"One", "Four", "Two (over under)", "Two (side by side)"};
    for (int i = 0; i < 4; ++i)
        AddValueEntry(pLayout, apLayouts[i], "SlotLayout()", i, true, nLayout == i);
    pLayout->addSeparator();
    // Shares SlotLayout() with the layouts; -1 lies outside their range of 0 to 3 and marks the
    // command that leaves the layout choice alone.
    AddValueEntry(pLayout, "Center window splitter", "SlotLayout()", -1, false, false);
    AddViewportEntries(pWindow->addMenu("Viewport"));
    QMenu* pNavigation = pWindow->addMenu("Navigation");
    // Each step of the chain may be missing: no projection, no camera, or a camera without the
    // property. All three end in a null property, which unticks and disables the schemes.
    Zel3dCamera* pCamera = pProjection != nullptr ? pProjection->GetCamera() : nullptr;
    const ZelProperty* pNavigationType = pCamera != nullptr ? pCamera->GetNavigationTypeProperty() : nullptr;
    const char* const apSchemes[3] = {"Standard", "Trackball", "Traveler"};
    for (int i = 0; i < 3; ++i)
        AddValueEntry(pNavigation, apSchemes[i], "SlotNavigation()", i, true,
                      pNavigationType != nullptr && pNavigationType->GetInt() == i)
            ->setEnabled(pNavigationType != nullptr); // a camera without schemes (the demo camera) offers none
    pWindow->addSeparator();
    AddEntry(pWindow, "Properties...", "SlotWindowProperties()")
        ->setIcon(AppIcon("/../app_data/Tree Window ToolBar/tree_window_properties.png"));
    return pOwned;
}

void CTreeWindow::ShowContextMenu()
{
    // The menu is built anew for each opening, so ticks and enabled states match the model at that
    // time.
    RunPopup(BuildContextMenu(m_cDisplaySystem.IsOverViewportLabel(nullptr)));
}
