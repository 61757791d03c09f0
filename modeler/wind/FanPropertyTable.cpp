/*
 * Builds the wind object's property table once and hands out the same copy on later calls.
 * BuildTable drives a TableBuilder from top to bottom: each helper appends one row with its path,
 * kind, style mask and default, and returns it so that the caller can set the less common fields.
 * A row's position is its identity, since the FanProperty indices are matched to rows by order
 * alone. A row added, dropped or moved here needs the same change in the enum.
 */
#include "wind/FanPropertyTable.h"

#include "wind/FanProperties.h"

#include <cfloat>
#include <cstdio>

namespace
{
using Spec = FanPropertySpec;
using Options = std::vector<std::pair<std::string, int>>;

// Style masks: a property is disabled under every style that shares a bit.
const int kNoWindMask = 1;
// 33 = 1 + 32: disabled under "No wind" and "Fastest", by the option values of "Presets:Style".
const int kFastestMask = 33;
// 225 = 1 + 32 + 64 + 128: "Better" (128) is itself among the disabling styles, so of the listed
// styles "Best" and "Palm" leave the property enabled.
const int kBetterMask = 225;
// 481 = 225 + 256: "Palm" (8) is the one listed style whose bit is absent.
const int kPalmOnlyMask = 481;
// 489 = 481 + 8: the bits of all six listed styles, so none of them leaves the property enabled.
const int kCustomOnlyMask = 489;

// Collects the rows in call order. The typed helpers go through Add and then fill in what their
// kind needs; fields they don't touch keep the defaults of FanPropertySpec.
struct TableBuilder
{
    std::vector<Spec> m_vSpecs;

    // The returned reference points into the vector, and the next Add may reallocate it. Finish
    // changing a row before adding another.
    Spec& Add(const std::string& strPath, Spec::Kind eKind, int nMask)
    {
        Spec spec;
        spec.m_strPath = strPath;
        spec.m_eKind = eKind;
        spec.m_nMask = nMask;
        m_vSpecs.push_back(spec);
        return m_vSpecs.back();
    }
    void Action(const char* pPath) { Add(pPath, Spec::kAction, 0); }
    Spec& Bool(const std::string& strPath, int nMask, bool bDefault)
    {
        Spec& spec = Add(strPath, Spec::kBool, nMask);
        spec.m_fDefault = bDefault ? 1.0f : 0.0f;
        return spec;
    }
    // The default is an option's value, not its position in the list: 1 for "Presets:Style" means
    // "No wind", the entry with value 1.
    Spec& Int(const std::string& strPath, int nMask, int nDefault, Options options)
    {
        Spec& spec = Add(strPath, Spec::kInt, nMask);
        spec.m_fDefault = static_cast<float>(nDefault);
        spec.m_vOptions = std::move(options);
        return spec;
    }
    Spec& Real(const std::string& strPath, int nMask, float fDefault)
    {
        Spec& spec = Add(strPath, Spec::kReal, nMask);
        spec.m_fDefault = fDefault;
        return spec;
    }
    // Giving limits is what turns the range on; the shorter overload leaves m_bRange false.
    // FLT_MAX as the maximum leaves in effect only a lower limit.
    Spec& Real(const std::string& strPath, int nMask, float fDefault, float fMinimum, float fMaximum)
    {
        Spec& spec = Real(strPath, nMask, fDefault);
        spec.m_bRange = true;
        spec.m_fMinimum = fMinimum;
        spec.m_fMaximum = fMaximum;
        return spec;
    }
    // Serves the kinds from kProfileCurve on. The switch default stays kSwitchKept and the range
    // stays off unless the caller sets them on the returned row.
    Spec& Curve(const std::string& strPath, Spec::Kind eKind, int nMask, float fDefault, Spec::Shape eShape)
    {
        Spec& spec = Add(strPath, eKind, nMask);
        spec.m_fDefault = fDefault;
        spec.m_eShape = eShape;
        return spec;
    }
    Spec& Profile(const std::string& strPath, int nMask, float fDefault, Spec::Shape eShape)
    {
        return Curve(strPath, Spec::kProfileCurve, nMask, fDefault, eShape);
    }
};

// Wraps a helper call and passes the same row through, so it can mark the row within a single
// statement.
Spec& Advanced(Spec& spec)
{
    spec.m_bAdvanced = true;
    return spec;
}

// The format must hold exactly one int conversion. Text beyond 95 characters would be cut; callers
// append the leaf name afterwards, so only the short group prefix has to fit.
std::string Numbered(const char* pFormat, int n)
{
    char acText[96];
    std::snprintf(acText, sizeof(acText), pFormat, n);
    return acText;
}

// Appends the rows of one level in FanBranchSlot order, which FanBranchProperty relies on: the
// whip of level 2 is 23 + 1 * 9 + 3 = 35. Level 1 is open to the listed styles in part, while the
// rows of level 2 all carry kCustomOnlyMask and its style defaults to "Disabled".
void AddBranchLevel(TableBuilder& t, int nLevel)
{
    const bool bFirst = nLevel == 1;
    auto path = [nLevel](const char* pLeaf) { return Numbered("Branch Motion:Level %d:", nLevel) + pLeaf; };
    Advanced(t.Int(path("Style"), kCustomOnlyMask, bFirst ? 1 : 0,
                   {{"Disabled", 0}, {"Simple", 1}, {"Directional", 2}, {"Directional (palm frond style)", 3}}));
    t.Profile(path("Distance"), bFirst ? kNoWindMask : kCustomOnlyMask, 4.0f, Spec::kPeak);
    t.Profile(path("Frequency"), bFirst ? kNoWindMask : kCustomOnlyMask, 5.0f, Spec::kRise);
    Spec& whip = Advanced(t.Curve(path("Whip"), Spec::kSwitchedProfileCurve, bFirst ? kPalmOnlyMask : kCustomOnlyMask,
                                  0.5f, Spec::kFallingLine));
    // A reset turns the whip's switch off. The turbulence row below has a switch too but keeps
    // kSwitchKept, so a reset leaves that one as it is.
    whip.m_eSwitch = Spec::kSwitchOff;
    Advanced(t.Profile(path("Direction adherence"), bFirst ? kPalmOnlyMask : kCustomOnlyMask, 0.1f, Spec::kRise));
    Advanced(t.Curve(path("Turbulence"), Spec::kSwitchedValue, bFirst ? kPalmOnlyMask : kCustomOnlyMask, 0.3f,
                     Spec::kNoShape));
    Advanced(t.Int(path("Oscillation style"), kCustomOnlyMask, 1, {{"Basic", 0}, {"Swaying", 1}}));
    Advanced(t.Real(path("Sway bias"), bFirst ? kNoWindMask : kCustomOnlyMask, 0.75f, 0.0f, 1.0f));
    Advanced(t.Real(path("Sway freq"), bFirst ? kNoWindMask : kCustomOnlyMask, 0.3f, 0.0f, 1.0f));
}

// Appends the rows of one leaf group in FanLeafSlot order. Both groups get the same masks and
// defaults; only the number in the path differs. The twitch rows lie under the tumble path, and
// group 2 starts 14 rows after group 1.
void AddLeafGroup(TableBuilder& t, int nGroup)
{
    auto ripple = [nGroup](const char* pLeaf) { return Numbered("Leaf Motion:Ripple %d:", nGroup) + pLeaf; };
    auto tumble = [nGroup](const char* pLeaf) { return Numbered("Leaf Motion:Tumble %d:", nGroup) + pLeaf; };
    auto occlusion = [nGroup](const char* pLeaf) { return Numbered("Leaf Motion:Occlusion %d:", nGroup) + pLeaf; };
    Advanced(t.Int(ripple("Style"), kCustomOnlyMask, 1, {{"None", 0}, {"Vertex normal", 1}, {"Computed", 2}}));
    t.Profile(ripple("Distance"), kFastestMask, 0.25f, Spec::kPeak);
    t.Profile(ripple("Frequency"), kFastestMask, 5.0f, Spec::kRise);
    t.Bool(tumble("Enabled"), kCustomOnlyMask, true);
    t.Profile(tumble("Flip"), kBetterMask, 5.0f, Spec::kPeak);
    t.Profile(tumble("Twist"), kBetterMask, 10.0f, Spec::kPeak);
    t.Profile(tumble("Frequency"), kBetterMask, 10.0f, Spec::kRise);
    Advanced(t.Profile(tumble("Direction Adherence"), kBetterMask, 0.5f, Spec::kRise));
    Advanced(t.Bool(tumble("Twitch:Enabled"), kCustomOnlyMask, true));
    Advanced(t.Profile(tumble("Twitch:Throw"), kBetterMask, 10.0f, Spec::kPeak));
    Advanced(t.Profile(tumble("Twitch:Frequency"), kBetterMask, 0.3f, Spec::kRise));
    Advanced(t.Real(tumble("Twitch:Sharpness"), kBetterMask, 1.0f));
    Advanced(t.Bool(occlusion("Enabled"), kCustomOnlyMask, false));
    Advanced(t.Real(occlusion("Leeward dampening"), kCustomOnlyMask, 0.5f, 0.0f, 1.0f));
}

// The calls must follow FanProperty exactly. The static_assert there checks the enum's count, not
// this list, so a row out of place would still compile and shift the meaning of the indices after
// it.
std::vector<Spec> BuildTable()
{
    TableBuilder t;
    t.Action("Wind Commands:Import...");
    t.Action("Wind Commands:Export...");
    t.Action("Wind Commands:Copy");
    t.Action("Wind Commands:Paste");
    t.Action("Wind Commands:Reset to defaults");
    t.Action("Wind Commands:Reset wind weights");
    // The option values are single bits because the style masks are tested against them: "Better"
    // (128) shares a bit with 225 but not with 33. Mask 0 keeps the style choice itself enabled
    // under every style.
    t.Int("Presets:Style", 0, 1,
          {{"No wind", 1}, {"Fastest", 32}, {"Fast", 64}, {"Better", 128}, {"Best", 256}, {"Palm", 8}});
    t.Action("Presets:Wind wizard...");

    // The enabled state is left out of saving, unlike the other rows, which keep m_bSaved true.
    t.Bool("Settings:Enabled", kNoWindMask, false).m_bSaved = false;
    t.Real("Settings:Strength", kNoWindMask, 0.25f, 0.0f, 1.0f);
    Advanced(t.Real("Settings:Strength response time", kNoWindMask, 6.0f));
    Advanced(t.Real("Settings:Direction response time", kNoWindMask, 6.0f));
    Advanced(t.Real("Settings:Wind Anchor:Vertical offset", kNoWindMask, 0.0f));
    Advanced(t.Real("Settings:Wind Anchor:Distance scale", kNoWindMask, 1.0f));
    t.Real("Settings:Scalars:Distance", kNoWindMask, 1.0f);
    t.Real("Settings:Scalars:Frequency", kNoWindMask, 1.0f);
    Advanced(t.Real("Settings:Scalars:Direction adherence", kNoWindMask, 1.0f));

    t.Bool("Global Motion:Enabled", kNoWindMask, true);
    Advanced(t.Bool("Global Motion:Preserve shape", kNoWindMask, true));
    Advanced(t.Real("Global Motion:Height exponent", kNoWindMask, 1.75f));
    t.Profile("Global Motion:Distance", kNoWindMask, 0.5f, Spec::kPeak);
    t.Profile("Global Motion:Frequency", kNoWindMask, 0.5f, Spec::kRise);
    Advanced(t.Profile("Global Motion:Direction adherence", kNoWindMask, 0.05f, Spec::kRise));

    AddBranchLevel(t, 1);
    AddBranchLevel(t, 2);

    t.Bool("Leaf Motion:Enabled", kCustomOnlyMask, true);
    // Survives a reset to defaults. Its values 0, 1 and 2 are choices, not the group numbers 1 and
    // 2 that FanLeafProperty takes.
    t.Int("Leaf Motion:Group", kNoWindMask, 0, {{"1", 0}, {"2", 1}, {"Both", 2}}).m_bKeptOnReset = true;
    AddLeafGroup(t, 1);
    AddLeafGroup(t, 2);

    Advanced(t.Int("Frond Motion:Ripple:Style", kCustomOnlyMask, 1, {{"None", 0}, {"One sided", 1}, {"Two sided", 2}}));
    t.Profile("Frond Motion:Ripple:Distance", kPalmOnlyMask, 0.2f, Spec::kPeak);
    t.Profile("Frond Motion:Ripple:Frequency", kPalmOnlyMask, 0.3f, Spec::kRise);
    Advanced(t.Real("Frond Motion:Ripple:Tile", kPalmOnlyMask, 30.0f, 0.0f, FLT_MAX));
    Advanced(t.Bool("Frond Motion:Ripple:Adjust lighting", kPalmOnlyMask, true));
    Advanced(t.Real("Frond Motion:Ripple:Lighting scalar", kPalmOnlyMask, 1.0f));

    t.Bool("Gusting:Enabled", kNoWindMask, true);
    t.Real("Gusting:Frequency", kNoWindMask, 0.5f, 0.0f, 1.0f);
    // Curve takes no variance or limits, so they are set through the reference, which must be done
    // before the duration row is added.
    Spec& strength = t.Curve("Gusting:Strength", Spec::kValueWithVariance, kNoWindMask, 0.5f, Spec::kNoShape);
    strength.m_fVariance = 0.25f;
    strength.m_bRange = true;
    strength.m_fMinimum = 0.0f;
    strength.m_fMaximum = 1.0f;
    // The variance stays 0 here, and the limits only keep the duration from going negative.
    Spec& duration = t.Curve("Gusting:Duration", Spec::kValueWithVariance, kNoWindMask, 0.0f, Spec::kNoShape);
    duration.m_bRange = true;
    duration.m_fMinimum = 0.0f;
    duration.m_fMaximum = FLT_MAX;
    Advanced(t.Real("Gusting:Response Scalars:Rise", kNoWindMask, 1.0f, 0.0f, FLT_MAX));
    Advanced(t.Real("Gusting:Response Scalars:Fall", kNoWindMask, 1.0f, 0.0f, FLT_MAX));

    t.Bool("Rolling:Enabled", kCustomOnlyMask, false);
    t.Real("Rolling:Branches:Field min", kCustomOnlyMask, 0.5f, -1.0f, 1.0f);
    t.Real("Rolling:Branches:Lighting adjust", kCustomOnlyMask, 0.5f);
    t.Real("Rolling:Branches:Vertical offset", kCustomOnlyMask, -0.5f);
    t.Real("Rolling:Branches:Ripple", kCustomOnlyMask, 0.2f);
    t.Real("Rolling:Leaves:Ripple min", kCustomOnlyMask, 0.5f, 0.0f, 1.0f);
    t.Real("Rolling:Leaves:Tumble min", kCustomOnlyMask, 0.5f, 0.0f, 1.0f);
    t.Real("Rolling:Noise:Density", kCustomOnlyMask, 1.0f);
    t.Real("Rolling:Noise:Twist", kCustomOnlyMask, 9.0f);
    t.Real("Rolling:Noise:Turbulence", kCustomOnlyMask, 32.0f);
    t.Real("Rolling:Noise:Period", kCustomOnlyMask, 0.4f);
    t.Real("Rolling:Noise:Speed", kCustomOnlyMask, 0.05f);
    t.Int("Rolling:Noise:Rendering", kCustomOnlyMask, 1, {{"Off", 0}, {"Standard", 1}, {"Large", 2}});
    t.Real("Rolling:Noise:Render height", kCustomOnlyMask, 0.0f);
    return t.m_vSpecs;
}
} // namespace

const std::vector<FanPropertySpec>& GetFanPropertyTable()
{
    // Built on the first call; the language makes that initialization happen once even with
    // several threads. The reference stays valid until static objects are destroyed at exit.
    static const std::vector<FanPropertySpec> s_vTable = BuildTable();
    return s_vTable;
}
