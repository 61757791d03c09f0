// Level-of-detail positions of a two-vertex leaf over two and three levels:
// which levels grow, collapse or stay, and the collapse of a facing leaf to
// its anchor.

#include "meshing/leaf/LeafLodMotion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
const float kTolerance = 1e-5f;

// Vertices at (1, 0, 0) and (3, 0, 0): centroid (2, 0, 0).
LeafLod PresentLevel()
{
    // The result is a level that counts as present: it has a skin and its flags are left at their
    // defaults. Both vertices lie on the x axis, so a move towards the centroid or away from the
    // anchor shows in x alone and y and z must stay zero.
    LeafLod lod;
    lod.pSkin = std::make_unique<NodeSkin>();
    lod.pSkin->ResizeVertices(2);
    NodeSkinVertex* pVertices = lod.pSkin->GetVertices();
    pVertices[0] = NodeSkinVertex();
    pVertices[1] = NodeSkinVertex();
    ZelVector3(1.0f, 0.0f, 0.0f).Store(pVertices[0].m_afPosition);
    ZelVector3(3.0f, 0.0f, 0.0f).Store(pVertices[1].m_afPosition);
    return lod;
}

LeafLod AbsentLevel()
{
    LeafLod lod;
    // An absent level is the flag together with an empty skin pointer. LodPosition and Position
    // dereference that pointer, so they must not be called on such a level.
    lod.uFlags = LeafLod::kFlagAbsent;
    return lod;
}

ZelVector3 LodPosition(const LeafLod& lod, uint32_t k)
{
    return ZelVector3::Load(lod.pSkin->GetVertices()[k].m_afLodPosition);
}

ZelVector3 Position(const LeafLod& lod, uint32_t k)
{
    return ZelVector3::Load(lod.pSkin->GetVertices()[k].m_afPosition);
}

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const char* pWhat)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance) << pWhat;
    EXPECT_NEAR(expected.y, actual.y, kTolerance) << pWhat;
    EXPECT_NEAR(expected.z, actual.z, kTolerance) << pWhat;
}
} // namespace

TEST(LeafLodMotion, LevelFractionsRunFromZeroToOne)
{
    // A single level has no span to divide by, and the expected fraction is 0. With three levels
    // the fraction is index / (count - 1), so index 1 gives 1 / 2.
    EXPECT_EQ(0.0f, LeafLodMotion::LevelFraction(0, 1));
    EXPECT_EQ(0.0f, LeafLodMotion::LevelFraction(0, 3));
    EXPECT_EQ(0.5f, LeafLodMotion::LevelFraction(1, 3));
    EXPECT_EQ(1.0f, LeafLodMotion::LevelFraction(2, 3));
}

TEST(LeafLodMotion, PresentEverywhereGrowsGoneNextCollapsesOtherwiseStays)
{
    // Size scale 2 about the anchor along x only; collapse to the centroid.
    LeafMeshSettings settings;
    settings.m_fLodSizeScale = 2.0f;
    settings.m_afGrowScale[0] = 1.0f;
    settings.m_fCollapsePoint = 0.5f;
    const LeafLodMotion motion(settings, false);

    std::vector<LeafLod> everywhere;
    // Levels are pushed one at a time because LeafLod owns its skin through a unique_ptr and
    // cannot be copied out of an initializer list.
    everywhere.push_back(PresentLevel());
    everywhere.push_back(PresentLevel());
    motion.Apply(everywhere);
    // Level 0 of two: the position stays (t0 = 0), the level position doubles.
    ExpectNear(ZelVector3(2, 0, 0), LodPosition(everywhere[0], 0), "level 0 grows towards level 1");
    ExpectNear(ZelVector3(1, 0, 0), Position(everywhere[0], 0), "level 0 keeps its position");
    ExpectNear(ZelVector3(6, 0, 0), LodPosition(everywhere[0], 1), "level 0 grows towards level 1");
    // The last level has fraction 1, so the full factor of 2 reaches the position itself: x = 3
    // becomes 6, which is where level 0's level position for the same vertex already points. The
    // two levels therefore meet without a jump.
    ExpectNear(ZelVector3(6, 0, 0), Position(everywhere[1], 1), "the last level is grown");

    std::vector<LeafLod> thinning;
    thinning.push_back(PresentLevel());
    thinning.push_back(PresentLevel());
    thinning.push_back(AbsentLevel());
    motion.Apply(thinning);
    ExpectNear(ZelVector3(1, 0, 0), LodPosition(thinning[0], 0), "stays while the next level has it");
    // The size scale of 2 is still set here. One absent level is enough to switch growth off for
    // the levels that remain, so x stays 3 and not 6.
    ExpectNear(ZelVector3(3, 0, 0), Position(thinning[1], 1), "no growth unless present everywhere");
    for (uint32_t k = 0; k < 2; ++k)
        ExpectNear(ZelVector3(2, 0, 0), LodPosition(thinning[1], k), "collapses to the centroid");
    // Apply must pass over the absent level without giving it a skin.
    EXPECT_FALSE(thinning[2].pSkin);
}

TEST(LeafLodMotion, AFacingLeafCollapsesToItsAnchor)
{
    LeafMeshSettings settings;
    settings.m_fCollapsePoint = 0.5f;
    settings.m_fCollapseLine = 1.0f;
    std::vector<LeafLod> lods;
    lods.push_back(PresentLevel());
    lods.push_back(AbsentLevel());
    // Both passes work on the same levels. That holds because an absent level rules out growth, so
    // Apply leaves the positions as they were and only rewrites the level positions. The facing
    // pass expects the origin where the first pass left (3, 0, 0), so a stale value would fail.
    for (bool bFacing : {false, true})
    {
        LeafLodMotion(settings, bFacing).Apply(lods);
        // Not facing: along the line through the centroid, the vertex itself.
        ExpectNear(bFacing ? ZelVector3() : ZelVector3(3, 0, 0), LodPosition(lods[0], 1),
                   bFacing ? "facing" : "not facing");
    }
}
