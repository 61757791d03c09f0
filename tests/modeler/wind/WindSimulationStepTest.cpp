// The wind simulation: eases, transitions, gusts, curve reading, the frame
// record in both columns, the random source and the queries.

#include "wind/WindEase.h"
#include "wind/WindSimulationState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Steps wind states through chosen times and compares the state and the 62 floats of the frame
// record with values worked out by hand. The helpers fill the curves with linear ramps, which
// makes any interpolated reading easy to predict and tells the curves apart. Update drives nearly
// all of it: it takes the time step from the last time, eases strength and direction, adds gusts,
// advances phases and offset, and writes the record. Parameters, strength and seed have to be set
// before the first Update, because that call fixes the starting time.
typedef WindFrameValues V;

// A curve rising from a at sample 0 by d per sample.
WindCurve Ramp(float a, float d)
{
    // A ramp is linear, so reading it between two samples gives exactly a + d * position, and the
    // expected values need no knowledge of the neighbouring samples.
    WindCurve curve;
    for (int i = 0; i < WindCurve::kSampleCount; ++i)
        curve.m_afSamples[i] = a + d * static_cast<float>(i);
    return curve;
}

// Every curve of the record a distinct ramp, every oscillation rate 1..
WindParameters RampedParameters()
{
    // The starting values are spread out so that reading the wrong curve gives a visibly wrong
    // number. Oscillation k starts at 1 + k and rises by 0.5 per sample.
    WindParameters p;
    for (int k = 0; k < kOscillationCount; ++k)
        p.m_asOscillation[k] = Ramp(1.0f + static_cast<float>(k), 0.5f);
    p.m_sGlobalDistance = Ramp(10.0f, 1.0f);
    p.m_sGlobalDirectionAdherence = Ramp(20.0f, 1.0f);
    for (int n = 0; n < 2; ++n)
    {
        // The base tells the two groups apart: 100 for the first and 200 for the second. At
        // position 4.5 the branch distances read 105.5 and 205.5.
        const float o = 100.0f * static_cast<float>(n + 1);
        p.m_asBranch[n].m_sDistance = Ramp(o + 1.0f, 1.0f);
        p.m_asBranch[n].m_sDirectionAdherence = Ramp(o + 20.0f, 1.0f);
        p.m_asBranch[n].m_sWhip = Ramp(o + 40.0f, 1.0f);
        p.m_asLeaf[n].m_sRippleDistance = Ramp(o + 50.0f, 1.0f);
        p.m_asLeaf[n].m_sTumbleFlip = Ramp(o + 60.0f, 1.0f);
        p.m_asLeaf[n].m_sTumbleTwist = Ramp(o + 70.0f, 1.0f);
        p.m_asLeaf[n].m_sTumbleDirectionAdherence = Ramp(o + 80.0f, 1.0f);
        p.m_asLeaf[n].m_sTwitchThrow = Ramp(o + 90.0f, 1.0f);
    }
    p.m_sFrondRippleDistance = Ramp(30.0f, 1.0f);
    return p;
}

// A state that sits at the given combined strength from time 0 on.
WindSimulationState SteadyState(float fStrength)
{
    WindSimulationState state;
    state.m_cRandom.Seed(1);
    WindParameters p = RampedParameters();
    // A response of 0 gives the strength transition no length, so the first Update already sees
    // the full strength. It must be in place before SetStrength, which computes the end time from
    // it.
    p.m_fStrengthResponse = 0.0f;
    state.SetParameters(p);
    state.SetStrength(fStrength);
    return state;
}

bool SameValues(const WindFrameValues& a, const WindFrameValues& b)
{
    // Compares bits, not numbers, so replayed states have to agree exactly, and even 0 and -0
    // would count as different.
    return std::memcmp(a.m_afValues, b.m_afValues, sizeof(a.m_afValues)) == 0;
}
} // namespace

TEST(WindEase, RunsFromNearZeroToNearOneThroughAHalf)
{
    // The two end values add up to 1 and neither end is reached. An eased transition therefore
    // finishes at about 0.9975 of its way, and later tests multiply by WindEase(1) for that
    // reason.
    EXPECT_NEAR(WindEase(0.0f), 0.00247f, 1e-5f);
    EXPECT_NEAR(WindEase(1.0f), 0.99753f, 1e-5f);
    EXPECT_FLOAT_EQ(WindEase(0.5f), 0.5f);
    // The second argument is the share of the plain, linear value. 0 gives the pure ease, and 0.5
    // gives the mean of the two. At t = 0.5 both parts are 0.5, so the share makes no difference.
    EXPECT_FLOAT_EQ(WindBlendEase(0.5f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(WindBlendEase(0.25f, 0.0f), WindEase(0.25f));
    EXPECT_FLOAT_EQ(WindBlendEase(1.0f, 0.5f), (1.0f + WindEase(1.0f)) * 0.5f);
}

TEST(WindSimulation, TheRecordsHaveTheirSizes)
{
    // A field added to either record, or padding between fields, changes these totals. The frame
    // record is also addressed by plain index in the tests below.
    EXPECT_EQ(326u * sizeof(float), sizeof(WindParameters));
    EXPECT_EQ(62u * sizeof(float), sizeof(WindFrameValues));
}

TEST(WindSimulation, AFreshStatesFirstStepAdvancesNothing)
{
    // The last time is still -1 here. The first Update must take 7 as its starting time and not
    // step over the 8 seconds in between.
    WindSimulationState state = SteadyState(0.5f);
    // A very high gust frequency makes a gust likely as soon as any time passes, which gives the
    // check for no gust some force.
    state.m_sParameters.m_fGustFrequency = 100.0f;
    WindFrameValues out;
    state.Update(true, 7.0f, out);
    EXPECT_EQ(0.0f, state.m_fTimeStep);
    EXPECT_EQ(7.0f, state.m_fLastTime);
    for (float fPhase : state.m_afPhases)
        EXPECT_EQ(0.0f, fPhase);
    EXPECT_EQ(0.0f, state.m_afRollingOffset[0]);
    EXPECT_EQ(0.0f, state.m_fGustStrength) << "no gust starts without a time step";

    // The second step advances each phase by its rate at W = 0.5 times dt.
    state.m_sParameters.m_fGustFrequency = 0.0f;
    state.Update(true, 7.5f, out);
    EXPECT_FLOAT_EQ(0.5f, state.m_fTimeStep);
    // The rate is 1 + 2.25 = 3.25 and half a second passes, so the phase is 1.625.
    EXPECT_FLOAT_EQ((1.0f + 4.5f * 0.5f) * 0.5f, state.m_afPhases[kOscillationGlobal]);
    EXPECT_FLOAT_EQ((10.0f + 4.5f * 0.5f) * 0.5f, state.m_afPhases[kOscillationFrondRipple]);
}

TEST(WindSimulation, WindOffWritesTheOffColumnAndAdvancesNothing)
{
    WindSimulationState state = SteadyState(0.5f);
    state.m_sParameters.m_fHeight = 4.0f;
    WindFrameValues out;
    // Two running steps come first: the first one only sets the clock, the second gives the phases
    // a real value that the step without wind could spoil.
    state.Update(true, 1.0f, out);
    state.Update(true, 2.0f, out);
    const WindSimulationState before = state;
    // Filling the record with a value that is not expected anywhere shows that the off column
    // writes every entry and does not rely on what was there.
    for (float& f : out.m_afValues)
        f = -7.0f;
    state.Update(false, 5.0f, out);

    EXPECT_EQ(5.0f, state.m_fLastTime) << "the clock moves";
    EXPECT_EQ(3.0f, state.m_fTimeStep);
    EXPECT_EQ(0, std::memcmp(before.m_afPhases, state.m_afPhases, sizeof(state.m_afPhases)));
    EXPECT_EQ(before.m_afRollingOffset[0], state.m_afRollingOffset[0]);
    EXPECT_EQ(before.m_fCurrentStrength, state.m_fCurrentStrength);

    const WindParameters& p = state.m_sParameters;
    float expected[V::kCount] = {};
    // With the wind off the record is zero except for the entries set here. The inverse height is
    // 1 although the height is 4, which would give 0.25 in the running column.
    expected[0] = 1.0f;
    expected[V::kInverseHeight] = 1.0f;
    expected[V::kHeightExponent] = 1.0f;
    expected[35] = 1.0f;
    expected[45] = 1.0f;
    expected[49] = 1.0f;
    // These eight parameters go unchanged to entries 50 to 57. Entries 58 and 59, which carry the
    // rolling offset while the wind runs, stay 0.
    const float afSame[] = {p.m_fNoiseSize,      p.m_fNoiseTwist,     p.m_fNoiseTurbulence, p.m_fNoisePeriod,
                            p.m_fLeafRippleMin,  p.m_fLeafTumbleMin,  p.m_fBranchFieldMin,  p.m_fBranchRipple};
    for (int i = 0; i < 8; ++i)
        expected[50 + i] = afSame[i];
    expected[60] = p.m_fBranchLightingAdjust;
    expected[61] = p.m_fBranchVerticalOffset;
    for (int i = 0; i < V::kCount; ++i)
        EXPECT_EQ(expected[i], out.m_afValues[i]) << "index " << i;
}

TEST(WindSimulation, TheRunningColumnReadsEveryCurveAtTheCombinedStrength)
{
    // W = 0.5: curve position 4.5, so a ramp a + d i reads a + 4.5 d.
    WindSimulationState state = SteadyState(0.5f);
    WindParameters& p = state.m_sParameters;
    p.m_fHeight = 4.0f;
    p.m_asLeaf[0].m_fTwitchSharpness = 3.0f;
    state.m_abOptions[kBranchDirectional2] = 1;
    state.m_fMaxLevel1Length = 2.0f;
    state.SetWindAnchor(ZelVector3(1.0f, 2.0f, 3.0f));
    WindFrameValues out;
    state.Update(true, 1.0f, out);
    // The first call has no time step. This one lasts a second, so the phases and the rolling
    // offset below come entirely from it.
    state.Update(true, 2.0f, out);
    const float* v = out.m_afValues;
    auto at = [](float a) { return a + 4.5f; };

    EXPECT_FLOAT_EQ(1.0f, v[0]);
    EXPECT_FLOAT_EQ(0.5f, v[3]);
    // The anchor starts at x = 1 and the wind blows along +x, so a trunk length of 2 puts it at 3
    // while y keeps its 2.
    EXPECT_FLOAT_EQ(3.0f, v[4]) << "anchor moved by the trunk length along the wind";
    EXPECT_FLOAT_EQ(2.0f, v[5]);
    EXPECT_FLOAT_EQ(0.25f, v[V::kInverseHeight]);
    EXPECT_FLOAT_EQ(at(10.0f), v[8]);
    EXPECT_FLOAT_EQ(at(20.0f), v[11]);
    EXPECT_FLOAT_EQ(at(101.0f), v[13]);
    EXPECT_FLOAT_EQ(at(201.0f), v[15]);
    EXPECT_FLOAT_EQ(at(120.0f), v[17]) << "option 3 off: not scaled";
    // 224.5 * 2 = 449. The option for the other level is off, so its entry above keeps the plain
    // curve value of 124.5.
    EXPECT_FLOAT_EQ(at(220.0f) * 2.0f, v[19]) << "option 9 on: times the trunk length";
    EXPECT_FLOAT_EQ(at(140.0f), v[24]);
    EXPECT_FLOAT_EQ(at(240.0f), v[25]);
    EXPECT_FLOAT_EQ(at(150.0f), v[27]);
    EXPECT_FLOAT_EQ(at(160.0f), v[29]);
    EXPECT_FLOAT_EQ(at(170.0f), v[30]);
    EXPECT_FLOAT_EQ(at(180.0f), v[31]);
    EXPECT_FLOAT_EQ(at(190.0f), v[32]);
    const float fTwitch1 = 6.0f + 0.5f * 4.5f; // LeafTwitch1 is the sixth oscillation curve
    // The rate is 8.25, so the entry is 30 / 8.25, about 3.64. Dividing by the rate is why a rate
    // of 0 needs a rule of its own, tested further down.
    EXPECT_FLOAT_EQ(10.0f * 3.0f / fTwitch1, v[33]);
    EXPECT_FLOAT_EQ(state.m_afPhases[kOscillationLeafTwitch1], v[34]);
    EXPECT_FLOAT_EQ(at(250.0f), v[37]);
    EXPECT_FLOAT_EQ(at(290.0f), v[42]);
    EXPECT_FLOAT_EQ(state.m_afPhases[kOscillationLeafTumble2], v[38]);
    EXPECT_FLOAT_EQ(state.m_afPhases[kOscillationFrondRipple], v[46]);
    EXPECT_FLOAT_EQ(at(30.0f), v[47]);
    EXPECT_FLOAT_EQ(p.m_fNoiseSpeed * 0.5f, v[58]) << "rolling offset along x";
    EXPECT_FLOAT_EQ(0.0f, v[59]);
}

TEST(WindSimulation, CurvesReadTheirEndsAtFullAndNoStrength)
{
    for (float fStrength : {0.0f, 1.0f})
    {
        WindSimulationState state = SteadyState(fStrength);
        WindFrameValues out;
        state.Update(true, 1.0f, out);
        // Full strength lands exactly on the last sample, 9, and must give it without reading past
        // the array. For the global distance that is 10 + 9 = 19, against 10 at no strength.
        const int nSample = fStrength == 1.0f ? 9 : 0;
        EXPECT_EQ(state.m_sParameters.m_sGlobalDistance.m_afSamples[nSample], out.m_afValues[V::kGlobalDistance]);
        EXPECT_EQ(state.m_sParameters.m_sFrondRippleDistance.m_afSamples[nSample],
                  out.m_afValues[V::kFrondRippleDistance]);
    }
}

TEST(WindSimulation, DivisionsByZeroGiveFixedValues)
{
    // Height 0 gives 1; a twitch rate of 0 gives a sharpness value of 0.
    WindSimulationState state = SteadyState(0.0f);
    state.m_sParameters.m_fHeight = 0.0f;
    state.m_sParameters.m_asOscillation[kOscillationLeafTwitch1] = WindCurve();
    state.m_sParameters.m_asOscillation[kOscillationLeafTwitch2] = WindCurve();
    WindFrameValues out;
    state.Update(true, 1.0f, out);
    EXPECT_EQ(1.0f, out.m_afValues[V::kInverseHeight]);
    EXPECT_EQ(0.0f, out.m_afValues[33]);
    EXPECT_EQ(0.0f, out.m_afValues[43]);
    // An infinity or NaN in any entry would spread through whatever is calculated from the record,
    // so the whole record is checked, not just the three divisions.
    for (float f : out.m_afValues)
        EXPECT_TRUE(std::isfinite(f));
}

TEST(WindSimulation, TimeGoingBackMovesPhasesAndOffsetBack)
{
    WindSimulationState state = SteadyState(1.0f);
    WindFrameValues out;
    state.Update(true, 0.0f, out);
    // Two seconds forward and then one second back leaves half of the phase and half of the
    // offset. This holds because the time step keeps its sign and the rates stay constant at full
    // strength.
    state.Update(true, 2.0f, out);
    const float fPhase = state.m_afPhases[kOscillationBranch1];
    const float fOffset = state.m_afRollingOffset[0];
    ASSERT_GT(fPhase, 0.0f);
    state.Update(true, 1.0f, out);
    EXPECT_FLOAT_EQ(-1.0f, state.m_fTimeStep);
    EXPECT_FLOAT_EQ(fPhase / 2.0f, state.m_afPhases[kOscillationBranch1]);
    EXPECT_FLOAT_EQ(fOffset / 2.0f, state.m_afRollingOffset[0]);
    // A time below 0 counts as 0.
    state.Update(true, -3.0f, out);
    // Holding the clock at 0 also keeps it away from -1, the value of a state that has not run
    // yet.
    EXPECT_EQ(0.0f, state.m_fLastTime);
}

TEST(WindSimulation, AStrengthTransitionEasesOverItsResponseTime)
{
    WindSimulationState state;
    WindFrameValues out;
    // A step before the request sets the clock to 10, the time from which the transition starts.
    state.Update(true, 10.0f, out);
    state.SetStrength(0.25f);
    EXPECT_FLOAT_EQ(13.125f, state.m_fStrengthEndTime) << "10 + 5/2 + 0.25 * 5/2";
    EXPECT_EQ(10.0f, state.m_fStrengthStartTime);

    // The transition lasts 3.125 seconds. At its middle the ease is 0.5, and half of 0.25 is
    // 0.125.
    state.Update(true, 10.0f + 3.125f / 2.0f, out);
    EXPECT_FLOAT_EQ(0.125f, state.m_fCurrentStrength) << "half way at the middle";
    state.Update(true, 20.0f, out);
    // Past the end the progress stops at 1, but the ease stops short of it, so the strength
    // settles near 0.2494 and not at 0.25.
    EXPECT_FLOAT_EQ(0.25f * WindEase(1.0f), state.m_fCurrentStrength);
    float fTarget = 0.0f, fCurrent = 0.0f;
    state.GetStrengths(fTarget, fCurrent);
    EXPECT_EQ(0.25f, fTarget);
    EXPECT_EQ(state.m_fCurrentStrength, fCurrent);

    // The same target as the eased strength changes nothing.
    const float fEnd = state.m_fStrengthEndTime;
    // The eased value has to be passed here, because SetStrength compares with the current
    // strength and not with the target of 0.25.
    state.SetStrength(state.m_fCurrentStrength);
    EXPECT_EQ(fEnd, state.m_fStrengthEndTime);
}

TEST(WindSimulation, WithoutResponseTimeStrengthAndDirectionJump)
{
    WindSimulationState state;
    state.m_sParameters.m_fStrengthResponse = 0.0f;
    state.m_sParameters.m_fDirectionResponse = 0.0f;
    WindFrameValues out;
    state.Update(true, 1.0f, out);
    state.SetStrength(0.75f);
    state.SetDirection(ZelVector3(0.0f, 1.0f, 0.0f));
    // The clock does not move between the two calls, so the jump has to happen with a time step of
    // 0 and a transition without length.
    state.Update(true, 1.0f, out);
    EXPECT_EQ(0.75f, state.m_fCurrentStrength);
    EXPECT_NEAR(1.0f, state.m_vCurrentDirection.y, 1e-5f);
}

TEST(WindSimulation, TurningToTheOppositeDirectionSnapsAtTheMidpoint)
{
    WindSimulationState state;
    WindFrameValues out;
    state.Update(true, 10.0f, out);
    // The sum of two opposite directions is zero, so there is no midpoint to turn through. The
    // state holds the old direction for the first half and the new one for the second.
    state.SetDirection(ZelVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ZelVector3(0.0f, 0.0f, 0.0f), state.m_vMidDirection);
    EXPECT_FLOAT_EQ(12.5f, state.m_fDirectionEndTime) << "the opposite direction takes the whole response";

    state.Update(true, 11.2f, out);
    EXPECT_EQ(ZelVector3(1.0f, 0.0f, 0.0f), state.m_vCurrentDirection);
    // The transition runs from 10 to 12.5, so its middle is 11.25. These numbers have exact float
    // values, which lets the test hit the single moment when the direction is the zero vector.
    state.Update(true, 11.25f, out);
    EXPECT_EQ(ZelVector3(0.0f, 0.0f, 0.0f), state.m_vCurrentDirection) << "exactly at the midpoint";
    state.Update(true, 11.3f, out);
    EXPECT_EQ(ZelVector3(-1.0f, 0.0f, 0.0f), state.m_vCurrentDirection);
}

TEST(WindSimulation, GustsNeverLiftTheWindAboveFullStrength)
{
    WindSimulationState state;
    state.m_cRandom.Seed(42);
    WindParameters p = RampedParameters();
    p.m_fGustFrequency = 10.0f;
    // A gust of at least 0.5 on top of a steady 0.8 would reach 1.3 or more, so the limit at 1
    // really comes into play.
    p.m_fGustStrengthMin = 0.5f;
    p.m_fGustStrengthMax = 1.0f;
    p.m_fStrengthResponse = 0.5f;
    state.SetParameters(p);
    WindFrameValues out;
    state.Update(true, 0.0f, out);
    state.SetStrength(0.8f);
    float fHighest = 0.0f;
    int nGusts = 0;
    float fLastStart = state.m_fGustStart;
    for (int i = 1; i <= 3000; ++i)
    {
        // The time is computed from the step number and not summed up, so rounding does not build
        // up over the 150 seconds.
        state.Update(true, static_cast<float>(i) * 0.05f, out);
        EXPECT_LE(state.m_fCombinedStrength, 1.0f);
        EXPECT_EQ(state.m_fCombinedStrength, out.m_afValues[V::kCombinedStrength]);
        fHighest = std::max(fHighest, state.m_fCombinedStrength);
        // A new start time is the sign of a new gust, so comparing it with the previous one counts
        // the gusts.
        if (state.m_fGustStart != fLastStart)
            ++nGusts;
        fLastStart = state.m_fGustStart;
    }
    // Without these two checks the loop could pass with no gusts at all. A peak above 0.9 cannot
    // come from the steady strength of 0.8.
    EXPECT_GT(nGusts, 5);
    EXPECT_GT(fHighest, 0.9f);
}

TEST(WindSimulation, WithoutGustingOnlyARestartStartsAGust)
{
    WindSimulationState state;
    state.m_sParameters.m_fGustFrequency = 0.0f;
    WindFrameValues out;
    for (int i = 0; i < 200; ++i)
        state.Update(true, static_cast<float>(i) * 0.1f, out);
    EXPECT_EQ(0.0f, state.m_fGustStart);
    EXPECT_EQ(0.0f, state.m_fGustStrength);

    // The request only sets a flag. The next Update starts the gust at its own time, even with a
    // gust frequency of 0, and clears the flag so that one request gives one gust.
    state.RequestRestart();
    state.Update(true, 20.0f, out);
    EXPECT_EQ(20.0f, state.m_fGustStart);
    EXPECT_GE(state.m_fGustTarget, 0.5f);
    // A gust rises, holds and falls. Its three end times must follow each other in that order.
    EXPECT_GT(state.m_fGustRiseEnd, 20.0f);
    EXPECT_GT(state.m_fGustHoldEnd, state.m_fGustRiseEnd);
    EXPECT_GT(state.m_fGustFallEnd, state.m_fGustHoldEnd);
    EXPECT_FALSE(state.m_bGustRestart);
    // Rising: the overlay shows the target until the hold is over.
    float fShown = 0.0f, fCurrent = 0.0f;
    state.Update(true, 20.5f, out);
    state.GetGustStrengths(fShown, fCurrent);
    EXPECT_EQ(state.m_fGustTarget, fShown);
    EXPECT_EQ(state.m_fGustStrength, fCurrent);
    EXPECT_GT(fCurrent, 0.0f);
    // After the fall the gust is over.
    state.Update(true, state.m_fGustFallEnd + 1.0f, out);
    state.GetGustStrengths(fShown, fCurrent);
    // Once the gust has ended both values agree. The tolerance allows for the ease, which does not
    // quite reach its end.
    EXPECT_EQ(fCurrent, fShown);
    EXPECT_NEAR(0.0f, fCurrent, 0.01f);
}

TEST(WindSimulation, OneSeedReplaysAndStatesShareNoRandomSource)
{
    // The state is returned by value with its random source inside it, so each of the three states
    // below draws its own sequence.
    auto make = [](uint32_t uiSeed) {
        WindSimulationState state;
        state.m_cRandom.Seed(uiSeed);
        WindParameters p = RampedParameters();
        p.m_fGustFrequency = 8.0f;
        state.SetParameters(p);
        state.SetStrength(0.3f);
        return state;
    };
    WindSimulationState a = make(5);
    WindSimulationState b = make(5);
    WindSimulationState c = make(6);
    WindFrameValues outA, outB, outC;
    bool bAllSame = true;
    bool bDiffered = false;
    for (int i = 0; i < 1000; ++i)
    {
        const float t = static_cast<float>(i) * 0.04f;
        a.Update(true, t, outA);
        // Drawing from a third state in between must not disturb the pair.
        c.Update(true, t, outC);
        b.Update(true, t, outB);
        bAllSame = bAllSame && SameValues(outA, outB);
        bDiffered = bDiffered || !SameValues(outA, outC);
    }
    EXPECT_TRUE(bAllSame);
    EXPECT_TRUE(bDiffered) << "another seed gives other gusts";
}

TEST(WindSimulation, RandomValuesAreFifteenBits)
{
    WindRandom random(123);
    // Both extremes start at the opposite end of the range, so the first draw replaces them.
    int nHighest = 0;
    int nLowest = WindRandom::kMaximum;
    for (int i = 0; i < 100000; ++i)
    {
        const int n = random.Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, WindRandom::kMaximum);
        nHighest = std::max(nHighest, n);
        nLowest = std::min(nLowest, n);
    }
    // These bounds catch a source that stays in range but covers just a part of it. With 100000
    // draws from 32768 values, both ends are practically certain to be visited.
    EXPECT_GT(nHighest, 32000);
    EXPECT_LT(nLowest, 700);

    // Two sources made at once start apart.
    WindRandom first;
    WindRandom second;
    bool bDiffer = false;
    // Two unrelated sources may agree on one draw by chance, so four draws are compared and a
    // single difference is enough.
    for (int i = 0; i < 4; ++i)
        bDiffer = bDiffer || first.Next() != second.Next();
    EXPECT_TRUE(bDiffer);
}

TEST(WindSimulation, PrewarmStepsUpToTheEndInclusive)
{
    WindSimulationState state = SteadyState(1.0f);
    // The steps fall on 0, 0.25, 0.5, 0.75 and 1. The first only sets the clock, and the other
    // four add up to the full second that the phase shows.
    state.Prewarm(0.0f, 1.0f, 0.25f);
    EXPECT_FLOAT_EQ(1.0f, state.m_fLastTime);
    EXPECT_FLOAT_EQ(0.25f, state.m_fTimeStep);
    EXPECT_FLOAT_EQ(1.0f * 5.5f, state.m_afPhases[kOscillationGlobal]) << "rate 1 + 9 * 0.5 for one second";

    WindSimulationState idle;
    // A step of 0 would never reach the end time, so Prewarm has to return without running. The
    // last time of -1 shows that no Update took place.
    idle.Prewarm(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(-1.0f, idle.m_fLastTime) << "a step of 0 runs nothing";
}

TEST(WindSimulation, TheAnchorMovesAlongTheLiftedWindDirection)
{
    WindSimulationState state;
    state.SetWindAnchor(ZelVector3(1.0f, 1.0f, 0.0f));
    state.m_fMaxLevel1Length = 4.0f;
    state.m_sParameters.m_fAnchorOffset = 1.0f;
    state.m_sParameters.m_fAnchorDistanceScale = 0.5f;
    ZelVector3 vAnchor;
    // The offset of 1 lifts the wind direction (1, 0, 0) to (1, 0, 1), and the length of that
    // vector, the root of 2, is returned.
    EXPECT_FLOAT_EQ(std::sqrt(2.0f), state.GetAnchorPosition(vAnchor));
    // The anchor travels 4 * 0.5 = 2 along the normalized lifted direction, so x and z each gain 2
    // divided by the root of 2, about 1.414.
    const float s = 2.0f / std::sqrt(2.0f);
    EXPECT_FLOAT_EQ(1.0f + s, vAnchor.x);
    EXPECT_FLOAT_EQ(1.0f, vAnchor.y);
    EXPECT_FLOAT_EQ(s, vAnchor.z);

    // The lift of 1 cancels this direction exactly. A zero vector cannot be normalized, so the
    // length comes back as 0 and the anchor stays in place.
    state.m_vCurrentDirection = ZelVector3(0.0f, 0.0f, -1.0f);
    EXPECT_EQ(0.0f, state.GetAnchorPosition(vAnchor));
    EXPECT_EQ(ZelVector3(1.0f, 1.0f, 0.0f), vAnchor);
}
