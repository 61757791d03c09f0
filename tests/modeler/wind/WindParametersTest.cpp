// The wind parameter record built from the wind object, and the wind
// option bytes.

#include "FanTestFixture.h"

#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "wind/WindOption.h"
#include "wind/WindSimulationState.h"

#include <cstring>

namespace
{
// Adds a wind state apart from the one in the model, so a test can rebuild it at will and compare
// the two.
class WindRecord : public FanTest
{
protected:
    // A state of its own, built from the fan after the edits.
    const WindParameters& Build()
    {
        Fan().BuildWindParameters(m_state);
        // The reference points into the shared state, so another build changes what an earlier
        // result shows.
        return m_state.m_sParameters;
    }
    // The variance defaults to zero, which leaves the plain value with no spread around it.
    void SetCurve(const std::string& strPath, float fValue, float fVariance = 0.0f)
    {
        CSplineProperty* pCurve = Curve(strPath);
        pCurve->SetCurveValue(fValue);
        pCurve->SetVariance(fVariance);
        pCurve->Changed();
    }
    // Turns a sample index from 0 to 9 into a position from 0 to 1, both ends included; index 3
    // reads the profile at 0.333.
    float Profile(const std::string& strPath, int i) { return Curve(strPath)->Evaluate(float(i) / 9.0f, nullptr, true); }

    WindSimulationState m_state;
};
} // namespace

TEST_F(WindRecord, FreshRecordHoldsTheDefaults)
{
    const WindParameters p;
    EXPECT_EQ(p.m_fStrengthResponse, 5.0f);
    EXPECT_EQ(p.m_fDirectionResponse, 2.5f);
    EXPECT_EQ(p.m_fHeight, 50.0f);
    EXPECT_EQ(p.m_fHeightExponent, 2.0f);
    EXPECT_EQ(p.m_asBranch[1].m_fTwitch, 0.75f);
    EXPECT_EQ(p.m_asLeaf[1].m_fTwitchSharpness, 20.0f);
    EXPECT_EQ(p.m_fFrondRippleTile, 10.0f);
    EXPECT_EQ(p.m_fGustDurationMax, 4.0f);
    for (const WindCurve& curve : p.m_asOscillation)
        for (float f : curve.m_afSamples)
            EXPECT_EQ(f, 0.0f);
    // The record's last field is the 326th float.
    EXPECT_EQ(reinterpret_cast<const float*>(&p)[325], p.m_fGustFallScalar);
    // Together with the check above, this pins the record as one flat run of floats from index 0
    // to 325. A field added or removed in between moves the last index and fails the test.
    EXPECT_EQ(reinterpret_cast<const float*>(&p)[0], p.m_fStrengthResponse);
}

TEST_F(WindRecord, CurvesAreSampledWithTheirScalars)
{
    // The three scalars are all different, so a curve multiplied by the wrong one gives a wrong
    // number and cannot pass by chance.
    Prop("Settings:Scalars:Distance")->SetFloat(2.0f);
    Prop("Settings:Scalars:Frequency")->SetFloat(3.0f);
    Prop("Settings:Scalars:Direction adherence")->SetFloat(4.0f);
    // The preset must give a straight rise from 0 to 1, since the whip check below uses i/9 in
    // place of the profile.
    Curve("Branch Motion:Level 1:Whip")->EnableProfileSpline()->SetPreset(3);
    const WindParameters& p = Build();
    // Pi divided by 180, for the curves that are edited in degrees and stored in radians.
    const float kDeg = 0.017453292f;
    for (int i = 0; i < 10; ++i)
    {
        // Each sample is scalar times curve value times profile. Here the distance scalar is 2 and
        // the curve's value 0.5.
        EXPECT_FLOAT_EQ(p.m_sGlobalDistance.m_afSamples[i], 2.0f * 0.5f * Profile("Global Motion:Distance", i)) << i;
        EXPECT_FLOAT_EQ(p.m_asOscillation[kOscillationBranch2].m_afSamples[i],
                        3.0f * 5.0f * Profile("Branch Motion:Level 2:Frequency", i));
        EXPECT_FLOAT_EQ(p.m_asOscillation[kOscillationLeafTwitch2].m_afSamples[i],
                        3.0f * 0.3f * Profile("Leaf Motion:Tumble 2:Twitch:Frequency", i));
        EXPECT_FLOAT_EQ(p.m_asBranch[0].m_sDirectionAdherence.m_afSamples[i],
                        4.0f * 0.1f * Profile("Branch Motion:Level 1:Direction adherence", i));
        // The flip follows the distance scalar and is converted as well: 2 times 5 degrees is 10
        // degrees, so a full profile would store 0.1745.
        EXPECT_FLOAT_EQ(p.m_asLeaf[1].m_sTumbleFlip.m_afSamples[i], 2.0f * kDeg * 5.0f * Profile("Leaf Motion:Tumble 2:Flip", i));
        // The whip is not scaled: value times profile alone.
        EXPECT_FLOAT_EQ(p.m_asBranch[0].m_sWhip.m_afSamples[i], 0.5f * float(i) / 9.0f) << i;
    }
    EXPECT_EQ(p.m_sGlobalDistance.m_afSamples[0], 0.0f);
    // The default profile ends near 0.2, so the last sample is 2 * 0.5 * 0.2 = 0.2.
    EXPECT_NEAR(p.m_sGlobalDistance.m_afSamples[9], 2.0f * 0.5f * 0.2f, 1e-3f);
    // Single numbers are scaled like the curves: the twitch by distance to 1.5, its frequency
    // scale by frequency to 0.9.
    EXPECT_FLOAT_EQ(p.m_asBranch[1].m_fTwitch, 2.0f * 0.75f);
    EXPECT_FLOAT_EQ(p.m_asBranch[1].m_fTwitchFrequencyScale, 3.0f * 0.3f);
    EXPECT_FLOAT_EQ(p.m_asLeaf[0].m_fLeewardScalar, 0.5f);
    // This value and the two below differ from those of a fresh record (2, 5 and 10), which shows
    // that they were read from the fan.
    EXPECT_FLOAT_EQ(p.m_fHeightExponent, 1.75f);
    EXPECT_FLOAT_EQ(p.m_fStrengthResponse, 6.0f);
    EXPECT_FLOAT_EQ(p.m_fFrondRippleTile, 30.0f);
}

TEST_F(WindRecord, GustsTurbulenceAndRollingNoise)
{
    Prop("Gusting:Enabled")->SetBool(false);
    // A frequency other than zero, so that the zero found in the record can only come from gusting
    // being switched off.
    Prop("Gusting:Frequency")->SetFloat(0.8f);
    SetCurve("Gusting:Strength", 0.3f, 0.1f);
    SetCurve("Gusting:Duration", 2.0f, 0.5f);
    SetCurve("Branch Motion:Level 2:Turbulence", 0.6f);
    // With a distance scalar of 5, a turbulence that was wrongly scaled would come out as 3 and
    // not 0.6.
    Prop("Settings:Scalars:Distance")->SetFloat(5.0f);
    Prop("Rolling:Noise:Density")->SetFloat(5.0f);
    Prop("Rolling:Noise:Speed")->SetFloat(1.0f);
    const WindParameters& p = Build();
    EXPECT_EQ(p.m_fGustFrequency, 0.0f) << "gusting is off";
    // Value and variance become a range: 0.3 with 0.1 gives 0.2 to 0.4, and 2 with 0.5 gives 1.5
    // to 2.5.
    EXPECT_FLOAT_EQ(p.m_fGustStrengthMin, 0.2f);
    EXPECT_FLOAT_EQ(p.m_fGustStrengthMax, 0.4f);
    EXPECT_FLOAT_EQ(p.m_fGustDurationMin, 1.5f);
    EXPECT_FLOAT_EQ(p.m_fGustDurationMax, 2.5f);
    EXPECT_FLOAT_EQ(p.m_asBranch[1].m_fTurbulence, 0.6f) << "the value alone, unscaled";
    // The noise settings are converted on the way: a density of 5 is stored as 0.005 and a speed
    // of 1 as 60.
    EXPECT_FLOAT_EQ(p.m_fNoiseSize, 0.005f);
    EXPECT_FLOAT_EQ(p.m_fNoiseSpeed, 60.0f);
    EXPECT_FLOAT_EQ(p.m_fBranchVerticalOffset, -0.5f);

    Prop("Gusting:Enabled")->SetBool(true);
    // Switching gusting back on brings the frequency back, so the property itself was never
    // changed.
    EXPECT_FLOAT_EQ(Build().m_fGustFrequency, 0.8f);
}

TEST_F(WindRecord, HeightComesFromTheModelsBox)
{
    // The order of these steps matters, because every build writes into the same state and an
    // empty box leaves the height from the step before.
    EXPECT_EQ(Build().m_fHeight, 50.0f) << "an empty box keeps the fresh state's height";
    m_model.SetBounds(ZelBox(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 12.5f));
    EXPECT_EQ(Build().m_fHeight, 12.5f);
    m_model.SetBounds(ZelBox());
    EXPECT_EQ(Build().m_fHeight, 12.5f) << "kept";
    m_model.SetBounds(ZelBox(-1.0f, -1.0f, -3.0f, 1.0f, 1.0f, 0.0f));
    // The height is the top of the box and not its extent. This box reaches from -3 to 0, so
    // measuring its extent would have given 3.
    EXPECT_EQ(Build().m_fHeight, 0.0f) << "a tree at or below the ground";
}

TEST_F(WindRecord, TheRotationGivesTheTargetDirectionAndTheStrengthTheTargetStrength)
{
    Prop("Settings:Strength")->SetFloat(0.6f);
    // Turning the x axis by 90 degrees about z gives (cos 90, sin 90) = (0, 1).
    Fan().SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 90.0f));
    Build();
    EXPECT_NEAR(m_state.m_vTargetDirection.x, 0.0f, 1e-6f);
    EXPECT_NEAR(m_state.m_vTargetDirection.y, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m_state.m_fTargetStrength, 0.6f);

    // The model's own state follows the rotation at once.
    Fan().SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 180.0f));
    // No build is made here: setting the rotation alone must update the model's state, with x =
    // cos 180 = -1.
    EXPECT_NEAR(m_model.GetCompute().GetWindState().m_vTargetDirection.x, -1.0f, 1e-6f);

    // A degenerate matrix passes a zero direction, unnormalised.
    ZelMatrix4 zero;
    for (int i = 0; i < 16; ++i)
        zero[i] = 0.0f;
    const ZelVector3 none = WindDirectionOf(zero);
    EXPECT_EQ(none, ZelVector3());
    ZelMatrix4 scaled;
    scaled[0] = 3.0f;
    // A stretched axis is brought back to length one: (3, 0, 0) divided by 3.
    EXPECT_EQ(WindDirectionOf(scaled), ZelVector3(1.0f, 0.0f, 0.0f));
    // A zero vector must be stored as it is, since dividing by its length would fill the direction
    // with invalid numbers.
    m_state.SetDirection(none);
    EXPECT_EQ(m_state.m_vTargetDirection, ZelVector3());
}

TEST_F(WindRecord, OptionsAreRecomputedAndAChangeIsNotifiedOnce)
{
    SetStyle(CFan::kStyleBest);
    // Options are 0 or 1, so a 7 left in any byte shows one that was not written. It also
    // guarantees that the update finds a change.
    std::memset(m_state.m_abOptions, 7, sizeof(m_state.m_abOptions));
    EXPECT_TRUE(Fan().UpdateWindOptions(m_state, false));
    const int expected[kWindOptionCount] = {1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1,
                                            1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < kWindOptionCount; ++i)
        EXPECT_EQ(m_state.m_abOptions[i], expected[i]) << GetWindOptionMacro(i);

    // Leaves off switch every leaf option off; a group is not an option.
    Prop("Leaf Motion:Enabled")->SetBool(false);
    Prop("Leaf Motion:Group")->SetInt(1);
    Fan().UpdateWindOptions(m_state, false);
    // Walks the leaf options as one unbroken range, so their enumerators have to stay next to each
    // other, between these two.
    for (int i = kLeafRippleVertexNormal1; i <= kLeafOcclusion2; ++i)
        EXPECT_EQ(m_state.m_abOptions[i], 0) << GetWindOptionMacro(i);

    // Both flags are cleared first, so that a set flag can only come from the call under test.
    m_model.GetBatches().SetShadersDirty(false);
    m_model.GetDrawState().SetAllBatchesDirty(false);
    EXPECT_FALSE(Fan().UpdateWindOptions(m_state, true)) << "unchanged";
    EXPECT_FALSE(m_model.GetBatches().AreShadersDirty());
    EXPECT_FALSE(m_model.GetDrawState().AreAllBatchesDirty());

    Prop("Rolling:Enabled")->SetBool(true);
    Fan().UpdateProperties(); // the model's own state takes the change first
    m_model.GetBatches().SetShadersDirty(false);
    m_model.GetDrawState().SetAllBatchesDirty(false);
    // Read after the fan's own update, which may ask for a view update too; only the request of
    // the next call is to be counted.
    const int nUpdates = m_app.ViewUpdateRequests();
    EXPECT_TRUE(Fan().UpdateWindOptions(m_state, true));
    EXPECT_EQ(m_app.ViewUpdateRequests(), nUpdates + 1);
    EXPECT_TRUE(m_model.GetBatches().AreShadersDirty());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_EQ(m_state.m_abOptions[kRolling], 1);
    m_model.GetBatches().SetShadersDirty(false);
    // The state already holds the new options, so the same call reports no change and leaves the
    // shaders alone.
    EXPECT_FALSE(Fan().UpdateWindOptions(m_state, true));
    EXPECT_FALSE(m_model.GetBatches().AreShadersDirty());

    // The object's own reaction reaches the model's state.
    Prop("Rolling:Enabled")->SetBool(false);
    // This goes through the fan's normal update and not through the test's own state, so the byte
    // checked next is the model's.
    Fan().UpdateProperties();
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_abOptions[kRolling], 0);
    EXPECT_TRUE(m_model.GetBatches().AreShadersDirty());
}

TEST_F(WindRecord, OptionNamesForShadersAndFiles)
{
    // Each row ties an option to its shader macro and its XML name. The two follow different word
    // orders, so neither can be built from the other by changing case.
    const struct
    {
        int nOption;
        const char* pMacro;
        const char* pXml;
    } rows[] = {{kGlobalWind, "GLOBAL_WIND", "GlobalWind"},
                {kBranchSimple1, "BRANCH_1_SIMPLE", "BranchSimple1"},
                {kBranchOscillationComplex2, "BRANCH_2_OSC_COMPLEX", "BranchOscillationComplex2"},
                {kLeafRippleVertexNormal2, "LEAF_RIPPLE_VERTEX_NORMAL_2", "LeafRippleVertexNormal2"},
                {kFrondRippleAdjustLighting, "FROND_RIPPLE_ADJUST_LIGHTING", "FrondRippleAdjustLighting"},
                {kRolling, "ROLLING", "Rolling"}};
    for (const auto& row : rows)
    {
        EXPECT_STREQ(GetWindOptionMacro(row.nOption), row.pMacro);
        EXPECT_STREQ(GetWindOptionXmlName(row.nOption), row.pXml);
    }
    // One past the last option and one before the first: both give an empty string and not null,
    // so callers may use the result as text.
    EXPECT_STREQ(GetWindOptionMacro(kWindOptionCount), "");
    EXPECT_STREQ(GetWindOptionMacro(-1), "");
}
