#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"
#include "ZelLightGlSettings.h"
#include "ZelLightResources.h"
#include "ZelLightView.h"

#include <string>

class ZelProperty;
class ZelTexture;

// The scene's light: a display object with colour, attenuation and spotlight
// properties that sets up one fixed-function GL light each time it is drawn
// and can show an orientation gizmo of itself in the corner of a 3D view.
// Copy and paste of its colours, scalar and rotation go through one
// process-wide record that the first copy creates.
//
// The GL work goes through the installed ZelLightRenderer; the render context
// is read through the reader the view engine installs (SetViewReader).
class ZelLight : public ZelDisplayObject, public CVerdaxionBaseObject
{
public:
    enum ModelPart
    {
        MODEL_BODY,
        MODEL_DIFFUSE,
        MODEL_AMBIENT,
        MODEL_SPECULAR,
        MODEL_PART_COUNT
    };

    // Resource paths, relative to the application folder.
    static const char* const LIGHT_MAP_FILE;
    static const char* const MODEL_FILES[MODEL_PART_COUNT];

    ZelLight();
    ~ZelLight() override;

    // --- ZelSandboxIcon / ZelPlugin ----------------------------------------------
    // The texture, the four models and the label, through the renderer.
    void LoadDisplayResources() override;
    void FreeDisplayResources() override;
    // A process-wide texture that is never loaded.
    ZelTexture* GetIconTexture() const override;
    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;

    // --- ZelPropertyContainer ---------------------------------------------------
    // The display object's recomputation, then the float colours, the enable
    // rules and a view update request.
    void UpdateFromProperties() override;
    // Copy, Paste, or (the rotation reset) 45 degrees about x and a redraw.
    void DoAction(ZelProperty* pProperty) override;
    std::string GetPropertyHelp(ZelProperty* pProperty) const override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // False for the type, icon, attenuation and spotlight settings, which the
    // property bar then leaves out; also answers for CVerdaxionBaseObject.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;

    // --- ZelNode / ZelDisplayObject ------------------------------------------------
    bool IncludeInBounds() const override;
    bool Supports3DRendering() const override;
    // Nothing when the view suppresses it or the application hides guides;
    // otherwise the gizmo (by the view's mode) and the GL light.
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;
    bool IsCullable() const override;
    bool PrefersFrontOfParentList() const override;

    // Color:Scalar, 1.0 when the property is missing.
    virtual float GetIntensity() const;

    // --- copy and paste ---------------------------------------------------------------
    void CopySettings();
    // Nothing without an earlier copy; otherwise one undo step "paste light",
    // then colours, scalar and rotation from the record.
    void PasteSettings();
    static bool HasCopiedSettings();

    // --- GL ---------------------------------------------------------------------------
    // Through the renderer, under the caller's model-view matrix.
    void ApplyToGL();
    void DrawGizmo(RenderContext* pContext);
    // What ApplyToGL sets up.
    ZelLightGlSettings GetGlSettings() const;
    // The float RGBA colours of the last recomputation.
    const float* GetAmbientColor() const { return m_afAmbient; }
    const float* GetDiffuseColor() const { return m_afDiffuse; }
    const float* GetSpecularColor() const { return m_afSpecular; }
    ZelLightResources& GetResources() { return m_resources; }

    // The view engine's reader of its render contexts (null: defaults, no gizmo).
    static void SetViewReader(ZelLightViewReader pReader);
    static ZelLightView ReadView(const RenderContext* pContext);

private:
    enum PropertySlot
    {
        PROP_COPY,
        PROP_PASTE,
        PROP_TYPE,
        PROP_ICON_SCALE,
        PROP_SHOW_INFLUENCE,
        PROP_ATTENUATION_SEGMENTS,
        PROP_DIFFUSE,
        PROP_AMBIENT,
        PROP_SPECULAR,
        PROP_SCALAR,
        PROP_CONSTANT,
        PROP_LINEAR,
        PROP_QUADRATIC,
        PROP_SPOT_ANGLE,
        PROP_SPOT_FOCUS,
        PROP_COUNT
    };

    // Found by name each time, so a property deleted from the container
    // leaves no stale pointer behind.
    ZelProperty* Property(PropertySlot eSlot) const;
    // The slot of one of this light's own properties, or -1.
    int SlotOf(const ZelProperty* pProperty) const;
    // The float colours and the enabled flags, from the properties.
    void RefreshDerivedState();
    void ResetRotation();

    float m_afAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afDiffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ZelLightResources m_resources;
};
