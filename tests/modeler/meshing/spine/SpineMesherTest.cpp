// The mesher of a spine on a hand-made skeleton two units up the z axis:
// every level gets its samples and a ring of eight vertices at each, the
// bounds take in the rings, and what the stages change of the node's state
// (a weld that misses, the growth trimming's radius, the wind level) comes
// back in the output while the input stays as it was.

#include "meshing/spine/SpineMesher.h"
#include "../../RecordingConsole.h"
#include "meshing/spine/SpineLevelRecords.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpineMeshInput.h"
#include "meshing/spine/SpineMeshOutput.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpinePart.h"
#include "meshing/spine/WeldSurface.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Records the level values it is asked at; every ray misses.
class MissingSurface : public WeldSurface
{
public:
    bool CastRay(const ZelVector3&, const ZelVector3&, float, NodeSkinVertex&, NodeSkinVertexExtra&, int&) override
    {
        return false;
    }
    void SetLevel(float fLevel) override { m_vLevels.push_back(fLevel); }
    std::vector<float> m_vLevels;
};

class SpineMesherTest : public ::testing::Test
{
protected:
    SpineMesherTest()
    {
        for (int i = 0; i < 3; ++i)
        {
            SpineVertex point;
            point.m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i));
            point.m_mFrame.SetIdentity();
            m_skeleton.push_back(point);
        }
        // Eight vertices a ring (seven fixed segments plus one); no length
        // distribution: the spine's two ends.
        m_settings.m_nSegmentsStyle = 1;
        m_settings.m_nRadialSegments = 7;
        m_settings.m_fSegmentsMultiplier = 1.0f;
        m_settings.m_fSampleMultiplier = 1.0f;
        m_settings.m_fFrondEnd = 1.0f;
        m_settings.m_bBranch = true;
        m_settings.m_pConsole = &m_console;
        m_input.m_apSkeleton[0] = &m_skeleton;
        m_input.m_fSpineLength = 2.0f;
        m_input.m_fStartRadius = 0.5f;
        m_input.m_fGrowthRadius = 0.5f;
        m_input.m_pConsole = &m_console;
        m_input.m_capBuild.m_pConsole = &m_console;
        m_input.m_pName = "spine";
        m_levels.m_nLevelCount = 2;
        m_levels.m_fGrowthRadius = 0.5f;
        SpineLevelRecords::Prepare(m_lods, 2, 1);
    }

    // Both phases over the two levels.
    void Run()
    {
        SpineMesher mesher(m_settings, m_input, m_lods, m_output);
        mesher.Resample();
        mesher.Mesh(m_levels, 0.0f);
    }
    const SpinePart& Part(int nLevel) const { return *m_lods[static_cast<size_t>(nLevel)].m_apParts[0]; }

    RecordingConsole m_console;
    std::vector<SpineVertex> m_skeleton;
    SpineMeshSettings m_settings;
    SpineMeshInput m_input;
    SpineLevelInput m_levels;
    std::vector<SpineLod> m_lods;
    SpineMeshOutput m_output;
};
} // namespace

TEST_F(SpineMesherTest, EveryLevelGetsItsRingsAndTheBoundsTakeThemIn)
{
    Run();
    for (int n = 0; n < 2; ++n)
    {
        const SpinePart& part = Part(n);
        ASSERT_EQ(2u, part.m_vSpine.size()) << n;
        ASSERT_NE(nullptr, part.m_pBranchSkin) << n;
        EXPECT_EQ(16u, part.m_pBranchSkin->GetVertexCount()) << n;
        EXPECT_GT(part.m_pBranchSkin->GetIndexCount(), 0u) << n;
        for (const SpineVertex& sample : part.m_vSpine)
            EXPECT_EQ(8, sample.m_nRingVertexCount) << n;
    }
    EXPECT_NEAR(0.0f, m_output.m_bounds.m_vMin.z, 1e-5f);
    EXPECT_NEAR(2.0f, m_output.m_bounds.m_vMax.z, 1e-5f);
    // Seven segments about the spine: the ring reaches x = 0.5 at its seam
    // and 0.5 cos(6 pi / 7) opposite.
    EXPECT_NEAR(0.5f, m_output.m_bounds.m_vMax.x, 1e-5f);
    EXPECT_NEAR(0.5f * std::cos(6.0f * 3.14159265f / 7.0f), m_output.m_bounds.m_vMin.x, 1e-5f);
    EXPECT_TRUE(m_output.m_bHasSkin);
    EXPECT_TRUE(m_output.m_bFirstLevelBranch);
    EXPECT_EQ("", m_console.m_strText);

    // A node without a branch surface: the skins of an earlier compute go.
    m_settings.m_bBranch = false;
    m_output = SpineMeshOutput();
    Run();
    for (int n = 0; n < 2; ++n)
        EXPECT_EQ(nullptr, Part(n).m_pBranchSkin) << n;
    EXPECT_FALSE(m_output.m_bHasSkin);
}

TEST_F(SpineMesherTest, AWeldThatMissesTurnsWeldingOffForTheLaterLevels)
{
    MissingSurface surface;
    m_input.m_bWelding = true;
    m_input.m_pWeldSurface = &surface;
    m_input.m_fWeldDistance = 0.5f;
    Run();
    EXPECT_FALSE(m_output.m_bWelding);
    EXPECT_TRUE(m_input.m_bWelding);
    EXPECT_FALSE(m_lods[0].m_bWelded);
    EXPECT_FALSE(m_lods[1].m_bWelded);
    // Level 1 is no longer welded, so its surface is never asked.
    ASSERT_EQ(1u, surface.m_vLevels.size());
    EXPECT_EQ(0.0f, surface.m_vLevels[0]);
    ASSERT_NE(nullptr, Part(1).m_pBranchSkin);
    EXPECT_EQ(16u, Part(1).m_pBranchSkin->GetVertexCount());
}

TEST_F(SpineMesherTest, TheResamplingsStateChangesComeBackInTheOutput)
{
    struct Case
    {
        const char* pWhat;
        bool bGrowth;
        bool bWindApply;
        float fRadius;      // start radius after the trimming
        float fGrownLength; // of level 0's main part
        int32_t nWindLevel;
    };
    // Half grown with a weld distance of 0.8: the radius takes
    // sqrt((1 - 0.8) / 0.8) = 0.5 of the skeleton's.
    const Case cases[] = {
        {"neither", false, false, 0.5f, 2.0f, 0},
        {"half grown", true, false, 0.25f, 1.0f, 0},
        {"a wind level of its own", false, true, 0.5f, 2.0f, 1},
    };
    for (const Case& c : cases)
    {
        SpineLevelRecords::Prepare(m_lods, 0, 1);
        SpineLevelRecords::Prepare(m_lods, 2, 1);
        m_output = SpineMeshOutput();
        m_input.m_bGrowth = c.bGrowth;
        m_input.m_fGrowthRate = 1.0f;
        m_input.m_bWelding = c.bGrowth;
        m_input.m_fWeldDistance = 0.8f;
        m_settings.m_fGrowthStartSize = 0.5f;
        m_settings.m_bWindApply = c.bWindApply;
        m_settings.m_fWindWeight = 1.0f;
        SpineMesher mesher(m_settings, m_input, m_lods, m_output);
        mesher.Resample();
        EXPECT_FLOAT_EQ(c.fRadius, m_output.m_fStartRadius) << c.pWhat;
        EXPECT_EQ(c.bGrowth, m_output.m_bStartRadiusScaled) << c.pWhat;
        EXPECT_FLOAT_EQ(0.5f, m_input.m_fStartRadius) << c.pWhat;
        EXPECT_NEAR(c.fGrownLength, Part(0).m_fGrownLength, 1e-5f) << c.pWhat;
        EXPECT_NEAR(2.0f, Part(0).m_vFullSpine.back().m_vPosition.z, 1e-5f) << c.pWhat;
        EXPECT_EQ(c.nWindLevel, m_output.m_nWindLevel) << c.pWhat;
    }
}
