#pragma once

#include "document/TreeDocument.h"
#include "import/FbxPreviewHolder.h"
#include "treewindow/TreeWindowPointerState.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/TreeWindowShotHost.h"
#include "treewindow/TreeWindowCommandHost.h"
#include "treewindow/TreeWindowFocusMode.h"
#include "treewindow/TreeWindowFrameRequests.h"
#include "treewindow/TreeWindowPointerHost.h"
#include "treewindow/gl/CTreeWindowHud.h"
#include "treewindow/gl/CTreeWindowShadows.h"
#include "treewindow/ui/CTreeWindowCameras.h"
#include "treewindow/ui/CTreeWindowDegradation.h"
#include "treewindow/ui/CTreeWindowDisplayToggles.h"
#include "treewindow/ui/CTreeWindowEditing.h"
#include "treewindow/ui/CTreeWindowKeyInput.h"
#include "treewindow/ui/CTreeWindowNavigation.h"
#include "treewindow/ui/CTreeWindowPointer.h"
#include "treewindow/ui/CTreeWindowPropertyUpdate.h"
#include "treewindow/ui/CTreeWindowRibbon.h"
#include "treewindow/ui/CTreeWindowSceneObjects.h"
#include "treewindow/ui/CTreeWindowShots.h"
#include "treewindow/ui/CTreeWindowSlotRouter.h"
#include "treewindow/ui/CTreeWindowViewMenus.h"
#include "view/DemoCamera.h"
#include "view/DisplaySystemOwner.h"
#include "view/gl/3dDisplaySystem.h"

#include "CVerdaxionBaseObject.h"
#include "ZelBox.h"
#include "ZelTexture.h"
#include "ZelVector3.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CTreeWindowShell;
class ZelSandboxIcon;

// One open tree: the document of the tree (model, file, undo) and the 3D
// view that shows it, with the 101 window properties the property bar edits
// like any scene object's. The window is saved with its model: the model
// file's "Window" element holds the properties and the "Extra" block written
// here. Everything runs on the GUI thread.
class CTreeWindow : public QObject,
                    public CVerdaxionBaseObject,
                    public CTreeDocument,
                    public CDisplaySystemOwner,
                    public TreeWindowSettings,
                    public TreeWindowShotHost,
                    public TreeWindowCommandHost,
                    public TreeWindowPointerHost
{
    Q_OBJECT

public:
    // pShell: what the window asks of the main window; may be null.
    explicit CTreeWindow(CTreeWindowShell* pShell = nullptr);
    ~CTreeWindow() override;

    // --- framework chain ----------------------------------------------------------------
    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;
    const char* GetHelpFileName() const override;
    void Delete() override;
    void OnHeldObjectDeleted(ZelBase* pObject) override;
    ZelTexture* GetIconTexture() const override;
    bool Animate() override;
    void WriteXml(ZelMasterXMLInterface& xml) override;
    void ReadXml(ZelMasterXMLInterface& xml) override;
    bool ExecuteCommand(const std::string& strCommand, const std::vector<ZelVariant>& args) override;
    const std::vector<std::string>& GetCommandList() const override;

    // --- properties (CTreeWindowUpdate.cpp) -------------------------------------------------
    void UpdateFromProperties() override;
    void DoAction(ZelProperty* pProperty) override;
    std::string GetPropertyHelp(ZelProperty* pProperty) const override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // Also CVerdaxionBaseObject's: false for the properties the bar does not list.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    ZelProperty* GetWindowProperty(int nSlot) const override;
    // The slot of one of the window's properties, else -1.
    int SlotOf(const ZelProperty* pProperty) const;

    // --- display system -----------------------------------------------------------------------
    void Resize(int32_t nWidth, int32_t nHeight) override;
    void RequestRedraw() override;
    void LoadDisplayResources() override;
    void Draw() override;
    void SetAnotherPassRequested(bool bRequested) override { m_bNeedsAnotherPass = bRequested; }
    bool NeedsAnotherPass() const override { return m_bNeedsAnotherPass; }
    std::vector<ZelDisplayObject*>* GetDisplayObjects() override { return m_cDisplaySystem.GetDisplayObjects(); }
    void CopyDisplayObjects(std::vector<ZelDisplayObject*>& objects) override;
    void AddDisplayObject(ZelDisplayObject* pObject) override { m_cDisplaySystem.AddDisplayObject(pObject); }
    // The model removes only objects it is about to delete: the view also
    // forgets them as a pick result.
    void RemoveDisplayObject(ZelDisplayObject* pObject) override;
    void ZoomExtents(int32_t nKind) override;
    // The frame's clear colour (CTreeWindowBackground.cpp).
    ZelRgba GetBackgroundColor() const override;
    C3dDisplaySystem& GetDisplaySystem() { return m_cDisplaySystem; }

    // The demo camera, the held scene cameras and the FBX camera file.
    CTreeWindowCameras& GetCameras() { return m_cameras; }
    // Applies the gradient preference to "Viewport:Background image".
    void ApplyGradientBackground();
    // One more redraw, another pass, a manipulator refresh, a running
    // simulation, an image sequence rendering.
    TreeWindowFrameRequests& GetFrameRequests() { return m_frameRequests; }
    // Refreshes the ribbon's check states; the ribbon is built elsewhere.
    void RefreshToolbarState() override;

    uint32_t GetViewWidth() const override { return m_uiViewWidth; }
    uint32_t GetViewHeight() const override { return m_uiViewHeight; }
    double GetViewAspect() const { return m_dViewAspect; }

    // --- document hooks (answered by the window's input and menus) --------------------------------
    void DeleteSelection() override;
    bool IsSpaceBarNavigation() const override;
    int GetFocusPickMode() const override { return m_focus.GetMode(); }
    // A popup at the cursor; false in batch mode or without a view widget.
    bool AskToAddMeshForce() override;
    void AddForceOfKind(int nKind) override;
    void DropManipulatorTargets() override { m_cDisplaySystem.DropManipulatorTargets(); }

    // --- CDisplaySystemOwner ---------------------------------------------------------------------------
    FbxPreviewHolder* GetFbxScene() override { return &m_cameras.GetFbxCameraScene(); }
    void StepTimelineFrames(int nFrames) override;
    void ReportError(const char* pText) override;
    void ReportWarning(const char* pText) override;
    void SetViewCursor(Cursor eCursor) override;
    bool IsOverlayShown() const override;
    bool IsHandDrawing() const override { return IsSpaceBarNavigation(); }
    bool IsFocusModeArmed() const override { return m_focus.GetMode() == 2; }

    // Removes the listed display objects from the display system; others are skipped.
    Q_INVOKABLE void RemoveDisplayObjects(const std::vector<ZelSandboxIcon*>& objects);

    // --- role objects: the slots the view's menus, ribbon and keys reach ---------------------------
    CTreeWindowSceneObjects& GetSceneObjects() { return m_sceneObjects; }
    CTreeWindowDegradation& GetDegradation() { return m_degradation; }
    CTreeWindowDisplayToggles& GetDisplayToggles() { return m_displayToggles; }
    const CTreeWindowDisplayToggles& GetDisplayToggles() const { return m_displayToggles; }
    CTreeWindowNavigation& GetNavigation() { return m_navigation; }
    CTreeWindowEditing& GetEditing() { return m_editing; }
    CTreeWindowViewMenus& GetViewMenus() { return m_viewMenus; }
    CTreeWindowRibbon& GetRibbon() { return m_ribbon; }
    const CTreeWindowRibbon& GetRibbon() const { return m_ribbon; }
    const CTreeWindowSlotRouter& GetSlotRouter() const { return m_router; }

public:
    bool IsDrawingWithShaders() const;
    void ScaleViewForScene(float fFactor, const char* pUndoName);
    float GetControlPointSize() const;
    // The light, the fan and the axis when selected, then the model's
    // selection; the window itself when that is empty and it is selected.
    void GetSelectedObjects(std::vector<ZelPropertyContainer*>& objects);
    RenderContext* GetCurrentView() const { return m_cDisplaySystem.GetCurrentView(); }

    // --- mouse and drops (CTreeWindowMouse.cpp) ---------------------------------------------------
    void OnMousePress(ZelMouseState& state) override;
    void OnMouseDoubleClick(ZelMouseState& state) override;
    void OnMouseRelease(ZelMouseState& state) override;
    void OnMouseWheel(ZelMouseState& state, int32_t nDelta) override;
    bool OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bResync) override;
    void Drop(QDropEvent* pEvent) override;
    void DragMove(QDragMoveEvent* pEvent) override;
    TreeWindowPointerState& GetPointerState() { return m_pointer; }
    CTreeWindowPointer& GetPointer() { return m_input; }
    // Right clicks on the slider and the wind column (menus of their own).
    void ShowLodMenu() override;
    void ShowWindMenu() override { m_sceneObjects.SlotNewWindMenu(); }
    // A right click on the light corner: copy or paste the light's settings.
    void ShowLightClipboardMenu() override;
    // A right click elsewhere: the viewport context menu.
    void ShowViewportContextMenu() override { m_viewMenus.ShowContextMenu(); }
    void SetManualLod(float fValue) override { m_cTreeModel.GetLevelOfDetail().SetManualLod(fValue); }

private:
    // The drags and the heads-up controls as last drawn; the HUD writes
    // where it drew them, the pointer role reads them.
    TreeWindowPointerState m_pointer;

    // --- keys (the key input role) --------------------------------------------------------------------
public:
    void KeyPress(QKeyEvent* pEvent) override { m_keys.KeyPress(pEvent); }

    // --- frame and heads-up display (CTreeWindowFrame.cpp, CTreeWindowHud.cpp) ----------------
    void OnHostCreated() override;
    void InitializeGL() override;
    void ReleaseGLResources() override;
    void Recompute() override;
    void CancelInteraction() override;
    void SelectAll(bool bSelected) override;
    // The heads-up display (treewindow/gl/CTreeWindowHud) with this frame's inputs.
    void DrawHud();
    CTreeWindowHud& GetHud() { return m_hud; }
    // Set while the timeline renders an image sequence: the view draws nothing.
    bool IsSequenceRendering() const override { return m_frameRequests.IsSequenceRendering(); }

private:
    void ApplyScreenshotAssist();
    void ApplyLight() override;
    void ApplyTransparency();
    void ApplyShadowConstants();
    void ResolvePostDrawAction();

    float m_fPreviousAssistEnabled = 0.0f;

private:
    void CreateWindowProperties();
    void SetDefaults();

    std::vector<ZelProperty*> m_vProperties;
    C3dDisplaySystem m_cDisplaySystem;
    CTreeWindowShadows m_shadows{m_cTreeModel, m_cDisplaySystem, *this};
    CTreeWindowHud m_hud{m_cTreeModel, m_cDisplaySystem, m_pointer};
    CTreeWindowShell* m_pShell = nullptr;
    CTreeWindowShots m_shots{*this, m_cDisplaySystem, m_shadows, *this, m_pShell, *this};
    CTreeWindowCameras m_cameras{m_cDisplaySystem, *this, *this, m_pShell};
    CTreeWindowPropertyUpdate m_propertyUpdate{*this, m_cDisplaySystem, *this, m_shadows, m_cameras, *this};
    uint32_t m_uiViewWidth = 1;
    uint32_t m_uiViewHeight = 1;
    double m_dViewAspect = 1.0;
    bool m_bNeedsAnotherPass = false;
    TreeWindowFocusMode m_focus;
    TreeWindowFrameRequests m_frameRequests;

    // The role objects; the router finds which of them has a slot an entry names.
    CTreeWindowSlotRouter m_router;
    CTreeWindowRibbon m_ribbon{m_cTreeModel, *this, m_router, *this};
    CTreeWindowSceneObjects m_sceneObjects{m_cTreeModel, m_cDisplaySystem, m_ribbon};
    CTreeWindowDegradation m_degradation{m_cTreeModel, m_ribbon};
    CTreeWindowDisplayToggles m_displayToggles{m_cTreeModel, m_cDisplaySystem, *this, m_ribbon, *this, m_pShell};
    CTreeWindowNavigation m_navigation{m_cTreeModel, m_cDisplaySystem, *this, *this, *this, m_focus, m_cameras};
    CTreeWindowEditing m_editing{*this, m_ribbon, m_pShell};
    CTreeWindowPointer m_input{m_cTreeModel, m_cDisplaySystem, *this, m_pointer, m_focus, *this, *this, m_sceneObjects};
    CTreeWindowKeyInput m_keys{*this, m_cDisplaySystem, *this, m_router, m_ribbon, m_focus, *this};
    CTreeWindowViewMenus m_viewMenus{m_cTreeModel, m_cDisplaySystem, *this, m_router, m_ribbon, m_cameras};

    // --- depth shadows (treewindow/gl/CTreeWindowShadows), screenshots, material export and the
    //     store process (CTreeWindowShots) ---
public:
    CTreeWindowShadows& GetShadows() { return m_shadows; }
    CTreeWindowShots& GetShots() { return m_shots; }
    const CTreeWindowShots& GetShots() const { return m_shots; }
    // A shot's progress runs the event loop between its samples.
    bool HoldsFrame() const override { return m_shots.IsRenderingScreenshot(); }

    // --- hosted in the main window (CTreeWindowHosting) ----------------------------------------
public:
    // The idle pass's tool-state refresh is the ribbon's.
    void UpdateToolbar() override { RefreshToolbarState(); }
};
