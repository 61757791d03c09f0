/*
 * Represents a light in the scene: its settings live in named properties, and drawing and light
 * setup are passed to ZelLightRenderer. A table ties each property slot to a name, and lookups in
 * both directions go through that table. Property updates refresh float copies of the colours for
 * the gizmo, whereas GetGlSettings reads the properties directly each time. One copy/paste record
 * and one view reader are shared by all lights of the process.
 */
#include "ZelLight.h"

#include "ZelLightRenderer.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelTexture.h"

#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The name serves as the key for finding the property again, so it must be unique within the
// table.
struct PropertyInfo
{
    const char* pName;
    const char* pHelp; // null: the display object's (empty) help
};

// In creation order; the indices are ZelLight's property slots.
const PropertyInfo s_aProperties[] = {
    {"Light Commands:Copy", nullptr},
    {"Light Commands:Paste", nullptr},
    {"Light:Type", "Type of light: point, directional, or spot"},
    {"Icon:Scale", nullptr},
    {"Icon:Show influence", "Show the extents of the influence of this light when attenuated"},
    {"Icon:Attenuation segments", nullptr},
    {"Color:Diffuse", "Diffuse color of the light; affected by light direction"},
    {"Color:Ambient", "Ambient color of the light; unaffected by light direction"},
    {"Color:Specular", "Specular color of the light; shiny component"},
    {"Color:Scalar", nullptr},
    {"Attenuation:Constant", "Overall dimming effect; to higher the number, the dimmer the light becomes"},
    {"Attenuation:Linear", "Attenuation (dimming) due to distance; dims linearly"},
    {"Attenuation:Quadratic", "Attenuation (dimming) due to distance squared; dims exponentially"},
    {"Spotlight:Angle", "Angle of the spot light, higher yields wider lighting"},
    {"Spotlight:Focus", "Softens the edges of the spotlight; higher is softer"},
};

// These values equal the positions of the names in the type option list, because createOptions
// numbers options from 0; reordering the list means changing them too.
const int LIGHT_TYPE_POINT = 0;
const int LIGHT_TYPE_DIRECTIONAL = 1;
const int LIGHT_TYPE_SPOT = 2;

// Maps a focus of 0..1 onto 0..128, the range OpenGL accepts for a spot exponent.
const float SPOT_EXPONENT_SCALE = 128.0f;

// The one copy/paste record of the process, made by the first copy.
struct CopiedLightSettings
{
    float afDiffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float afAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float afSpecular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ZelMatrix4 matrix; // identity
    float fScalar = 1.0f;
};

// The pointer stays null until the first copy, and that is how HasCopiedSettings recognises that
// there is nothing to paste.
std::unique_ptr<CopiedLightSettings>& CopiedSettings()
{
    static std::unique_ptr<CopiedLightSettings> s_pSettings;
    return s_pSettings;
}

// Holds the reader set by SetViewReader; null means that views take their default values.
ZelLightViewReader& ViewReader()
{
    static ZelLightViewReader s_pReader = nullptr;
    return s_pReader;
}

// Packed colour (red in the lowest byte) to float RGBA.
void UnpackColor(uint32_t uiColor, float afOut[4])
{
    // For example 0xFFCECECE gives 206 / 255, about 0.81, for red, green and blue, and 1.0 for
    // alpha.
    for (int i = 0; i < 4; ++i)
        afOut[i] = static_cast<float>((uiColor >> (8 * i)) & 0xFFu) / 255.0f;
}
} // namespace

const char* const ZelLight::LIGHT_MAP_FILE = "/../app_data/Scene Objects/LightMap.dds";
const char* const ZelLight::MODEL_FILES[MODEL_PART_COUNT] = {
    "/../app_data/Scene Objects/Light.vqm",
    "/../app_data/Scene Objects/LightDiffuse.vqm",
    "/../app_data/Scene Objects/LightAmbient.vqm",
    "/../app_data/Scene Objects/LightSpecular.vqm",
};

// Creates the slot properties first, then the transform, and refreshes the derived state last,
// when the properties it reads exist. A property that could not be created is skipped, and later
// readers test for null as well.
ZelLight::ZelLight()
{
    // A slot value indexes the table directly. The assertion catches a missing or extra entry but
    // not a wrong order, so the enum and the table must be edited together.
    static_assert(sizeof(s_aProperties) / sizeof(s_aProperties[0]) == PROP_COUNT, "one entry per slot");
    SetName("Light");

    auto create = [this](PropertySlot eSlot, uint32_t uiType) {
        return CreateProperty(s_aProperties[eSlot].pName, uiType, true);
    };
    // The range is set before the default, so each default has to lie within its own range.
    auto createReal = [&](PropertySlot eSlot, float fMinimum, float fMaximum, float fDefault) {
        if (ZelProperty* pProperty = create(eSlot, ZEL_TYPE_REAL))
        {
            pProperty->SetClamp(fMinimum, fMaximum);
            pProperty->SetFloat(fDefault);
        }
    };
    auto createColor = [&](PropertySlot eSlot, uint32_t uiDefault) {
        if (ZelProperty* pProperty = create(eSlot, ZEL_TYPE_COLOR))
            pProperty->SetColor(uiDefault);
    };
    auto createOptions = [&](PropertySlot eSlot, const std::vector<std::string>& names, int nDefault) {
        if (ZelProperty* pProperty = create(eSlot, ZEL_TYPE_INTEGER))
        {
            std::vector<int32_t> values;
            // Each option gets its own index as value, so the stored integer is also the position
            // in the list.
            for (size_t i = 0; i < names.size(); ++i)
                values.push_back(static_cast<int32_t>(i));
            pProperty->SetOptions(names, values);
            pProperty->SetInt(nDefault);
        }
    };

    if (ZelProperty* pCopy = create(PROP_COPY, ZEL_TYPE_BOOLEAN))
        pCopy->SetBool(false);
    if (ZelProperty* pPaste = create(PROP_PASTE, ZEL_TYPE_BOOLEAN))
        pPaste->SetBool(false);
    createOptions(PROP_TYPE, {"Point light", "Directional light", "Spot light"}, LIGHT_TYPE_DIRECTIONAL);
    createReal(PROP_ICON_SCALE, 0.0f, FLT_MAX, 1.0f);
    createOptions(PROP_SHOW_INFLUENCE, {"Never", "When selected", "Always"}, 1);
    if (ZelProperty* pSegments = create(PROP_ATTENUATION_SEGMENTS, ZEL_TYPE_INTEGER))
    {
        pSegments->SetClamp(3, 1073741823);
        pSegments->SetInt(5);
    }
    createColor(PROP_DIFFUSE, 0xFFFFFFFFu);
    createColor(PROP_AMBIENT, 0xFFCECECEu);
    createColor(PROP_SPECULAR, 0xFFFFFFFFu);
    createReal(PROP_SCALAR, 0.0f, FLT_MAX, 1.0f);
    // The constant term starts at 1 and cannot be set lower, so with the linear and quadratic
    // terms at 0 the OpenGL attenuation factor is 1 / 1, meaning no dimming.
    createReal(PROP_CONSTANT, 1.0f, FLT_MAX, 1.0f);
    createReal(PROP_LINEAR, 0.0f, FLT_MAX, 0.0f);
    createReal(PROP_QUADRATIC, 0.0f, FLT_MAX, 0.0f);
    // 90 degrees is the largest cutoff OpenGL accepts for a spot; the special value 180 is used
    // only by the other light types.
    createReal(PROP_SPOT_ANGLE, 0.0f, 90.0f, 45.0f);
    createReal(PROP_SPOT_FOCUS, 0.0f, 1.0f, 0.25f);

    CreateTransformProperties(false, true, false);
    ResetRotation();
    // Minimum above maximum: not a valid box, so the light has no usable bounds.
    SetBounds(ZelBox(1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f));
    UpdateProperties();
}

ZelLight::~ZelLight() = default;

// Searches by name on each call and returns null when the property does not exist, which callers
// must handle.
ZelProperty* ZelLight::Property(PropertySlot eSlot) const
{
    return FindProperty(s_aProperties[eSlot].pName);
}

// The reverse of Property. The container test keeps a property of the same name on another object
// from being taken for one of this light's. Null, foreign and non-table properties give -1.
int ZelLight::SlotOf(const ZelProperty* pProperty) const
{
    if (pProperty == nullptr || pProperty->GetContainer() != this)
        return -1;
    const char* pName = pProperty->GetName();
    for (int i = 0; i < PROP_COUNT; ++i)
    {
        if (std::strcmp(pName, s_aProperties[i].pName) == 0)
            return i;
    }
    return -1;
}

// Does nothing without a renderer. Without an application object the directory passed on is empty.
void ZelLight::LoadDisplayResources()
{
    ZelLightRenderer* pRenderer = ZelLightRenderer::Get();
    if (pRenderer == nullptr)
        return;
    ZelSysApp* pApp = ZelSysApp::Instance();
    pRenderer->LoadResources(m_resources, pApp != nullptr ? pApp->GetAppDirectory() : std::string());
}

void ZelLight::FreeDisplayResources()
{
    if (ZelLightRenderer* pRenderer = ZelLightRenderer::Get())
        pRenderer->FreeResources(m_resources);
}

// One texture object is shared by all lights and lives until the process ends; the caller must not
// delete it.
ZelTexture* ZelLight::GetIconTexture() const
{
    static ZelTexture s_icon;
    return &s_icon;
}

ZelGuid ZelLight::GetClassId() const
{
    ZelGuid guid;
    guid.m_auiData[0] = 0xB8C41D0Au;
    guid.m_auiData[1] = 0x43974921u;
    guid.m_auiData[2] = 0x46199DBFu;
    guid.m_auiData[3] = 0xB024E22Eu;
    return guid;
}

const char* ZelLight::GetTypeName() const
{
    return "Light";
}

// The base class updates first, then the light's derived values, and only then is a new view
// requested, so that a redraw finds current state.
void ZelLight::UpdateFromProperties()
{
    ZelDisplayObject::UpdateFromProperties();
    RefreshDerivedState();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// Brings the float colours and the enabled flags in line with the properties. A missing colour
// property leaves the previous floats in place.
void ZelLight::RefreshDerivedState()
{
    if (ZelProperty* pAmbient = Property(PROP_AMBIENT))
        UnpackColor(pAmbient->GetColor(), m_afAmbient);
    if (ZelProperty* pDiffuse = Property(PROP_DIFFUSE))
        UnpackColor(pDiffuse->GetColor(), m_afDiffuse);
    if (ZelProperty* pSpecular = Property(PROP_SPECULAR))
        UnpackColor(pSpecular->GetColor(), m_afSpecular);

    ZelProperty* pType = Property(PROP_TYPE);
    const int nType = (pType != nullptr) ? pType->GetInt() : LIGHT_TYPE_DIRECTIONAL;
    // OpenGL applies no distance attenuation to directional lights, so these three are enabled
    // only for other types. An unknown type such as 7 enables them too, but not the two spot
    // properties.
    for (PropertySlot eSlot : {PROP_CONSTANT, PROP_LINEAR, PROP_QUADRATIC})
    {
        if (ZelProperty* pProperty = Property(eSlot))
            pProperty->SetEnabled(nType != LIGHT_TYPE_DIRECTIONAL);
    }
    for (PropertySlot eSlot : {PROP_SPOT_ANGLE, PROP_SPOT_FOCUS})
    {
        if (ZelProperty* pProperty = Property(eSlot))
            pProperty->SetEnabled(nType == LIGHT_TYPE_SPOT);
    }
    // This is how other lights learn about a copy: theirs is enabled at their next refresh, while
    // the copying light enables its own at once.
    if (ZelProperty* pPaste = Property(PROP_PASTE))
        pPaste->SetEnabled(HasCopiedSettings());
}

// Sets a turn of 45 degrees about the x axis, both for a new light and when the base class's
// action property is triggered.
void ZelLight::ResetRotation()
{
    SetRotation(ZelAxisAngle(1.0f, 0.0f, 0.0f, 45.0f));
}

// The copy and paste slots are handled first. For an action property of the base class the light's
// own rotation reset runs and the base DoAction is not called; other properties are ignored.
void ZelLight::DoAction(ZelProperty* pProperty)
{
    const int nSlot = SlotOf(pProperty);
    if (nSlot == PROP_COPY)
        CopySettings();
    else if (nSlot == PROP_PASTE)
        PasteSettings();
    else if (ZelDisplayObject::IsActionProperty(pProperty))
    {
        ResetRotation();
        if (ZelSysApp* pApp = ZelSysApp::Instance())
            pApp->RequestRedraw();
    }
}

// Slots without help text and properties outside the table both fall through to the base class.
std::string ZelLight::GetPropertyHelp(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    if (nSlot >= 0 && s_aProperties[nSlot].pHelp != nullptr)
        return s_aProperties[nSlot].pHelp;
    return ZelDisplayObject::GetPropertyHelp(pProperty);
}

bool ZelLight::IsActionProperty(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    if (nSlot == PROP_COPY || nSlot == PROP_PASTE)
        return true;
    return ZelDisplayObject::IsActionProperty(pProperty);
}

// The answer depends on the slot alone, not on the light type or on the flags set by
// RefreshDerivedState. Null and foreign properties have slot -1 and reach the default case.
bool ZelLight::IsPropertyEnabled(ZelProperty* pProperty) const
{
    switch (SlotOf(pProperty))
    {
    case PROP_TYPE:
    case PROP_SHOW_INFLUENCE:
    case PROP_ICON_SCALE:
    case PROP_ATTENUATION_SEGMENTS:
    case PROP_CONSTANT:
    case PROP_LINEAR:
    case PROP_QUADRATIC:
    case PROP_SPOT_ANGLE:
    case PROP_SPOT_FOCUS:
        return false;
    default:
        return true;
    }
}

bool ZelLight::IncludeInBounds() const
{
    return false;
}

bool ZelLight::Supports3DRendering() const
{
    return true;
}

bool ZelLight::IsCullable() const
{
    return false;
}

bool ZelLight::PrefersFrontOfParentList() const
{
    return true;
}

// Gives 1.0, the default of the slot, when the property is missing.
float ZelLight::GetIntensity() const
{
    ZelProperty* pScalar = Property(PROP_SCALAR);
    return (pScalar != nullptr) ? static_cast<float>(pScalar->GetFloat()) : 1.0f;
}

void ZelLight::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    // Comes before the early returns, so pending property changes are taken over even if the light
    // turns out not to be drawn.
    if (NeedsUpdate())
        UpdateProperties(); // the float colours the gizmo reads
    const ZelLightView view = ReadView(pContext);
    if (view.bSuppress)
        return;
    HostServices* pHost = ZelSysApp::TreeModelHost();
    if (pHost != nullptr && pHost->HideGuides())
        return;
    ZelLightRenderer* pRenderer = ZelLightRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    // Mode 2 shows the gizmo regardless of selection, mode 1 only for a selected light, and other
    // values never. The renderer is called either way and receives the decision as a flag.
    const bool bGizmo = view.nGizmoMode == 2 || (view.nGizmoMode == 1 && IsSelected());
    pRenderer->Draw(*this, view, bGizmo);
}

// Needs no property update beforehand, because GetGlSettings unpacks the colours itself and does
// not use the cached floats.
void ZelLight::ApplyToGL()
{
    if (ZelLightRenderer* pRenderer = ZelLightRenderer::ForDrawing())
        pRenderer->ApplyToGL(GetGlSettings());
}

// Draws the gizmo without asking about suppression, hidden guides or selection; those tests belong
// to Draw, so a caller here decides for itself.
void ZelLight::DrawGizmo(RenderContext* pContext)
{
    if (NeedsUpdate())
        UpdateProperties();
    if (ZelLightRenderer* pRenderer = ZelLightRenderer::ForDrawing())
        pRenderer->DrawGizmo(*this, ReadView(pContext));
}

// Builds a fresh record from the properties, with the slot defaults standing in for missing
// numeric ones. The intensity scalar is not multiplied in; it is available through GetIntensity.
ZelLightGlSettings ZelLight::GetGlSettings() const
{
    ZelLightGlSettings settings;
    auto color = [this](PropertySlot eSlot, float afOut[4]) {
        if (ZelProperty* pProperty = Property(eSlot))
            UnpackColor(pProperty->GetColor(), afOut);
    };
    auto real = [this](PropertySlot eSlot, float fDefault) {
        ZelProperty* pProperty = Property(eSlot);
        return (pProperty != nullptr) ? static_cast<float>(pProperty->GetFloat()) : fDefault;
    };
    color(PROP_AMBIENT, settings.afAmbient);
    color(PROP_DIFFUSE, settings.afDiffuse);
    color(PROP_SPECULAR, settings.afSpecular);
    settings.fConstantAttenuation = real(PROP_CONSTANT, 1.0f);
    settings.fLinearAttenuation = real(PROP_LINEAR, 0.0f);
    settings.fQuadraticAttenuation = real(PROP_QUADRATIC, 0.0f);

    ZelProperty* pType = Property(PROP_TYPE);
    settings.nType = (pType != nullptr) ? pType->GetInt() : LIGHT_TYPE_DIRECTIONAL;
    // In OpenGL a fourth component of 1 makes the light positional, while 0 makes the vector a
    // direction.
    const float afPoint[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    switch (settings.nType)
    {
    case LIGHT_TYPE_POINT:
        // 180 is the OpenGL cutoff that means light in all directions, without a cone.
        settings.fSpotCutoff = 180.0f;
        std::memcpy(settings.afPosition, afPoint, sizeof(afPoint));
        break;
    case LIGHT_TYPE_DIRECTIONAL:
        settings.fSpotCutoff = 180.0f;
        break; // position (0, 0, 1, 0)
    case LIGHT_TYPE_SPOT:
        settings.bSpot = true;
        settings.fSpotCutoff = real(PROP_SPOT_ANGLE, 45.0f);
        // The default focus of 0.25 gives an exponent of 32.
        settings.fSpotExponent = real(PROP_SPOT_FOCUS, 0.25f) * SPOT_EXPONENT_SCALE;
        // The directional position negated.
        settings.afSpotDirection[0] = 0.0f;
        settings.afSpotDirection[1] = 0.0f;
        settings.afSpotDirection[2] = -1.0f;
        std::memcpy(settings.afPosition, afPoint, sizeof(afPoint));
        break;
    default:
        // Colours and attenuation are already filled in at this point, so the flag is what tells
        // the receiver that the type was not recognised.
        settings.bValidType = false;
        break;
    }
    return settings;
}

// Once true it stays true, since the record is overwritten by later copies but never removed.
bool ZelLight::HasCopiedSettings()
{
    return CopiedSettings() != nullptr;
}

// Stores values, not a reference to this light, so a paste does not depend on the source still
// existing. Colours, matrix and scalar are taken; type, attenuation and spot settings are not. A
// missing colour property leaves what the record held before.
void ZelLight::CopySettings()
{
    std::unique_ptr<CopiedLightSettings>& pSettings = CopiedSettings();
    if (!pSettings)
        pSettings = std::make_unique<CopiedLightSettings>();
    if (ZelProperty* pProperty = Property(PROP_DIFFUSE))
        UnpackColor(pProperty->GetColor(), pSettings->afDiffuse);
    if (ZelProperty* pProperty = Property(PROP_AMBIENT))
        UnpackColor(pProperty->GetColor(), pSettings->afAmbient);
    if (ZelProperty* pProperty = Property(PROP_SPECULAR))
        UnpackColor(pProperty->GetColor(), pSettings->afSpecular);
    GetMatrix(pSettings->matrix);
    pSettings->fScalar = GetIntensity();

    if (ZelProperty* pPaste = Property(PROP_PASTE))
        pPaste->SetEnabled(true);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RefreshPropertyBar(false, false);
}

// Without a copied record this returns before an undo step is made.
void ZelLight::PasteSettings()
{
    const std::unique_ptr<CopiedLightSettings>& pSettings = CopiedSettings();
    if (!pSettings)
        return;
    // Must come before the first write below, so that the undo step is recorded while the light
    // still has its old settings.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PushUndo(this, "paste light", false);

    auto setColor = [this](PropertySlot eSlot, const float afColor[4]) {
        if (ZelProperty* pProperty = Property(eSlot))
            pProperty->SetColorRgba(afColor[0], afColor[1], afColor[2], afColor[3]);
    };
    setColor(PROP_AMBIENT, pSettings->afAmbient);
    setColor(PROP_DIFFUSE, pSettings->afDiffuse);
    setColor(PROP_SPECULAR, pSettings->afSpecular);
    if (ZelProperty* pScalar = Property(PROP_SCALAR))
        pScalar->SetFloat(pSettings->fScalar);
    SetMatrix(pSettings->matrix);
}

// Applies to all lights at once. Passing null returns them to default views.
void ZelLight::SetViewReader(ZelLightViewReader pReader)
{
    ViewReader() = pReader;
}

// Gives a default view when there is no reader or no context. A reader that reports failure may
// have filled in some fields already, so its result is replaced as a whole.
ZelLightView ZelLight::ReadView(const RenderContext* pContext)
{
    ZelLightView view;
    ZelLightViewReader pReader = ViewReader();
    if (pReader != nullptr && pContext != nullptr && !pReader(pContext, view))
        view = ZelLightView();
    return view;
}
