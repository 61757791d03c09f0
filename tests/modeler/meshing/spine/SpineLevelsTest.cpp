// The level decisions of a spine against its generator's basis: which levels
// drop the branch surface, the cap and the fronds for the spine's size, the
// threshold curves and the keep override, and each level's frond count.

#include "meshing/spine/SpineLevels.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Thresholds of 1 with their curves at 0.5 over every level: a level drops
// what is no larger than half the basis.
SpineMeshSettings MakeSettings()
{
    SpineMeshSettings settings;
    settings.m_fLodBranchVolumeThreshold = 1.0f;
    settings.m_lodBranchVolumeThreshold.m_fConstant = 0.5f;
    settings.m_fLodFrondAreaThreshold = 1.0f;
    settings.m_lodFrondAreaThreshold.m_fConstant = 0.5f;
    settings.m_nFrondCount = 10;
    return settings;
}

// A basis of branch volume 100 and frond area 40; three levels.
SpineLevelInput MakeInput(float fVolume, float fArea)
{
    SpineLevelInput input;
    input.m_nLevelCount = 3;
    input.m_bHasBasis = true;
    input.m_fBasisBranchVolume = 100.0f;
    input.m_fBasisFrondArea = 40.0f;
    input.m_fBranchVolume = fVolume;
    input.m_fFrondArea = fArea;
    input.m_fGrowthRadius = 1.0f;
    return input;
}
} // namespace

TEST(SpineLevels, DropsFollowTheSizeAgainstTheBasisAndTheOverride)
{
    struct Case
    {
        const char* pWhat;
        float fVolume;
        float fArea;
        bool bHasBasis;
        int32_t nKeep;
        bool bKeepFronds;
        float fGrowthRadius;
        bool abNoBranch[3]; // per level
        bool abNoFronds[3];
    };
    const Case cases[] = {
        {"large: every level keeps everything", 60.0f, 30.0f, true, 0, false, 1.0f, {}, {}},
        {"small branch, large fronds", 50.0f, 30.0f, true, 0, false, 1.0f, {true, true, true}, {}},
        {"large branch, small fronds", 60.0f, 20.0f, true, 0, false, 1.0f, {}, {true, true, true}},
        {"without a basis no threshold is met", 1.0f, 1.0f, false, 0, false, 1.0f, {}, {}},
        {"kept fronds ignore their size", 1.0f, 1.0f, true, 0, true, 1.0f, {true, true, true}, {}},
        {"override 1 keeps every level", 1.0f, 1.0f, true, 1, false, 1.0f, {}, {}},
        {"override 2 drops all but the first",
         60.0f,
         30.0f,
         true,
         2,
         false,
         1.0f,
         {false, true, true},
         {false, true, true}},
        {"no growth radius: never a branch", 60.0f, 30.0f, true, 1, false, 0.0f, {true, true, true}, {}},
    };
    for (const Case& c : cases)
    {
        SpineMeshSettings settings = MakeSettings();
        settings.m_nLodKeepOverride = c.nKeep;
        settings.m_bLodKeepFronds = c.bKeepFronds;
        SpineLevelInput input = MakeInput(c.fVolume, c.fArea);
        input.m_bHasBasis = c.bHasBasis;
        input.m_fGrowthRadius = c.fGrowthRadius;
        for (int n = 0; n < 3; ++n)
        {
            input.m_nLevel = n;
            const SpineLevelDecision level = SpineLevels::Decide(settings, input);
            EXPECT_EQ(c.abNoBranch[n], level.m_bNoBranch) << c.pWhat << ", level " << n;
            EXPECT_EQ(level.m_bNoBranch, level.m_bNoCap) << c.pWhat << ", level " << n;
            EXPECT_EQ(c.abNoFronds[n], level.m_bNoFronds) << c.pWhat << ", level " << n;
        }
    }
}

TEST(SpineLevels, FrondCountScalesByLevelAndStaysAtLeastOne)
{
    struct Case
    {
        const char* pWhat;
        int32_t nFronds;
        float fCurve;
        int32_t nCount;
    };
    const Case cases[] = {
        {"scaled and truncated", 10, 0.35f, 3},
        {"never below one", 10, 0.0f, 1},
        {"a negative curve", 10, -2.0f, 1},
        {"a count past 32 bits stops at the largest", 2000000000, 4.0f, 2147483520},
    };
    for (const Case& c : cases)
    {
        SpineMeshSettings settings = MakeSettings();
        settings.m_nFrondCount = c.nFronds;
        settings.m_lodFrondCount.m_fConstant = c.fCurve;
        EXPECT_EQ(c.nCount, SpineLevels::Decide(settings, MakeInput(60.0f, 30.0f)).m_nFrondCount) << c.pWhat;
    }
}

// Every level's record takes its decision and each visited part the frond
// count; the answer says whether some level drops its fronds. Part 1 is
// missing, part 2 is not visited.
TEST(SpineLevels, EveryLevelRecordTakesItsDecision)
{
    struct Case
    {
        const char* pWhat;
        int32_t nKeep;
        bool bDrops;
        bool abDropped[3]; // branch, cap and fronds, per level
    };
    for (const Case& c : {Case{"override 1 keeps every level", 1, false, {false, false, false}},
                          Case{"override 2 drops all but the first", 2, true, {false, true, true}}})
    {
        SpineMeshSettings settings = MakeSettings();
        settings.m_nLodKeepOverride = c.nKeep;
        std::vector<SpineLod> lods(3);
        for (SpineLod& lod : lods)
        {
            lod.m_apParts[0] = std::make_unique<SpinePart>();
            lod.m_apParts[2] = std::make_unique<SpinePart>();
            lod.m_apParts[2]->m_nFrondCount = -5;
        }
        EXPECT_EQ(c.bDrops, SpineLevels::DecideAll(settings, MakeInput(60.0f, 30.0f), lods, 2)) << c.pWhat;
        for (size_t n = 0; n < lods.size(); ++n)
        {
            EXPECT_EQ(c.abDropped[n], lods[n].m_bNoBranch) << c.pWhat << ", level " << n;
            EXPECT_EQ(c.abDropped[n], lods[n].m_bNoCap) << c.pWhat << ", level " << n;
            EXPECT_EQ(c.abDropped[n], lods[n].m_bNoFronds) << c.pWhat << ", level " << n;
            EXPECT_EQ(10, lods[n].m_apParts[0]->m_nFrondCount) << c.pWhat << ", level " << n;
            EXPECT_EQ(-5, lods[n].m_apParts[2]->m_nFrondCount) << c.pWhat << ", level " << n;
        }
    }
}
