#pragma once

#include "model/FrameViewSource.h"
#include "view/SceneFraming.h"
#include "view/ViewGrids.h"
#include "view/ViewportLayout.h"
#include "view/gl/TransformManipulator.h"

#include "ZelBox.h"
#include "ZelDisplaySystem.h"
#include "ZelMouseState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDisplayViewStateSlots;
class CDisplaySystemOwner;
class CFrameRenderer;
class CProjection;
class CNodeManipulator;
class CTreeModel;
class CViewPicking;
class RenderContext;
class ViewTransformTool;
class CTransformManipulatorTool;
struct AssetDropRecord;
class Zel3dCamera;
class ZelMasterXMLInterface;

// The viewport manager of a tree window: four viewports (slots), each with
// its grid, render context and projection, shown one, two or four at a time;
// the scene objects it draws (not owned), the scene bounds and the clipping
// distances derived from them, framing, and the view part of the window's XML.
class C3dDisplaySystem : public ZelDisplaySystem, public FrameViewSource
{
public:
    // The slots start as XY plane (upper left), XZ plane (lower left),
    // perspective (upper right) and YZ plane (lower right), all framed on
    // the default scene.
    C3dDisplaySystem();
    ~C3dDisplaySystem() override;
    C3dDisplaySystem(const C3dDisplaySystem&) = delete;
    C3dDisplaySystem& operator=(const C3dDisplaySystem&) = delete;

    // The window sets both right after construction, before any projection
    // is replaced (an imported-camera view keeps the owner it was made with).
    void SetOwner(CDisplaySystemOwner* pOwner) { m_pOwner = pOwner; }
    CDisplaySystemOwner* GetOwner() const { return m_pOwner; }
    void SetModel(CTreeModel* pModel) { m_pModel = pModel; }
    CTreeModel* GetModel() const { return m_pModel; }

    // --- frames (drawn by the frame renderer) -----------------------------------------
    // Every viewport of the layout and the splitters.
    void Render();
    // The scene depth-only from the upper-right slot into an n x n viewport,
    // through the matrices the caller loaded (the light's for a shadow map).
    void RenderDepthPass(int nSize);
    void LoadDisplayResources() override;
    void ReleaseGLResources() override;
    CFrameRenderer& GetFrame() { return *m_pFrame; }
    // The slot being drawn (or drawn last).
    int GetDrawingSlot() const { return m_eDrawingProjection; }
    void SetDrawingSlot(int nSlot) { m_eDrawingProjection = nSlot; }
    ZelDisplayObject* GetHotObject() const { return m_pHotObject; }
    void SetHotObject(ZelDisplayObject* pObject) { m_pHotObject = pObject; }
    // The scene bounds measured again and handed to every projection.
    void RefreshSceneBounds();
    int GetSelectedCount() const { return m_nSelectedCount; }
    // Through the window's console when there is one.
    void Report(bool bError, const char* pText) const;

    // --- ZelDisplaySystem ---------------------------------------------------------
    // Held by its window, never made by a factory: no class id of its own.
    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;
    void Resize(int32_t nWidth, int32_t nHeight) override;
    // --- mouse (3dDisplaySystemMouse.cpp) ------------------------------------------------
    // Routed to the node handles, the transform manipulator, the splitters
    // and the projection under the pointer; clicks pick in the next frame.
    void OnMousePress(ZelMouseState& state) override;
    // The middle button toggles the maximised view of the slot under the
    // pointer; the left frames the scene, or looks at the picked point.
    void OnMouseDoubleClick(ZelMouseState& state) override;
    void OnMouseRelease(ZelMouseState& state) override;
    // A jump of more than 300 pixels on x is ignored (bIgnored set, false).
    bool OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bIgnored) override;
    void OnMouseWheel(ZelMouseState& state, int32_t nDelta) override;
    std::vector<ZelDisplayObject*>* GetDisplayObjects() override { return &m_vecScene; }
    void CopyDisplayObjects(std::vector<ZelDisplayObject*>& objects) override;
    // Once per object; objects that ask to be drawn first go to the front
    // unless a document loads.
    void AddDisplayObject(ZelDisplayObject* pObject) override;
    // Views through a removed camera become perspective views.
    void RemoveDisplayObject(ZelDisplayObject* pObject) override;
    // Kind 0 frames everything, 1 the selection, in the current slot.
    void ZoomExtents(int32_t nKind) override;
    // The colour of the bars about a letterboxed viewport.
    ZelRgba GetBackgroundColor() const override;

    // --- FrameViewSource ------------------------------------------------------------
    // The view of the slot drawn last (or being drawn); false before its
    // projection captured a viewport.
    bool GetFrameView(FrameView& view) const override;

    // --- scene list -------------------------------------------------------------------
    // The object is being deleted: it leaves the pick result, the views and
    // the scene list.
    void ForgetObject(ZelDisplayObject* pObject);
    int GetSceneObjects(std::vector<ZelDisplayObject*>& objects) const;
    // The manipulators take the selection again.
    virtual void RefreshManipulators();
    // The node handles are rebuilt from the selection.
    void ResetNodeManipulator();
    // Both manipulators let go of their targets.
    void DropManipulatorTargets();
    // The current view turns to the last pick point.
    void LookAtPickPoint();
    // Hides everything but the picked node's line (compute focus, Alt +
    // double-click); nothing when the pick is no node.
    void IsolatePickedNode();
    // 0 or above 17 the arrow, 7-10 rotation, others the size-all cursor.
    void SetHandleCursor(int nHandle);
    // Selects the objects whose boxes lie strictly inside (without Ctrl the
    // selection is replaced).
    void SelectInBox(const ZelBox& box);
    // Near (0-2) and far (3-5) points of the ray under the pointer.
    void ComputeForceLocation(float afOut[6]);
    // The asset dropped at the window pixel goes to the object picked there
    // in the next frame.
    void PickAtDropPoint(const AssetDropRecord& record, int nX, int nY);
    CViewPicking& GetPicking() { return *m_pPicking; }
    CNodeManipulator& GetNodeManipulator();
    // Not owned; null for none.
    void SetTransformTool(ViewTransformTool* pTool);

    // --- layout and the pointer ------------------------------------------------------
    void SetLayout(int nLayout);
    int GetLayout() const { return m_layout.GetLayout(); }
    int GetPreviousLayout() const { return m_layout.GetPreviousLayout(); }
    CViewportLayout& GetViewportLayout() { return m_layout; }
    // The transform handles are placed again at the next hover.
    void MarkLayoutChanged() { m_bLayoutChanged = true; }
    const CViewportLayout& GetViewportLayout() const { return m_layout; }
    int GetCurrentSlot() const { return m_layout.GetCurrentSlot(); }
    int DetermineProjection(const ZelMouseState& state);
    // Pointer relative to the current slot's viewport; unchanged (with an
    // error) for a slot the layout does not show.
    void ConvertMouseToProjectionCoordinates(const ZelMouseState& state, int& nX, int& nY);
    // Sets the splitter cursor on the window's widget.
    bool HitTestSplitter(const ZelMouseState& state, bool bPeek);
    void DragSplitter(float fDx, float fDy) { m_layout.DragSplitter(fDx, fDy); }
    float GetHorizontalSplitY() const { return m_layout.GetHorizontalSplitY(); }
    bool IsOverViewportLabel(const ZelMouseState* pState) const;
    // The node manipulator or a screen-space drag holds the pointer.
    bool IsDragging() const;
    // Makes the viewport the one drawn (letterboxed when its projection has a
    // fixed aspect) and lets its projection load its view.
    void PrepareViewport(const CViewportLayout::Viewport& viewport, int nOrderIndex, int nViewportCount,
                         bool bPick);
    // The two halves of PrepareViewport: the drawn slot with its rectangle,
    // then its projection's view (a frame draws the background between).
    void SetDrawingViewport(const CViewportLayout::Viewport& viewport, int nOrderIndex, int nViewportCount);
    void ApplyDrawingProjection(bool bPick);

    // --- projections -----------------------------------------------------------------
    void SetProjectionType(int nSlot, int nType);
    void SetCurrentProjectionType(int nType, Zel3dCamera* pCamera, const char* pCameraName);
    void SelectCameraByName(const char* pName);
    void SelectCameraByPointer(Zel3dCamera* pCamera);
    // Before navigating a scene-camera view: false when its camera is locked;
    // a frozen camera's view becomes a perspective view in its place.
    bool LeaveCameraViewForNavigation();
    int GetCurrentProjectionType() const;
    Zel3dCamera* GetCurrentCamera() const;
    RenderContext* GetCurrentView() const;
    bool IsCurrentProjectionOrthographic() const;
    CProjection* GetProjection(int nSlot) const { return m_apProjection[nSlot].get(); }
    RenderContext* GetView(int nSlot) const { return m_apView[nSlot].get(); }
    // 0 copy, 1 paste, 2 reset the current view's camera.
    void CameraAction(int nAction);
    void ToggleBackgroundImage();
    void CollectProjectionCameras(std::vector<Zel3dCamera*>& cameras) const;
    // Every projection animates; true when any moved.
    bool Animate() override;

    // --- bounds, clipping, framing -----------------------------------------------------
    ZelBox ComputeSceneBounds() const;
    const ZelBox& GetSceneBounds() const { return m_cSceneBounds; }
    void UpdateAutomaticClipPlanes();
    void ApplyClipPlanes();
    void ZoomAll(bool bAllSlots);
    void ZoomSelected(bool bAllSlots);
    void ScaleViews(float fFactor);
    void SetIconMode(int nMode);
    void SetIconScale(float fScale);
    void UpdateIconValues();
    SceneFraming::ClipPlanes& GetClipPlanes() { return m_clip; }
    void SetZoomBias(float fBias) { m_fZoomBias = fBias; }
    void SetSelectedCount(int nCount) { m_nSelectedCount = nCount; }

    // --- grids ---------------------------------------------------------------------------
    CViewGrids& GetGrids() { return m_grids; }
    const CViewGrids& GetGrids() const { return m_grids; }
    // The current grid's snapping, as the manipulators read it at a press.
    void CaptureSnapSettings();

    void SetBackgroundColor(const float afColor[4]);
    void SetSplitterColor(const float afColor[4]);
    const float* GetSplitterColor() const { return m_afSplitterColor; }
    // Width / height; 1 for a window without height.
    double GetAspect() const { return m_dAspect; }
    // The scene list changed since the frame last handed the bounds on.
    bool HaveBoundsChanged() const { return m_bBoundsChanged; }
    void SetBoundsChanged(bool bChanged) { m_bBoundsChanged = bChanged; }

    // --- view state ------------------------------------------------------------------------
    // A fresh perspective view in the slot, the current slot framed unless an
    // undo applies, and the scene bounds handed on.
    void ResetToPerspective(int nSlot);
    void WriteXml(ZelMasterXMLInterface& xml) override;
    void ReadXml(ZelMasterXMLInterface& xml) override;
    // A view state read without projections (a model file written without a
    // view) leaves the views where construction put them: framed on an empty
    // scene, farther off than the default far clip. The owner calls this once
    // the scene has its bounds (the tree computed): the views are framed on
    // it once, the clipping following.
    void FrameIfViewStateWasMissing();

    // The fixed-function states and switches the frame applies (set from the
    // window's properties), and the snapping captured at the last press.
    struct RenderSettings
    {
        bool m_bFrustumCulling = true;
        bool m_bPickCulling = true;
        bool m_bScreenSizeLod = true;
        int m_nStateInitMode = 0;
        bool m_bLighting = false;
        bool m_bWireframe = false;
        bool m_bTextureMapping = true;
        bool m_bBlending = true;
        bool m_bBackfaceCulling = false;
        float m_fLineWidth = 1.0f;
        bool m_bLineSmooth = true;
        bool m_bAlphaTest = true;
        float m_fAlphaTestValue = 0.333f;
        float m_fPointSize = 2.0f;
        bool m_bPointSmooth = true;
        bool m_bHeadlight = true;
        float m_afLightAmbient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
        float m_afLightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float m_afLightSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        bool m_bTwoSidedLighting = false;
        float m_afModelAmbient[4] = {0.05f, 0.05f, 0.05f, 1.0f};
        bool m_bDepthPass = false;
        bool m_bGroundShadowAllowed = true;
        bool m_bShowGround = true;
        bool m_bStencilMark = false;
        bool m_bPrintSceneGraph = false;
        bool m_bCheckGlErrors = false;
        bool m_bTransSnap = false;
        float m_fTransSnapUnits = 1.0f;
        bool m_bRotSnap = false;
        float m_fRotSnapUnits = 1.0f;
        bool m_bScaleSnap = false;
        float m_fScaleSnapUnits = 1.0f;
        // What the frame shows besides the objects.
        float m_fFogStart = 1.0f;
        float m_fFogExponent = 1.0f;
        bool m_bPickLights = false;
        bool m_bDrawAxis = true;
        bool m_bShowHeight = true;
        // Labels unless 2.
        int m_nLabelMode = 0;
        float m_afLabelColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // 0 full frame, 1 letterbox, 2 stretch, 3 none.
        int m_nBackgroundStyle = 0;
        bool m_bShowOverlay = true;
        bool m_bNavigating = false;
    };
    RenderSettings& GetRenderSettings() { return m_settings; }
    const RenderSettings& GetRenderSettings() const { return m_settings; }
    const ZelMouseState& GetMouseState() const { return m_cMouseState; }
    // The gizmo that moves, turns and scales the selection.
    CTransformManipulator& GetTransformManipulator() { return m_transformManipulator; }

private:
    static constexpr int SLOT_COUNT = CViewportLayout::SLOT_COUNT;

    std::unique_ptr<CProjection> CreateProjection(int nSlot, int nType, Zel3dCamera* pCamera);
    // Puts the new projection in the slot with the old one's background switch.
    void ReplaceProjection(int nSlot, std::unique_ptr<CProjection> pProjection);
    // The selection when there is one, else everything.
    void FrameCurrentSlot();
    std::vector<Zel3dCamera*> CollectSceneCameras() const;
    RenderContext* const* Views() const { return m_apViewRaw; }

    ZelBox m_cSceneBounds;
    SceneFraming::ClipPlanes m_clip;
    int m_nIconMode = 2;
    float m_fIconScale = 1.0f;
    std::vector<ZelDisplayObject*> m_vecScene;
    int m_nSelectedCount = 0;
    double m_dAspect = 1.0;
    bool m_bBoundsChanged = true;
    bool m_bViewStateMissing = false;
    float m_fZoomBias = 1.0f;
    CDisplaySystemOwner* m_pOwner = nullptr;
    ZelDisplayObject* m_pHotObject = nullptr;
    RenderSettings m_settings;
    ZelMouseState m_cMouseState;
    CViewportLayout m_layout;
    float m_afSplitterColor[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float m_afBackgroundColor[4] = {0.2f, 0.3f, 0.4f, 1.0f};
    // Made before the projections, which point at their slot's grid.
    CViewGrids m_grids{m_layout};
    std::unique_ptr<RenderContext> m_apView[SLOT_COUNT];
    RenderContext* m_apViewRaw[SLOT_COUNT] = {};
    std::unique_ptr<CProjection> m_apProjection[SLOT_COUNT];
    int m_eDrawingProjection = CViewportLayout::PT_UPPER_RIGHT;
    CTreeModel* m_pModel = nullptr;
    ZelDisplayObject* m_pPickedObject = nullptr;
    std::unique_ptr<CFrameRenderer> m_pFrame;
    CTransformManipulator m_transformManipulator;
    std::unique_ptr<CTransformManipulatorTool> m_pTransformTool;
    std::unique_ptr<CViewPicking> m_pPicking;
    // The slots as the view state in the window's XML reads and writes them.
    std::unique_ptr<CDisplayViewStateSlots> m_pViewStateSlots;
    // The layout or a view changed: the transform handles are placed again.
    bool m_bLayoutChanged = false;
    // The transform handle under the pointer at the last hover.
    int m_nHoverHandle = 0;
    bool m_bNavigating = false;
};
