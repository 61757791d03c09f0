// The wind values a spine's samples carry: the direction of a branch that
// starts a wind level, and the values and point weights every sample takes.

#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "meshing/spine/SpineWind.h"
#include "node/PackedUnitVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A part of n samples at percents 0, 1 / (n - 1), ... with identity frames.
std::unique_ptr<SpinePart> Samples(int n)
{
    auto pPart = std::make_unique<SpinePart>();
    pPart->m_vSpine.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
    {
        SpineVertex& sample = pPart->m_vSpine[static_cast<size_t>(k)];
        sample.m_mFrame.SetIdentity();
        sample.m_fPercent = static_cast<float>(k) / static_cast<float>(n - 1);
        for (float& f : sample.m_afWind)
            f = -7.0f;
    }
    return pPart;
}
} // namespace

// The side axes, turned by the rotation, summed over a main part whose
// second frame is turned a quarter about the spine.
TEST(SpineWindSamples, DirectionSumsTheTurnedSideAxes)
{
    struct Case
    {
        float fRotation;
        ZelVector3 vDirection;
    };
    const float h = 0.70710678f;
    for (const Case& c : {Case{0.0f, {h, h, 0.0f}}, Case{0.25f, {-h, h, 0.0f}}, Case{1.0f, {h, h, 0.0f}}})
    {
        SpineLod lod;
        lod.m_apParts[0] = Samples(2);
        ZelMatrix3& frame = lod.m_apParts[0]->m_vSpine[1].m_mFrame;
        frame.SetColumn(0, ZelVector3(0.0f, 1.0f, 0.0f));
        frame.SetColumn(1, ZelVector3(-1.0f, 0.0f, 0.0f));
        // A fork does not count.
        lod.m_apParts[1] = Samples(2);
        lod.m_apParts[1]->m_vSpine[0].m_mFrame.SetColumn(0, ZelVector3(0.0f, 0.0f, 1.0f));
        SpineMeshSettings settings;
        settings.m_fWindRotation = c.fRotation;
        const ZelVector3 v = UnpackUnitVector(SpineWind::Direction(settings, lod));
        EXPECT_NEAR(0.0f, Distance(c.vDirection, v), 0.03f) << c.fRotation << ": " << v.x << ", " << v.y << ", " << v.z;
    }
}

// Every sample of the visited parts takes the four values; a weight slot
// holds thousandths of the branch weight there times the weight curve (a
// constant here, never below 0), with the rotation's fraction.
TEST(SpineWindSamples, SamplesTakeTheValuesAndTheirPointWeight)
{
    struct Case
    {
        const char* pName;
        int nSlot;
        float fCurve;
        float afExpected[4];
    };
    const Case cases[] = {
        {"the parent's values", -1, 0.5f, {2.0f, 3.5f, 0.4f, 7.25f}},
        {"a first-level branch", 0, 0.5f, {1000.25f, 3.5f, 0.4f, 7.25f}},
        {"a second-level branch", 2, 0.5f, {2.0f, 3.5f, 200.25f, 7.25f}},
        {"a negative curve", 0, -1.0f, {0.25f, 3.5f, 0.4f, 7.25f}},
    };
    const float afData[4] = {2.0f, 3.5f, 0.4f, 7.25f};
    for (const Case& c : cases)
    {
        SpineMeshSettings settings;
        settings.m_fWindRotation = -1.25f;
        settings.m_windWeight.m_fConstant = c.fCurve;
        SpineLod lod;
        for (int p = 0; p < 3; ++p)
            lod.m_apParts[p] = Samples(3);
        lod.m_apParts[1].reset();
        SpineWind::Assign(settings, afData, c.nSlot, 2, lod);
        for (const SpineVertex& sample : lod.m_apParts[0]->m_vSpine)
        {
            for (int k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(c.afExpected[k], sample.m_afWind[k]) << c.pName << " [" << k << "]";
        }
        // The third part is not visited.
        for (const SpineVertex& sample : lod.m_apParts[2]->m_vSpine)
            EXPECT_EQ(-7.0f, sample.m_afWind[0]) << c.pName;
    }
}
