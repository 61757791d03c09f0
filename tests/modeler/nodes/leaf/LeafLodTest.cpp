/*
 * Checks which levels of detail a leaf is present at, how its vertices get their two positions at
 * each level, and how the level records behave when the leaf is computed again. Most tests set the
 * leaf's records and the model's level count, run Compute and then read m_vecLods, which holds one
 * record per level with flags and, where the leaf is present, a skin. The keep rule and the vertex
 * motion are also called directly through LeafLodKeep and LeafLodMotion, on settings read by
 * ReadLeafMeshSettings. The level count belongs to the model that the leaves of a test share, so
 * it has to be set before Compute.
 */
#include "LeafGeometryFixture.h"

#include "meshing/leaf/LeafLodKeep.h"
#include "meshing/leaf/LeafLodMotion.h"
#include "node/Bone.h"
#include "nodes/leaf/LeafMeshSettingsReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Leaf = CLeafNode;

const float kTolerance = 1e-5f;

void ExpectNear(const ZelVector3& expected, const float* pActual, const std::string& what)
{
    EXPECT_NEAR(expected.x, pActual[0], kTolerance) << what;
    EXPECT_NEAR(expected.y, pActual[1], kTolerance) << what;
    EXPECT_NEAR(expected.z, pActual[2], kTolerance) << what;
}

NodeSkinVertex VertexAt(const ZelVector3& vPosition)
{
    NodeSkinVertex vertex;
    vPosition.Store(vertex.m_afPosition);
    return vertex;
}

class LeafLodTest : public LeafGeometryTest
{
protected:
    // The card's corners before any level-of-detail growth.
    std::vector<ZelVector3> CardCorners(CLeafNode* pLeaf)
    {
        // The level count is the model's, not the leaf's, so it is remembered here and put back at
        // the end.
        const int nLods = m_model.GetLodCount();
        SetLods(1);
        // A size scale of 1 means no growth, so the positions read below are the plain corners.
        Set(pLeaf, Leaf::kLodSizeScale, 1.0f);
        Compute(pLeaf);
        std::vector<ZelVector3> corners;
        for (uint32_t k = 0; k < 4; ++k)
            corners.push_back(ZelVector3::Load(pLeaf->m_vecLods.at(0).pSkin->GetVertices()[k].m_afPosition));
        // Only the level count is restored. The leaf keeps size scale 1 and its single-level
        // records, so callers set their own scale afterwards and compute again.
        SetLods(nLods);
        return corners;
    }
    static bool IsAbsent(const CLeafNode* pLeaf, size_t nLod)
    {
        return (pLeaf->m_vecLods.at(nLod).uFlags & LeafLod::kFlagAbsent) != 0;
    }
    // The level must be present: an absent one has no skin to read from, so tests check IsAbsent
    // first.
    static const NodeSkinVertex& Vertex(const CLeafNode* pLeaf, size_t nLod, uint32_t k)
    {
        return pLeaf->m_vecLods.at(nLod).pSkin->GetVertices()[k];
    }
};

TEST_F(LeafLodTest, OneLevelGrowsWithTheWholeSizeScaleAndNeverCollapses)
{
    CLeafNode* pLeaf = AddLeaf();
    const std::vector<ZelVector3> corners = CardCorners(pLeaf);
    SetLods(1);
    // Set after CardCorners, which leaves the scale at 1.
    Set(pLeaf, Leaf::kLodSizeScale, 2.0f);
    // The override's "gone at the last level" does not reach t = 0.
    Edit(pLeaf, Leaf::kKeepOverride)->SetInt(2);
    Compute(pLeaf);
    ASSERT_EQ(1u, pLeaf->m_vecLods.size());
    ASSERT_FALSE(IsAbsent(pLeaf, 0));
    for (uint32_t k = 0; k < 4; ++k)
    {
        // Grown about the anchor (the centroid stays at the origin) with
        // t0 = 0 and t1 = 1.
        ExpectNear(corners[k], Vertex(pLeaf, 0, k).m_afPosition, "position " + std::to_string(k));
        ExpectNear(2.0f * corners[k], Vertex(pLeaf, 0, k).m_afLodPosition, "lod position " + std::to_string(k));
    }
}

TEST_F(LeafLodTest, ThreeLevelsGrowTheCardLevelByLevel)
{
    struct Case
    {
        float fSizeScale;
        float afPosition[3];    // multiples of the corner per level
        float afLodPosition[3];
    };
    // Level l starts at t = l / 2 and ends at the next level's t, at most 1. With size scale 2 the
    // factor is 1 + t, so level 0 runs from 1 to 1.5, level 1 from 1.5 to 2, and level 2 stays at
    // 2. Each level's lod position thus equals the position of the next level, and no jump shows
    // between them.
    const Case cases[] = {
        {2.0f, {1.0f, 1.5f, 2.0f}, {1.5f, 2.0f, 2.0f}},
        {0.5f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}, // below 1 counts as 1: the card keeps its size
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size scale " << c.fSizeScale);
        CLeafNode* pLeaf = AddLeaf();
        const std::vector<ZelVector3> corners = CardCorners(pLeaf);
        SetLods(3);
        Set(pLeaf, Leaf::kLodSizeScale, c.fSizeScale);
        Compute(pLeaf);
        ASSERT_EQ(3u, pLeaf->m_vecLods.size());
        for (size_t l = 0; l < 3; ++l)
        {
            ASSERT_FALSE(IsAbsent(pLeaf, l));
            for (uint32_t k = 0; k < 4; ++k)
            {
                const std::string what = "level " + std::to_string(l) + " corner " + std::to_string(k);
                ExpectNear(c.afPosition[l] * corners[k], Vertex(pLeaf, l, k).m_afPosition, what);
                ExpectNear(c.afLodPosition[l] * corners[k], Vertex(pLeaf, l, k).m_afLodPosition, what);
            }
        }
    }
}

// "Level of Detail:Keep" with a curve that is 0 everywhere keeps nothing by
// the rule; with no curve and value 1 it keeps everything.
TEST_F(LeafLodTest, TheKeepOverrideAndTheKeepRuleDecideEachLevel)
{
    struct Case
    {
        const char* pWhat;
        int nEdit;
        float fKeep;
        int nCurve; // preset (1 flat at 1, 2 flat at 0), 0 none
        bool abAbsent[3];
    };
    // Override 1 beats the rule at all three levels. Override 2 only takes the last level away:
    // with the flat 1 curve levels 0 and 1 stay, while with the flat 0 curve they remain dropped,
    // so it never brings a level back.
    const Case cases[] = {
        {"kept by the rule", 0, 1.0f, 0, {false, false, false}},
        {"dropped by the rule", 0, 0.0f, 2, {true, true, true}},
        {"edit 1 keeps it everywhere", 1, 0.0f, 2, {false, false, false}},
        {"edit 2 drops it at the last level", 2, 1.0f, 1, {false, false, true}},
        {"edit 2 leaves the other levels to the rule", 2, 0.0f, 2, {true, true, true}},
    };
    SetLods(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        CLeafNode* pLeaf = AddLeaf();
        Set(pLeaf, Leaf::kLodKeep, c.fKeep, c.nCurve != 0 ? Preset(c.nCurve) : nullptr);
        if (c.nEdit != 0)
            Edit(pLeaf, Leaf::kKeepOverride)->SetInt(c.nEdit);
        Compute(pLeaf);
        for (size_t l = 0; l < 3; ++l)
        {
            EXPECT_EQ(c.abAbsent[l], IsAbsent(pLeaf, l)) << "level " << l;
            // Presence and skin go together: an absent level holds a null skin, a present one a
            // built skin.
            EXPECT_EQ(!c.abAbsent[l], pLeaf->m_vecLods[l].pSkin != nullptr) << "level " << l;
        }
        // In these cases level 0 is absent only when all three levels are, so this expects the
        // flag to be off exactly when the leaf has no skin at all.
        EXPECT_EQ(!c.abAbsent[0], pLeaf->Flags().HasSkin());
    }
}

TEST_F(LeafLodTest, ALeafGoneAtOneLevelCollapsesOnlyAtTheLevelBefore)
{
    CLeafNode* pLeaf = AddLeaf();
    const std::vector<ZelVector3> corners = CardCorners(pLeaf);
    SetLods(3);
    // If growth applied, level 1 would stand at 1.5 times the corners; finding the plain corners
    // there shows that the gap at level 2 switches growth off.
    Set(pLeaf, Leaf::kLodSizeScale, 2.0f);
    Edit(pLeaf, Leaf::kKeepOverride)->SetInt(2);
    Compute(pLeaf);
    ASSERT_TRUE(IsAbsent(pLeaf, 2));
    // Level 2 has no skin, so only levels 0 and 1 are read.
    for (uint32_t k = 0; k < 4; ++k)
    {
        // Not present everywhere: no growth, the level before the gap
        // collapses (a card to its anchor).
        ExpectNear(corners[k], Vertex(pLeaf, 0, k).m_afPosition, "level 0");
        ExpectNear(corners[k], Vertex(pLeaf, 0, k).m_afLodPosition, "level 0 stays");
        ExpectNear(corners[k], Vertex(pLeaf, 1, k).m_afPosition, "level 1");
        ExpectNear(ZelVector3(), Vertex(pLeaf, 1, k).m_afLodPosition, "level 1 collapses");
    }
}

// u = fuzziness + (1 - position influence) + ... wrapped into [0, 1]; with a
// rising keep curve the leaf's chance is u, against 1 - keep = 0.3 at t = 0.
TEST_F(LeafLodTest, FuzzinessWrapsIntoTheUnitRange)
{
    struct Case
    {
        float fFuzziness;
        bool bAbsent;
    };
    // The influences below cancel the other terms, leaving u as the wrapped fuzziness. 0.25, 1.25
    // and -0.75 all wrap to 0.25, under the 0.3 limit, so the leaf is absent; 0.5 and 2.5 wrap to
    // 0.5 and keep it. The negative case needs a wrap that rounds down, since a remainder with the
    // sign of its input would stay at -0.75.
    const Case cases[] = {{0.25f, true}, {1.25f, true}, {-0.75f, true}, {0.5f, false}, {2.5f, false}};
    CLeafNode* pLeaf = AddLeaf();
    Set(pLeaf, Leaf::kLodKeep, 0.7f, Preset(3));
    Set(pLeaf, Leaf::kLodPositionInfluence, 1.0f);
    Set(pLeaf, Leaf::kLodSizeInfluence, 0.0f);
    for (const Case& c : cases)
    {
        Set(pLeaf, Leaf::kLodFuzziness, c.fFuzziness);
        EXPECT_EQ(c.bAbsent, LeafLodKeep::IsAbsent(ReadLeafMeshSettings(*pLeaf), 0.0f)) << "fuzziness " << c.fFuzziness;
    }
}

TEST_F(LeafLodTest, TheSizeRankPlacesLeavesOnTheKeepCurve)
{
    CLeafNode* pLeaf = AddLeaf();
    // The generator's range of "Leaves:Size" (largest, smallest): the
    // largest leaf ranks 0, the smallest 1.
    const float* pRange = pLeaf->GetLodBasis(m_pGenerator);
    ASSERT_NE(nullptr, pRange);
    // Both ends must differ, or every rank below would give the same size.
    ASSERT_GT(pRange[0], pRange[1]);
    struct Case
    {
        float fRank;
        bool bAbsent; // the rank is u: kept from 0.3 on
    };
    const Case cases[] = {{0.0f, true}, {0.25f, true}, {0.75f, false}};
    Set(pLeaf, Leaf::kLodKeep, 0.7f, Preset(3));
    // Full position influence and zero fuzziness add nothing to u, so the size rank alone decides.
    Set(pLeaf, Leaf::kLodPositionInfluence, 1.0f);
    Set(pLeaf, Leaf::kLodSizeInfluence, 1.0f);
    Set(pLeaf, Leaf::kLodFuzziness, 0.0f);
    for (const Case& c : cases)
    {
        // Turns the rank back into a size: rank 0 gives the largest size, and 0.25 lies a quarter
        // of the way down to the smallest.
        Set(pLeaf, Leaf::kLeavesSize, pRange[0] - c.fRank * (pRange[0] - pRange[1]));
        EXPECT_EQ(c.bAbsent, LeafLodKeep::IsAbsent(ReadLeafMeshSettings(*pLeaf), 0.0f)) << "rank " << c.fRank;
    }
}

TEST_F(LeafLodTest, CollapseAndGrowRulesOfANonFacingLeaf)
{
    CLeafNode* pLeaf = AddLeaf();
    // Clears the facing flag, so that the rules for non-facing leaves apply.
    pLeaf->m_uiLeafFlags = 0;
    Set(pLeaf, Leaf::kCollapsePoint, 0.5f);
    Set(pLeaf, Leaf::kCollapseLine, 0.5f);
    struct CollapseCase
    {
        ZelVector3 vCentroid;
        ZelVector3 vPosition;
        ZelVector3 vLodPosition;
    };
    // Q = 2 x 0.5 x c; the position projected on the line through c; halfway.
    const CollapseCase collapses[] = {
        {ZelVector3(1, 0, 0), ZelVector3(2, 3, 0), ZelVector3(1.5f, 0, 0)},
        {ZelVector3(0, 0, 0), ZelVector3(2, 3, 0), ZelVector3(0, 1.5f, 0)}, // the line is the Y axis
    };
    for (const CollapseCase& c : collapses)
    {
        NodeSkinVertex vertex = VertexAt(c.vPosition);
        // First case: Q = (1, 0, 0), the position (2, 3, 0) projects to (2, 0, 0), and halfway
        // between them is (1.5, 0, 0). In the second the zero centroid gives no direction, so the
        // Y axis stands in: Q is the origin, the projection is (0, 3, 0) and the result (0, 1.5,
        // 0).
        LeafLodMotion(ReadLeafMeshSettings(*pLeaf), false).Collapse(c.vCentroid, vertex);
        ExpectNear(c.vLodPosition, vertex.m_afLodPosition, "collapse");
    }

    Set(pLeaf, Leaf::kGrowPoint, 0.5f);
    Set(pLeaf, Leaf::kGrowScaleX, 1.0f);
    Set(pLeaf, Leaf::kGrowScaleY, 0.5f);
    // A zero scale holds that axis still, which is why z stays 1 in both cases.
    Set(pLeaf, Leaf::kGrowScaleZ, 0.0f);
    struct GrowCase
    {
        float fSizeScale;
        ZelVector3 vPosition;
        ZelVector3 vLodPosition;
    };
    // G = (1, 0, 0); (G + (p - G) x 2) - p = (2, 1, 1), times (1, 0.5, 0);
    // the position moves by t0 = 0.5 of it, the level position by t1 = 1.
    const GrowCase grows[] = {
        {2.0f, ZelVector3(4, 1.25f, 1), ZelVector3(5, 1.5f, 1)},
        {0.25f, ZelVector3(3, 1, 1), ZelVector3(3, 1, 1)}, // below 1 counts as 1
    };
    for (const GrowCase& c : grows)
    {
        Set(pLeaf, Leaf::kLodSizeScale, c.fSizeScale);
        // Grow changes the vertex in place, so each case needs a new one.
        NodeSkinVertex vertex = VertexAt(ZelVector3(3, 1, 1));
        LeafLodMotion(ReadLeafMeshSettings(*pLeaf), false).Grow(ZelVector3(1, 0, 0), vertex, 0.5f, 1.0f);
        ExpectNear(c.vPosition, vertex.m_afPosition, "grown position");
        ExpectNear(c.vLodPosition, vertex.m_afLodPosition, "grown level position");
    }
}

TEST_F(LeafLodTest, ANewLevelCountRebuildsTheRecords)
{
    struct Case
    {
        int nNext;
        bool bKept;
    };
    for (const Case& c : {Case{3, true}, Case{2, false}, Case{4, false}})
    {
        SCOPED_TRACE(testing::Message() << "3 levels, then " << c.nNext);
        CLeafNode* pLeaf = AddLeaf();
        SetLods(3);
        Compute(pLeaf);
        // Mark the records by hand with values that survive only if the records themselves do.
        for (LeafLod& lod : pLeaf->m_vecLods)
        {
            lod.uFlags = static_cast<uint8_t>(lod.uFlags | LeafLod::kFlagSecond);
            lod.auValues[0] = 7;
        }
        SetLods(c.nNext);
        Compute(pLeaf);
        ASSERT_EQ(static_cast<size_t>(c.nNext), pLeaf->m_vecLods.size());
        for (const LeafLod& lod : pLeaf->m_vecLods)
        {
            // A changed count resets every record, including levels 0 and 1 that exist under both
            // counts. The same count keeps the marks.
            EXPECT_EQ(c.bKept, (lod.uFlags & LeafLod::kFlagSecond) != 0);
            EXPECT_EQ(c.bKept ? 7u : 0u, lod.auValues[0]);
            // The skins are built in either case; only the other record contents depend on the
            // count.
            EXPECT_TRUE(lod.pSkin);
        }
    }
}

TEST_F(LeafLodTest, ADegradedInteractionWithoutSkinComputeKeepsSkinsAndBounds)
{
    struct Case
    {
        bool bDegrading;
        bool bEnabled;
        bool bAllowSkins;
        bool bKept;
    };
    // The old geometry stays only when all three conditions meet: degrading, degradation enabled
    // and skins not allowed. Each other row breaks one of them and must recompute.
    const Case cases[] = {
        {true, true, false, true},
        {true, true, true, false},
        {false, true, false, false},
        {true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "degrading " << c.bDegrading << ", enabled " << c.bEnabled
                                        << ", skins allowed " << c.bAllowSkins);
        CLeafNode* pLeaf = AddLeaf();
        // The first compute runs without a state, so it always builds the skin and bounds to
        // compare with.
        m_model.m_pState = nullptr;
        Compute(pLeaf);
        const float fCorner = pLeaf->m_vecLods.at(0).pSkin->GetVertices()[0].m_afPosition[0];
        const ZelBox box = pLeaf->GetBounds();

        ModelComputeState state;
        state.m_bDegradingInteractively = c.bDegrading;
        state.m_bDegradationEnabled = c.bEnabled;
        state.m_bInteractiveAllowSkinCompute = c.bAllowSkins;
        m_model.m_pState = &state;
        // The new size would move the corner and the bounds, so finding them unchanged proves that
        // the compute was skipped. This is also why exact comparison is right below.
        Set(pLeaf, Leaf::kLeavesSize, 8.0f);
        pLeaf->ComputeGeometry();
        ASSERT_TRUE(pLeaf->m_vecLods.at(0).pSkin);
        const float fNow = pLeaf->m_vecLods[0].pSkin->GetVertices()[0].m_afPosition[0];
        EXPECT_EQ(c.bKept, fNow == fCorner);
        EXPECT_EQ(c.bKept, pLeaf->GetBounds().m_vMax == box.m_vMax);
        // The state is local to this iteration, so the model must drop its pointer before the
        // state goes away.
        m_model.m_pState = nullptr;
    }
}

TEST_F(LeafLodTest, TheBonePassMarksTheSkinsOfDrawnLevels)
{
    struct Case
    {
        const char* pWhat;
        int nLod;
        int nSetUp; // 0 nothing, 1 deleted, 2 disabled, 3 hidden, 4 absent at the level
        int32_t nExpected;
    };
    const Case cases[] = {
        {"a drawn leaf", 1, 0, 9}, {"deleted", 1, 1, 0}, {"disabled", 1, 2, 0},
        {"hidden", 1, 3, 0},       {"absent", 2, 4, 0},  {"past the levels", 5, 0, 0},
    };
    SetLods(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        CLeafNode* pLeaf = AddLeaf();
        // The override acts during Compute and so comes before it. The deleted, disabled and
        // hidden settings follow it, so that the skins exist and only the bone pass can pass them
        // over.
        if (c.nSetUp == 4)
            Edit(pLeaf, Leaf::kKeepOverride)->SetInt(2);
        Compute(pLeaf);
        if (c.nSetUp == 1)
            pLeaf->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
        else if (c.nSetUp == 2)
            pLeaf->SetDisabled(true);
        else if (c.nSetUp == 3)
            pLeaf->SetHidden(true);
        Bone root;
        // Any id other than 0 works, as 0 is what an unmarked skin is expected to hold.
        root.m_nID = 9;
        pLeaf->FinishGeometry(c.nLod, &root);
        for (size_t l = 0; l < pLeaf->m_vecLods.size(); ++l)
        {
            const NodeSkin* pSkin = pLeaf->m_vecLods[l].pSkin.get();
            if (pSkin == nullptr)
                continue;
            // Only the level asked for may carry the bone's id. For level 5 of a three-level leaf
            // no record matches, so every skin has to stay at 0.
            const int32_t nExpected = static_cast<int>(l) == c.nLod ? c.nExpected : 0;
            for (uint32_t k = 0; k < pSkin->GetVertexCount(); ++k)
                EXPECT_EQ(nExpected, pSkin->GetExtras()[k].m_nBoneId) << "level " << l;
        }
    }
}

} // namespace
