/*
 * The wind object of a tree model: a table of property specs drives the creation, defaults and
 * lookup of its properties, and its rotation gives the wind direction. A table row's position is
 * also the property's index, so the kFan indices, m_apProperties and the table must keep the same
 * order. Handles may be null after a failed creation or a deletion, and the access helpers
 * tolerate that. Changes that matter to the wind end in BuildWindParameters, which fills the
 * model's wind state.
 */
#include "wind/CFan.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelBox.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "node/AddSplineProperty.h"
#include "node/WindModel.h"
#include "wind/FanPropertyTable.h"
#include "wind/FanRenderer.h"

#include <string>

namespace
{
const int kFallingLinePreset = 4;

// The two curve shapes the wind properties start with.
ZelBezierSpline MakePeakCurve()
{
    ZelBezierSpline curve;
    curve.Clear();
    // Position and value, then the tangent: the curve climbs from 0 to its full 1 at position 0.3
    // and sinks to 0.2 at the end, level at each point.
    curve.AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.15f);
    curve.AddPoint(0.3f, 1.0f, 1.0f, 0.0f, 0.2f);
    curve.AddPoint(1.0f, 0.2f, 1.0f, 0.0f, 0.4f);
    return curve;
}

// The end tangent points along (0.25, 1). It is given as the six-digit
// unit vector a model file stores, so that a saved curve reads back the
// same: the exact unit vector would move in its sixth digit on every save
// and reload.
ZelBezierSpline MakeRiseCurve()
{
    ZelBezierSpline curve;
    curve.Clear();
    curve.AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    // 0.25 and 1 divided by their length of about 1.030776 give 0.242536 and 0.970142.
    curve.AddPoint(1.0f, 1.0f, 0.242536f, 0.970142f, 0.75f);
    return curve;
}

// Serves the entries that are not curves. Whatever is neither integer nor real, actions included,
// becomes a Boolean property.
uint32_t PropertyType(FanPropertySpec::Kind eKind)
{
    switch (eKind)
    {
    case FanPropertySpec::kInt:
        return ZEL_TYPE_INTEGER;
    case FanPropertySpec::kReal:
        return ZEL_TYPE_REAL;
    default:
        return ZEL_TYPE_BOOLEAN;
    }
}

void ConfigureCurve(CSplineProperty& curve, const FanPropertySpec& spec)
{
    // No parent curve and no parent level: a wind curve is read along the
    // wind strength, never along a parent.
    curve.SetFlagsA(CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve |
                        CSplineProperty::kHasProfileCurve | CSplineProperty::kHasEnable,
                    false);
    curve.SetFlagsB(CSplineProperty::kHasParentLevel, false);
    curve.SetFlagsA(CSplineProperty::kHasValue, true);
    // Variance, profile and switch were cleared above and return just where the table entry has
    // them; parent curve and parent level stay off.
    curve.SetFlagsA(CSplineProperty::kHasVariance, spec.m_eKind == FanPropertySpec::kValueWithVariance);
    curve.SetFlagsA(CSplineProperty::kHasProfileCurve, spec.HasProfile());
    curve.SetFlagsA(CSplineProperty::kHasEnable, spec.HasSwitch());
    // A curve gets its range once, here; a plain real gets its own in ResetToDefaults.
    if (spec.m_bRange)
        curve.SetValueClamp(spec.m_fMinimum, spec.m_fMaximum);
}
} // namespace

// The order counts: ResetToDefaults writes through the handles that CreateWindProperties stores.
// m_bConstructed turns true last, and until then RefreshPropertyBar does nothing and
// OnTransformChanged leaves the wind state alone.
CFan::CFan(WindModel* pModel) : m_pModel(pModel)
{
    SetName("Fan");
    CreateWindProperties();
    // Rotation only: the fan has no position of its own, its rotation is
    // the wind direction.
    CreateTransformProperties(false, true, false);
    ResetToDefaults();
    SetBounds(ZelBox(1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f));
    LockRollingProperties();
    // The style's switches, the option bytes and the wind parameters come
    // up to date now, quietly: nothing shows the object yet, and the first
    // shader load reads the options itself.
    UpdateProperties();
    m_bConstructed = true;
}

// The renderer frees what m_sDisplayResources holds; if there is no renderer any more, the step is
// skipped.
CFan::~CFan()
{
    // The renderer makes no GL call without a current context.
    if (FanRenderer* pRenderer = FanRenderer::Get())
        pRenderer->FreeResources(m_sDisplayResources);
}

ZelGuid CFan::GetClassId() const
{
    return ZelGuid{{0xB8C41D0Au, 0x43974921u, 0x46199DBFu, 0xB024E22Eu}};
}

const char* CFan::GetTypeName() const
{
    return "Fan";
}

// Takes nothing from the XML itself: it brings the model's wind state in line with the property
// values as they stand, and notes the read in m_bJustRead.
void CFan::ReadXml(ZelMasterXMLInterface& xml)
{
    (void)xml;
    if (m_pModel != nullptr)
        BuildWindParameters(m_pModel->GetWindState());
    m_bJustRead = true;
}

// --- properties ---------------------------------------------------------------------------------

void CFan::CreateWindProperties()
{
    const std::vector<FanPropertySpec>& table = GetFanPropertyTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const FanPropertySpec& spec = table[i];
        ZelProperty* pProperty = nullptr;
        if (spec.IsCurve())
        {
            CSplineProperty* pCurve = AddSplineProperty(this, spec.m_strPath.c_str());
            if (pCurve != nullptr)
                ConfigureCurve(*pCurve, spec);
            pProperty = pCurve;
        }
        else
        {
            pProperty = CreateProperty(spec.m_strPath.c_str(), PropertyType(spec.m_eKind), spec.m_bSaved);
            if (pProperty != nullptr && !spec.m_vOptions.empty())
            {
                // SetOptions wants names and values as two parallel lists, so the pairs are split
                // in table order.
                std::vector<std::string> names;
                std::vector<int32_t> values;
                for (const auto& option : spec.m_vOptions)
                {
                    names.push_back(option.first);
                    values.push_back(option.second);
                }
                pProperty->SetOptions(names, values);
            }
        }
        // Stored even when null, to keep later entries at their own index. The reverse map below
        // takes real properties only, so a null pointer is never found in it.
        m_apProperties[i] = pProperty;
        if (pProperty != nullptr)
            m_mapIndex[pProperty] = static_cast<int>(i);
    }
}

void CFan::ResetToDefaults()
{
    const ZelBezierSpline peak = MakePeakCurve();
    const ZelBezierSpline rise = MakeRiseCurve();
    const std::vector<FanPropertySpec>& table = GetFanPropertyTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const FanPropertySpec& spec = table[i];
        ZelProperty* pProperty = m_apProperties[i];
        // An action is a button without a value to reset, and a missing property is passed over.
        if (pProperty == nullptr || spec.m_eKind == FanPropertySpec::kAction)
            continue;
        // A property marked as kept holds on to its value, variance and switch. Its profile curve
        // and its basic/advanced mark are still reset below.
        if (!spec.m_bKeptOnReset)
        {
            const int nIndex = static_cast<int>(i);
            switch (spec.m_eKind)
            {
            case FanPropertySpec::kBool:
                // The table holds every default as a float; for a switch, anything but 0 means on.
                pProperty->SetBool(spec.m_fDefault != 0.0f);
                break;
            case FanPropertySpec::kInt:
                pProperty->SetInt(static_cast<int>(spec.m_fDefault));
                break;
            case FanPropertySpec::kReal:
                // The range is in place before the default is written.
                if (spec.m_bRange)
                    pProperty->SetClamp(spec.m_fMinimum, spec.m_fMaximum);
                pProperty->SetFloat(spec.m_fDefault);
                break;
            default:
                // The remaining kinds are curves. Their setters report a change only if the number
                // really differs, so resetting a curve already at its defaults stays silent.
                SetCurveValue(nIndex, spec.m_fDefault);
                if (spec.m_eKind == FanPropertySpec::kValueWithVariance)
                    SetCurveVariance(nIndex, spec.m_fVariance);
                // kSwitchKept leaves the curve switched as it is, even on a reset.
                if (spec.m_eSwitch != FanPropertySpec::kSwitchKept)
                    SetCurveSwitch(nIndex, spec.m_eSwitch == FanPropertySpec::kSwitchOn);
                break;
            }
        }
        if (spec.HasProfile())
        {
            auto* pCurve = static_cast<CSplineProperty*>(pProperty);
            ZelBezierSpline* pProfile = pCurve->EnableProfileSpline();
            // The profile is overwritten in place. An entry with none of these three shapes keeps
            // the profile that EnableProfileSpline returned.
            if (spec.m_eShape == FanPropertySpec::kPeak)
                *pProfile = peak;
            else if (spec.m_eShape == FanPropertySpec::kRise)
                *pProfile = rise;
            else if (spec.m_eShape == FanPropertySpec::kFallingLine)
                pProfile->SetPreset(kFallingLinePreset);
        }
        if (spec.m_bAdvanced)
            pProperty->SetBasic(false);
    }
}

// An index outside 0 to kFanPropertyCount - 1 gives null, just like a deleted property, so callers
// need a single test.
ZelProperty* CFan::GetWindProperty(int nIndex) const
{
    return (nIndex >= 0 && nIndex < kFanPropertyCount) ? m_apProperties[nIndex] : nullptr;
}

// The cast gives null for a plain property too, so the curve setters quietly ignore an index that
// is not a curve.
CSplineProperty* CFan::GetWindCurve(int nIndex) const
{
    return dynamic_cast<CSplineProperty*>(GetWindProperty(nIndex));
}

// Returns -1 for a property that is not from the wind table, for example one of the base class.
int CFan::IndexOf(const ZelProperty* pProperty) const
{
    auto it = m_mapIndex.find(pProperty);
    return it != m_mapIndex.end() ? it->second : -1;
}

int CFan::GetStyleMask(const ZelProperty* pProperty) const
{
    const int nIndex = IndexOf(pProperty);
    return nIndex >= 0 ? GetFanPropertyTable()[static_cast<size_t>(nIndex)].m_nMask : 0;
}

void CFan::DeleteProperty(ZelProperty* pProperty)
{
    // A handle never outlives its property.
    const int nIndex = IndexOf(pProperty);
    if (nIndex >= 0)
    {
        // Handle and map entry are dropped before the base class deletes the property. Afterwards
        // the helpers read this index as false or 0, and writes to it have no effect.
        m_apProperties[nIndex] = nullptr;
        m_mapIndex.erase(pProperty);
    }
    ZelDisplayObject::DeleteProperty(pProperty);
}

bool CFan::BoolOf(int nIndex) const
{
    const ZelProperty* pProperty = GetWindProperty(nIndex);
    return pProperty != nullptr && pProperty->GetBool();
}

int CFan::IntOf(int nIndex) const
{
    const ZelProperty* pProperty = GetWindProperty(nIndex);
    return pProperty != nullptr ? pProperty->GetInt() : 0;
}

float CFan::FloatOf(int nIndex) const
{
    const ZelProperty* pProperty = GetWindProperty(nIndex);
    return pProperty != nullptr ? static_cast<float>(pProperty->GetFloat()) : 0.0f;
}

void CFan::SetBoolOf(int nIndex, bool bValue)
{
    if (ZelProperty* pProperty = GetWindProperty(nIndex))
        pProperty->SetBool(bValue);
}

void CFan::SetIntOf(int nIndex, int nValue)
{
    if (ZelProperty* pProperty = GetWindProperty(nIndex))
        pProperty->SetInt(nValue);
}

void CFan::SetFloatOf(int nIndex, float fValue)
{
    if (ZelProperty* pProperty = GetWindProperty(nIndex))
        pProperty->SetFloat(fValue);
}

// An equal value returns early and sends no Changed. The comparison is exact, so even a tiny
// difference counts as a change. Variance and switch follow the same pattern.
void CFan::SetCurveValue(int nIndex, float fValue)
{
    CSplineProperty* pCurve = GetWindCurve(nIndex);
    if (pCurve == nullptr || pCurve->GetCurveValue() == fValue)
        return;
    pCurve->SetCurveValue(fValue);
    pCurve->Changed();
}

void CFan::SetCurveVariance(int nIndex, float fVariance)
{
    CSplineProperty* pCurve = GetWindCurve(nIndex);
    if (pCurve == nullptr || pCurve->GetVariance() == fVariance)
        return;
    pCurve->SetVariance(fVariance);
    pCurve->Changed();
}

void CFan::SetCurveSwitch(int nIndex, bool bOn)
{
    CSplineProperty* pCurve = GetWindCurve(nIndex);
    if (pCurve == nullptr || pCurve->IsCurveEnabled() == bOn)
        return;
    pCurve->SetCurveEnabled(bOn);
    pCurve->Changed();
}

void CFan::SetEditable(int nIndex, bool bEditable)
{
    if (ZelProperty* pProperty = GetWindProperty(nIndex))
        pProperty->SetEnabled(bEditable);
}

// Silent until the constructor has finished, and without a host application.
void CFan::RefreshPropertyBar() const
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (m_bConstructed && pApp != nullptr)
        pApp->RefreshPropertyBar(false, false);
}

// --- actions ------------------------------------------------------------------------------------

bool CFan::IsActionProperty(ZelProperty* pProperty) const
{
    const int nIndex = IndexOf(pProperty);
    if (nIndex >= 0)
        return GetFanPropertyTable()[static_cast<size_t>(nIndex)].m_eKind == FanPropertySpec::kAction;
    // Not in the table, but it may still be the reset action that the base class knows.
    return IsResetAction(pProperty);
}

// The base class acts first. Properties outside the table have index -1 and land in the default
// branch, which rebuilds the wind state.
void CFan::DoAction(ZelProperty* pProperty)
{
    ZelDisplayObject::DoAction(pProperty);
    HostServices* pApp = ZelSysApp::TreeModelHost();
    switch (IndexOf(pProperty))
    {
    case kFanImport:
        ImportWindData();
        break;
    case kFanExport:
        ExportWindData();
        break;
    case kFanCopy:
        CopyWindParameters();
        break;
    case kFanPaste:
        PasteWindParameters();
        break;
    case kFanWizard:
        RunWindWizard();
        break;
    case kFanResetDefaults:
        // The reset changes many properties at once, so the property bar is refreshed once
        // afterwards.
        ResetToDefaults();
        if (pApp != nullptr)
            pApp->RefreshPropertyBar(false, false);
        break;
    case kFanResetWeights:
        // The weight curves go back to their reset shapes, then every
        // generator recomputes with them.
        if (m_pModel != nullptr)
        {
            m_pModel->ResetWindWeights();
            m_pModel->ResetGenerators();
        }
        break;
    default:
        if (m_pModel != nullptr)
            BuildWindParameters(m_pModel->GetWindState());
        break;
    }
}

void CFan::OnTransformChanged(bool bFromParent)
{
    ZelDisplayObject::OnTransformChanged(bFromParent);
    // The rotation is the wind direction, so a turned fan means new wind parameters. Transform
    // changes during construction are left to the UpdateProperties call there.
    if (m_bConstructed && m_pModel != nullptr)
        BuildWindParameters(m_pModel->GetWindState());
}

// --- switches and gusts -------------------------------------------------------------------------

bool CFan::IsWindEnabled() const
{
    return BoolOf(kFanEnabled);
}

namespace
{
// Asks for both the views and the tree windows to be redrawn; without a host application it does
// nothing.
void RequestWindRefresh()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
    {
        pApp->RequestViewUpdate();
        pApp->RequestTreeWindowRefresh();
    }
}
} // namespace

void CFan::ToggleWind()
{
    // Readiness matters for switching on only. Wind that runs is switched off in any case, and
    // wind that is off stays off until the shader preview is ready.
    const bool bCanRun = m_pModel != nullptr && m_pModel->IsShaderPreviewReady();
    SetBoolOf(kFanEnabled, bCanRun && !IsWindEnabled());
    RequestWindRefresh();
}

void CFan::ToggleGusting()
{
    SetBoolOf(kFanGustEnabled, !BoolOf(kFanGustEnabled));
    RequestWindRefresh();
}

// Unlike the toggle, it can be called repeatedly: gusting stays off, though each call requests a
// redraw.
void CFan::DisableGusting()
{
    SetBoolOf(kFanGustEnabled, false);
    RequestWindRefresh();
}

// Reads the strength curve's value, not its profile; 0 if the curve is missing.
float CFan::GetGustStrength() const
{
    const CSplineProperty* pCurve = GetWindCurve(kFanGustStrength);
    return pCurve != nullptr ? pCurve->GetCurveValue() : 0.0f;
}

void CFan::SetGustStrength(float fValue)
{
    SetCurveValue(kFanGustStrength, fValue);
}

float CFan::GetGustStrengthVariance() const
{
    const CSplineProperty* pCurve = GetWindCurve(kFanGustStrength);
    return pCurve != nullptr ? pCurve->GetVariance() : 0.0f;
}

void CFan::SetGustStrengthVariance(float fVariance)
{
    SetCurveVariance(kFanGustStrength, fVariance);
}

float CFan::GetGustFrequency() const
{
    return FloatOf(kFanGustFrequency);
}

void CFan::SetGustFrequency(float fFrequency)
{
    SetFloatOf(kFanGustFrequency, fFrequency);
}

// --- scene scaling ------------------------------------------------------------------------------

void CFan::ScaleBy(float fFactor)
{
    // The properties measured as lengths, which grow with the scene. Only each curve's value is
    // scaled; variance and profile stay.
    static const int s_anDistances[] = {kFanGlobalDistance,
                                         FanBranchProperty(1, kBranchDistance),
                                         FanBranchProperty(2, kBranchDistance),
                                         FanLeafProperty(1, kLeafRippleDistance),
                                         FanLeafProperty(2, kLeafRippleDistance),
                                         kFanFrondRippleDistance};
    for (int nIndex : s_anDistances)
    {
        if (const CSplineProperty* pCurve = GetWindCurve(nIndex))
            SetCurveValue(nIndex, pCurve->GetCurveValue() * fFactor);
    }
    // Density goes the opposite way to length. With a factor of 2, a distance of 10 becomes 20 and
    // a density of 0.5 becomes 0.25, which keeps their product at 5. A factor of 0 leaves the
    // density alone to avoid the division, while distances and noise speed do become 0.
    if (fFactor != 0.0f)
        SetFloatOf(kFanNoiseDensity, FloatOf(kFanNoiseDensity) / fFactor);
    // Speed covers length per time, so it scales like the distances.
    SetFloatOf(kFanNoiseSpeed, FloatOf(kFanNoiseSpeed) * fFactor);
}
