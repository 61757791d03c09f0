// The flares of a subdivision branch's skin: their sum at a point of the
// skin and the internal style's grooves carved between them.

#include "meshing/subdiv/SkinFlares.h"

#include "../../RecordingConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;

class SkinFlaresTest : public ::testing::Test
{
protected:
    SkinFlaresTest() { m_settings.m_pConsole = &m_console; }

    RecordingConsole m_console;
    SubDivFlareSettings m_settings; // flat curves: a flare's amount at its centre and base
};
} // namespace

TEST_F(SkinFlaresTest, TheSumAddsEveryFlareReachingThePoint)
{
    // Angle, half width, extent, amount.
    const std::vector<SkinFlare> flares = {{1.0f, 0.5f, 4.0f, 2.0f}, {1.0f, 0.5f, 4.0f, 3.0f}, {kPi, 0.5f, 4.0f, 7.0f}};
    struct Case
    {
        const char* pName;
        float fAngle;
        float fDistance;
        float fTwist;
        float fExpected;
    };
    const Case cases[] = {
        {"two centres", 1.0f, 0.0f, 0.0f, 5.0f},          {"one centre", kPi, 0.0f, 0.0f, 7.0f},
        {"a turn later", kPi + kTwoPi, 0.0f, 0.0f, 7.0f}, {"between them", 2.0f, 0.0f, 0.0f, 0.0f},
        {"beyond their extent", 1.0f, 4.0f, 0.0f, 0.0f},  {"twisted half a turn", 1.0f, 0.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        EXPECT_NEAR(c.fExpected, SumSkinFlares(m_settings, flares, c.fAngle, c.fDistance, 0.0f, c.fTwist), 1e-4f);
    }
    EXPECT_EQ(0.0f, SumSkinFlares(m_settings, {}, 1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_console.m_strText.empty());
}

TEST_F(SkinFlaresTest, InternalFlaresSinkEveryVertexByItsDepthBelowTheRidge)
{
    // Two rings of four around z (radius 2 and 1) at distances 0 and 5; one
    // flare at angle 0 reaching 4 up the spine. Every vertex carries a
    // displacement of (0.1, 0, 0) already.
    std::vector<SpineVertex> spine(2);
    std::vector<SubDivPoint> vertices(8);
    std::vector<SubDivPoint> seams(2);
    const float aRadius[2] = {2.0f, 1.0f};
    for (size_t j = 0; j < 2; ++j)
    {
        spine[j].m_fDistance = 5.0f * static_cast<float>(j);
        spine[j].m_fPercent = static_cast<float>(j);
        spine[j].m_fRadius = aRadius[j];
        spine[j].m_nRingVertexCount = 4;
        for (size_t i = 0; i <= 4; ++i)
        {
            SubDivPoint& vertex = i < 4 ? vertices[j * 4 + i] : seams[j];
            vertex.InitDefault();
            const float a = kTwoPi * static_cast<float>(i) / 4.0f;
            ZelVector3(std::cos(a), std::sin(a), 0.0f).Store(vertex.m_afValues + SubDivPoint::kRadial);
            ZelVector3(0.1f, 0.0f, 0.0f).Store(vertex.m_afValues + SubDivPoint::kDisplacement);
        }
    }
    const std::vector<SkinFlare> flares = {{0.0f, 1.0f, 4.0f, 1.0f}};

    // Nothing without flares or without a range of sums.
    CarveInternalFlares(m_settings, {}, spine, 0.0f, 1.0f, vertices, seams);
    CarveInternalFlares(m_settings, flares, spine, 1.0f, 1.0f, vertices, seams);
    for (size_t k = 0; k < vertices.size(); ++k)
        EXPECT_EQ(ZelVector3(0.1f, 0.0f, 0.0f), ZelVector3::Load(vertices[k].m_afValues + SubDivPoint::kDisplacement));

    CarveInternalFlares(m_settings, flares, spine, 0.0f, 1.0f, vertices, seams);
    for (size_t j = 0; j < 2; ++j)
    {
        for (size_t i = 0; i <= 4; ++i)
        {
            SCOPED_TRACE("ring " + std::to_string(j) + " vertex " + std::to_string(i));
            const SubDivPoint& vertex = i < 4 ? vertices[j * 4 + i] : seams[j];
            // On the ridge (the base ring's vertex 0 and its seam) nothing
            // moves; elsewhere the vertex sinks by its ring's radius.
            const bool bRidge = j == 0 && (i == 0 || i == 4);
            const ZelVector3 vRadial = ZelVector3::Load(vertex.m_afValues + SubDivPoint::kRadial);
            const ZelVector3 vExpected = ZelVector3(0.1f, 0.0f, 0.0f) - vRadial * (bRidge ? 0.0f : aRadius[j]);
            EXPECT_NEAR(0.0f, Distance(vExpected, ZelVector3::Load(vertex.m_afValues + SubDivPoint::kDisplacement)),
                        1e-5f);
        }
    }
}
