#pragma once

#include <Qt>

#include <cstdint>

class C3dDisplaySystem;
class CQtGuiLayer;
class CTreeModel;
class CTreeWindowSceneObjects;
class QDragMoveEvent;
class QDropEvent;
class TreeWindowFocusMode;
class TreeWindowPointerHost;
class TreeWindowSettings;
class ZelMouseState;
class ZelTransform;
struct ZelVector3;
struct TreeWindowPointerState;

// The tree window's mouse and drops: each event goes first to the heads-up
// controls (level-of-detail slider, wind handles), then to the light and
// fan drags, hand drawing and the focus modes, then to the display system.
class CTreeWindowPointer
{
public:
    // pointer: the drags and the heads-up controls as last drawn.
    // focus: a release ends an armed focus mode's click.
    // sceneObjects: where a right click or a drop leaves the mouse ray.
    CTreeWindowPointer(CTreeModel& model, C3dDisplaySystem& display, const TreeWindowSettings& settings,
                       TreeWindowPointerState& pointer, TreeWindowFocusMode& focus, TreeWindowPointerHost& host,
                       const CQtGuiLayer& view, CTreeWindowSceneObjects& sceneObjects);

    void OnMousePress(ZelMouseState& state);
    void OnMouseDoubleClick(ZelMouseState& state);
    void OnMouseRelease(ZelMouseState& state);
    void OnMouseWheel(ZelMouseState& state, int32_t nDelta);
    bool OnMouseMove(ZelMouseState& state, float fDx, float fDy);
    void Drop(QDropEvent* pEvent);
    void DragMove(QDragMoveEvent* pEvent);

    bool IsOverLodSlider(const ZelMouseState& state) const;
    bool IsOverWindControls(const ZelMouseState& state) const;
    bool IsOverLightCorner(const ZelMouseState& state) const;
    // Render mode 12 with the left button down over the layout's square.
    bool IsOverLightmapPreview(const ZelMouseState& state) const;
    // Selects the owner of the first layout triangle under the pointer (its
    // generator outside node editing); false when none is hit.
    bool SelectFromLightmapPreview(const ZelMouseState& state);
    // A drag of (dx, dy) pixels while "V" (light) or "F" (fan, bFan) is held
    // turns that object.
    void TurnByDrag(bool bFan, float fDx, float fDy);

private:
    void ApplyLayoutToProperty();
    void SetPointerCursor(Qt::CursorShape eShape);
    // Slider and wind handling of a move; answers whether to redraw.
    bool MoveHudControls(const ZelMouseState& state, float fDy, bool bOverSlider);
    void StopHoverTracking();
    static void RotateByDrag(ZelTransform* pObject, const ZelVector3& vReference, float fDx, float fDy);

    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    const TreeWindowSettings& m_settings;
    TreeWindowPointerState& m_pointer;
    TreeWindowFocusMode& m_focus;
    TreeWindowPointerHost& m_host;
    const CQtGuiLayer& m_view;
    CTreeWindowSceneObjects& m_sceneObjects;
};
