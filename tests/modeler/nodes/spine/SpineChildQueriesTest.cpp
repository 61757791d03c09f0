// What a spine answers its children and the tree model: wind data where a
// child sits (and the wind a trunk hands its branches), inherited ids, the
// placement span, the collection pass filter, bounds, wind anchors, the wind
// edit reset and the randomize buttons.

#include "../../TestSkins.h"
#include "SpineLodFixture.h"

#include "assets/SMeshAsset.h"
#include "../../StubAssetLibrary.h"
#include "node/CNodeForce.h"
#include "meshing/spine/Cap.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Absolute, and finer than the float spacing above 1024 (about 0.00012, then 0.00024 above 2048),
// so the large packed values must match exactly. Their fractions are quarters and halves, which
// floats hold without rounding.
const float kTolerance = 1e-4f;
// Template order: "Bifurcation:Adjust frequency", "Wind:Fronds:Ripple scale".
const int kAdjustFrequency = 147;
// An index into the property template like the one above, so inserting a property earlier in the
// template shifts it.
const int kRippleScale = 137;

// One sample of a hand-made spine. Slots 0 and 2 are packed, a whole part and a fraction with
// separate meanings for interpolation; slots 1 and 3 are plain numbers.
struct WindPoint
{
    float fPercent;
    float afWind[4];
};

// A level-0 part of the node from its samples' percents and wind values.
void SetPart(CSpineNode& node, int nPart, const std::vector<WindPoint>& points)
{
    // The level is created on the first call only, so later calls for parts 1 and 2 join the same
    // level 0.
    if (node.m_mesh.m_vLods.empty())
        node.m_mesh.m_vLods.emplace_back();
    auto pPart = std::make_unique<SpinePart>();
    for (const WindPoint& point : points)
    {
        SpineVertex sample;
        sample.m_fPercent = point.fPercent;
        // Height follows the percent on a spine of length 10, in step with the length set below.
        sample.m_vPosition = ZelVector3(0.0f, 0.0f, 10.0f * point.fPercent);
        for (int i = 0; i < 4; ++i)
            sample.m_afWind[i] = point.afWind[i];
        pPart->m_vSpine.push_back(sample);
    }
    pPart->m_fLength = 10.0f;
    // Equal lengths mean a grown share of 1; the growth test lowers this one.
    pPart->m_fGrownLength = 10.0f;
    node.m_mesh.m_vLods[0].m_apParts[nPart] = std::move(pPart);
}

class SpineChildQueries : public SpineFixture
{
protected:
    std::vector<float> Wind(float fPercent, uint32_t uiSeed, int& nLevel) const
    {
        // Filled with -1 so that a slot the query leaves unwritten shows up as a failure, also
        // where zeros are expected.
        float afResult[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
        m_node.GetWindDataAt(afResult, fPercent, uiSeed, nLevel);
        return std::vector<float>(afResult, afResult + 4);
    }
    std::vector<float> Wind(float fPercent, uint32_t uiSeed = 0) const
    {
        int nLevel = -1;
        return Wind(fPercent, uiSeed, nLevel);
    }
};

// The size check guards the indexing below. Being an ASSERT in a helper, it leaves this function
// but not the calling test.
void ExpectWind(const std::vector<float>& expected, const std::vector<float>& actual, const std::string& what)
{
    ASSERT_EQ(4u, actual.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[static_cast<size_t>(i)], actual[static_cast<size_t>(i)], kTolerance)
            << what << " slot " << i;
}

TEST_F(SpineChildQueries, WindDataInterpolatesPlainSlotsAndPackedWholeParts)
{
    int nLevel = -1;
    // Set while the node still has no level of detail: the query must report the wind level even
    // when it has no samples and answers zeros.
    m_node.m_mesh.m_nWindLevel = 2;
    ExpectWind({0, 0, 0, 0}, Wind(0.5f, 0, nLevel), "no level: zero");
    EXPECT_EQ(2, nLevel);

    SetPart(m_node, 0,
            {{0.0f, {1000.25f, 0.2f, 2000.75f, 0.4f}}, {0.5f, {1003.75f, 0.6f, 1000.5f, 0.8f}},
             {1.0f, {4000.5f, 1.0f, 0.125f, 0.0f}}});
    struct Case
    {
        const char* pName;
        float fPercent;
        std::vector<float> expected;
    };
    // For the quarter row, 0.125 lies a quarter of the way to 0.5: 1000 + 0.25 x 3 = 1000.75 is
    // cut to 1000 and gets the lower point's 0.25 back, giving 1000.25. Slot 2 gives 2000 - 250 =
    // 1750 plus 0.75. Fractions are carried over from the lower point, never blended.
    const Case cases[] = {
        // Whole parts 1000 -> 1003 at a half give 1001 (truncated), with the
        // lower point's fraction; the plain slots are halfway.
        {"halfway", 0.25f, {1001.25f, 0.4f, 1500.75f, 0.6f}},
        {"a quarter", 0.125f, {1000.25f, 0.3f, 1750.75f, 0.5f}},
        // At a point's own percent the segment below still holds it.
        {"on a point", 0.5f, {1003.25f, 0.6f, 1000.75f, 0.8f}},
        // Whole parts 1003 -> 4000 and 1000 -> 0; fractions 0.75 and 0.5.
        {"upper segment", 0.75f, {2501.75f, 0.8f, 500.5f, 0.4f}},
        {"beyond the spine", 1.5f, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ExpectWind(c.expected, Wind(c.fPercent, 0, nLevel), c.pName);
        EXPECT_EQ(2, nLevel) << c.pName;
    }
}

TEST_F(SpineChildQueries, WindDataPicksTheForkBySeedBitZero)
{
    // Slots 1 and 3 hold the part number plus one throughout a part, so the value read back tells
    // which part answered. The main part ends at 0.5, where both forks begin.
    SetPart(m_node, 0, {{0.0f, {0, 1, 0, 1}}, {0.5f, {0, 1, 0, 1}}});
    SetPart(m_node, 1, {{0.5f, {0, 2, 0, 2}}, {1.0f, {0, 2, 0, 2}}});
    SetPart(m_node, 2, {{0.5f, {0, 3, 0, 3}}, {1.0f, {0, 3, 0, 3}}});
    m_node.m_shape.m_fBifurcationPercent = 0.5f;
    // The fork parts exist, but without the flag they must not be consulted, although seed 1 would
    // select the second one.
    ExpectWind({0, 0, 0, 0}, Wind(0.75f, 1), "not forked: beyond the main part");
    m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagBifurcated;
    const struct
    {
        float fPercent;
        uint32_t uiSeed;
        // Expected value of slots 1 and 3. Below the fork at 0.5 the seed does not matter; above
        // it, seeds 0 and 2 have bit zero clear and pick fork 1, while 1 and 7 have it set and
        // pick fork 2.
        float fSlot;
    } cases[] = {{0.25f, 1, 1.0f}, {0.75f, 0, 2.0f}, {0.75f, 1, 3.0f}, {0.75f, 2, 2.0f}, {0.75f, 7, 3.0f}};
    for (const auto& c : cases)
    {
        const std::string what = "percent " + std::to_string(c.fPercent) + " seed " + std::to_string(c.uiSeed);
        ExpectWind({0, c.fSlot, 0, c.fSlot}, Wind(c.fPercent, c.uiSeed), what);
    }
}

TEST_F(SpineChildQueries, WindDataWhileGrowingReadsTheGrownShare)
{
    SetPart(m_node, 0, {{0.0f, {0, 0, 0, 0}}, {0.5f, {0, 1, 0, 1}}});
    SpinePart& part = *m_node.m_mesh.m_vLods[0].m_apParts[0];
    // Half of the length of 10, so percents asked for while growing are scaled by 0.5.
    part.m_fGrownLength = 5.0f;
    // The full spine runs on beyond the grown one.
    part.m_vFullSpine = part.m_vSpine;
    // The tip is a copy of the last sample with only the percent and slot 1 changed. Slot 3 keeps
    // its 1, which is why the full-spine query below expects 5 in one slot and 1 in the other.
    SpineVertex tip = part.m_vSpine.back();
    tip.m_fPercent = 1.0f;
    tip.m_afWind[1] = 5.0f;
    part.m_vFullSpine.push_back(tip);
    // Same percent as the growing query below, but without the flag it is taken as it is, and 0.8
    // lies past the last sample at 0.5.
    ExpectWind({0, 0, 0, 0}, Wind(0.8f), "not growing: beyond the spine");
    m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagGrowthMode;
    // 0.8 x 0.5 = 0.4 on the grown spine.
    ExpectWind({0, 0.8f, 0, 0.8f}, Wind(0.8f), "growing");
    // 2 x 0.5 = 1 only the full spine reaches.
    ExpectWind({0, 5.0f, 0, 1.0f}, Wind(2.0f), "growing, on the full spine");
}

TEST_F(SpineChildQueries, InheritedIdsAndPlacementSpan)
{
    m_node.m_mesh.m_nBranchMaterial = 3;
    m_node.m_mesh.m_nCapMaterial = 4;
    m_node.m_mesh.m_nFrondMaterial = 5;
    m_node.m_mesh.m_nFrondMesh = 6;
    // Of the indices tried, 16, 50 and 79 hand down a material, and 79 also a mesh. Their direct
    // neighbours would expose a shift by one in the template, and -1 and 210 must answer 0 as
    // well.
    const struct
    {
        int nIndex;
        int nMaterial;
        int nMesh;
    } ids[] = {{16, 3, 0}, {50, 4, 0}, {79, 5, 6}, {0, 0, 0}, {15, 0, 0}, {17, 0, 0}, {51, 0, 0}, {78, 0, 0},
               {80, 0, 0}, {-1, 0, 0}, {210, 0, 0}};
    for (const auto& c : ids)
    {
        EXPECT_EQ(c.nMaterial, m_node.GetPropertyRules().GetMaterialIndexOf(c.nIndex)) << c.nIndex;
        EXPECT_EQ(c.nMesh, m_node.GetPropertyRules().GetSecondaryMaterialIndexOf(c.nIndex)) << c.nIndex;
    }

    // Set for all rows, so the first three show that the fork percent is ignored unless the node
    // is forked and the adjust switch is on.
    m_node.m_shape.m_fBifurcationPercent = 0.4f;
    const struct
    {
        bool bAdjust;
        bool bForked;
        int nKind;
        float fPercent;
    } spans[] = {{false, false, 1, 1.0f}, {true, false, 1, 1.0f}, {false, true, 1, 1.0f}, {true, true, 2, 0.4f}};
    for (const auto& c : spans)
    {
        SetBool(kAdjustFrequency, c.bAdjust);
        m_node.m_shape.m_uSpineFlags = c.bForked ? SpineShape::kFlagBifurcated : 0;
        // Start values that no row expects, so both outputs must really be written.
        int nKind = -1;
        float fPercent = -1.0f;
        m_node.GetPlacementLimits(nKind, fPercent);
        EXPECT_EQ(c.nKind, nKind) << c.bAdjust << c.bForked;
        EXPECT_EQ(c.fPercent, fPercent) << c.bAdjust << c.bForked;
    }
}

TEST_F(SpineChildQueries, WindAnchorsOfPlacedFirstLevelSpines)
{
    // The child stays valid, on level 1 and 3 units long in all rows; only the parent's state
    // changes. Rows with a count of 0 therefore show that an inactive parent hides its whole
    // subtree.
    CSpineNode child;
    m_node.AddChild(&child, true);
    child.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    child.m_mesh.m_nWindLevel = 1;
    child.m_vecPosition = ZelVector3(0.0f, 0.0f, 4.0f);
    child.m_shape.m_fSpineLength = 3.0f;
    m_node.m_vecPosition = ZelVector3(1.0f, 0.0f, 0.0f);
    m_node.m_shape.m_fSpineLength = 2.0f;
    struct Case
    {
        const char* pName;
        bool bValid;
        bool bCulled;
        bool bDeleted;
        int nLevel;
        int nCount;
        // The larger of the two lengths 2 and 3, not their sum.
        float fLongest;
    };
    const Case cases[] = {
        {"first level", true, false, false, 1, 2, 3.0f},
        {"second level: the child only", true, false, false, 2, 1, 3.0f},
        {"no position: neither", false, false, false, 1, 0, 0.0f},
        {"culled: neither", true, true, false, 1, 0, 0.0f},
        {"deleted: neither", true, false, true, 1, 0, 0.0f},
    };
    // Each row writes all three flags and the level, so nothing carries over from the row before.
    for (const Case& c : cases)
    {
        m_node.Flags().SetStateFlag(NodeFlags::kStateValidPosition, c.bValid);
        m_node.Flags().SetStateFlag(NodeFlags::kStateCulled, c.bCulled);
        m_node.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, c.bDeleted);
        m_node.m_mesh.m_nWindLevel = c.nLevel;
        // The call adds to what it is given, so the totals start anew in each row. With both nodes
        // counted the positions (1, 0, 0) and (0, 0, 4) add up to (1, 0, 4).
        ZelVector3 vSum;
        int nCount = 0;
        float fLongest = 0.0f;
        m_node.CollectWindExtents(vSum, nCount, fLongest);
        EXPECT_EQ(c.nCount, nCount) << c.pName;
        EXPECT_EQ(c.fLongest, fLongest) << c.pName;
        if (c.nCount == 2)
        {
            EXPECT_EQ(ZelVector3(1.0f, 0.0f, 4.0f), vSum) << c.pName;
        }
    }
    // The child is a local and dies before the fixture's node, so it is taken out of the tree
    // while both exist.
    m_node.RemoveChild(&child, true);
}

TEST_F(SpineChildQueries, WindEditResetAndRandomizeButtons)
{
    CSpineNode child;
    m_node.AddChild(&child, true);
    const std::vector<PropertyTemplateRecord>& templ = m_node.GetPropertyTemplate();
    for (CSpineNode* pNode : {&m_node, &child})
    {
        // The edit properties must exist before their curves can be fetched below. Moving the
        // curves after the reset leaves the four chosen properties as the edited ones.
        pNode->Edits().CreateNodeEditProperties(templ);
        pNode->Edits().ResetEditProperties(templ);
        for (int nIndex : {static_cast<int>(CSpineNode::kWindWeight), static_cast<int>(CSpineNode::kWindRotation), kRippleScale,
                           static_cast<int>(CSpineNode::kSpineLength)})
            pNode->Records().GetPropertyRecord(nIndex)->GetEditCurve()->SetCurveValue(0.5f);
    }
    // Called on the parent alone; the loop below expects the child's wind edits to be gone too.
    m_node.ResetGeneration();
    for (CSpineNode* pNode : {&m_node, &child})
    {
        // Spine length was edited in the same way as the wind properties, so it proves that the
        // reset is selective and does not clear the whole node.
        for (int nIndex : {static_cast<int>(CSpineNode::kWindWeight), static_cast<int>(CSpineNode::kWindRotation), kRippleScale})
            EXPECT_FALSE(pNode->Edits().IsRecordEdited(nIndex)) << nIndex;
        EXPECT_TRUE(pNode->Edits().IsRecordEdited(CSpineNode::kSpineLength)) << "other edits stay";
    }

    // The seed edits get a randomize button; nothing else does.
    for (int nIndex : {CSpineNode::kSpineDisturbanceSeed, CSpineNode::kSpineBreakSeed, CSpineNode::kBranchFlaresSeed,
                       CSpineNode::kBifurcationSeed})
        EXPECT_TRUE(m_node.HasRandomizeButton(m_node.Records().GetPropertyRecord(nIndex)->GetEditProperty())) << nIndex;
    for (int nIndex : {CSpineNode::kSpineLength, CSpineNode::kBranchRadius, CSpineNode::kBifurcationChance})
        EXPECT_FALSE(m_node.HasRandomizeButton(m_node.Records().GetPropertyRecord(nIndex)->GetEditProperty()))
            << nIndex;
    EXPECT_FALSE(m_node.HasRandomizeButton(nullptr));
    // The same kind of property that passes on m_node above. The answer depends on whose edit
    // object is handed in, not on which property it belongs to.
    EXPECT_FALSE(
        m_node.HasRandomizeButton(child.Records().GetPropertyRecord(CSpineNode::kSpineBreakSeed)->GetEditProperty()))
        << "another node's seed edit";
    m_node.RemoveChild(&child, true);
}

// --- bounds --------------------------------------------------------------------------------------------

TEST_F(SpineChildQueries, BoundsTakeInTheSkinsEveryLevelShows)
{
    // Main part: branch at x = 1, cap at x = 2, frond strips at x = 3, frond
    // meshes at x = 4; fork 1's branch at x = 5 (level 0) and x = 6 (level 1).
    auto part = [](float fBranch) {
        // Each skin is a single triangle in a plane of constant x, so the largest x of the bounds
        // names the outermost skin that was counted.
        auto pPart = std::make_unique<SpinePart>();
        pPart->m_pBranchSkin = std::make_unique<NodeSkin>();
        TestSkins::Fill(*pPart->m_pBranchSkin, {{fBranch, 0, 0}, {fBranch, 1, 0}, {fBranch, 0, 1}}, {0, 1, 2});
        return pPart;
    };
    for (int nLevel = 0; nLevel < 2; ++nLevel)
    {
        m_node.m_mesh.m_vLods.emplace_back();
        SpineLod& lod = m_node.m_mesh.m_vLods.back();
        lod.m_apParts[0] = part(1.0f);
        lod.m_apParts[0]->m_pCap = std::make_unique<Cap>();
        TestSkins::Fill(lod.m_apParts[0]->m_pCap->m_sSkin, {{2, 0, 0}, {2, 1, 0}, {2, 0, 1}}, {0, 1, 2});
        lod.m_apParts[0]->m_pFrondSkin = std::make_unique<NodeSkin>();
        TestSkins::Fill(*lod.m_apParts[0]->m_pFrondSkin, {{3, 0, 0}, {3, 1, 0}, {3, 0, 1}}, {0, 1, 2});
        // Present on both levels from the start, so that the first check can show forks being left
        // out while the node is not flagged as forked.
        lod.m_apParts[1] = part(nLevel == 0 ? 5.0f : 6.0f);
    }
    m_node.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    // Uses a new box on each call, since expanding an old one could never shrink it when a skin
    // drops out. An untouched box reads as -1, below all the skins' planes.
    auto largestX = [this]() {
        ZelBox box;
        m_node.ExpandBounds(box);
        return box.IsValid() ? box.m_vMax.x : -1.0f;
    };
    EXPECT_EQ(3.0f, largestX()) << "branch, cap and frond strips of the main parts";
    m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagBifurcated;
    EXPECT_EQ(6.0f, largestX()) << "forks count on a forked node, every level";
    // Takes away the fork branch at x = 6; level 0 still shows its own at x = 5.
    m_node.m_mesh.m_vLods[1].m_bNoBranch = true;
    EXPECT_EQ(5.0f, largestX()) << "a level that drops its branch";
    m_node.m_shape.m_uSpineFlags = 0;
    // Both levels must drop their fronds, as either one alone would keep the bounds at 3. Clearing
    // the flags also takes the forks at 5 and 6 out again.
    m_node.m_mesh.m_vLods[0].m_bNoFronds = true;
    m_node.m_mesh.m_vLods[1].m_bNoFronds = true;
    EXPECT_EQ(2.0f, largestX()) << "fronds dropped: the cap is the outermost";
    // Level 1 keeps its fronds off, so a result of 4 can come only from the mesh skin added to
    // level 0.
    m_node.m_mesh.m_vLods[0].m_bNoFronds = false;
    m_node.m_mesh.m_vLods[0].m_apParts[0]->m_pFrondMeshSkin = std::make_unique<NodeSkin>();
    TestSkins::Fill(*m_node.m_mesh.m_vLods[0].m_apParts[0]->m_pFrondMeshSkin, {{4, 0, 0}, {4, 1, 0}, {4, 0, 1}},
                    {0, 1, 2});
    EXPECT_EQ(4.0f, largestX()) << "frond meshes in place of the strips";
    m_node.Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    EXPECT_EQ(-1.0f, largestX()) << "an inactive node adds no skins";
}

// --- the collection pass ------------------------------------------------------------------------------

// A library whose meshes 5 and 7 are collections (when it has any).
class CollectionLibrary : public StubAssetLibrary
{
public:
    bool IsMeshCollection(int nId) const override { return m_bCollections && (nId == 5 || nId == 7); }
    bool HasMeshCollection() const override { return m_bCollections; }

    // Switches both answers together, so the library never claims to have collections while
    // denying each single one.
    bool m_bCollections = true;
};

// A force whose type follows its mesh: with m_nMesh at -1 it reports type 0, so a table row can
// switch the mesh force off without removing it from the node.
class MeshForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "mesh"; }
    ZelGuid GetForceId() const override { return ZelGuid{{5u, 6u, 7u, 8u}}; }
    int GetMeshAssetId() const override { return m_nMesh; }
    void SetUsed(bool) override {}
    int GetForceType() const override { return m_nMesh >= 0 ? kForceTypeMesh : 0; }

    int m_nMesh = -1;
};

TEST(SpineCollectionPass, ANodeWaitsForTheCollectionsItReads)
{
    RecordingSysApp app;
    StandInTreeModel model;
    CollectionLibrary library;
    model.m_pAssetLibrary = &library;
    StandInGenerator* pGenerator = model.AddGenerator("Spines", 2);
    CSpineNode parent;
    CSpineNode node;
    parent.AddChild(&node, true);
    ApplySpineTemplateDefaults(node);
    node.m_pGenerator = pGenerator;
    MeshForce force;
    node.Forces().AddForceProperty(&force, true);

    struct Case
    {
        const char* pName;
        bool bCollections; // the library has collection meshes
        int nPass;
        bool bGeneratorFills;
        // -1 makes the force no mesh force at all; 5 is a collection and 6 a plain mesh in the
        // library above.
        int nForceMesh;
        bool bForceActive;
        bool bFronds;
        // -2 takes the mesh from the parent, so nParentFrondMesh matters in those rows.
        int nFrondMesh;
        int nParentFrondMesh;
        bool bTakesPart;
    };
    // The first three rows keep both an active force and fronds on collection 5, which would make
    // the node wait. Each lets it through by one condition alone: no collections, a later pass, or
    // a generator that fills one. The remaining rows try forces and fronds separately, so a wrong
    // answer points to one source.
    const Case cases[] = {
        {"no collections", false, 0, false, 5, true, true, 5, 0, true},
        {"a later pass", true, 1, false, 5, true, true, 5, 0, true},
        {"its generator fills one", true, 0, true, 5, true, true, 5, 0, true},
        {"nothing read", true, 0, false, -1, true, false, 0, 0, true},
        {"a mesh force on a collection", true, 0, false, 5, true, false, 0, 0, false},
        {"that force off", true, 0, false, 5, false, false, 0, 0, true},
        {"a mesh force on a plain mesh", true, 0, false, 6, true, false, 0, 0, true},
        {"fronds of a collection", true, 0, false, -1, true, true, 7, 0, false},
        {"fronds off", true, 0, false, -1, true, false, 7, 0, true},
        {"fronds of a plain mesh", true, 0, false, -1, true, true, 6, 0, true},
        {"fronds inherit a collection", true, 0, false, -1, true, true, -2, 5, false},
        {"fronds inherit a plain mesh", true, 0, false, -1, true, true, -2, 6, true},
    };
    for (const Case& c : cases)
    {
        library.m_bCollections = c.bCollections;
        pGenerator->m_bCollections = c.bGeneratorFills;
        force.m_nMesh = c.nForceMesh;
        node.Forces().GetForceProperties()[0].SetActiveBit(c.bForceActive);
        node.SetRecordValue(CSpineNode::kGeometryTypesFrond, ZelVariant::FromBool(c.bFronds), nullptr);
        node.SetRecordValue(CSpineNode::kMaterialsFrond, ZelVariant::FromInt(c.nFrondMesh), nullptr);
        // Written to the parent's resolved mesh field rather than to its property, because that is
        // where the inheriting rows find it without a Compute.
        parent.m_mesh.m_nFrondMesh = c.nParentFrondMesh;
        EXPECT_EQ(c.bTakesPart, node.TakesPartInPass(c.nPass)) << c.pName;
    }
    node.m_pGenerator = nullptr;
}

// A generator whose enabled collection switches name the given meshes.
class CollectingGenerator : public StandInGenerator
{
public:
    CollectingGenerator(StandInTreeModel* pModel, std::vector<int> ids)
        : StandInGenerator(pModel, "Collecting", 2), m_vIds(std::move(ids))
    {
    }
    // Appends instead of assigning, so ids already gathered in the caller's vector survive.
    void GetEnabledCollections(std::vector<int>& ids) const override
    {
        ids.insert(ids.end(), m_vIds.begin(), m_vIds.end());
    }
    std::vector<int> m_vIds;
};

TEST(SpineCollectionPass, TheEnabledCollectionsOfTheSubtreeAreGathered)
{
    RecordingSysApp app;
    StandInTreeModel model;
    CollectingGenerator trunks(&model, {5, 7});
    CollectingGenerator branches(&model, {9});
    CSpineNode trunk;
    CSpineNode branch;
    trunk.AddChild(&branch, true);
    trunk.m_pGenerator = &trunks;
    branch.m_pGenerator = &branches;
    // The 1 stands for an id gathered earlier and must still be there afterwards. 5 and 7 come
    // from the trunk's own generator and 9 from its child's, so the walk has to cover the subtree.
    std::set<int> ids = {1};
    trunk.GetMeshCollections().AddFedCollections(ids);
    EXPECT_EQ((std::set<int>{1, 5, 7, 9}), ids);
    trunk.m_pGenerator = nullptr;
    branch.m_pGenerator = nullptr;
    // The branch was declared last and is destroyed first, so it leaves the trunk's children
    // before that happens.
    trunk.RemoveChild(&branch, true);
}

// --- the wind a trunk hands its branches -----------------------------------------------------------

class SpineWindInheritance : public SpineLodFixture
{
protected:
    SpineWindInheritance()
    {
        UseModel(0);
        SetFloat(CSpineNode::kSpineLength, 10.0f);
        SetAbsoluteSegments(4);
        // A weight above zero keeps the trunk's packed weight slot from being zero, which the test
        // below checks before it compares anything.
        SetFloat(CSpineNode::kWindWeight, 0.5f);
    }
};

TEST_F(SpineWindInheritance, BranchesOfAWindTrunkTakeItsWindSlots)
{
    SetBool(CSpineNode::kWindApply, true);
    Compute();
    // Ends the test early if the trunk has no wind, since the rest would then compare nothing
    // useful.
    ASSERT_EQ(1, m_node.m_mesh.m_nWindLevel) << "the trunk starts wind level 1";

    CSpineNode branch;
    m_node.AddChild(&branch, true);
    ApplySpineTemplateDefaults(branch);
    // Without perturbance, forks and random breaks the branch is one plain part, so all of its
    // samples are found in part 0.
    branch.SetRecordValue(CSpineNode::kSpinePerturbance, ZelVariant::FromBool(false), nullptr);
    branch.SetRecordFloat(CSpineNode::kBifurcationChance, 0.0f, nullptr);
    branch.SetRecordFloat(CSpineNode::kSpineBreakChance, 0.0f, nullptr);
    branch.SetRecordValue(CSpineNode::kSegmentsStyle, ZelVariant::FromInt(3), nullptr);
    branch.SetRecordValue(CSpineNode::kSegmentsLength, ZelVariant::FromInt(2), Curve(1));
    branch.m_pGenerator = m_pGenerator;
    // Start percent 0.6 and seed 1 have to match the query on the trunk further down; the expected
    // values are read with the same pair.
    branch.m_fAbsoluteStartPercent = 0.6f;
    branch.m_uiSeedId = 1;
    // The trunk was computed before the branch was attached, so its wind samples are ready to be
    // read here.
    branch.ComputeSkeleton();
    branch.ComputeGeometry();

    float afTrunk[4] = {};
    int nTrunkLevel = 0;
    m_node.GetWindDataAt(afTrunk, 0.6f, 1, nTrunkLevel);
    EXPECT_EQ(1, nTrunkLevel);
    // Guards against an empty success: with zero wind on the trunk, a branch whose samples were
    // never written could pass the comparison too.
    EXPECT_NE(0.0f, afTrunk[0]) << "the trunk's packed weight";
    EXPECT_NE(0.0f, afTrunk[1]) << "the trunk's packed direction";
    EXPECT_EQ(1, branch.m_mesh.m_nWindLevel) << "a branch without its own wind stays on the trunk's level";
    ASSERT_FALSE(branch.m_mesh.m_vLods.empty());
    const std::vector<SpineVertex>& samples = branch.m_mesh.m_vLods[0].m_apParts[0]->m_vSpine;
    ASSERT_FALSE(samples.empty());
    for (const SpineVertex& sample : samples)
    {
        // Compared without tolerance: the slots are handed on as they are, and all samples along
        // the branch share the wind of its attachment point.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(afTrunk[i], sample.m_afWind[i]) << "slot " << i;
    }
    branch.m_pGenerator = nullptr;
    m_node.RemoveChild(&branch, true);
}

} // namespace
