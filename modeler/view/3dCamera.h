#pragma once

#include "Zel3dCamera.h"

#include <cstdint>
#include <memory>

class CNavigation;
class ZelMasterXMLInterface;
class ZelMatrix4;

// The camera of a perspective viewport: a display object with editable
// settings (projection type, navigation scheme, speeds, grid size, field of
// view, freezing, a look-at target) that turns wheel and drag steps into
// motion through the navigation scheme it owns, frames boxes, aims itself at
// its target and hands its matrix and field of view to the view's context.
class C3dCamera : public Zel3dCamera
{
public:
    // Property slots in creation order.
    enum PropertySlot
    {
        PROP_PROJECTION_TYPE,
        PROP_NAVIGATION_TYPE,
        PROP_TRANSLATION_SCALE,
        PROP_ROTATION_SCALE,
        PROP_GRID_SIZE,
        PROP_FROZEN,
        PROP_COLOR,
        PROP_FIELD_OF_VIEW,
        PROP_ICON_SIZE_SCALE,
        PROP_TARGET,
        PROP_ZOOM_MODE,
        PROP_LOOK_AT_FOCAL_POINT,
        PROP_COUNT
    };

    C3dCamera();
    ~C3dCamera() override;

    // The class identifier, which the demo camera shares.
    static ZelGuid ClassId();
    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;
    // Placed directly in a 3D view's scene.
    bool Supports3DRendering() const override { return true; }
    const float* GetColor() const override;
    bool IncludeInBounds() const override;

    // The navigation's answer.
    bool Animate() override;
    // The navigation's elements only; the owning view adds the special
    // attributes around them.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    void ReadXml(ZelMasterXMLInterface& xml) override;
    void UpdateFromProperties() override;
    void DoAction(ZelProperty* pProperty) override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    std::string GetPropertyHelp(ZelProperty* pProperty) const override;
    void OnTransformChanged(bool bFromParent) override;
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;

    void ApplyToRenderContext(RenderContext* pContext) override;
    int GetFreezeState() const override;
    // Takes a clone of a navigated camera's scheme and its speeds and becomes
    // Normal; cameras without a navigation are ignored.
    void CopyNavigationFrom(Zel3dCamera* pOther) override;
    bool HasTarget() const override;
    void OnMouseWheel(ZelMouseState& state, int16_t nDelta) override;
    void OnMouseDrag(ZelMouseState& state, float fDx, float fDy, bool* pConsumed) override;
    void FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin) override;
    void GetNavigationProperties(std::vector<ZelProperty*>& properties) override;
    // Pivot to the centre of the parent's bounds (the origin when they are
    // empty), then the scheme re-aims; nothing without a parent or with a target.
    void SelectFocalPoint() override;
    ZelProperty* GetNavigationTypeProperty() const override;
    float GetGridHalfSize() const override;
    void ScaleView(float fFactor) override;
    CNavigation* GetNavigation() const override;

    // Applies the property edits: projection type, speeds, and a new scheme
    // when "Navigation type" changed to another one (an unknown type is
    // reported and keeps the scheme).
    void Calculate();
    // The child "Special_Camera_Attributes": scheme, speeds and matrix.
    void WriteSpecialAttributes(ZelMasterXMLInterface& xml);
    // False, with a message and nothing read, when the element is missing or
    // holds an unknown scheme or a value that is not finite.
    bool CheckSpecialAttributes(ZelMasterXMLInterface& xml) const;
    // Reads what CheckSpecialAttributes accepts; false (changing nothing)
    // otherwise.
    bool ReadSpecialAttributes(ZelMasterXMLInterface& xml);

    ZelProperty* Property(PropertySlot eSlot) const { return m_apProperties[eSlot]; }

private:
    int SlotOf(const ZelProperty* pProperty) const;
    ZelDisplayObject* GetTarget() const;
    // Points the camera at its target (see the class comment); guarded
    // against re-entry through the transform notice.
    void AimAtTarget();
    // Speed factor of the modifier keys and the sign of the zoom reversal.
    static float FieldOfViewStep();
    void ChangeFieldOfView(float fAmount);
    void HandSpeedsToNavigation();
    // The centre of the parent's bounds, or the origin when they are empty.
    ZelVector3 ParentFocalPoint() const;

    ZelProperty* m_apProperties[PROP_COUNT] = {};
    std::unique_ptr<CNavigation> m_pNavigation;
    int m_nNavigationType = 0;
    uint8_t m_bAiming = 0;
};
