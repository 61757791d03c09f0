/*
 * Checks ChooseSpineBreaks against a table of cases: where the main spine and its two forks break,
 * and whether the fork survives. Each row starts from a fresh MakeInput, changes a few fields in
 * setUp, and is compared part by part, so rows share nothing but the seed's draw. Part 0 is the
 * main spine, parts 1 and 2 the forks. A stop index turns into a percent of index / 10, so
 * expected values can be worked out by hand.
 */
#include "node/RandomStream.h"
#include "nodes/spine/SpineBreakChoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
const uint32_t kSeed = 17u;

// Eleven points per part (percent = index / 10), no stops, a break forced by
// the edit at 0.5 on an unforked spine of length 10 without a parent.
SpineBreakInput MakeInput()
{
    SpineBreakInput input;
    for (int32_t& nCount : input.anCount)
        nCount = 11;
    input.uiSeed = kSeed;
    input.nBrokenEdit = 1;
    input.fSpot = 0.5f;
    input.fSpineLength = 10.0f;
    return input;
}

// A spine forked at point 3 (percent 0.3).
void Fork(SpineBreakInput& input)
{
    input.bBifurcated = true;
    input.nBifurcationIndex = 3;
    input.fBifurcationPercent = 0.3f;
}

// Expected value of an unbroken part; the comparison therefore also pins the percent a default
// SpineBreak carries.
const SpineBreak kNone;

SpineBreak At(float fPercent, bool bBroken = true)
{
    SpineBreak broken;
    broken.m_fBreakPercent = fPercent;
    broken.m_bBroken = bBroken;
    return broken;
}

struct Case
{
    const char* pName;
    std::function<void(SpineBreakInput&)> setUp;
    // Expected state of the fork in the result, which can differ from the input when a break
    // removes it.
    bool bBifurcated;
    SpineBreak aBreaks[SpineBreakInput::kPartCount];
};

TEST(SpineBreakChoice, BreaksOfEachPartFromStopsSpotsAndForks)
{
    // Relies on the chance being tested against the first draw of this seed. The two rows using it
    // straddle the comparison: equal does not break, 0.001 more does.
    const float fDraw = RandomStream(kSeed).Next();
    const Case cases[] = {
        {"edit breaks at the spot", [](SpineBreakInput&) {}, false, {At(0.5f), kNone, kNone}},
        {"edit 2 never breaks", [](SpineBreakInput& in) { in.nBrokenEdit = 2; }, false, {kNone, kNone, kNone}},
        {"the seed's draw under the chance breaks",
         [fDraw](SpineBreakInput& in) {
             in.nBrokenEdit = 0;
             in.fChance = fDraw + 0.001f;
         },
         false,
         {At(0.5f), kNone, kNone}},
        {"the seed's draw at the chance does not",
         [fDraw](SpineBreakInput& in) {
             in.nBrokenEdit = 0;
             in.fChance = fDraw;
         },
         false,
         {kNone, kNone, kNone}},
        {"never inside the parent",
         [](SpineBreakInput& in) {
             // The spot lies 0.1 x 10 = 1 unit along, inside the radius of 2, so the break moves
             // out to 2 / 10 = 0.2.
             in.fSpot = 0.1f;
             in.fParentRadius = 2.0f;
         },
         false,
         {At(0.2f), kNone, kNone}},
        {"a spot of 0 does not break", [](SpineBreakInput& in) { in.fSpot = 0.0f; }, false, {kNone, kNone, kNone}},
        {"a stopped main spine breaks after the collision and drops the fork",
         [](SpineBreakInput& in) {
             Fork(in);
             in.anStop[0] = 2;
             in.anStop[1] = 7;
         },
         false,
         {At(0.2f), kNone, kNone}},
        {"a stop at the fork drops it too",
         [](SpineBreakInput& in) {
             Fork(in);
             in.anStop[0] = 3;
         },
         false,
         {At(0.3f), kNone, kNone}},
        {"a spot before the fork breaks the main spine and drops the fork",
         [](SpineBreakInput& in) {
             Fork(in);
             in.fSpot = 0.25f;
         },
         false,
         {At(0.25f), kNone, kNone}},
        {"style 3 breaks both forks at the spot plus their offsets",
         [](SpineBreakInput& in) {
             Fork(in);
             in.nForkStyle = 3;
             // 0.5 + 0.125 = 0.625, while 0.5 - 0.375 = 0.125 lies before the fork at 0.3.
             in.afForkSpot[0] = 0.125f;
             in.afForkSpot[1] = -0.375f; // before the fork: held at it
         },
         true,
         {kNone, At(0.625f), At(0.3f)}},
        {"a fork break past the tip is no break",
         [](SpineBreakInput& in) {
             Fork(in);
             in.nForkStyle = 1;
             // 0.5 + 0.75 = 1.25 is past the tip: the percent is held at 1 and the part stays
             // unbroken.
             in.afForkSpot[0] = 0.75f;
         },
         true,
         {kNone, At(1.0f, false), kNone}},
        {"style 0: a low left draw breaks the left fork alone",
         [](SpineBreakInput& in) {
             Fork(in);
             in.fDrawLeft = 0.25f;
             in.fDrawRight = 0.75f;
         },
         true,
         {kNone, At(0.5f), kNone}},
        {"style 0: the right fork breaks when the left does not",
         [](SpineBreakInput& in) {
             Fork(in);
             // The same right draw left this fork whole in the row before; it breaks here because
             // the left one did not.
             in.fDrawLeft = 0.75f;
             in.fDrawRight = 0.75f;
         },
         true,
         {kNone, kNone, At(0.5f)}},
        {"a stopped fork breaks after its collision",
         [](SpineBreakInput& in) {
             Fork(in);
             // Edit 2 rules out chosen breaks but not the one a collision causes.
             in.nBrokenEdit = 2;
             in.anStop[2] = 8;
         },
         true,
         {kNone, kNone, At(0.8f)}},
        {"an earlier break of a stopped fork stays",
         [](SpineBreakInput& in) {
             Fork(in);
             in.nForkStyle = 3;
             // Stop 8 gives 0.8, later than the spot's 0.5, which wins; stop 4 gives 0.4 and comes
             // first.
             in.anStop[1] = 8;
             in.anStop[2] = 4;
         },
         true,
         {kNone, At(0.5f), At(0.4f)}},
    };
    for (const Case& c : cases)
    {
        SpineBreakInput input = MakeInput();
        c.setUp(input);
        const SpineBreakResult result = ChooseSpineBreaks(input);
        EXPECT_EQ(c.bBifurcated, result.bBifurcated) << c.pName;
        for (int p = 0; p < SpineBreakInput::kPartCount; ++p)
        {
            const std::string what = std::string(c.pName) + ", part " + std::to_string(p);
            EXPECT_FLOAT_EQ(c.aBreaks[p].m_fBreakPercent, result.aBreaks[p].m_fBreakPercent) << what;
            EXPECT_EQ(c.aBreaks[p].m_bBroken, result.aBreaks[p].m_bBroken) << what;
        }
    }
}

} // namespace
