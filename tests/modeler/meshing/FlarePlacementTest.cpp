// The flare list drawn from a random stream and the three dimension curves:
// the dimensions each flare takes, how the balance spaces the angles, and
// that one seed always gives one list.

#include "meshing/FlarePlacement.h"
#include "CSplineProperty.h"
#include "ZelPropertyContainer.h"
#include "node/RandomStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const float kTwoPi = 6.2831855f;

class CurveOwner : public ZelPropertyContainer
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "Flares"; }
    int GetObjectKind() const override { return 4; }
};

// Length 0.5, width 0.25 and height 0.2 curves without variance.
struct Curves
{
    Curves()
    {
        length.SetCurveValue(0.5f);
        width.SetCurveValue(0.25f);
        height.SetCurveValue(0.2f);
        // Without variance a flare's size follows from the curves and settings alone, so the
        // expected sizes hold whatever the seed.
        for (CSplineProperty* pCurve : {&length, &width, &height})
            pCurve->SetVariance(0.0f);
        // These point at members of this same object, so a copied Curves would still refer to the
        // original's curves; pass it by reference, as Place does.
        curves.m_pLength = &length;
        curves.m_pWidth = &width;
        curves.m_pHeight = &height;
    }
    // Declared before the curves, which take its address as they are built. Members are built in
    // this order and destroyed in reverse, so the owner outlives them.
    CurveOwner owner;
    CSplineProperty length{"Length", &owner};
    CSplineProperty width{"Width", &owner};
    CSplineProperty height{"Height", &owner};
    FlareCurves curves;
};

std::vector<Flare> Place(const Curves& curves, const FlareSettings& settings, uint32_t uiSeed)
{
    // Each call starts a new stream from the seed, so two calls with one seed draw the same
    // numbers.
    RandomStream stream(uiSeed);
    std::vector<Flare> flares(7); // a stale list from an earlier compute
    PlaceFlareList(stream, curves.curves, settings, flares);
    return flares;
}

TEST(FlarePlacement, EveryFlareTakesTheCurvesAndTheNodesSettings)
{
    struct Case
    {
        const char* pWhat;
        int32_t nCount;
        float fWidthEdit;
        float fHeight; // the node's, size-scaled
        float fSize;
        float fExpectedWidth;
        float fExpectedHeight;
    };
    // Width is (curve + edit) * 2 pi / count; height is curve * size + the node's height, held at
    // 0 or above. Four plain flares give 0.25 * 6.2832 / 4 = 0.3927 and 0.2 + 0.1 = 0.3; the
    // negative row gives 0.2 - 1 = -0.8, raised to 0.
    const Case cases[] = {
        {"none", 0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {"four plain", 4, 0.0f, 0.1f, 1.0f, 0.25f * kTwoPi / 4.0f, 0.3f},
        {"the width edit adds to the curve", 2, 0.25f, 0.0f, 1.0f, 0.5f * kTwoPi / 2.0f, 0.2f},
        {"the size scales the height curve", 3, 0.0f, 0.0f, 2.0f, 0.25f * kTwoPi / 3.0f, 0.4f},
        {"a negative height stops at 0", 3, 0.0f, -1.0f, 1.0f, 0.25f * kTwoPi / 3.0f, 0.0f},
    };
    const Curves curves;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        FlareSettings settings;
        settings.m_nCount = c.nCount;
        settings.m_fWidthEdit = c.fWidthEdit;
        settings.m_fHeight = c.fHeight;
        settings.m_fLength = 0.25f;
        settings.m_fSizeScalar = c.fSize;
        const std::vector<Flare> flares = Place(curves, settings, 11u);
        ASSERT_EQ(static_cast<size_t>(c.nCount), flares.size());
        for (const Flare& flare : flares)
        {
            EXPECT_NEAR(c.fExpectedWidth, flare.m_fAngularWidth, 1e-6f);
            EXPECT_NEAR(c.fExpectedHeight, flare.m_fHeight, 1e-6f);
            // The curve's 0.5 plus the node's 0.25. It is also 0.75 in the row with size 2, so the
            // size must not scale the length.
            EXPECT_NEAR(0.75f, flare.m_fLength, 1e-6f);
            EXPECT_GE(flare.m_fAngle, 0.0f);
            EXPECT_LE(flare.m_fAngle, kTwoPi);
        }
    }
}

TEST(FlarePlacement, BalanceOneSpacesEvenlyAndOneSeedGivesOneList)
{
    const Curves curves;
    FlareSettings settings;
    settings.m_nCount = 5;
    settings.m_fBalance = 1.0f;
    std::vector<Flare> flares = Place(curves, settings, 3u);
    std::vector<float> angles;
    for (const Flare& flare : flares)
        angles.push_back(flare.m_fAngle);
    // The gaps are measured between neighbours on the circle, so the angles are put in order
    // first.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i < angles.size(); ++i)
    {
        // The last gap crosses the full turn: the smallest angle plus 2 pi closes the circle, so
        // five flares give five gaps of about 1.2566.
        const float fNext = i + 1 < angles.size() ? angles[i + 1] : angles[0] + kTwoPi;
        EXPECT_NEAR(kTwoPi / 5.0f, fNext - angles[i], 1e-4f) << i;
    }

    settings.m_fBalance = 0.0f;
    const std::vector<Flare> first = Place(curves, settings, 3u);
    const std::vector<Flare> again = Place(curves, settings, 3u);
    const std::vector<Flare> other = Place(curves, settings, 4u);
    ASSERT_EQ(first.size(), again.size());
    bool bOtherDiffers = false;
    for (size_t i = 0; i < first.size(); ++i)
    {
        // Compared exactly, since a repeated seed has to repeat the angles bit for bit.
        EXPECT_EQ(first[i].m_fAngle, again[i].m_fAngle) << i;
        bOtherDiffers = bOtherDiffers || first[i].m_fAngle != other[i].m_fAngle;
    }
    EXPECT_TRUE(bOtherDiffers);
}
} // namespace
