#include "SubDivBranchFixture.h"

#include "nodes/FrameTurn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The parent's skin: a flat sheet of 6 x 6 control vertices (vertex
// r x 6 + c at (c, r, 0)) and 5 x 5 active body patches (patch r x 5 + c
// between columns c, c + 1 and rows r, r + 1), corners laid out as a branch
// lays them: 0 and 1 on the row nearer the tip (+y), the ring running
// toward -x, the patches facing +z.
const int kColumns = 6;

int32_t VertexIndex(int c, int r)
{
    return r * kColumns + c;
}

void SetCorner(SkinPatch& patch, SubDivFace& face, int k, int c, int r)
{
    patch.m_aCorners[k].m_afPosition[0] = static_cast<float>(c);
    patch.m_aCorners[k].m_afPosition[1] = static_cast<float>(r);
    patch.m_aCorners[k].m_afPosition[2] = 0.0f;
    face.m_anVertices[k] = VertexIndex(c, r);
}

void BuildSheet(CSubDivNode& node)
{
    node.m_vecControlVertices.assign(kColumns * kColumns, SubDivPoint());
    for (int r = 0; r < kColumns; ++r)
    {
        for (int c = 0; c < kColumns; ++c)
        {
            float* pValues = node.m_vecControlVertices[static_cast<size_t>(VertexIndex(c, r))].m_afValues;
            pValues[SubDivPoint::kPosition] = static_cast<float>(c);
            pValues[SubDivPoint::kPosition + 1] = static_cast<float>(r);
            pValues[SubDivPoint::kPosition + 2] = 0.0f;
        }
    }
    node.m_vecPatches.assign(25, SkinPatch());
    node.m_vecPatchFaces.assign(25, SubDivFace());
    for (int r = 0; r < kColumns - 1; ++r)
    {
        for (int c = 0; c < kColumns - 1; ++c)
        {
            const size_t p = static_cast<size_t>(r * 5 + c);
            SkinPatch& patch = node.m_vecPatches[p];
            SubDivFace& face = node.m_vecPatchFaces[p];
            SetCorner(patch, face, 0, c + 1, r + 1);
            SetCorner(patch, face, 1, c, r + 1);
            SetCorner(patch, face, 2, c, r);
            SetCorner(patch, face, 3, c + 1, r);
            patch.m_bActive = 1;
            patch.m_bBody = 1;
        }
    }
    node.m_fUTileCount = 3.0f;
}

// A frame whose Y axis (the search direction) is +z.
ZelMatrix3 SearchUpFrame()
{
    ZelMatrix3 frame;
    frame.SetIdentity();
    const float af[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    for (int i = 0; i < 9; ++i)
        frame.m_af[i] = af[i];
    return frame;
}

ZelVector3 RingPosition(const SubDivPoint& point)
{
    return ZelVector3::Load(point.m_afValues + SubDivPoint::kPosition);
}

// The ring as vertex indices of the sheet (from the copied positions).
std::vector<int32_t> RingIndices(const std::vector<SubDivPoint>& ring)
{
    std::vector<int32_t> indices;
    for (const SubDivPoint& point : ring)
    {
        const ZelVector3 v = RingPosition(point);
        indices.push_back(VertexIndex(static_cast<int>(v.x), static_cast<int>(v.y)));
    }
    return indices;
}
} // namespace

// The parent is the fixture's branch on the cage, its skin the sheet above.
class SubDivSkinAttachment : public SubDivBranchFixture
{
protected:
    SubDivSkinAttachment() { BuildSheet(m_branch); }

    struct Result
    {
        bool bPlaced = false;
        ZelVector3 vStart;
        float fUTiles = 0.0f;
        std::vector<SubDivPoint> ring;
        std::vector<int32_t> covered;
    };

    Result Attach(float x, float y, float fRadius, float fUpper = 0.0f, float fLower = 0.0f)
    {
        Result result;
        result.vStart = ZelVector3(x, y, -1.0f);
        result.ring.assign(2, SubDivPoint()); // kept unless a ring is handed over
        result.covered = {99};                // always emptied first
        result.bPlaced = m_branch.PlacesChildrenOnSkin(result.vStart, result.fUTiles, SearchUpFrame(), fRadius, fUpper,
                                                       fLower, result.ring, result.covered);
        return result;
    }

    std::vector<int32_t> HiddenPatches() const
    {
        std::vector<int32_t> hidden;
        for (size_t p = 0; p < m_branch.m_vecPatches.size(); ++p)
        {
            EXPECT_EQ(m_branch.m_vecPatches[p].m_bActive != 0, m_branch.m_vecPatchFaces[p].m_bFlag) << "patch " << p;
            if (m_branch.m_vecPatches[p].m_bActive == 0)
                hidden.push_back(static_cast<int32_t>(p));
        }
        return hidden;
    }
};

TEST_F(SubDivSkinAttachment, AFootprintInsideOnePatchCoversItAloneWithAFourVertexRing)
{
    const Result result = Attach(2.5f, 2.5f, 0.2f);
    ASSERT_TRUE(result.bPlaced);
    EXPECT_EQ(ZelVector3(2.5f, 2.5f, 0.0f), result.vStart) << "moved onto the skin";
    EXPECT_EQ(3.0f, result.fUTiles);
    EXPECT_EQ((std::vector<int32_t>{12}), result.covered);
    EXPECT_EQ((std::vector<int32_t>{12}), HiddenPatches());
    // Starts at the vertex most in line with the ring (toward -x; the lower
    // index of the two), then along the edge most in line with the axis.
    EXPECT_EQ((std::vector<int32_t>{14, 15, 21, 20}), RingIndices(result.ring));
}

TEST_F(SubDivSkinAttachment, FootprintsFollowRadiusAndSpreads)
{
    struct Case
    {
        const char* pName;
        float fRadius, fUpper, fLower;
        std::vector<int32_t> covered;
        size_t nRing;
    };
    const Case cases[] = {
        {"edges 0.5 away stay outside", 0.45f, 0.0f, 0.0f, {12}, 4},
        {"a circle reaches the four side patches", 0.6f, 0.0f, 0.0f, {7, 11, 12, 13, 17}, 12},
        {"not the corners 0.707 away", 0.7f, 0.0f, 0.0f, {7, 11, 12, 13, 17}, 12},
        {"until the radius passes them", 0.72f, 0.0f, 0.0f, {6, 7, 8, 11, 12, 13, 16, 17, 18}, 12},
        {"the upper spread stretches toward the tip", 0.4f, 0.5f, 0.0f, {12, 17}, 6},
        {"the lower spread toward the base", 0.4f, 0.0f, 0.5f, {7, 12}, 6},
    };
    for (const Case& c : cases)
    {
        BuildSheet(m_branch);
        const Result result = Attach(2.5f, 2.5f, c.fRadius, c.fUpper, c.fLower);
        EXPECT_TRUE(result.bPlaced) << c.pName;
        EXPECT_EQ(c.covered, result.covered) << c.pName;
        EXPECT_EQ(c.covered, HiddenPatches()) << c.pName;
        EXPECT_EQ(c.nRing, result.ring.size()) << c.pName;
    }
}

TEST_F(SubDivSkinAttachment, TheHitIsTheFirstActiveBodyPatchFacingTheSearch)
{
    // Patch 12 hidden: the line meets nothing else there.
    m_branch.m_vecPatches[12].m_bActive = 0;
    Result result = Attach(2.5f, 2.5f, 0.2f);
    EXPECT_FALSE(result.bPlaced);
    EXPECT_TRUE(result.covered.empty());
    EXPECT_EQ(2u, result.ring.size());

    // A copy of patch 12 turned the other way, before it in the list, is
    // never hit; the hit lies behind the start as well.
    BuildSheet(m_branch);
    SkinPatch& flipped = m_branch.m_vecPatches[0];
    flipped = m_branch.m_vecPatches[12];
    std::swap(flipped.m_aCorners[0], flipped.m_aCorners[1]);
    std::swap(flipped.m_aCorners[2], flipped.m_aCorners[3]);
    result.vStart = ZelVector3(2.5f, 2.5f, 4.0f);
    ASSERT_TRUE(m_branch.PlacesChildrenOnSkin(result.vStart, result.fUTiles, SearchUpFrame(), 0.2f, 0.0f, 0.0f,
                                              result.ring, result.covered));
    EXPECT_EQ((std::vector<int32_t>{12}), result.covered);
    EXPECT_EQ(ZelVector3(2.5f, 2.5f, 0.0f), result.vStart);
}

TEST_F(SubDivSkinAttachment, PatchesFacingAwayNeverCount)
{
    // Patch 13 turned over (and hidden): inside the reach but facing -z, so
    // neither covered nor a reason to refuse.
    SkinPatch& patch = m_branch.m_vecPatches[13];
    std::swap(patch.m_aCorners[0], patch.m_aCorners[3]);
    std::swap(patch.m_aCorners[1], patch.m_aCorners[2]);
    patch.m_bActive = 0;
    m_branch.m_vecPatchFaces[13].m_bFlag = false;
    const Result result = Attach(2.5f, 2.5f, 0.6f);
    EXPECT_TRUE(result.bPlaced);
    EXPECT_EQ((std::vector<int32_t>{7, 11, 12, 17}), result.covered);
}

TEST_F(SubDivSkinAttachment, OnlyPatchesFacingTheSearchByAQuarterOrMoreCount)
{
    // Patch 13 (hidden) tilted about its x = 3 side: its normal's share
    // along +z is the facing. Counted, the hidden patch refuses the child;
    // left out, the child is placed beside it.
    struct Case
    {
        float fFacing;
        bool bPlaced;
    };
    const Case cases[] = {{0.2f, true}, {0.24f, true}, {0.26f, false}, {0.3f, false}};
    for (const Case& c : cases)
    {
        BuildSheet(m_branch);
        SkinPatch& patch = m_branch.m_vecPatches[13];
        const float fRise = std::sqrt(1.0f / (c.fFacing * c.fFacing) - 1.0f);
        patch.m_aCorners[0].m_afPosition[2] = fRise; // x = 4
        patch.m_aCorners[3].m_afPosition[2] = fRise;
        patch.m_bActive = 0;
        m_branch.m_vecPatchFaces[13].m_bFlag = false;
        const Result result = Attach(2.5f, 2.5f, 0.6f);
        EXPECT_EQ(c.bPlaced, result.bPlaced) << c.fFacing;
        if (c.bPlaced)
        {
            EXPECT_EQ((std::vector<int32_t>{7, 11, 12, 17}), result.covered) << c.fFacing;
        }
        else
        {
            EXPECT_TRUE(result.covered.empty()) << c.fFacing;
        }
    }
}

TEST_F(SubDivSkinAttachment, AFootprintReachingAHiddenJunctionOrEndPatchIsRefused)
{
    struct Case
    {
        const char* pName;
        uint8_t bActive, bBody;
    };
    const Case cases[] = {{"hidden", 0, 1}, {"junction or end", 1, 0}};
    for (const Case& c : cases)
    {
        BuildSheet(m_branch);
        m_branch.m_vecPatches[13].m_bActive = c.bActive;
        m_branch.m_vecPatchFaces[13].m_bFlag = c.bActive != 0;
        m_branch.m_vecPatches[13].m_bBody = c.bBody;
        const Result result = Attach(2.5f, 2.5f, 0.6f);
        EXPECT_FALSE(result.bPlaced) << c.pName;
        EXPECT_TRUE(result.covered.empty()) << c.pName;
        EXPECT_EQ(2u, result.ring.size()) << c.pName;
        EXPECT_EQ(ZelVector3(2.5f, 2.5f, 0.0f), result.vStart) << c.pName << ": the hit is still written";
        EXPECT_EQ(3.0f, result.fUTiles) << c.pName;
        EXPECT_EQ(c.bActive ? std::vector<int32_t>{} : std::vector<int32_t>{13}, HiddenPatches()) << c.pName;
    }
}

TEST_F(SubDivSkinAttachment, NothingIsPlacedOnAParentWhoseOwnAttachmentFailed)
{
    m_branch.m_bAttachFailed = 1;
    const Result result = Attach(2.5f, 2.5f, 0.2f);
    EXPECT_FALSE(result.bPlaced);
    EXPECT_TRUE(result.covered.empty());
    EXPECT_EQ(0.0f, result.fUTiles);
    EXPECT_TRUE(HiddenPatches().empty());
}

TEST_F(SubDivSkinAttachment, EquallyAlignedEdgesAtTheStartWalkTheSecond)
{
    // The ring copies the control vertices: vertex 20 moved straight above
    // the start, which leaves the footprint alone but makes both edges at
    // vertex 14 square to the axis.
    m_branch.m_vecControlVertices[20].m_afValues[SubDivPoint::kPosition + 1] = 2.0f;
    m_branch.m_vecControlVertices[20].m_afValues[SubDivPoint::kPosition + 2] = 1.0f;
    const Result result = Attach(2.5f, 2.5f, 0.2f);
    ASSERT_TRUE(result.bPlaced);
    ASSERT_EQ(4u, result.ring.size());
    EXPECT_EQ(ZelVector3(2.0f, 2.0f, 0.0f), RingPosition(result.ring[0]));
    EXPECT_EQ(ZelVector3(2.0f, 2.0f, 1.0f), RingPosition(result.ring[1])) << "along the second edge, to vertex 20";
    EXPECT_EQ(ZelVector3(3.0f, 3.0f, 0.0f), RingPosition(result.ring[2]));
    EXPECT_EQ(ZelVector3(3.0f, 2.0f, 0.0f), RingPosition(result.ring[3]));
}

TEST_F(SubDivSkinAttachment, ReleasingShowsThePatchesAgainAndEmptiesTheList)
{
    Result result = Attach(2.5f, 2.5f, 0.6f);
    ASSERT_EQ(5u, HiddenPatches().size());
    result.covered.push_back(-1);  // ignored
    result.covered.push_back(400); // ignored
    m_branch.PrepareSkinPlacement(result.covered);
    EXPECT_TRUE(result.covered.empty());
    EXPECT_TRUE(HiddenPatches().empty());
    EXPECT_TRUE(Attach(2.5f, 2.5f, 0.6f).bPlaced) << "the hole can be cut again";
}

TEST_F(SubDivSkinAttachment, OfTwoOverlappingSiblingsTheLaterIsRefused)
{
    const Result first = Attach(2.5f, 2.5f, 0.6f);
    const Result second = Attach(4.5f, 2.5f, 0.6f);
    const Result apart = Attach(0.5f, 4.5f, 0.2f);
    EXPECT_TRUE(first.bPlaced);
    EXPECT_FALSE(second.bPlaced);
    EXPECT_TRUE(second.covered.empty());
    EXPECT_TRUE(apart.bPlaced);
    EXPECT_EQ((std::vector<int32_t>{7, 11, 12, 13, 17, 20}), HiddenPatches());
}

// The ring handed over shapes the child's control skin.
class SubDivSkinAttachmentRing : public SubDivSkinFixture
{
};

TEST_F(SubDivSkinAttachmentRing, AFourVertexRingGivesTheChildFourVertexRings)
{
    BuildSheet(m_branch);
    ZelVector3 vStart(2.5f, 2.5f, -1.0f);
    float fUTiles = 0.0f;
    std::vector<int32_t> covered;
    ASSERT_TRUE(m_branch.PlacesChildrenOnSkin(vStart, fUTiles, SearchUpFrame(), 0.2f, 0.0f, 0.0f,
                                              m_child.m_vecBaseRing, covered));
    ASSERT_EQ(4u, m_child.m_vecBaseRing.size());
    Build(m_child);
    ASSERT_FALSE(m_child.m_vecSpine.empty());
    for (const SpineVertex& point : m_child.m_vecSpine)
        EXPECT_EQ(4, point.m_nRingVertexCount);
    EXPECT_EQ(4 * m_child.m_vecSpine.size(), m_child.m_vecControlVertices.size());
}

TEST_F(SubDivSkinAttachmentRing, AnInheritedMaterialIsUsedButNotTheChildsToCleanUp)
{
    m_parent.m_nBranchMaterial = 5;
    m_parent.m_nCapMaterial = 0;
    m_child.SetRecordValue(CSubDivNode::kMaterialsBranch, ZelVariant::FromInt(0), nullptr);
    m_child.SetRecordValue(CSubDivNode::kMaterialsCap, ZelVariant::FromInt(0), nullptr);
    m_child.ComputeSkeleton();
    m_child.ComputeGeometry();
    ASSERT_EQ(5, m_child.m_nBranchMaterial) << "the parent's material";

    std::set<int> copies, atlas;
    m_child.GetAssetUsage().CollectMaterialUsage(copies, atlas);
    EXPECT_EQ((std::set<int>{5}), copies);
    EXPECT_TRUE(atlas.empty());
    std::set<int> unused, materials, meshes, displacements, masks;
    m_child.GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
    EXPECT_TRUE(materials.empty()) << "the parent reports its own material";
}
