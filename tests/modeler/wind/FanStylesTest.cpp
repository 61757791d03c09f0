// Preset styles, the custom style, weather conditions, the wind switch,
// scene scaling and the reset to defaults.

#include "FanTestFixture.h"

#include "ZelPropertyType.h"

#include <array>
#include <string>
#include <vector>

namespace
{
using Switches = std::array<int, CFan::kStyleSwitchCount>;

// Changes the fan through its style property, its commands and its direct calls, then reads the
// properties back by path and compares them with tables of expected numbers. The thirteen style
// switches travel as one integer array whose index is the position in this path list, so the order
// here and the number lists in the tests must change together. SetStyle and WriteSwitches end with
// UpdateProperties, so the fan has reacted before a test reads. Gust values are captured in the
// same way, as a snapshot that can be compared before and after a call.
const char* const kSwitchPaths[CFan::kStyleSwitchCount] = {
    "Global Motion:Enabled",          "Branch Motion:Level 1:Style",    "Branch Motion:Level 2:Style",
    "Leaf Motion:Enabled",            "Leaf Motion:Ripple 1:Style",     "Leaf Motion:Tumble 1:Enabled",
    "Leaf Motion:Tumble 1:Twitch:Enabled", "Leaf Motion:Occlusion 1:Enabled", "Leaf Motion:Ripple 2:Style",
    "Leaf Motion:Tumble 2:Enabled",   "Leaf Motion:Tumble 2:Twitch:Enabled", "Leaf Motion:Occlusion 2:Enabled",
    "Frond Motion:Ripple:Style"};

// Adds snapshots of whole groups of properties to the fixture. No style is chosen here, so a test
// starts with the fan as the model creates it and must select the style it needs.
class FanStyles : public FanTest
{
protected:
    // Turns on/off switches into 1 or 0 and takes styles as they are, so that a single array
    // comparison covers the whole set.
    Switches ReadSwitches()
    {
        Switches values{};
        for (int i = 0; i < CFan::kStyleSwitchCount; ++i)
        {
            ZelProperty* pProperty = Prop(kSwitchPaths[i]);
            // The type of the property picks the accessor. A path whose property changes from a
            // switch to a style therefore needs no change in this code.
            const bool bSwitch = pProperty->GetType() == ZEL_TYPE_BOOLEAN;
            values[static_cast<size_t>(i)] = bSwitch ? (pProperty->GetBool() ? 1 : 0) : pProperty->GetInt();
        }
        return values;
    }
    // The reverse of ReadSwitches: for an on/off switch any number other than 0 means on.
    void WriteSwitches(const Switches& values)
    {
        for (int i = 0; i < CFan::kStyleSwitchCount; ++i)
        {
            ZelProperty* pProperty = Prop(kSwitchPaths[i]);
            const int nValue = values[static_cast<size_t>(i)];
            if (pProperty->GetType() == ZEL_TYPE_BOOLEAN)
                pProperty->SetBool(nValue != 0);
            else
                pProperty->SetInt(nValue);
        }
        // Runs once after the loop, so the fan reacts to the complete set and not to a
        // half-written one.
        Fan().UpdateProperties();
    }
    struct Gusts
    {
        // The members are filled by position, both in ReadGusts and in the table of weather
        // conditions. Two floats swapped here would still compile and would compare the wrong
        // values.
        bool bEnabled;
        float fFrequency, fStrength, fStrengthVariance, fDuration, fDurationVariance, fRise, fFall, fWindStrength;
    };
    Gusts ReadGusts()
    {
        // Strength and Duration give two numbers apiece, the value of the curve and its variance.
        // The last member is the general wind strength, which lies outside the gust properties.
        return {Bool("Gusting:Enabled"),
                Float("Gusting:Frequency"),
                Curve("Gusting:Strength")->GetCurveValue(),
                Curve("Gusting:Strength")->GetVariance(),
                Curve("Gusting:Duration")->GetCurveValue(),
                Curve("Gusting:Duration")->GetVariance(),
                Float("Gusting:Response Scalars:Rise"),
                Float("Gusting:Response Scalars:Fall"),
                Float("Settings:Strength")};
    }
};
} // namespace

TEST_F(FanStyles, EachPresetStyleSetsItsThirteenSwitches)
{
    // The numbers follow the order of kSwitchPaths. Fast and Better differ in the second one
    // alone, the style of branch level 1; Palm sets that to 3 and is the one row that ends in 1,
    // the frond ripple.
    const struct
    {
        int nStyle;
        Switches values;
    } rows[] = {
        {CFan::kStyleNoWind, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {CFan::kStyleFastest, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {CFan::kStyleFast, {1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {CFan::kStyleBetter, {1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {CFan::kStyleBest, {1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}},
        {CFan::kStylePalm, {1, 3, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1}},
    };
    for (const auto& row : rows)
    {
        // Every switch the other way first, so each one must be written.
        SetStyle(2);
        WriteSwitches({1, 2, 2, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2});
        // Whip on and turbulence off is the reverse of what the trading styles leave behind, so
        // the trade shows up. For the other styles the same state must come through unchanged.
        Curve("Branch Motion:Level 1:Whip")->SetCurveEnabled(true);
        Curve("Branch Motion:Level 1:Turbulence")->SetCurveEnabled(false);
        SetStyle(row.nStyle);
        EXPECT_EQ(ReadSwitches(), row.values) << row.nStyle;

        // "Better" and "Best" also trade the level-1 whip for turbulence.
        const bool bTrades = row.nStyle == CFan::kStyleBetter || row.nStyle == CFan::kStyleBest;
        // For a style that does not trade, this expects the whip to be still on, as it was set
        // before the style was applied.
        EXPECT_EQ(Curve("Branch Motion:Level 1:Whip")->IsCurveEnabled(), !bTrades) << row.nStyle;
        EXPECT_EQ(Curve("Branch Motion:Level 1:Turbulence")->IsCurveEnabled(), bTrades) << row.nStyle;
        // The value is checked for the trading styles alone, because the other styles leave this
        // curve switched off.
        if (bTrades)
        {
            EXPECT_FLOAT_EQ(Curve("Branch Motion:Level 1:Turbulence")->GetCurveValue(), 0.7f);
        }
        SetStyle(2); // no style: leaves the switches alone
        EXPECT_EQ(ReadSwitches(), row.values) << row.nStyle;
    }
}

TEST_F(FanStyles, TheCustomStyleKeepsItsSwitchesAcrossOtherStyles)
{
    SetStyle(CFan::kStyleCustom);
    EXPECT_TRUE(Fan().IsCustomStyleActive());
    // The kept values are not simply ones: both leaf ripples and the frond ripple, at positions 4,
    // 8 and 12 counted from 0, have style 2.
    EXPECT_EQ(ReadSwitches(), (Switches{1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2})) << "the values a new fan keeps";

    // The two leaf groups hold opposite patterns, 0 1 0 1 and 1 0 1 0, so saving or restoring one
    // group in place of the other would be noticed.
    const Switches custom{1, 2, 3, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1};
    WriteSwitches(custom);
    SetStyle(CFan::kStyleFast);
    // Shows that the preset really replaced the switches. Otherwise the comparison after returning
    // to the custom style could pass without anything having been restored.
    EXPECT_EQ(ReadSwitches(), (Switches{1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    SetStyle(CFan::kStyleCustom);
    EXPECT_EQ(ReadSwitches(), custom) << "all thirteen, leaf group 2's too";

    // A second preset in a row does not overwrite what the custom style kept.
    SetStyle(CFan::kStyleFast);
    // The custom switches are to be kept on leaving the custom style, not on each change of style.
    // If Fast were saved at this step, branch level 2 would come back as 0 instead of 3.
    SetStyle(CFan::kStyleBest);
    SetStyle(CFan::kStyleCustom);
    EXPECT_EQ(ReadSwitches(), custom);
}

TEST_F(FanStyles, WeatherConditionsSetTheGustsAndStartTheWind)
{
    // Index 3 is missing because it keeps most gust values and so has no fixed row; it is checked
    // after the loop.
    const struct
    {
        int nConditions;
        Gusts expected;
    } rows[] = {
        {0, {true, 1.0f, 0.2f, 0.25f, 0.25f, 0.25f, 1.0f, 0.5f, 0.25f}},
        {1, {true, 0.35f, 0.4f, 0.15f, 0.0f, 0.25f, 0.75f, 0.5f, 0.15f}},
        {2, {true, 0.35f, 0.15f, 0.075f, 0.0f, 0.25f, 1.0f, 0.5f, 0.15f}},
        {4, {true, 1.0f, 0.25f, 0.25f, 0.0f, 0.25f, 0.75f, 0.5f, 0.65f}},
    };
    for (const auto& row : rows)
    {
        // Wind and gusts are switched off before each call, so the true values expected afterwards
        // must come from ApplyWindConditions and not from the row before.
        Prop("Settings:Enabled")->SetBool(false);
        Prop("Gusting:Enabled")->SetBool(false);
        Fan().ApplyWindConditions(row.nConditions);
        const Gusts g = ReadGusts();
        const Gusts& e = row.expected;
        EXPECT_EQ(g.bEnabled, e.bEnabled) << row.nConditions;
        EXPECT_FLOAT_EQ(g.fFrequency, e.fFrequency) << row.nConditions;
        EXPECT_FLOAT_EQ(g.fStrength, e.fStrength) << row.nConditions;
        EXPECT_FLOAT_EQ(g.fStrengthVariance, e.fStrengthVariance) << row.nConditions;
        EXPECT_FLOAT_EQ(g.fDuration, e.fDuration) << row.nConditions;
        EXPECT_FLOAT_EQ(g.fDurationVariance, e.fDurationVariance) << row.nConditions;
        EXPECT_FLOAT_EQ(g.fRise, e.fRise) << row.nConditions;
        EXPECT_FLOAT_EQ(g.fFall, e.fFall) << row.nConditions;
        EXPECT_FLOAT_EQ(g.fWindStrength, e.fWindStrength) << row.nConditions;
        EXPECT_TRUE(Fan().IsWindEnabled()) << row.nConditions;
    }

    // "Calm" stops the gusts and keeps their values; a running wind stays on.
    const Gusts before = ReadGusts();
    // The state before is that of condition 4, with gusts on and a wind strength of 0.65, so both
    // the stopped gusts and the new 0.15 are visible changes.
    Fan().ApplyWindConditions(3);
    const Gusts calm = ReadGusts();
    EXPECT_FALSE(calm.bEnabled);
    EXPECT_FLOAT_EQ(calm.fWindStrength, 0.15f);
    // Compared exactly and not within a tolerance, since a value that nobody wrote must be the
    // same number as before.
    EXPECT_EQ(calm.fFrequency, before.fFrequency);
    EXPECT_EQ(calm.fStrength, before.fStrength);
    EXPECT_EQ(calm.fStrengthVariance, before.fStrengthVariance);
    EXPECT_EQ(calm.fDurationVariance, before.fDurationVariance);
    EXPECT_EQ(calm.fRise, before.fRise);
    EXPECT_TRUE(Fan().IsWindEnabled());

    // An unknown index changes nothing but still starts a stopped wind.
    Prop("Settings:Enabled")->SetBool(false);
    // The snapshot to compare with is the calm one, so gusts have to stay off and the strength has
    // to stay at 0.15 while the wind itself is switched on.
    Fan().ApplyWindConditions(5);
    const Gusts after = ReadGusts();
    EXPECT_EQ(after.bEnabled, calm.bEnabled);
    EXPECT_EQ(after.fWindStrength, calm.fWindStrength);
    EXPECT_EQ(after.fStrength, calm.fStrength);
    EXPECT_TRUE(Fan().IsWindEnabled());

    // Without the shader preview the wind cannot start.
    Prop("Settings:Enabled")->SetBool(false);
    // The wind was switched off just before, so the result below shows that the call did not start
    // it.
    LoseShaderPreview();
    Fan().ApplyWindConditions(0);
    EXPECT_FALSE(Fan().IsWindEnabled());
}

TEST_F(FanStyles, TheWindSwitchFlipsOnlyWhileTheModelDrawsWithShaders)
{
    // Counted from here, so that requests made while the model was set up do not matter. The two
    // toggles must add at least one request apiece.
    const int nRefreshes = m_app.TreeWindowRefreshRequests();
    Fan().ToggleWind();
    EXPECT_TRUE(Fan().IsWindEnabled());
    EXPECT_TRUE(m_model.GetCompute().IsWindActive());
    // Suspending stops the wind in the compute object, and lifting it needs no new toggle: the
    // next ToggleWind finds the switch still on and turns it off.
    m_model.GetBakeTools().SetWindSuspended(true);
    EXPECT_FALSE(m_model.GetCompute().IsWindActive()) << "suspended during the bake";
    m_model.GetBakeTools().SetWindSuspended(false);
    Fan().ToggleWind();
    EXPECT_FALSE(Fan().IsWindEnabled());
    EXPECT_GE(m_app.TreeWindowRefreshRequests(), nRefreshes + 2);

    LoseShaderPreview();
    Fan().ToggleWind();
    EXPECT_FALSE(Fan().IsWindEnabled()) << "off stays off";
    // The wind can be switched on only with the shaders ready, so they are regained for one toggle
    // and lost again. The next toggle then starts from a running wind.
    RegainShaderPreview();
    Fan().ToggleWind();
    LoseShaderPreview();
    Fan().ToggleWind();
    EXPECT_FALSE(Fan().IsWindEnabled()) << "on is switched off";

    m_model.GetDrawState().SetDrawFlags(m_model.GetDrawState().GetDrawFlags() & ~0x800u);
    // This clears the dirty mark, so the draw flag removed above is what keeps the preview from
    // being ready. Both conditions must hold.
    RegainShaderPreview();
    EXPECT_FALSE(m_model.GetBatches().IsShaderPreviewReady()) << "shader drawing is off";
}

TEST_F(FanStyles, GustSwitchesAndAccessors)
{
    // The first toggle is expected to give false, which means that a new fan has its gusts on. The
    // second one switches them on again, so that DisableGusting has something to change.
    Fan().ToggleGusting();
    EXPECT_FALSE(Bool("Gusting:Enabled"));
    Fan().ToggleGusting();
    EXPECT_TRUE(Bool("Gusting:Enabled"));
    Fan().DisableGusting();
    EXPECT_FALSE(Bool("Gusting:Enabled"));

    // Settles the properties first; a change mark left over from earlier edits would spoil the
    // check that an equal value leaves none.
    Fan().UpdateProperties();
    Fan().SetGustStrength(0.5f); // unchanged: no notice
    EXPECT_FALSE(Curve("Gusting:Strength")->IsChanged());
    Fan().SetGustStrength(0.7f);
    EXPECT_TRUE(Curve("Gusting:Strength")->IsChanged());
    Fan().SetGustStrengthVariance(0.1f);
    Fan().SetGustFrequency(0.9f);
    EXPECT_FLOAT_EQ(Fan().GetGustStrength(), 0.7f);
    EXPECT_FLOAT_EQ(Fan().GetGustStrengthVariance(), 0.1f);
    EXPECT_FLOAT_EQ(Fan().GetGustFrequency(), 0.9f);
    Fan().SetGustFrequency(3.0f);
    EXPECT_FLOAT_EQ(Fan().GetGustFrequency(), 1.0f) << "clamped to [0, 1]";
}

TEST_F(FanStyles, ScalingTheSceneScalesTheDistancesAndTheNoise)
{
    const std::vector<std::string> distances = {"Global Motion:Distance", "Branch Motion:Level 1:Distance",
                                                "Branch Motion:Level 2:Distance", "Leaf Motion:Ripple 1:Distance",
                                                "Leaf Motion:Ripple 2:Distance", "Frond Motion:Ripple:Distance"};
    // The values are recorded before scaling because the expectation is relative: each distance
    // must come out at twice its own starting value.
    std::vector<float> before;
    for (const std::string& strPath : distances)
        before.push_back(Curve(strPath)->GetCurveValue());
    Fan().ScaleBy(2.0f);
    for (size_t i = 0; i < distances.size(); ++i)
        EXPECT_FLOAT_EQ(Curve(distances[i])->GetCurveValue(), 2.0f * before[i]) << distances[i];
    // Density moves against the factor, from its default 1.0 to 1.0 / 2 = 0.5, while Speed moves
    // with it and becomes 0 when the factor is 0.
    EXPECT_FLOAT_EQ(Float("Rolling:Noise:Density"), 0.5f);
    EXPECT_FLOAT_EQ(Float("Rolling:Noise:Speed"), 0.1f);
    EXPECT_FLOAT_EQ(Curve("Global Motion:Frequency")->GetCurveValue(), 0.5f) << "rates are not distances";

    // A factor of 0 takes the distances to 0. Density would have to be divided by it, so that step
    // is left out and the 0.5 from the first scaling remains.
    Fan().ScaleBy(0.0f);
    for (const std::string& strPath : distances)
        EXPECT_EQ(Curve(strPath)->GetCurveValue(), 0.0f) << strPath;
    EXPECT_FLOAT_EQ(Float("Rolling:Noise:Density"), 0.5f) << "kept: no division by zero";
    EXPECT_EQ(Float("Rolling:Noise:Speed"), 0.0f);
}

TEST_F(FanStyles, ResetToDefaultsKeepsTheGroupAndTheTurbulenceSwitches)
{
    Prop("Settings:Strength")->SetFloat(0.9f);
    Prop("Leaf Motion:Group")->SetInt(2);
    Prop("Rolling:Noise:Density")->SetFloat(7.0f);
    for (const char* pLevel : {"Branch Motion:Level 1:", "Branch Motion:Level 2:"})
    {
        CSplineProperty* pTurbulence = Curve(std::string(pLevel) + "Turbulence");
        // The path of level 1 contains the digit 1, so its turbulence goes on and that of level 2
        // goes off. With two different states, a reset that forced both to one value would be
        // caught.
        pTurbulence->SetCurveEnabled(std::string(pLevel).find('1') != std::string::npos);
        // The value is moved away from its default as well: the reset must put 0.3 back while
        // leaving the on/off state of the same curve alone.
        pTurbulence->SetCurveValue(0.9f);
        Curve(std::string(pLevel) + "Whip")->SetCurveEnabled(true);
        Curve(std::string(pLevel) + "Distance")->EnableProfileSpline()->SetPreset(2);
    }

    // The reset runs while the value is being set, so the results are read without calling
    // UpdateProperties.
    Prop("Wind Commands:Reset to defaults")->SetBool(true); // the action runs
    EXPECT_FLOAT_EQ(Float("Settings:Strength"), 0.25f);
    EXPECT_FLOAT_EQ(Float("Rolling:Noise:Density"), 1.0f);
    EXPECT_EQ(Int("Leaf Motion:Group"), 2) << "kept";
    EXPECT_TRUE(Curve("Branch Motion:Level 1:Turbulence")->IsCurveEnabled()) << "kept";
    EXPECT_FALSE(Curve("Branch Motion:Level 2:Turbulence")->IsCurveEnabled()) << "kept";
    for (const char* pLevel : {"Branch Motion:Level 1:", "Branch Motion:Level 2:"})
    {
        EXPECT_FLOAT_EQ(Curve(std::string(pLevel) + "Turbulence")->GetCurveValue(), 0.3f) << pLevel;
        EXPECT_FALSE(Curve(std::string(pLevel) + "Whip")->IsCurveEnabled()) << pLevel;
        // The profile was replaced by preset 2 above, so a value near 1 at position 0.3 shows that
        // the reset restores the curve's shape too. The tolerance allows for the spline's
        // approximation.
        EXPECT_NEAR(Curve(std::string(pLevel) + "Distance")->Evaluate(0.3f, nullptr, true), 1.0f, 2e-3f)
            << "the peak curve again";
    }
    EXPECT_FALSE(Prop("Settings:Strength response time")->IsBasic());
    EXPECT_FALSE(m_app.PropertyBarRefreshes().empty());
}
