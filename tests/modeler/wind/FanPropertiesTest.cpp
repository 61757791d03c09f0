// The wind object's property table: order, forms, defaults, ranges, options,
// advanced flags and style masks, and the state of a new model's wind.

#include "FanTestFixture.h"

#include "ZelLight.h"
#include "ZelPropertyType.h"

#include <cfloat>
#include <vector>

namespace
{
// Each style is a bit of its own, so a property's mask can name several at once. Custom stands
// here although the style's option list does not offer it, because a mask has to be tested against
// it too.
const int kAllStyles[] = {CFan::kStyleNoWind, CFan::kStylePalm,  CFan::kStyleCustom, CFan::kStyleFastest,
                          CFan::kStyleFast,   CFan::kStyleBetter, CFan::kStyleBest};
} // namespace

// The indices are used to find properties, so the order of the table is part of its contract. The
// loop ties each index to its place in the list, and the anchors tie chosen indices to their
// paths, so an entry put in or left out shows up at the next anchor.
TEST_F(FanTest, NinetySevenWindPropertiesInTableOrderThenTheRotation)
{
    const std::vector<ZelProperty*>& list = Fan().GetPropertyList();
    // The five after the wind properties are the rotation: the axis at 97 to 99, the angle at 100
    // and the reset action at 101.
    ASSERT_EQ(list.size(), 97u + 5u);
    for (int i = 0; i < kFanPropertyCount; ++i)
        EXPECT_EQ(list[static_cast<size_t>(i)], Fan().GetWindProperty(i)) << i;

    const struct
    {
        int nIndex;
        const char* pPath;
    } anchors[] = {{kFanImport, "Wind Commands:Import..."},
                   {kFanResetWeights, "Wind Commands:Reset wind weights"},
                   {kFanStyle, "Presets:Style"},
                   {kFanWizard, "Presets:Wind wizard..."},
                   {kFanEnabled, "Settings:Enabled"},
                   {kFanScalarDirectionAdherence, "Settings:Scalars:Direction adherence"},
                   {FanBranchProperty(1, kBranchStyle), "Branch Motion:Level 1:Style"},
                   {FanBranchProperty(1, kBranchSwayFreq), "Branch Motion:Level 1:Sway freq"},
                   {FanBranchProperty(2, kBranchWhip), "Branch Motion:Level 2:Whip"},
                   {kFanLeafGroup, "Leaf Motion:Group"},
                   {FanLeafProperty(1, kLeafRippleStyle), "Leaf Motion:Ripple 1:Style"},
                   {FanLeafProperty(1, kLeafTumbleDirectionAdherence), "Leaf Motion:Tumble 1:Direction Adherence"},
                   {FanLeafProperty(2, kLeafTwitchSharpness), "Leaf Motion:Tumble 2:Twitch:Sharpness"},
                   {FanLeafProperty(2, kLeafLeewardDampening), "Leaf Motion:Occlusion 2:Leeward dampening"},
                   {kFanFrondLightingScalar, "Frond Motion:Ripple:Lighting scalar"},
                   {kFanGustFall, "Gusting:Response Scalars:Fall"},
                   {kFanRollingEnabled, "Rolling:Enabled"},
                   {kFanNoiseRenderHeight, "Rolling:Noise:Render height"}};
    for (const auto& anchor : anchors)
        EXPECT_STREQ(list[static_cast<size_t>(anchor.nIndex)]->GetName(), anchor.pPath);
    EXPECT_STREQ(list[97]->GetName(), "Transform:Rotation:Axis X");
    EXPECT_STREQ(list[100]->GetName(), "Transform:Rotation:Angle");
    EXPECT_TRUE(Fan().IsResetAction(list[101]));
    // The fan has a direction but no place or size, so the rotation is the only part of a
    // transform in the list.
    EXPECT_FALSE(Fan().HasTranslation());
    EXPECT_FALSE(Fan().HasScale());
}

// All three types are read as float here, which lets one table hold them: a switch is 1 or 0 with
// a range of 0 to 1, and an open range is written as -FLT_MAX to FLT_MAX.
TEST_F(FanTest, PlainPropertiesHaveTheirTypesDefaultsRangesAndModes)
{
    const struct
    {
        const char* pPath;
        uint32_t uiType;
        float fDefault;
        float fMinimum;
        float fMaximum;
        bool bAdvanced;
    } rows[] = {
        {"Settings:Strength", ZEL_TYPE_REAL, 0.25f, 0.0f, 1.0f, false},
        {"Settings:Strength response time", ZEL_TYPE_REAL, 6.0f, -FLT_MAX, FLT_MAX, true},
        {"Settings:Wind Anchor:Distance scale", ZEL_TYPE_REAL, 1.0f, -FLT_MAX, FLT_MAX, true},
        {"Settings:Scalars:Frequency", ZEL_TYPE_REAL, 1.0f, -FLT_MAX, FLT_MAX, false},
        {"Global Motion:Height exponent", ZEL_TYPE_REAL, 1.75f, -FLT_MAX, FLT_MAX, true},
        {"Branch Motion:Level 2:Sway bias", ZEL_TYPE_REAL, 0.75f, 0.0f, 1.0f, true},
        {"Leaf Motion:Tumble 1:Twitch:Sharpness", ZEL_TYPE_REAL, 1.0f, -FLT_MAX, FLT_MAX, true},
        {"Leaf Motion:Occlusion 2:Leeward dampening", ZEL_TYPE_REAL, 0.5f, 0.0f, 1.0f, true},
        {"Frond Motion:Ripple:Tile", ZEL_TYPE_REAL, 30.0f, 0.0f, FLT_MAX, true},
        {"Gusting:Frequency", ZEL_TYPE_REAL, 0.5f, 0.0f, 1.0f, false},
        {"Gusting:Response Scalars:Rise", ZEL_TYPE_REAL, 1.0f, 0.0f, FLT_MAX, true},
        {"Rolling:Branches:Field min", ZEL_TYPE_REAL, 0.5f, -1.0f, 1.0f, false},
        {"Rolling:Branches:Vertical offset", ZEL_TYPE_REAL, -0.5f, -FLT_MAX, FLT_MAX, false},
        {"Rolling:Noise:Speed", ZEL_TYPE_REAL, 0.05f, -FLT_MAX, FLT_MAX, false},
        {"Gusting:Enabled", ZEL_TYPE_BOOLEAN, 1.0f, 0.0f, 1.0f, false},
        {"Rolling:Enabled", ZEL_TYPE_BOOLEAN, 0.0f, 0.0f, 1.0f, false},
        {"Presets:Style", ZEL_TYPE_INTEGER, 1.0f, -FLT_MAX, FLT_MAX, false},
        {"Branch Motion:Level 2:Oscillation style", ZEL_TYPE_INTEGER, 1.0f, -FLT_MAX, FLT_MAX, true},
        {"Rolling:Noise:Rendering", ZEL_TYPE_INTEGER, 1.0f, -FLT_MAX, FLT_MAX, false},
    };
    for (const auto& row : rows)
    {
        ZelProperty* pProperty = Prop(row.pPath);
        EXPECT_EQ(pProperty->GetType(), row.uiType) << row.pPath;
        EXPECT_FLOAT_EQ(static_cast<float>(pProperty->GetFloat()), row.fDefault) << row.pPath;
        float fMinimum = 0.0f;
        float fMaximum = 0.0f;
        pProperty->GetClamp(fMinimum, fMaximum);
        // The limits are stored and not calculated, so they are compared exactly, while the
        // defaults get a float tolerance.
        EXPECT_EQ(fMinimum, row.fMinimum) << row.pPath;
        EXPECT_EQ(fMaximum, row.fMaximum) << row.pPath;
        EXPECT_EQ(pProperty->IsBasic(), !row.bAdvanced) << row.pPath;
        EXPECT_TRUE(pProperty->IsPersistent()) << row.pPath;
    }
    // The switch is the exception to the persistence checked for the rows above, which is why a
    // saved fan loads with its wind off.
    EXPECT_FALSE(Prop("Settings:Enabled")->IsPersistent());
    // An action carries the persistent flag as well, so that flag alone does not tell an action
    // from a stored value.
    EXPECT_TRUE(Prop("Wind Commands:Copy")->IsPersistent());
    EXPECT_TRUE(Fan().IsActionProperty(Prop("Wind Commands:Copy")));
    EXPECT_TRUE(Fan().IsActionProperty(Prop("Presets:Wind wizard...")));
    // Shares its group with the wizard, so the group in a path does not make a property an action.
    EXPECT_FALSE(Fan().IsActionProperty(Prop("Presets:Style")));

    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(Prop("Presets:Style")->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"No wind", "Fastest", "Fast", "Better", "Best", "Palm"}));
    // The values are the style bits and run beside the names, so they follow neither the list
    // position nor a rising order. Custom is missing, so a user cannot pick it from the list.
    EXPECT_EQ(values, (std::vector<int32_t>{1, 32, 64, 128, 256, 8}));
    ASSERT_TRUE(Prop("Branch Motion:Level 1:Style")->GetOptions(names, values));
    EXPECT_EQ(names.back(), "Directional (palm frond style)");
    ASSERT_TRUE(Prop("Leaf Motion:Group")->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "Both"}));
}

// The four forms are a value with a profile, a value with a profile and a switch, a value with a
// switch alone, and a value with a variance. The flags must agree with the row in both directions,
// so a part too many fails as well as one missing.
TEST_F(FanTest, CurvesComeInFourFormsWithTheirDefaults)
{
    const struct
    {
        const char* pPath;
        bool bProfile;
        bool bSwitch;
        bool bVariance;
        float fValue;
        float fVariance;
        bool bAdvanced;
    } rows[] = {
        {"Global Motion:Distance", true, false, false, 0.5f, 0.0f, false},
        {"Global Motion:Direction adherence", true, false, false, 0.05f, 0.0f, true},
        {"Branch Motion:Level 2:Frequency", true, false, false, 5.0f, 0.0f, false},
        {"Branch Motion:Level 1:Whip", true, true, false, 0.5f, 0.0f, true},
        {"Branch Motion:Level 2:Turbulence", false, true, false, 0.3f, 0.0f, true},
        {"Leaf Motion:Tumble 2:Twitch:Throw", true, false, false, 10.0f, 0.0f, true},
        {"Frond Motion:Ripple:Frequency", true, false, false, 0.3f, 0.0f, false},
        {"Gusting:Strength", false, false, true, 0.5f, 0.25f, false},
        {"Gusting:Duration", false, false, true, 0.0f, 0.0f, false},
    };
    for (const auto& row : rows)
    {
        CSplineProperty* pCurve = Curve(row.pPath);
        ASSERT_NE(pCurve, nullptr) << row.pPath;
        EXPECT_TRUE(pCurve->HasFlagsA(CSplineProperty::kHasValue)) << row.pPath;
        EXPECT_EQ(pCurve->HasFlagsA(CSplineProperty::kHasProfileCurve), row.bProfile) << row.pPath;
        // The flag and the curve object are checked apart, since a flag without its curve would
        // leave a caller with a null pointer.
        EXPECT_EQ(pCurve->GetProfileCurve() != nullptr, row.bProfile) << row.pPath;
        EXPECT_EQ(pCurve->HasFlagsA(CSplineProperty::kHasEnable), row.bSwitch) << row.pPath;
        EXPECT_EQ(pCurve->HasFlagsA(CSplineProperty::kHasVariance), row.bVariance) << row.pPath;
        // The wind's curves belong to no level of a tree, so none of these may ask for a parent's
        // curve.
        EXPECT_FALSE(pCurve->HasFlagsA(CSplineProperty::kHasParentCurve)) << row.pPath;
        EXPECT_FALSE(pCurve->HasFlagsB(CSplineProperty::kHasParentLevel)) << row.pPath;
        EXPECT_FLOAT_EQ(pCurve->GetCurveValue(), row.fValue) << row.pPath;
        EXPECT_FLOAT_EQ(pCurve->GetVariance(), row.fVariance) << row.pPath;
        EXPECT_EQ(pCurve->IsBasic(), !row.bAdvanced) << row.pPath;
    }
    // Having a switch does not mean that it is on: the whip keeps its value of 0.5 but starts
    // switched off.
    EXPECT_FALSE(Curve("Branch Motion:Level 1:Whip")->IsCurveEnabled());
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;
    Curve("Gusting:Strength")->GetValueClamp(fMinimum, fMaximum);
    EXPECT_EQ(fMinimum, 0.0f);
    EXPECT_EQ(fMaximum, 1.0f);
    // The duration has an open upper end, unlike the strength, which stops at 1.
    Curve("Gusting:Duration")->GetValueClamp(fMinimum, fMaximum);
    EXPECT_EQ(fMaximum, FLT_MAX);

    // The peak curve rises to 1 at 0.3 and falls to 0.2; the rise curve goes
    // from 0 to 1; the whip falls from 1 to 0.
    const struct
    {
        const char* pPath;
        float x;
        float y;
    } points[] = {{"Global Motion:Distance", 0.0f, 0.0f},       {"Global Motion:Distance", 0.3f, 1.0f},
                  {"Global Motion:Distance", 1.0f, 0.2f},       {"Global Motion:Frequency", 0.0f, 0.0f},
                  {"Global Motion:Frequency", 1.0f, 1.0f},      {"Branch Motion:Level 1:Whip", 0.0f, 1.0f},
                  {"Branch Motion:Level 1:Whip", 1.0f, 0.0f}};
    for (const auto& point : points)
        EXPECT_NEAR(Curve(point.pPath)->Evaluate(point.x, nullptr, true), point.y, 2e-3f) << point.pPath << " " << point.x;
}

// A property is disabled when its mask and the current style have a bit in common. Mask 33 is 1 +
// 32, so it disables under No wind and Fastest: 33 & 32 is 32, but 33 & 64 is 0, and Fast leaves
// the property enabled. Mask 0 never disables, which keeps the style itself open to change.
TEST_F(FanTest, StyleMasksDisableUnderEveryStyleThatSharesABit)
{
    // Without the shader preview only the masks and the lock decide.
    LoseShaderPreview();
    // The larger masks are sums too: 489 is 1 + 8 + 32 + 64 + 128 + 256, every style but Custom;
    // 481 is the same without Palm's 8; 225 is 1 + 32 + 64 + 128 and so leaves Palm, Custom and
    // Best.
    const struct
    {
        const char* pPath;
        int nMask;
    } rows[] = {{"Presets:Style", 0},
                {"Settings:Enabled", 1},
                {"Settings:Strength", 1},
                {"Branch Motion:Level 1:Distance", 1},
                {"Branch Motion:Level 2:Distance", 489},
                {"Branch Motion:Level 1:Whip", 481},
                {"Branch Motion:Level 1:Style", 489},
                {"Leaf Motion:Group", 1},
                {"Leaf Motion:Ripple 1:Distance", 33},
                {"Leaf Motion:Tumble 2:Flip", 225},
                {"Leaf Motion:Enabled", 489},
                {"Frond Motion:Ripple:Tile", 481},
                {"Gusting:Duration", 1}};
    for (const auto& row : rows)
    {
        ZelProperty* pProperty = Prop(row.pPath);
        EXPECT_EQ(Fan().GetStyleMask(pProperty), row.nMask) << row.pPath;
        for (int nStyle : kAllStyles)
        {
            // The style is changed for real and not just passed in, so the check covers the way
            // from the style property to the enabled state.
            SetStyle(nStyle);
            EXPECT_EQ(Fan().IsPropertyEnabled(pProperty), (row.nMask & nStyle) == 0) << row.pPath << " " << nStyle;
        }
    }
}

// Walks the whole table under every style and picks out the properties with mask 489. It finds
// them by mask and not by name, so a property that gains or loses this mask changes the count at
// the end.
TEST_F(FanTest, CustomOnlyPropertiesAreOfferedOnlyUnderTheCustomStyle)
{
    LoseShaderPreview();
    int nCustomOnly = 0;
    for (int nStyle : kAllStyles)
    {
        SetStyle(nStyle);
        for (int i = 0; i < kFanPropertyCount; ++i)
        {
            ZelProperty* pProperty = Fan().GetWindProperty(i);
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix. The rolling properties are left out because their lock can disable them
            // under Custom as well.
            if (Fan().GetStyleMask(pProperty) != 489 || std::string(pProperty->GetName()).rfind("Rolling:", 0) == 0)
                continue;
            // Counted in the Custom pass alone; otherwise each property would be counted once for
            // each of the seven styles.
            nCustomOnly += nStyle == CFan::kStyleCustom ? 1 : 0;
            EXPECT_EQ(Fan().IsPropertyEnabled(pProperty), nStyle == CFan::kStyleCustom)
                << pProperty->GetName() << " " << nStyle;
        }
    }
    // Both levels' style and oscillation style with the rest of level 2,
    // leaf motion's switch with five of each group, the frond style.
    EXPECT_EQ(nCustomOnly, 11 + 11 + 1);
}

// Checks that a new model is already consistent: the style is applied to the switches, the wind
// state is filled, and yet no shader is marked for a rebuild and nothing is written to the
// console. Here the shader preview is left as it is, unlike in the two tests before.
TEST_F(FanTest, ANewModelHasItsWindOffUnderNoWindWithEveryMaskedPropertyDisabled)
{
    EXPECT_FALSE(Fan().IsWindEnabled());
    EXPECT_FALSE(m_model.GetCompute().IsWindActive());
    EXPECT_EQ(Int("Presets:Style"), CFan::kStyleNoWind);
    EXPECT_FALSE(Bool("Global Motion:Enabled")) << "the No wind style is applied";
    EXPECT_EQ(Int("Branch Motion:Level 1:Style"), 0);
    EXPECT_FALSE(Bool("Leaf Motion:Enabled"));
    EXPECT_TRUE(Fan().IsRollingLocked());
    EXPECT_FALSE(m_model.GetBatches().AreShadersDirty()) << "a new model's wind marks nothing stale";
    // A wind state that was never filled would fail here and at the strength below, before any
    // frame or property change has had a chance to fill it.
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_abOptions[kGlobalPreserveShape], 1)
        << "the option bytes are filled";
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_fTargetStrength, 0.25f) << "and the wind parameters";
    EXPECT_EQ(m_app.CountConsole("<"), 0u);
    for (int i = 0; i < kFanPropertyCount; ++i)
    {
        ZelProperty* pProperty = Fan().GetWindProperty(i);
        // Properties without a mask, such as the style, are passed over. The masks listed in the
        // test above all contain bit 1, the No wind style, so their properties have to be disabled
        // here.
        if (Fan().GetStyleMask(pProperty) != 0)
        {
            EXPECT_FALSE(Fan().IsPropertyEnabled(pProperty)) << pProperty->GetName();
        }
    }
    // Fan and light share a class id; their type names tell them apart.
    EXPECT_EQ(Fan().GetClassId(), m_model.GetLight()->GetClassId());
    EXPECT_STREQ(Fan().GetTypeName(), "Fan");
    EXPECT_STREQ(Fan().GetName(), "Fan");
    EXPECT_STRNE(m_model.GetLight()->GetTypeName(), Fan().GetTypeName());
}
