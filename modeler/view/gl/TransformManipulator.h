#pragma once

#include "model/DeletionWatch.h"
#include "view/ManipulatorConstraint.h"
#include "view/ManipulatorSegments.h"

#include "ZelMatrix4.h"
#include "ZelMouseState.h"
#include "ZelVector3.h"

#include <cstdint>
#include <string>
#include <vector>

class RenderContext;
class ZelDisplayObject;
class ZelTextureText;

// The gizmo with which the user translates, rotates and scales the selected
// scene objects. The display system owns one, attaches it to the selection,
// draws it in every viewport and hands it the mouse; a drag always starts
// again from the values the objects had when it attached, so the result
// depends on the mouse position alone (the tumble excepted, which adds up).
class CTransformManipulator
{
public:
    // The grid snapping the display system copies at a press.
    struct SnapSettings
    {
        bool m_bTranslate = false;
        float m_fTranslateStep = 1.0f;
        bool m_bRotate = false;
        float m_fRotateStep = 1.0f;
        bool m_bScale = false;
        float m_fScaleStep = 1.0f;
    };

    // One attached object and its placement when the manipulator attached.
    struct SManipulatedObject
    {
        ZelDisplayObject* m_pObject = nullptr; // not owned
        ZelVector3 m_vTranslation;
        ZelVector3 m_vScale;
        // Normalised unless of zero length; the angle in degrees.
        ZelVector3 m_vAxis;
        float m_fAngle = 0.0f;
        // The space of the object's transform, taken with the start values:
        // the traversal's cached world matrix lags behind a drag step.
        ZelMatrix4 m_matParentFrame;
    };

    CTransformManipulator();
    CTransformManipulator(const CTransformManipulator&) = delete;
    CTransformManipulator& operator=(const CTransformManipulator&) = delete;

    // --- settings (the tree window re-attaches after each) -------------------------
    void SetToolFlags(int32_t nFlags) { m_nToolFlags = nFlags; }
    int32_t GetToolFlags() const { return m_nToolFlags; }
    void SetCoordinateSystem(int32_t nSystem) { m_nCoordinateSystem = nSystem; }
    int32_t GetCoordinateSystem() const { return m_nCoordinateSystem; }
    void SetShowText(bool bShow) { m_bShowText = bShow; }
    void SetSmoothLines(bool bSmooth) { m_bSmoothLines = bSmooth; }
    // Size factor = value x 0.75.
    void SetSizeScale(float fValue) { m_fSizeFactor = fValue * 0.75f; }
    float GetSizeFactor() const { return m_fSizeFactor; }
    bool IsTranslateTool() const;
    bool IsRotateTool() const;
    bool IsScaleTool() const;
    // Exactly one attached object, a light or the fan: the corner gizmo.
    bool IsSingleLightOrFan() const;

    // --- attaching and picking ------------------------------------------------------
    // The objects (the selection, depth first) that the tool can change,
    // their pivot and the frame the gizmo follows; then the pick geometry
    // for the view.
    void Attach(const RenderContext& view, const std::vector<ZelDisplayObject*>& objects);
    void ComputeHandleSize(const RenderContext& view);
    void BuildHandleSegments(const RenderContext& view);
    // Clears the segments, and builds them again when objects are attached.
    void RebuildHandles(const RenderContext& view);
    // The handle under (x, y), remapped for the tool; also the hovered
    // handle. bRememberDirection keeps the hit segment's screen direction.
    int32_t HitTest(float fX, float fY, bool bRememberDirection);
    // Active handle and drag offset cleared.
    void Cancel();
    // Lets go of every attached object (they are about to change).
    void Detach();

    // --- drawing (GL context current) -------------------------------------------------
    // The gizmo after the scene; the readouts in the active viewport.
    void Draw(const RenderContext& view, bool bActiveViewport);
    void DrawReadouts(const RenderContext& view);
    // A label centred on (x, y): white half-transparent box, black outline
    // and black text.
    static void DrawReadoutLabel(ZelTextureText& text, const char* pText, float fX, float fY);

    // --- press and drag ----------------------------------------------------------------
    // True when a handle was grabbed: the undo steps are recorded then, one
    // per attached object, before anything moves.
    bool BeginManipulation(const RenderContext& view, const ZelMouseState& mouse);
    // The press pick and the choice of the constraint plane.
    int32_t PickHandle(const RenderContext& view, const ZelMouseState& mouse);
    // The pick ray through a window position in frame coordinates; false,
    // with the ray unchanged, when the unprojection fails.
    bool ComputePickRay(const RenderContext& view, float fX, float fY);
    // One drag step; fDx, fDy the mouse movement since the previous event.
    void Drag(const RenderContext& view, const ZelMouseState& mouse, float fDx, float fDy, const SnapSettings& snap);
    void DragTranslate(const RenderContext& view, const SnapSettings& snap);
    void DragRotate(const RenderContext& view, float fDx, float fDy, const SnapSettings& snap);
    void DragScale(float fDy, const SnapSettings& snap);

    // --- state ----------------------------------------------------------------------------
    int32_t GetActiveHandle() const { return m_nActiveHandle; }
    int32_t GetHoveredHandle() const { return m_nHoveredHandle; }
    const std::vector<SManipulatedObject>& GetAttached() const { return m_vAttached; }
    const std::vector<SHandleSegment>& GetSegments() const { return m_vSegments; }
    const ZelVector3& GetPivot() const { return m_vPivot; }
    const ZelMatrix4& GetFrame() const { return m_matFrame; }
    const ZelMatrix4& GetDisplayFrame() const { return m_matDisplayFrame; }
    const ZelVector3& GetDragOffset() const { return m_vDragOffset; }
    const ManipulatorConstraint::Plane& GetConstraintPlane() const { return m_plane; }
    float GetHandleLength() const { return m_fHandleLength; }
    const std::string& GetRelativeReadout() const { return m_strRelative; }
    // "a[multiple selections]" while several objects are attached.
    std::string GetAbsoluteReadout() const;
    // The hovered handle's label: coordinate system and handle name.
    std::string GetHoverLabel() const;

private:
    bool IsHighlighted(int32_t nHandle) const;
    // The handle dragged or, when none is, hovered.
    int32_t GetEffectiveHandle() const;
    // Objects deleted or destroyed since the attach leave the attachment.
    void DropVanishedObjects();
    // An object that moves with a selected ancestor is left alone.
    bool MovesWithAncestor(ZelDisplayObject& object, bool bTranslation) const;
    void ClearAttachment();
    void DrawArrows(const RenderContext& view) const;
    void DrawRings(const RenderContext& view) const;

    std::vector<SHandleSegment> m_vSegments;
    std::vector<SManipulatedObject> m_vAttached;
    int32_t m_nActiveHandle = 0;
    int32_t m_nHoveredHandle = 0;
    int32_t m_nToolFlags = 0;
    int32_t m_nCoordinateSystem = 0;
    bool m_bShowText = false;
    ManipulatorConstraint::PickRay m_ray;
    ManipulatorConstraint::Plane m_plane;
    float m_afGrabbedDirection[2] = {0.0f, 0.0f};
    ZelVector3 m_vPressPoint;
    ZelVector3 m_vPivot;
    ZelVector3 m_vDragOffset;
    float m_afPressMouse[2] = {0.0f, 0.0f};
    float m_afMouse[2] = {0.0f, 0.0f};
    ZelMatrix4 m_matFrame;
    ZelMatrix4 m_matDisplayFrame;
    ZelMatrix4 m_matTumble;
    ZelMouseState m_cPressMouse;
    ZelMouseState m_cMouse;
    float m_fHandleLength = 0.0f;
    float m_fSizeFactor = 1.0f;
    bool m_bSmoothLines = true;
    std::string m_strRelative;
    std::string m_strAbsolute;
    float m_fDrawAlpha = 1.0f;
    // Holds the attached objects, so that one deleted mid-drag is dropped.
    DeletionWatch m_watch;
};
