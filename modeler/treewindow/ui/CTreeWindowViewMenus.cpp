// The tree window's popups (render mode, show, selection style, transform
// tool, window, add geometry) and the view's context menu: adding geometry,
// forces and collision objects, selecting, the clipboard, show and render
// choices, zoom and cameras, visibility, manipulators and the window's layout
// and viewports. Over the viewport's label only the viewport entries are
// offered.
#include "treewindow/ui/CTreeWindowViewMenus.h"

#include "assets/CAssets.h"
#include "document/XmlClipboard.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "import/CFbxScenePreview.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/TreeWindowViewRules.h"
#include "treewindow/ui/CTemplateMenuBuilder.h"
#include "treewindow/ui/CTreeWindowCameras.h"
#include "treewindow/ui/CTreeWindowRibbon.h"
#include "treewindow/ui/CTreeWindowSlotRouter.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"

#include "Zel3dCamera.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>

using TreeWindowViewRules::ValueEntry;

namespace
{
// Builds the window's popups and its context menu afresh from the current model, display and
// settings, then runs them at the cursor. Build methods return an owned menu, Slot methods hand it
// to RunPopup, and Add methods fill a menu they are given so that several popups can share a
// section. The router connects entries to slots by name; where many entries share one slot, each
// carries a value that tells them apart. Those values are a contract with the slots, so lists and
// numbering must not be reordered on one side alone.
bool IsShiftDown()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr && pApp->IsShiftDown();
}

QIcon AppIcon(const char* pRelative)
{
    // The relative part begins with a slash and climbs out of the application directory:
    // "/opt/app" gives "/opt/app/../app_data/...". Without a host the directory part is empty.
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return QIcon(QString::fromStdString(pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + pRelative);
}

// Scene objects are carried by address, as the selecting slots read them.
QVariant ObjectData(const void* pObject)
{
    // Widened to 64 bits so that a pointer fits on every build. The number does not keep the
    // object alive, so it is good just as long as the object exists.
    return QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<uintptr_t>(pObject)));
}
} // namespace

// m_pTemplateMenuBuilder is not among the arguments, so the methods that use it test it for null
// first.
CTreeWindowViewMenus::CTreeWindowViewMenus(CTreeModel& model, C3dDisplaySystem& display,
                                           const TreeWindowSettings& settings, const CTreeWindowSlotRouter& router,
                                           const CTreeWindowRibbon& ribbon, CTreeWindowCameras& cameras)
    : m_model(model), m_display(display), m_settings(settings), m_router(router), m_ribbon(ribbon),
      m_cameras(cameras)
{
}

// Takes over the menu. exec() blocks until the popup closes, and the menu is destroyed on return
// together with the actions it owns, so nothing may hold on to them afterwards. A null menu shows
// nothing.
void CTreeWindowViewMenus::RunPopup(std::unique_ptr<QMenu> pMenu)
{
    if (pMenu)
        pMenu->exec(QCursor::pos());
}

// --- render mode ----------------------------------------------------------------------------------

void CTreeWindowViewMenus::AddRenderModeActions(QMenu* pMenu)
{
    const int nMode = m_model.GetDrawState().GetRenderMode();
    for (const ValueEntry& entry : TreeWindowViewRules::RenderModeEntries())
    {
        // An entry without text marks a separator in the list; its value is not used.
        if (entry.m_pText == nullptr)
            pMenu->addSeparator();
        else
            m_router.AddValueEntry(pMenu, entry.m_pText, "SlotSetRenderMode()", entry.m_nValue, true,
                                   entry.m_nValue == nMode);
    }
}

std::unique_ptr<QMenu> CTreeWindowViewMenus::BuildRenderModeMenu()
{
    // The filling is left to AddRenderModeActions because the context menu puts the same entries
    // into a submenu.
    auto pMenu = std::make_unique<QMenu>();
    AddRenderModeActions(pMenu.get());
    return pMenu;
}

void CTreeWindowViewMenus::SlotNewRenderModeMenu()
{
    RunPopup(BuildRenderModeMenu());
}

// --- show menu ----------------------------------------------------------------------------------------

std::unique_ptr<QMenu> CTreeWindowViewMenus::BuildShowMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    const uint32_t uiFlags = m_model.GetDrawState().GetDrawFlags();
    pMenu->addSeparator();
    // Adding an existing action does not transfer its ownership, so the ribbon's actions outlive
    // this temporary menu. Null entries are skipped.
    for (QAction* pAction : m_ribbon.GetQuickActions())
    {
        if (pAction != nullptr)
            pMenu->addAction(pAction);
    }
    pMenu->addSeparator();
    // An entry's value is a bit mask, tested against one reading of the flags: with flags 0x6, an
    // entry of 0x2 is checked and one of 0x1 is not.
    for (const ValueEntry& entry : TreeWindowViewRules::ShowMenuFlagEntries())
        m_router.AddValueEntry(pMenu.get(), entry.m_pText, "SlotToggleDrawFlag()", entry.m_nValue, true,
                               (uiFlags & static_cast<uint32_t>(entry.m_nValue)) != 0);
    // Edges has a state of its own outside the draw flags, so it is checked from IsShowingEdges()
    // and has its own slot, which takes a bool.
    QAction* pEdges = m_router.AddEntry(pMenu.get(), "Edges", "SlotScribed(bool)");
    pEdges->setCheckable(true);
    pEdges->setChecked(m_model.GetDrawState().IsShowingEdges());
    pMenu->addSeparator();
    QMenu* pStyles = pMenu->addMenu("Selection style");
    // Greyed while nothing is selected. The count is taken when the menu is built, which is recent
    // enough because each popup is built anew.
    m_router.AddEntry(pStyles, "Toggle highlighting\t~", "SlotToggleHighlighting(bool)")
        ->setEnabled(m_model.GetEditTools().CountSelectedObjects() != 0);
    pStyles->addSeparator();
    const int nStyle = m_model.GetDrawState().GetSelectionStyle();
    // These styles come from ShowMenuSelectionStyleEntries, while the selection popup reads
    // SelectionStyleEntries; look at both when a style is added or renumbered.
    for (const ValueEntry& entry : TreeWindowViewRules::ShowMenuSelectionStyleEntries())
        m_router.AddValueEntry(pStyles, entry.m_pText, "SlotSelectionStyleResult()", entry.m_nValue, true,
                               entry.m_nValue == nStyle);
    return pMenu;
}

void CTreeWindowViewMenus::SlotNewShowMenu()
{
    RunPopup(BuildShowMenu());
}

// --- selection style, transform tool ------------------------------------------------------------------

std::unique_ptr<QMenu> CTreeWindowViewMenus::BuildSelectionMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    m_router.AddEntry(pMenu.get(), "Toggle highlighting\t~", "SlotToggleHighlighting(bool)")
        ->setEnabled(m_model.GetEditTools().CountSelectedObjects() != 0);
    pMenu->addSeparator();
    const int nStyle = m_model.GetDrawState().GetSelectionStyle();
    for (const ValueEntry& entry : TreeWindowViewRules::SelectionStyleEntries())
        m_router.AddValueEntry(pMenu.get(), entry.m_pText, "SlotSelectionStyleResult()", entry.m_nValue, true,
                               entry.m_nValue == nStyle);
    return pMenu;
}

void CTreeWindowViewMenus::SlotNewSelectionMenu()
{
    RunPopup(BuildSelectionMenu());
}

std::unique_ptr<QMenu> CTreeWindowViewMenus::BuildTransformMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    const int nMode = m_settings.IntOf(kTwManipulatorMode);
    const ValueEntry entries[4] = {{"Select", 0}, {"Translate\tW", 1}, {"Rotate\tE", 2}, {"Scale\tR", 3}};
    // Runs parallel to the entries above: the same index gives the text, the mode value and the
    // slot. Mode 2, for example, checks "Rotate" and belongs to SlotRotate(). An insertion must go
    // into both arrays and the loop bound.
    const char* const apSlots[4] = {"SlotSelect()", "SlotTranslate()", "SlotRotate()", "SlotScale()"};
    for (int i = 0; i < 4; ++i)
    {
        QAction* pAction = m_router.AddEntry(pMenu.get(), entries[i].m_pText, apSlots[i]);
        pAction->setCheckable(true);
        pAction->setChecked(nMode == entries[i].m_nValue);
    }
    return pMenu;
}

void CTreeWindowViewMenus::SlotTransformMenu()
{
    RunPopup(BuildTransformMenu());
}

// --- window menu ------------------------------------------------------------------------------------------

std::unique_ptr<QMenu> CTreeWindowViewMenus::BuildWindowMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    // Adds a checkable entry that mirrors a boolean window property. When the property is missing,
    // the entry is still there but unchecked. The lambda holds pMenu by reference, so it must not
    // outlive this method.
    auto toggle = [this, &pMenu](const char* pText, const char* pSlot, int nProperty) {
        QAction* pAction = m_router.AddEntry(pMenu.get(), pText, pSlot);
        pAction->setCheckable(true);
        // The value is read after the property's container is up to date.
        if (const ZelProperty* pProperty = m_settings.GetWindowProperty(nProperty))
        {
            pProperty->EnsureUpToDate();
            pAction->setChecked(pProperty->GetBool());
        }
    };
    m_router.AddEntry(pMenu.get(), "Edit window properties...", "SlotWindowProperties()");
    pMenu->addSeparator();
    toggle("Overlay", "ToggleOverlay()", kTwShowOverlay);
    toggle("Light", "ToggleLight()", kTwShowLight);
    QMenu* pFan = pMenu->addMenu("Show fan");
    // Without a host the mode counts as 0.
    const int nFanMode = ZelSysApp::TreeModelHost() != nullptr ? ZelSysApp::TreeModelHost()->GetWindDisplayMode() : 0;
    // An entry's value is not itself a display mode: FanDisplayModeOf translates it before the
    // comparison, while the slot is given the untranslated value.
    for (const ValueEntry& entry : TreeWindowViewRules::FanDisplayEntries())
        m_router.AddValueEntry(pFan, entry.m_pText, "SlotWindMenuResult()", entry.m_nValue, true,
                               TreeWindowViewRules::FanDisplayModeOf(entry.m_nValue) == nFanMode);
    toggle("Axis indicator", "ToggleAxisIndicator()", kTwShowAxisIndicator);
    toggle("Height indicator", "ToggleHeightIndicator()", kTwShowHeight);
    toggle("Ground", "ToggleGroundShadow()", kTwShowGround);
    toggle("Grid", "ToggleGrid()", kTwShowGrid);
    pMenu->addSeparator();
    m_router.AddEntry(pMenu.get(), "Edit background properties...", "SlotEditBackground()");
    return pMenu;
}

void CTreeWindowViewMenus::SlotWindowMenu()
{
    RunPopup(BuildWindowMenu());
}

// --- add geometry ---------------------------------------------------------------------------------------------

void CTreeWindowViewMenus::AddTemplateSection(QMenu* pMenu)
{
    // The "Add default" entries, only with Shift held; index 0 (the tree) is skipped.
    if (!IsShiftDown() || m_pTemplateMenuBuilder == nullptr)
        return;
    const unsigned uiCount = static_cast<unsigned>(m_model.GetNodeTemplates().GetCount());
    // Starts at 1, so with a count of 4 the entries are for templates 1, 2 and 3. A count of 0 or
    // 1 adds none.
    for (unsigned i = 1; i < uiCount; ++i)
    {
        const CNode* pNode = m_model.GetNodeTemplates().Get(i);
        // A null template still gets an entry, with no type name after "Add default".
        QAction* pAction =
            pMenu->addAction(QString("Add default ") + (pNode != nullptr ? pNode->GetTypeName() : ""));
        // The action carries the template's index, not its position in the menu, which is one
        // less. It is set before the action is connected.
        pAction->setData(i);
        m_pTemplateMenuBuilder->ConnectAddDefault(pAction);
    }
}

std::unique_ptr<QMenu> CTreeWindowViewMenus::BuildAddGeometryMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    // Without a builder the result is an empty menu, not a null one.
    if (m_pTemplateMenuBuilder == nullptr)
        return pMenu;
    m_pTemplateMenuBuilder->BuildTemplateMenu(pMenu.get(), QString());
    // Uses the same Shift test as AddTemplateSection, so the separator appears just when that
    // section may follow.
    if (IsShiftDown())
        pMenu->addSeparator();
    AddTemplateSection(pMenu.get());
    return pMenu;
}

void CTreeWindowViewMenus::SlotAddGeometry()
{
    RunPopup(BuildAddGeometryMenu());
}
// --- context menu -------------------------------------------------------------------------------------

void CTreeWindowViewMenus::AddViewportEntries(QMenu* pMenu)
{
    // The projection type doubles as the value for SlotViewport(): 0 to 3 are the names in this
    // array, 4 is the demo camera and 5 upward are the cameras of the imported scene.
    const int nType = m_display.GetCurrentProjectionType();
    const char* const apNames[4] = {"Perspective", "XY Plane", "XZ Plane", "YZ Plane"};
    for (int i = 0; i < 4; ++i)
        m_router.AddValueEntry(pMenu, apNames[i], "SlotViewport()", i, true, nType == i);
    // Checked only when the view really looks through the window's demo camera.
    const bool bDemo = nType == 4 && m_display.GetCurrentCamera() == &m_cameras.GetDemoCamera();
    m_router.AddValueEntry(pMenu, "Demo camera", "SlotViewport()", 4, true, bDemo);
    const FbxPreviewHolder& fbxCameras = m_cameras.GetFbxCameraScene();
    // An empty holder or a scene without cameras adds neither the separator nor entries.
    if (fbxCameras && fbxCameras->GetCameraNodeCount() > 0)
    {
        pMenu->addSeparator();
        // The second scene camera, i = 1, carries 6. These entries are never shown as checked,
        // even when the view looks through one of them.
        for (int i = 0; i < fbxCameras->GetCameraNodeCount(); ++i)
            m_router.AddValueEntry(pMenu, QString::fromStdString(fbxCameras->GetCameraNodeName(i)), "SlotViewport()",
                                   5 + i, true, false);
    }
    pMenu->addSeparator();
    const CProjection* pProjection = m_display.GetProjection(m_display.GetCurrentSlot());
    QAction* pBackground = m_router.AddEntry(pMenu, "Disable background image", "SlotViewportDisableBackground()");
    pBackground->setCheckable(true);
    // The entry says "disable", so the check is the inverse of IsShowingBackground(). With no
    // projection it stays unchecked.
    pBackground->setChecked(pProjection != nullptr && !pProjection->IsShowingBackground());
}

std::unique_ptr<QMenu> CTreeWindowViewMenus::BuildContextMenu(bool bOverLabel)
{
    auto pOwned = std::make_unique<QMenu>();
    QMenu* pMenu = pOwned.get();
    // Returns before the add geometry block, so a click on the label does not alter the selection.
    if (bOverLabel)
    {
        AddViewportEntries(pMenu);
        return pOwned;
    }
    CTreeModel& model = m_model;
    TreeEditTools& tools = model.GetEditTools();
    const SelectionCounts& counts = tools.GetSelectionCounts();
    HostServices* pApp = ZelSysApp::TreeModelHost();

    // A. Add geometry: generators only, or nothing, selected.
    if (!model.IsNodeEditingMode() && m_pTemplateMenuBuilder != nullptr &&
        counts.m_nSelectedGenerators == tools.CountSelectedObjects())
    {
        // Two generators out of two selected objects get here, as does zero of zero. Two
        // generators and a force compare 2 with 3 and skip the block, as does node editing mode.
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
            if (pApp != nullptr)
                pApp->RequestRecompute();
        }
        m_pTemplateMenuBuilder->BuildTemplateMenu(pAdd, QString());
        pMenu->addSeparator();
        // Adds nothing unless Shift is held. The separators on either side then meet, and QMenu
        // collapses neighbouring separators by default.
        AddTemplateSection(pMenu);
        pMenu->addSeparator();
    }

    AddForceMenu(pMenu);
    AddCollisionMenu(pMenu);
    AddSelectMenu(pMenu);
    AddClipboardEntries(pMenu, counts);
    AddShowAndRenderMenus(pMenu);
    // Counted here and not at the top, because the add geometry block may have just selected the
    // tree generator, and the zoom and visibility entries should follow that.
    const bool bAnySelected = tools.CountSelectedObjects() != 0;
    // May be null; the methods it is passed to test it before use.
    CProjection* pProjection = m_display.GetProjection(m_display.GetCurrentSlot());
    AddZoomMenu(pMenu, bAnySelected, pProjection);
    AddVisibilityAndManipulatorMenus(pMenu, bAnySelected);
    AddWindowMenu(pMenu, pProjection);
    return pOwned;
}

void CTreeWindowViewMenus::AddForceMenu(QMenu* pMenu)
{
    QMenu* pForces = pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/add_only.png"), "Add force");
    // Kind 6 is left out because it has the "Mesh" submenu below, where "No specified mesh"
    // carries that value.
    for (int nKind = 0; nKind <= 8; ++nKind)
    {
        if (nKind != 6)
            m_router.AddValueEntry(pForces, CForceObject::GetForceTypeName(nKind), "SlotAddForce()", nKind, false,
                                   false);
    }
    QMenu* pMesh = pForces->addMenu(AppIcon("/../app_data/Tree Window ToolBar/force-mesh.png"), "Mesh");
    m_router.AddValueEntry(pMesh, "No specified mesh", "SlotAddForce()", 6, false, false);
    std::vector<std::pair<std::string, int>> meshes;
    m_model.GetAssets().GetMeshList(meshes);
    if (!meshes.empty())
        pMesh->addSeparator();
    // Kinds take 0 to 8, so meshes start at 9 and the third one carries 11. What travels is the
    // position in GetMeshList, not the name, so the base and the list order matter to
    // SlotAddForce(). A new force kind would have to move the base.
    for (size_t i = 0; i < meshes.size(); ++i)
        m_router.AddValueEntry(pMesh, QString::fromStdString(meshes[i].first), "SlotAddForce()",
                               static_cast<unsigned>(9 + i), false, false);
}

void CTreeWindowViewMenus::AddCollisionMenu(QMenu* pMenu)
{
    QMenu* pCollision =
        pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/add_only.png"), "Add collision object");
    m_router.AddEntry(pCollision, "Sphere", "SlotAddCollisionSphere()");
    m_router.AddEntry(pCollision, "Capsule", "SlotAddCollisionCapsule()");
    // Closes the group that the force submenu opened; AddForceMenu adds no separator of its own,
    // so the two are called in that order.
    pMenu->addSeparator();
}

void CTreeWindowViewMenus::AddSelectMenu(QMenu* pMenu)
{
    QMenu* pSelect = pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/selection_only.png"), "Select");
    const char* const apRelatives[7] = {"Parent\tDown",  "Next sibling\tRight", "Previous sibling\tLeft",
                                        "All siblings",  "Child\tUp",           "All children",
                                        "Descendants"};
    // The position in the array is the value SlotSelectAction() gets, "Child" being 4. Reordering
    // the texts would change what the entries ask for.
    for (int i = 0; i < 7; ++i)
        m_router.AddValueEntry(pSelect, apRelatives[i], "SlotSelectAction()", i, false, false);
    pSelect->addSeparator();
    QMenu* pSelectForces = pSelect->addMenu("Forces");
    if (!m_model.GetForces().empty())
    {
        // "All" carries 0, which cannot be mistaken for the address of a force, so one slot serves
        // both sorts of entry. It is left out when there are no forces.
        m_router.AddValueEntry(pSelectForces, "All", "SlotSelectForce()", 0, false, false);
        pSelectForces->addSeparator();
    }
    // Each force carries its address and is checked while selected, so the submenu also shows the
    // present selection.
    for (const CForceObject* pForce : m_model.GetForces())
        m_router.AddValueEntry(pSelectForces, pForce->GetName(), "SlotSelectForce()", ObjectData(pForce), true,
                               pForce->IsSelected());
    QMenu* pSelectObjects = pSelect->addMenu("Collision Objects");
    if (!m_model.GetCollisionObjects().empty())
    {
        m_router.AddValueEntry(pSelectObjects, "All", "SlotSelectCollisionObject()", 0, false, false);
        pSelectObjects->addSeparator();
    }
    // Same scheme as for the forces, with 0 for "All" and an address for each object, but through
    // a slot of its own.
    for (const CCollisionObject* pObject : m_model.GetCollisionObjects())
        m_router.AddValueEntry(pSelectObjects, pObject->GetName(), "SlotSelectCollisionObject()", ObjectData(pObject),
                               true, pObject->IsSelected());
    pMenu->addSeparator();
}

// Only forces and collision objects are cut, copied or duplicated here.
void CTreeWindowViewMenus::AddClipboardEntries(QMenu* pMenu, const SelectionCounts& counts)
{
    // A selection made up of generators alone leaves cut, copy and duplicate greyed.
    const bool bSceneObjects = counts.m_nSelectedForces > 0 || counts.m_nSelectedCollisionObjects > 0;
    m_router.AddEntry(pMenu, "Cut\tCtrl+X", "SlotCut()")->setEnabled(bSceneObjects);
    m_router.AddEntry(pMenu, "Copy\tCtrl+C", "SlotCopy()")->setEnabled(bSceneObjects);
    // Paste depends on the clipboard and not on the selection, and is asked when the menu is
    // built.
    m_router.AddEntry(pMenu, "Paste\tCtrl+V", "SlotPaste()")->setEnabled(XmlClipboard().IsOpen());
    m_router.AddEntry(pMenu, "Duplicate\tCtrl+D", "SlotDuplicate()")->setEnabled(bSceneObjects);
    pMenu->addSeparator();
}

void CTreeWindowViewMenus::AddShowAndRenderMenus(QMenu* pMenu)
{
    QMenu* pShow = pMenu->addMenu("Show");
    for (QAction* pAction : m_ribbon.GetQuickActions())
    {
        if (pAction != nullptr)
            pShow->addAction(pAction);
    }
    pShow->addSeparator();
    const uint32_t uiFlags = m_model.GetDrawState().GetDrawFlags();
    // Reads its own list, ContextMenuFlagEntries, and not the one of the show popup, though both
    // toggle through the same slot and test the bits in the same way.
    for (const TreeWindowViewRules::ValueEntry& entry : TreeWindowViewRules::ContextMenuFlagEntries())
        m_router.AddValueEntry(pShow, entry.m_pText, "SlotToggleDrawFlag()", entry.m_nValue, true,
                               (uiFlags & static_cast<uint32_t>(entry.m_nValue)) != 0);
    AddRenderModeActions(pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/render_mode_only.png"),
                                        "Render mode"));
    pMenu->addSeparator();
}

void CTreeWindowViewMenus::AddZoomMenu(QMenu* pMenu, bool bAnySelected, const CProjection* pProjection)
{
    QMenu* pZoom = pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/zoom_only.png"), "Zoom");
    // The value is a bool: false for the plain entries and true for those marked "all views", so
    // each pair shares a slot.
    m_router.AddValueEntry(pZoom, "All", "SlotZoomAll()", false, false, false);
    m_router.AddValueEntry(pZoom, "All (all views)\tA", "SlotZoomAll()", true, false, false);
    m_router.AddValueEntry(pZoom, "Selected", "SlotZoomSelected()", false, false, false)->setEnabled(bAnySelected);
    m_router.AddValueEntry(pZoom, "Selected (all views)", "SlotZoomSelected()", true, false, false)
        ->setEnabled(bAnySelected);
    pZoom->addSeparator();
    // SlotCamera() tells copy, paste and reset apart by 0, 1 and 2. Each is enabled by its own
    // question to the projection; without a projection all three are greyed.
    m_router.AddValueEntry(pZoom, "Copy camera", "SlotCamera()", 0, false, false)
        ->setEnabled(pProjection != nullptr && pProjection->CanCopyCamera());
    m_router.AddValueEntry(pZoom, "Paste camera", "SlotCamera()", 1, false, false)
        ->setEnabled(pProjection != nullptr && pProjection->CanPasteCamera());
    m_router.AddValueEntry(pZoom, "Reset camera\t>", "SlotCamera()", 2, false, false)
        ->setEnabled(pProjection != nullptr && pProjection->CanResetCamera());
}

void CTreeWindowViewMenus::AddVisibilityAndManipulatorMenus(QMenu* pMenu, bool bAnySelected)
{
    QMenu* pVisibility =
        pMenu->addMenu(AppIcon("/../app_data/Generation ToolBar/toggle_visibility_only.png"), "Visibility");
    // Values 0 and 1 act on the selection and need one. "Show all", value 2, stays enabled with
    // nothing selected.
    m_router.AddValueEntry(pVisibility, "Toggle selected\tH", "SlotVisibilityAction(bool)", 0, false, false)
        ->setEnabled(bAnySelected);
    m_router.AddValueEntry(pVisibility, "Toggle isolation\tI", "SlotVisibilityAction(bool)", 1, false, false)
        ->setEnabled(bAnySelected);
    pVisibility->addSeparator();
    m_router.AddValueEntry(pVisibility, "Show all", "SlotVisibilityAction(bool)", 2, false, false);
    QMenu* pManipulator = pMenu->addMenu(AppIcon("/../app_data/Tree Window ToolBar/translate.png"), "Manipulator");
    // Uses the slots of the transform popup, but as plain entries: there is no "Select" and the
    // current mode is not checked.
    m_router.AddEntry(pManipulator, "Translate", "SlotTranslate()");
    m_router.AddEntry(pManipulator, "Scale", "SlotScale()");
    m_router.AddEntry(pManipulator, "Rotate", "SlotRotate()");
    pMenu->addSeparator();
}

void CTreeWindowViewMenus::AddWindowMenu(QMenu* pMenu, CProjection* pProjection)
{
    QMenu* pWindow = pMenu->addMenu("Window");
    QMenu* pLayout = pWindow->addMenu("Layout");
    const int nLayout = m_settings.IntOf(kTwLayout);
    const char* const apLayouts[4] = {"One", "Four", "Two (over under)", "Two (side by side)"};
    // The index is the layout value compared with the kTwLayout setting, so a setting of 2 checks
    // "Two (over under)".
    for (int i = 0; i < 4; ++i)
        m_router.AddValueEntry(pLayout, apLayouts[i], "SlotLayout()", i, true, nLayout == i);
    pLayout->addSeparator();
    // -1 lies outside the layouts 0 to 3, so the shared slot can tell this request from a choice
    // of layout. It is not checkable.
    m_router.AddValueEntry(pLayout, "Center window splitter", "SlotLayout()", -1, false, false);
    // The same entries as over the viewport's label, so a change in AddViewportEntries shows up in
    // both places.
    AddViewportEntries(pWindow->addMenu("Viewport"));
    QMenu* pNavigation = pWindow->addMenu("Navigation");
    // Projection, camera and navigation property may each be missing. A null at any link carries
    // through to pNavigationType, which leaves the three schemes unchecked and greyed.
    Zel3dCamera* pCamera = pProjection != nullptr ? pProjection->GetCamera() : nullptr;
    const ZelProperty* pNavigationType = pCamera != nullptr ? pCamera->GetNavigationTypeProperty() : nullptr;
    const char* const apSchemes[3] = {"Standard", "Trackball", "Traveler"};
    for (int i = 0; i < 3; ++i)
        m_router.AddValueEntry(pNavigation, apSchemes[i], "SlotNavigation()", i, true,
                               pNavigationType != nullptr && pNavigationType->GetInt() == i)
            ->setEnabled(pNavigationType != nullptr); // a camera without schemes (the demo camera) offers none
    pWindow->addSeparator();
    m_router.AddEntry(pWindow, "Properties...", "SlotWindowProperties()")
        ->setIcon(AppIcon("/../app_data/Tree Window ToolBar/tree_window_properties.png"));
}


void CTreeWindowViewMenus::ShowContextMenu()
{
    // The label test is made once, before the menu opens, and decides between the short viewport
    // menu and the full one.
    RunPopup(BuildContextMenu(m_display.IsOverViewportLabel(nullptr)));
}
