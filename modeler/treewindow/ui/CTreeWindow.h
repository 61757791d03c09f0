#pragma once

#include "document/TreeDocument.h"
#include "import/FbxPreviewHolder.h"
#include "treewindow/TreeWindowPointerState.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/TreeWindowShotHost.h"
#include "treewindow/gl/CTreeWindowHud.h"
#include "treewindow/gl/CTreeWindowShadows.h"
#include "treewindow/ui/CTreeWindowShots.h"
#include "view/DemoCamera.h"
#include "view/DisplaySystemOwner.h"
#include "view/gl/3dDisplaySystem.h"

#include "CVerdaxionBaseObject.h"
#include "ZelBox.h"
#include "ZelTexture.h"
#include "ZelVector3.h"

#include <QCursor>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCollisionObject;
class CDisplaySystemGroupWidget;
class CTemplateMenuBuilder;
class CTreeWindowShell;
class QAction;
class QDialog;
class QIcon;
class QMenu;
class QPushButton;
class QVariant;
class ZelSandboxIcon;
class ZelTransform;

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
                    public TreeWindowShotHost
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
    // Loads the scene whose cameras can drive a viewport; an empty path drops it.
    void LoadCameraFbxFile(const std::string& strPath);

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
    // forgets them as a pick result (CTreeWindowSceneObjects.cpp).
    void RemoveDisplayObject(ZelDisplayObject* pObject) override;
    void ZoomExtents(int32_t nKind) override;
    // The frame's clear colour (CTreeWindowBackground.cpp).
    ZelRgba GetBackgroundColor() const override;
    C3dDisplaySystem& GetDisplaySystem() { return m_cDisplaySystem; }

    // Sets "Viewport:Layout" to the display system's and holds the scene
    // cameras the viewports look through.
    void SyncViewportCameras();
    void ReleaseViewportCameras();
    const std::vector<ZelBase*>& GetHeldCameras() const { return m_vHeldCameras; }
    // Applies the gradient preference to "Viewport:Background image".
    void ApplyGradientBackground();
    // The model asks for one more frame (the next Animate answers true once).
    void RequestRedrawOnce() { m_bRedrawOnce = true; }
    // A physical simulation runs: the background brightens.
    void SetSimulationRunning(bool bRunning) { m_bSimulationRunning = bRunning; }
    // Refreshes the ribbon's check states; the ribbon is built elsewhere.
    virtual void RefreshToolbarState();

    uint32_t GetViewWidth() const override { return m_uiViewWidth; }
    uint32_t GetViewHeight() const override { return m_uiViewHeight; }
    double GetViewAspect() const { return m_dViewAspect; }
    bool GetSavedLowDetailNavigation() const { return m_bSavedLowDetailNavigation; }
    bool GetSavedInteractiveDegradation() const { return m_bSavedInteractiveDegradation; }
    bool GetSavedDegradation() const { return m_bSavedDegradation; }
    uint32_t GetSavedExtras() const { return m_uiSavedExtras; }
    void SetSavedDegradationStates(bool bLowDetail, bool bInteractive, bool bDegradation);
    void SetSavedExtras(uint32_t uiExtras) { m_uiSavedExtras = uiExtras; }
    FbxPreviewHolder& GetFbxCameraScene() { return m_pFbxCameraScene; }

    // --- document hooks (answered by the window's input and menus) --------------------------------
    void DeleteSelection() override;
    bool IsSpaceBarNavigation() const override;
    int GetFocusPickMode() const override { return m_ePostDrawAction; }
    // A popup at the cursor; false in batch mode or without a view widget.
    bool AskToAddMeshForce() override;
    void AddForceOfKind(int nKind) override;
    void DropManipulatorTargets() override { m_cDisplaySystem.DropManipulatorTargets(); }

    // --- CDisplaySystemOwner ---------------------------------------------------------------------------
    FbxPreviewHolder* GetFbxScene() override { return &m_pFbxCameraScene; }
    void StepTimelineFrames(int nFrames) override;
    void ReportError(const char* pText) override;
    void ReportWarning(const char* pText) override;
    void SetViewCursor(Cursor eCursor) override;
    bool IsOverlayShown() const override;
    bool IsHandDrawing() const override { return IsSpaceBarNavigation(); }
    bool IsFocusModeArmed() const override { return m_ePostDrawAction == 2; }

    // Removes the listed display objects from the display system; others are skipped.
    Q_INVOKABLE void RemoveDisplayObjects(const std::vector<ZelSandboxIcon*>& objects);

    // --- forces, collision objects, degradation and wind (CTreeWindowSceneObjects.cpp,
    // CTreeWindowDegradation.cpp) -----------------------------------------------------------------
    // Runs a popup menu (at the cursor unless replaced) and a modal dialog
    // (exec unless replaced); tests replace both so nothing waits.
    using MenuRunner = std::function<void(QMenu&)>;
    using DialogRunner = std::function<int(QDialog&)>;
    void SetMenuRunner(MenuRunner fnRunner) { m_fnRunMenu = std::move(fnRunner); }
    void SetDialogRunner(DialogRunner fnRunner) { m_fnRunDialog = std::move(fnRunner); }
    // The last mouse ray: near point, then far point.
    void SetMouseRay(const float afRay[6]);
    // Edits the model's collision-generation parameters and, on OK, generates.
    void GenerateCollisionPrimitives();
    // While the ribbon's check states are refreshed, its toggle slots return at once.
    void SetUpdatingToolbar(bool bUpdating) { m_bUpdatingToolbar = bUpdating; }

public slots:
    void SlotAddForce();
    void SlotAddCollisionSphere();
    void SlotAddCollisionCapsule();
    void SlotSelectForce();
    void SlotSelectCollisionObject();
    void SlotToggleForces(bool bChecked);
    void SlotToggleCollisionObjects(bool bChecked);
    void SlotNewForcesMenu();
    void SlotNewCollisionObjectsMenu();
    void SlotAddSceneObject();
    void SlotGenerateCollisionPrimitives();
    void SlotToggleDegradation();
    void SlotToggleInteractiveDegradation();
    void SlotToggleLowDetailNav();
    void SlotFastEdit(bool bChecked);
    void SlotDegradationButton(bool bChecked);
    void SlotEditDegradation();
    void SlotEditInteractiveDegradation();
    void SlotToggleDisableCompute();
    void SlotToggleWind(bool bChecked);
    void SlotNewWindMenu();
    void SlotWindMenuResult();

private:
    CCollisionObject* AddCollisionObject(bool bCapsule);
    void AddForceKindEntries(QMenu& menu, bool bIcons);
    void RunMenu(QMenu& menu);
    // After a degradation switch: the model takes the root's settings.
    void ApplyDegradationChange(bool bRecompute);
    MenuRunner m_fnRunMenu;
    DialogRunner m_fnRunDialog;

    // --- selection, clipboard and view slots (CTreeWindowSlots.cpp) -------------------------------
    // Slots sent by a QAction read its data; called otherwise they take their default.
public slots:
    void SlotSelection();
    void SlotSelectAction();
    void SlotZoomAll();
    void SlotZoomSelected();
    void SlotZoomResult();
    void SlotZoomSmart();
    void SlotSelect();
    void SlotTranslate();
    void SlotRotate();
    void SlotScale();
    void SlotCamera();
    void SlotNavigation();
    void SlotLayout();
    void SlotViewport();
    void SlotSelectionStyleResult();
    void SlotNavigationFocus();
    void SlotComputeFocus();
    void SlotEndComputeFocus();
    void SlotCut();
    void SlotCopy();
    void SlotPaste();
    void SlotDuplicate();
    void SlotDelete();
    void SlotVisibilityAction(bool bChecked);
    void SlotConvertToHandDrawn();
    void SlotAO();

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
    const float* GetMouseRay() const { return m_afMouseRay; }
    // Right clicks on the slider and the wind column (menus of their own).
    virtual void ShowLodMenu();
    virtual void ShowWindMenu() { SlotNewWindMenu(); }
    // A right click on the light corner: copy or paste the light's settings.
    virtual void ShowLightClipboardMenu();
    // Render mode 12 with the left button down over the layout's square.
    bool IsOverLightmapPreview(const ZelMouseState& state) const;
    // Selects the owner of the first layout triangle under the pointer (its
    // generator outside node editing); false when none is hit.
    bool SelectFromLightmapPreview(const ZelMouseState& state);
    // A right click elsewhere; the viewport context menu is built elsewhere.
    virtual void ShowViewportContextMenu() { ShowContextMenu(); }
    // The slider's value (1 at the top) for the model's manual level of detail.
    virtual void SetManualLod(float fValue) { m_cTreeModel.GetLevelOfDetail().SetManualLod(fValue); }
    // A left drag with V (light) or F (fan, bFan) held turns that object.
    virtual void TurnByDrag(bool bFan, float fDx, float fDy)
    {
        if (bFan)
            RotateFanByDrag(fDx, fDy);
        else
            RotateLightByDrag(fDx, fDy);
    }

private:
    void SetModeProperty(int nMode);
    void ApplyLayoutToProperty();
    void SetPointerCursor(Qt::CursorShape eShape);
    // Slider and wind handling of a move; answers whether to redraw.
    bool MoveHudControls(const ZelMouseState& state, float fDy, bool bOverSlider);
    void StopHoverTracking();
    TreeWindowPointerState m_pointer;

public slots:
    void SlotSelectBackgroundImage();
    void SlotClearBackgroundImage();
    void SlotEditBackground();
    void SlotViewportDisableBackground();
    void SlotWindowProperties(bool bShow);
    void SlotWindowProperties() { SlotWindowProperties(true); }

    // --- keys, view menus, ribbon and context menu (CTreeWindowKeys.cpp,
    //     CTreeWindowViewMenus.cpp, CTreeWindowRibbon.cpp, CTreeWindowContextMenu.cpp) ---
public:
    void KeyPress(QKeyEvent* pEvent) override;
    // Appends the ten render-mode entries (the render popup and the context menu).
    void AddRenderModeActions(QMenu* pMenu);
    // The popups, parentless and built per call so that their checks show the
    // state of the moment; the slots run them at the cursor.
    std::unique_ptr<QMenu> BuildRenderModeMenu();
    std::unique_ptr<QMenu> BuildShowMenu();
    std::unique_ptr<QMenu> BuildSelectionMenu();
    std::unique_ptr<QMenu> BuildTransformMenu();
    std::unique_ptr<QMenu> BuildWindowMenu();
    std::unique_ptr<QMenu> BuildAddGeometryMenu();
    // The view's context menu; bOverLabel: only the viewport entries.
    std::unique_ptr<QMenu> BuildContextMenu(bool bOverLabel);
    void ShowContextMenu();
    // Once per window, when the main window makes the view.
    void BuildToolbarRibbon(CDisplaySystemGroupWidget* pGroup);
    void ApplyToolbarCompression();
    bool IsToolbarCompressed() const { return m_bCompressedToolbar; }
    // By TreeWindowRibbonTable::Button; null before the ribbon is built.
    QPushButton* GetRibbonButton(int nButton) const;
    // Leaves, Fronds, Branches, Zones, Proxies.
    QAction* GetQuickAction(int nIndex) const;
    const QCursor* GetFocusCursor() const { return m_pFocusCursor.get(); }
    // What fills the add-geometry menus; null: they stay empty.
    void SetTemplateMenuBuilder(CTemplateMenuBuilder* pBuilder) { m_pTemplateMenuBuilder = pBuilder; }

public slots:
    void SlotNewRenderModeMenu();
    void SlotSetRenderMode();
    void SlotRenderMode();
    void SlotNewShowMenu();
    void SlotToggleDrawFlag();
    void SlotScribed(bool bChecked);
    void SlotToggleExtras(bool bChecked);
    void SlotToggleExtras() { SlotToggleExtras(true); }
    void SlotToggleHighlighting(bool bChecked);
    void SlotToggleHighlighting() { SlotToggleHighlighting(true); }
    void SlotNewSelectionMenu();
    void SlotAllowNodeEditing();
    void SlotTransformMenu();
    void SlotWindowMenu();
    void SlotAddGeometry();
    void SlotCompress();
    void ToggleOverlay();
    void ToggleLight();
    void ToggleAxisIndicator();
    void ToggleHeightIndicator();
    void ToggleGroundShadow();
    void ToggleGrid();

private:
    void RunPopup(std::unique_ptr<QMenu> pMenu);
    // Connects the entry to the window slot of that signature; a slot the
    // window does not have yet leaves the entry unconnected and says so.
    void ConnectToSlot(QAction* pAction, const char* pSignature);
    QAction* AddEntry(QMenu* pMenu, const QString& strText, const char* pSignature);
    QAction* AddValueEntry(QMenu* pMenu, const QString& strText, const char* pSignature, const QVariant& value,
                           bool bCheckable, bool bChecked);
    // Calls a window slot by name; false when the window has none.
    bool InvokeSlot(const char* pName);
    bool InvokeSlot(const char* pName, bool bArgument);
    void ToggleWindowBool(int nSlot);
    void AddTemplateSection(QMenu* pMenu);
    void AddViewportEntries(QMenu* pMenu);
    QIcon RibbonIcon(const char* pFile) const;

    std::array<QPushButton*, 16> m_apRibbonButtons{};
    std::array<QAction*, 5> m_apQuickActions{};
    std::unique_ptr<QCursor> m_pFocusCursor;
    bool m_bCompressedToolbar = false;
    CTemplateMenuBuilder* m_pTemplateMenuBuilder = nullptr; // not owned

public:
    // --- frame and heads-up display (CTreeWindowFrame.cpp, CTreeWindowHud.cpp) ----------------
    void OnHostCreated() override;
    void InitializeGL() override;
    void ReleaseGLResources() override;
    void Recompute() override;
    void CancelInteraction() override;
    void SelectAll(bool bSelected) override;
    // A drag of (dx, dy) pixels while "V" respectively "F" is held.
    void RotateLightByDrag(float fDx, float fDy);
    void RotateFanByDrag(float fDx, float fDy);
    // The heads-up display (treewindow/gl/CTreeWindowHud) with this frame's inputs.
    void DrawHud();
    CTreeWindowHud& GetHud() { return m_hud; }
    bool IsOverLodSlider(const ZelMouseState& state) const;
    bool IsOverWindControls(const ZelMouseState& state) const;
    bool IsOverLightCorner(const ZelMouseState& state) const;
    bool IsLightShown() const;
    bool IsHeightIndicatorShown() const;
    bool IsAxisIndicatorShown() const;
    bool IsGridShown() const;
    bool IsGroundShadowShown() const;
    bool IsConservingGraphicsMemory() const;
    bool IsWindGustingEnabled() const;
    // Set while the timeline renders an image sequence: the view draws nothing.
    void SetSequenceRendering(bool bRendering) { m_bSequenceRendering = bRendering; }
    bool IsSequenceRendering() const override { return m_bSequenceRendering; }
    void RequestAnotherPass() { m_bRequestAnotherPass = true; }
    void RequestManipulatorRefresh() { m_bRefreshManipulators = true; }
    float GetLodSliderTop() const { return m_pointer.m_fLodSliderTop; }
    float GetLodSliderBottom() const { return m_pointer.m_fLodSliderBottom; }
    float GetWindIndicatorTop() const { return m_pointer.m_wind.m_fTop; }
    float GetWindIndicatorBottom() const { return m_pointer.m_wind.m_fBottom; }

private:
    void ApplyScreenshotAssist();
    void ApplyLight() override;
    void ApplyTransparency();
    void ApplyShadowConstants();
    void ResolvePostDrawAction();
    void RotateByDrag(ZelTransform* pObject, const ZelVector3& vReference, float fDx, float fDy);

    float m_fPreviousAssistEnabled = 0.0f;
    bool m_bSequenceRendering = false;

private:
    void CreateWindowProperties();
    void SetDefaults();
    void ApplyViewportReset();
    // The update steps in their fixed order, in four groups.
    void ApplyViewSteps(bool bLoading);
    void ApplyDisplaySteps(bool bLoading);
    void ApplyModelSteps();
    void ApplyViewportSteps();
    // The path in the property with forward slashes, stored back when it had others.
    std::string NormalizedPath(int nSlot);
    void ApplyBackgroundImage();

    std::vector<ZelProperty*> m_vProperties;
    C3dDisplaySystem m_cDisplaySystem;
    CTreeWindowShadows m_shadows{m_cTreeModel, m_cDisplaySystem, *this};
    CTreeWindowHud m_hud{m_cTreeModel, m_cDisplaySystem, m_pointer};
    CTreeWindowShell* m_pShell = nullptr;
    CTreeWindowShots m_shots{*this, m_cDisplaySystem, m_shadows, *this, m_pShell, *this};
    uint32_t m_uiViewWidth = 1;
    uint32_t m_uiViewHeight = 1;
    double m_dViewAspect = 1.0;
    std::vector<ZelBase*> m_vHeldCameras;
    bool m_bNeedsAnotherPass = false;
    bool m_bRequestAnotherPass = false;
    float m_afMouseRay[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    CDemoCamera m_cDemoCamera;
    bool m_bUpdatingToolbar = false;
    bool m_bRefreshManipulators = false;
    bool m_bSavedLowDetailNavigation = true;
    bool m_bSavedInteractiveDegradation = false;
    bool m_bSavedDegradation = false;
    uint32_t m_uiSavedExtras = 32;
    FbxPreviewHolder m_pFbxCameraScene;
    int m_ePostDrawAction = 0;
    bool m_bPostDrawAction = false;
    bool m_bRedrawOnce = false;
    bool m_bSimulationRunning = false;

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
