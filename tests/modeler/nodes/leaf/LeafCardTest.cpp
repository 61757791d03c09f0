/*
 * Tests the four-cornered card a leaf gets: its corners, texture coordinates, frame, random
 * values, wind data, ambient occlusion and bounds, and the points its lighting is anchored to.
 * Most tests add a leaf to the shared parent, set its records, run Compute and read the skin of
 * level 0. Others call SetUpCard, ComputeSkeleton or BuildCardLod themselves to control an input
 * or look at one step. Changes to m_parent affect the leaves computed after them, so a test that
 * sets a hit or removes a child undoes it. Expected numbers are worked out by hand, mostly for a
 * card 4 wide and 4 high.
 */
#include "LeafGeometryFixture.h"

#include "RandomTable.h"
#include "nodes/leaf/LeafMeshSettingsReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using Leaf = CLeafNode;

const float kTolerance = 1e-5f;
// The sine and cosine of 45 degrees, about 0.7071, used wherever a frame is tilted or turned by
// that angle.
const float kHalfRoot = std::sqrt(0.5f);
// The up axis (0, 0, 1) packed: 50 + 99 / 100 ... x in the integer part.
const float kPackedUp = 50.0f + 50.0f / 100.0f + 99.0f / 10000.0f;

// Reads three floats from the pointer, which is how the skin's vertex fields are stored. The
// tolerance is absolute.
void ExpectNear(const ZelVector3& expected, const float* pActual, const std::string& what)
{
    EXPECT_NEAR(expected.x, pActual[0], kTolerance) << what;
    EXPECT_NEAR(expected.y, pActual[1], kTolerance) << what;
    EXPECT_NEAR(expected.z, pActual[2], kTolerance) << what;
}

// Copies into an array so that the call below picks the pointer overload and does not call itself.
void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const std::string& what)
{
    const float af[3] = {actual.x, actual.y, actual.z};
    ExpectNear(expected, af, what);
}

// Cards on the test parent: no placement turn, no lighting smoothing (the
// normal is the placement's out axis, the up axis), one level of detail.
class LeafCardTest : public LeafGeometryTest
{
protected:
    // The default seed is odd, and odd seeds are not flipped, so a card has its plain orientation
    // unless a test passes an even seed or edits the flip.
    CLeafNode* AddCard(uint32_t uiSeedId = 1)
    {
        CLeafNode* pLeaf = AddLeaf(uiSeedId);
        Set(pLeaf, Leaf::kPlacementAngle, 0.0f);
        Set(pLeaf, Leaf::kLocalSmoothing, 0.0f);
        Set(pLeaf, Leaf::kGlobalSmoothing, 0.0f);
        Set(pLeaf, Leaf::kCardSmoothing, 0.0f);
        return pLeaf;
    }

    // A level that does not exist throws through at(). A level without a skin gives a shared empty
    // one, so a vertex count check fails cleanly instead of dereferencing null. The empty skin is
    // static because a reference to it is returned.
    static const NodeSkin& Skin(const CLeafNode* pLeaf, size_t nLod = 0)
    {
        static const NodeSkin empty;
        const std::unique_ptr<NodeSkin>& pSkin = pLeaf->m_vecLods.at(nLod).pSkin;
        return pSkin ? *pSkin : empty;
    }
    static std::vector<uint32_t> Indices(const NodeSkin& skin)
    {
        return std::vector<uint32_t>(skin.GetIndices(), skin.GetIndices() + skin.GetIndexCount());
    }
};

TEST_F(LeafCardTest, ACardVertexCarriesTheWholeCardLayout)
{
    CLeafNode* pLeaf = AddCard();
    Set(pLeaf, Leaf::kCardPivotX, 0.0f); // the Y pivot keeps its default 0.15
    const float afOffsets[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // The four offsets are addressed as A + k, which relies on their record ids being consecutive.
    for (int k = 0; k < 4; ++k)
        Set(pLeaf, Leaf::kCardOffsetA + k, afOffsets[k]);
    // 12 lies above the limit on purpose: the vertices must carry 10.
    Set(pLeaf, Leaf::kWindScalar, 12.0f);
    Set(pLeaf, Leaf::kAoDimming, 0.25f);
    const float afWind[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    std::copy(afWind, afWind + 4, m_parent.m_afWind);
    Compute(pLeaf);

    ASSERT_EQ(1u, pLeaf->m_vecLods.size());
    const NodeSkin& skin = Skin(pLeaf);
    ASSERT_EQ(4u, skin.GetVertexCount());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), Indices(skin));
    EXPECT_FALSE(skin.HasQuads());
    EXPECT_EQ(pLeaf->m_vecLeafPosition, skin.GetAnchor());
    EXPECT_FALSE(skin.IsRelative()) << "card corners are offsets in the card's own plane";
    EXPECT_TRUE(pLeaf->m_uiLeafFlags & Leaf::kFlagFacing);
    EXPECT_TRUE(pLeaf->Flags().HasSkin());
    EXPECT_FLOAT_EQ(4.0f, pLeaf->m_fHeight);
    EXPECT_FLOAT_EQ(4.0f, pLeaf->m_fWidth);

    // "Cards:Leaf card offset B" 0.2 keys the stream: 0.2f x 2^31 = 429496736.
    const uint32_t uiStart = 429496736u % 9999u;
    // 429496736 mod 9999 is 9689. The card's own value is the entry after it, 9690, and corners 0
    // to 3 take 9691 to 9694. Inserting another draw would shift all of these.
    const float fCardRandom = RandomTable[uiStart + 1] * 100.0f;
    // The corners run from top right through top left and bottom left to bottom right,
    // counter-clockwise seen from +Z. With the Y pivot at 0.15 the top is (0.5 - 0.15) x 4 = 1.4
    // and the bottom (-0.5 - 0.15) x 4 = -2.6.
    const float afCorner[4][2] = {{2.0f, 1.4f}, {-2.0f, 1.4f}, {-2.0f, -2.6f}, {2.0f, -2.6f}};
    const float afUv[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (uint32_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(testing::Message() << "corner " << k);
        const NodeSkinVertex& v = skin.GetVertices()[k];
        const NodeSkinVertexExtra& x = skin.GetExtras()[k];
        // y spans -0.65 h .. 0.35 h; z = offset x jitter 0.4 x width.
        ExpectNear(ZelVector3(afCorner[k][0], afCorner[k][1], afOffsets[k] * 0.4f * 4.0f), v.m_afPosition,
                   "position");
        EXPECT_EQ(0.0f, v.m_fAmbientOcclusion);
        EXPECT_EQ(afUv[k][0], v.m_afTexCoord[0]);
        EXPECT_EQ(afUv[k][1], v.m_afTexCoord[1]);
        EXPECT_EQ(10.0f, v.m_afWindNonBranch[0]) << "wind scalar limited to 10";
        // The axis (0, 0, 1) packs to 50 + 0.5 + 0.0099 = 50.5099: a component of 0 is stored as
        // 50 and a component of 1 as 99, each in its own pair of digits.
        EXPECT_FLOAT_EQ(kPackedUp, v.m_afWindNonBranch[1]) << "the out axis packed";
        // The normal (0, 0, 1) is parallel to Z, so the tangent is the normal crossed with Y, (-1,
        // 0, 0).
        ExpectNear(ZelVector3(-1.0f, 0.0f, 0.0f), v.m_afTangent, "tangent");
        ExpectNear(ZelVector3(0.0f, 1.0f, 0.0f), v.m_afBinormal, "binormal");
        EXPECT_EQ(v.m_afTexCoord[0], v.m_afDetailTexCoord[0]);
        EXPECT_EQ(v.m_afTexCoord[1], v.m_afDetailTexCoord[1]);
        EXPECT_EQ(0.0f, v.m_afBlendDetailTexCoord[0]);
        EXPECT_EQ(0.0f, v.m_afBlendDetailTexCoord[1]);
        EXPECT_FLOAT_EQ(RandomTable[uiStart + 2 + k] * 100.0f, v.m_afBlendTexCoord[0]);
        EXPECT_FLOAT_EQ(fCardRandom, v.m_afBlendTexCoord[1]);
        EXPECT_EQ(1.0f, v.m_afBlendTexCoord[2]);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(afWind[i] + 0.5f, v.m_afWindBranch[i]) << "the parent's wind data at start 0.5";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(0.0f, v.m_afAnchor[i]);
        EXPECT_FLOAT_EQ(kPackedUp, v.m_fWindNonBranchZ) << "the normal packed";
        ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), v.m_afNormal, "normal");

        EXPECT_EQ(1.0f, x.m_afAmbientOcclusion[0]);
        EXPECT_EQ(0.0f, x.m_afAmbientOcclusion[1]);
        EXPECT_EQ(0.0f, x.m_afAmbientOcclusion[2]);
        EXPECT_FLOAT_EQ(0.75f, x.m_afAmbientOcclusion[3]) << "1 - dimming";
        EXPECT_EQ(0, x.m_nBoneId);
        EXPECT_EQ(0.0f, x.m_afBaseUSpan[0]);
        EXPECT_EQ(0.0f, x.m_afBaseUSpan[1]);
        EXPECT_EQ(0.0f, x.m_afDetailUSpan[0]);
        EXPECT_EQ(0.0f, x.m_afDetailUSpan[1]);
        EXPECT_EQ(v.m_afTexCoord[0], x.m_afUnwrappedUv[0]);
        EXPECT_EQ(v.m_afTexCoord[1], x.m_afUnwrappedUv[1]);
    }
    // The bounds: a cube of half the card's diagonal about the leaf.
    const float r = 0.5f * std::sqrt(32.0f);
    // A card of 4 by 4 has the diagonal sqrt(32) = 5.657, so the bounds reach 2.828 from the leaf
    // along an axis. One minimum and one maximum component stand for the cube.
    EXPECT_NEAR(pLeaf->m_vecLeafPosition.x - r, pLeaf->GetBounds().m_vMin.x, kTolerance);
    EXPECT_NEAR(pLeaf->m_vecLeafPosition.z + r, pLeaf->GetBounds().m_vMax.z, kTolerance);
}

TEST_F(LeafCardTest, ALeafOnItsStartPointStillGetsAFiniteCard)
{
    struct Case
    {
        const char* pWhat;
        bool bWeld;
    };
    // At distance 0 the leaf's direction from its start is the zero vector;
    // welded with size 0 the ray has no direction either.
    for (const Case& c : {Case{"distance 0", false}, Case{"welded at size 0", true}})
    {
        SCOPED_TRACE(c.pWhat);
        CLeafNode* pLeaf = AddCard();
        // Equal limits leave no room for a random distance, so the leaf lies exactly on its start.
        Set(pLeaf, Leaf::kMinDistance, 0.0f);
        Set(pLeaf, Leaf::kMaxDistance, 0.0f);
        // With smoothing on, a zero direction divided by its own length would reach the stored
        // frames as NaN.
        Set(pLeaf, Leaf::kLocalSmoothing, 1.0f);
        Set(pLeaf, Leaf::kCardSmoothing, 0.5f);
        SetBool(pLeaf, Leaf::kWeld, c.bWeld);
        if (c.bWeld)
        {
            Set(pLeaf, Leaf::kLeavesSize, 0.0f);
            // The hit is placed on the start point itself, so both cases expect the same leaf
            // position.
            m_parent.m_bHit = true;
            m_parent.m_vStart.Store(m_parent.m_hit.m_afPosition);
        }
        Compute(pLeaf);
        EXPECT_EQ(m_parent.m_vStart, pLeaf->m_vecLeafPosition);
        const NodeSkin& skin = Skin(pLeaf);
        ASSERT_EQ(4u, skin.GetVertexCount());
        for (uint32_t k = 0; k < 4; ++k)
        {
            // Viewing the vertex as plain floats checks each of its kNumFloats values, including
            // ones no other test names.
            const float* pFloats = skin.GetVertices()[k].Floats();
            for (int i = 0; i < NodeSkinVertex::kNumFloats; ++i)
                EXPECT_TRUE(std::isfinite(pFloats[i])) << "corner " << k << " float " << i;
        }
        // The parent outlives the leaf of this case, so the faked hit is taken back.
        m_parent.m_bHit = false;
    }
}

TEST_F(LeafCardTest, QuadListOnlyWithTheModelsQuadFlag)
{
    CLeafNode* pLeaf = AddCard();
    // The same leaf is computed three times, so switching the flag off has to remove the list made
    // before, and switching it on has to bring it back.
    for (bool bQuads : {true, false, true})
    {
        SCOPED_TRACE(testing::Message() << "quads " << bQuads);
        m_model.GetRootSettings().SetQuadLeaves(bQuads);
        Compute(pLeaf);
        const NodeSkin& skin = Skin(pLeaf);
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), Indices(skin));
        // A list left allocated but empty would be drawn instead of the
        // triangles.
        EXPECT_EQ(bQuads, skin.HasQuads());
        EXPECT_EQ(bQuads ? 4u : 0u, skin.GetQuadIndexCount());
        // The four corners count as one quad or as two triangles, while the triangle indices stay
        // the same either way.
        EXPECT_EQ(bQuads ? 1u : 2u, skin.GetPrimitiveCount());
        if (bQuads)
        {
            EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}),
                      std::vector<uint32_t>(skin.GetQuadIndices(), skin.GetQuadIndices() + 4));
        }
    }
}

TEST_F(LeafCardTest, AFlippedCardMirrorsItsTextureAndXPivotAndKeepsItsWinding)
{
    struct Case
    {
        bool bFlipOn;
        uint32_t uiSeedId;
        int nEdit;
        bool bFlipped;
    };
    // The generator's switch and the seed decide together; an edit on the leaf overrides the
    // seed's choice in both directions.
    const Case cases[] = {
        {true, 0, 0, true},   // even seeds of a flipping generator
        {true, 1, 0, false},  // odd seeds
        {false, 0, 0, false}, // generator does not flip
        {true, 1, 1, true},   // the edit flips
        {true, 0, 2, false},  // the edit keeps it
    };
    // An unflipped card with the same pivot as the cases, so a flipped one can be compared corner
    // by corner.
    CLeafNode* pReference = AddCard(1);
    SetBool(pReference, Leaf::kLeavesFlip, false);
    Set(pReference, Leaf::kCardPivotX, 0.1f);
    Compute(pReference);
    const NodeSkin& reference = Skin(pReference);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flip " << c.bFlipOn << ", seed " << c.uiSeedId << ", edit " << c.nEdit);
        CLeafNode* pLeaf = AddCard(c.uiSeedId);
        SetBool(pLeaf, Leaf::kLeavesFlip, c.bFlipOn);
        Set(pLeaf, Leaf::kCardPivotX, 0.1f);
        // 0 means that the case makes no edit at all; it is not written as a value.
        if (c.nEdit != 0)
            Edit(pLeaf, Leaf::kLeavesFlip)->SetInt(c.nEdit);
        Compute(pLeaf);
        EXPECT_EQ(c.bFlipped, (pLeaf->m_uiLeafFlags & Leaf::kFlagFlipped) != 0);
        EXPECT_FLOAT_EQ(c.bFlipped ? -0.1f : 0.1f, pLeaf->m_fPivotOffsetX);
        const NodeSkin& skin = Skin(pLeaf);
        ASSERT_EQ(4u, skin.GetVertexCount());
        // The corner order is not reversed by a flip. Reversing it would turn the card's front
        // side away.
        EXPECT_EQ(Indices(reference), Indices(skin));
        for (uint32_t k = 0; k < 4; ++k)
        {
            const NodeSkinVertex& v = skin.GetVertices()[k];
            const NodeSkinVertex& r = reference.GetVertices()[k];
            // Flipping maps U to 1 - U, so corner 0 goes from 1 to 0; V is untouched.
            const float fU = c.bFlipped ? 1.0f - r.m_afTexCoord[0] : r.m_afTexCoord[0];
            EXPECT_EQ(fU, v.m_afTexCoord[0]) << k;
            EXPECT_EQ(r.m_afTexCoord[1], v.m_afTexCoord[1]) << k;
            // x = (corner - pivot) x width; the flip negates the pivot.
            const float fCorner = k == 0 || k == 3 ? 0.5f : -0.5f;
            // With width 4, corner 0 lies at (0.5 - 0.1) x 4 = 1.6 on a plain card and at (0.5 +
            // 0.1) x 4 = 2.4 on a flipped one.
            EXPECT_FLOAT_EQ((fCorner - pLeaf->m_fPivotOffsetX) * 4.0f, v.m_afPosition[0]) << k;
            EXPECT_FLOAT_EQ(r.m_afPosition[1], v.m_afPosition[1]) << k;
            for (int i = 0; i < 3; ++i)
            {
                // U runs the other way across a flipped card, so the tangent changes its sign;
                // binormal and normal keep theirs.
                EXPECT_EQ(c.bFlipped ? -r.m_afTangent[i] : r.m_afTangent[i], v.m_afTangent[i]) << k;
                EXPECT_EQ(r.m_afBinormal[i], v.m_afBinormal[i]) << k;
                EXPECT_EQ(r.m_afNormal[i], v.m_afNormal[i]) << k;
            }
        }
    }
}

TEST_F(LeafCardTest, TheCardFrameTakesItsTangentFromNormalCrossYWhenTheNormalIsNearlyVertical)
{
    struct Case
    {
        ZelVector3 vPlacementNormal;
        ZelVector3 vTangent;
    };
    // (1, 1, 5) crossed with Y is (-5, 0, 1), whose length is sqrt(26).
    const float fSide = 1.0f / std::sqrt(26.0f);
    const Case cases[] = {
        {ZelVector3(0, 0, 1), ZelVector3(-1, 0, 0)},                 // N x Z is 0: N x Y
        {ZelVector3(1, 1, 5), ZelVector3(-5 * fSide, 0, fSide)},     // |N x Z|^2 = 2/27 < 0.1: N x Y
        {ZelVector3(1, 1, 2), ZelVector3(kHalfRoot, -kHalfRoot, 0)}, // |N x Z|^2 = 1/3: N x Z
        {ZelVector3(0, 0, 0), ZelVector3(-1, 0, 0)},                 // no normal: the up axis
    };
    CLeafNode* pLeaf = AddCard();
    Compute(pLeaf);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "normal " << c.vPlacementNormal.x << ", " << c.vPlacementNormal.y << ", "
                                        << c.vPlacementNormal.z);
        // Compute ran once to set the leaf up. Writing the placement normal directly then lets
        // SetUpCard see directions that no placement record has to produce.
        pLeaf->m_vecPlacementNormal = Normalised(c.vPlacementNormal);
        ZelVector3 vNormal;
        ZelVector3 vBinormal;
        ZelVector3 vTangent;
        pLeaf->SetUpCard(vNormal, vBinormal, vTangent);
        const ZelVector3 vExpectedNormal =
            LengthSquared(c.vPlacementNormal) > 0.0f ? Normalised(c.vPlacementNormal) : ZelVector3(0, 0, 1);
        ExpectNear(vExpectedNormal, vNormal, "normal");
        ExpectNear(c.vTangent, vTangent, "tangent");
        // For T = (-1, 0, 0) and N = (0, 0, 1) this gives (0, 1, 0). Swapping the operands would
        // reverse the binormal.
        ExpectNear(Normalised(Cross(c.vTangent, vExpectedNormal)), vBinormal, "binormal = T x N");
    }
}

// The parent runs from (1, 2, 3) up Z, 8 per unit of start, length 10, and
// starts at the tree's base; the leaf sits the root distance along it.
TEST_F(LeafCardTest, TheAnatomicalPointLiesPartWayBackTowardsTheBase)
{
    struct Case
    {
        float fRootDistance;
        float f;
        ZelVector3 vPoint;
    };
    // The point lies root distance x (1 - f) from the base. For 5 and 0.5 that is 2.5, divided by
    // the length 10 it is 0.25, and z = 3 + 8 x 0.25 = 5. Limited to 0.99, f leaves 0.05, which
    // gives z = 3.04.
    const Case cases[] = {
        {5.0f, 0.5f, ZelVector3(1, 2, 5)},     // 2.5 from the base: 0.25 along the parent
        {5.0f, 2.0f, ZelVector3(1, 2, 3.04f)}, // f at most 0.99
        {5.0f, -1.0f, ZelVector3(1, 2, 6.96f)}, // f at least 0.01
        {0.0f, 0.5f, ZelVector3()},            // a leaf at the base has no point
    };
    // 8 per unit of start differs from the length of 10, so confusing the two would move the
    // expected points.
    m_parent.m_vPerStart = ZelVector3(0, 0, 8);
    CLeafNode* pLeaf = AddCard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "root distance " << c.fRootDistance << ", f " << c.f);
        m_parent.m_fRootDistance = c.fRootDistance;
        // The skeleton is computed again after each change of the root distance, before the point
        // is asked for.
        pLeaf->ComputeSkeleton();
        ExpectNear(c.vPoint, pLeaf->GetAnatomicalPoint(c.f), "point");
    }
}

TEST_F(LeafCardTest, TheLightingAnchorFollowsTheGlobalStyle)
{
    struct Case
    {
        int nStyle;
        float fReference;
        bool bOnParent;
        bool bFound;
        ZelVector3 vAnchor;
    };
    // On the parent curve the reference is a start on the parent: z = 3 + 8 x 0.25 = 5, and 1.5
    // limited to 1 gives 11. The anatomical case reaches z = 5 by the other route, from the root
    // distance 5 and the global anchor 0.5.
    const Case cases[] = {
        {Leaf::kGlobalStyleParentCurve, 0.25f, true, true, ZelVector3(1, 2, 5)},
        {Leaf::kGlobalStyleParentCurve, 1.5f, true, true, ZelVector3(1, 2, 11)}, // the reference clamped to 1
        {Leaf::kGlobalStyleParentCurve, 0.25f, false, false, ZelVector3()},     // no parent to ask
        {Leaf::kGlobalStyleAnatomical, 0.25f, true, true, ZelVector3(1, 2, 5)}, // "Global anchor" 0.5
    };
    m_parent.m_vPerStart = ZelVector3(0, 0, 8);
    m_parent.m_fRootDistance = 5.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << c.nStyle << ", reference " << c.fReference);
        CLeafNode* pLeaf = AddCard();
        pLeaf->SetRecordValue(Leaf::kGlobalStyle, ZelVariant::FromInt(c.nStyle), nullptr);
        Set(pLeaf, Leaf::kGlobalReference, c.fReference);
        Set(pLeaf, Leaf::kGlobalAnchor, 0.5f);
        pLeaf->ComputeSkeleton();
        // The leaf is detached only after its skeleton was computed on the parent, so the missing
        // parent affects the anchor query alone.
        if (!c.bOnParent)
            m_parent.RemoveChild(pLeaf, true);
        // Starts away from the expected values, so a failed query that left the vector untouched
        // would be noticed: without a parent it must come back as zero.
        ZelVector3 vAnchor(9, 9, 9);
        EXPECT_EQ(c.bFound, pLeaf->GetLightingAnchor(vAnchor));
        ExpectNear(c.vAnchor, vAnchor, "anchor");
        // Puts the detached leaf back under the parent, as AddCard had left it.
        if (!c.bOnParent)
            m_parent.AddChild(pLeaf, true);
    }
}

TEST_F(LeafCardTest, LeavesWithTheSameOffsetBShareTheirRandomValues)
{
    struct Case
    {
        uint32_t uiSeedId;
        float fSize;
        float fOffsetB;
    };
    // The first two leaves differ in seed, size and start but share offset B; the third has
    // another offset B.
    const Case cases[] = {{0, 4.0f, 0.3f}, {5, 2.5f, 0.3f}, {7, 3.0f, 0.7f}};
    std::vector<std::array<float, 5>> values;
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddCard(c.uiSeedId);
        Set(pLeaf, Leaf::kLeavesSize, c.fSize);
        Set(pLeaf, Leaf::kCardOffsetB, c.fOffsetB);
        pLeaf->m_fAbsoluteStartPercent = 0.1f * static_cast<float>(c.uiSeedId);
        Compute(pLeaf);
        const NodeSkinVertex* pVertices = Skin(pLeaf).GetVertices();
        // Slot 0 holds the value shared by the whole card, slots 1 to 4 the values of the corners.
        std::array<float, 5> draws = {pVertices[0].m_afBlendTexCoord[1]};
        for (int k = 0; k < 4; ++k)
        {
            draws[1 + k] = pVertices[k].m_afBlendTexCoord[0];
            EXPECT_EQ(draws[0], pVertices[k].m_afBlendTexCoord[1]) << "one card value on every corner";
        }
        values.push_back(draws);
    }
    // Exact comparison is right here, since equal seeds read the same table entries.
    EXPECT_EQ(values[0], values[1]);
    EXPECT_NE(values[0], values[2]);
    EXPECT_NE(values[0][1], values[0][2]) << "one draw per corner";
}

TEST_F(LeafCardTest, AnyOffsetBSeedsTheCardsRandomValues)
{
    // Offsets far outside the 32-bit seed range, or no number at all, still
    // give a seed (and draws from the table).
    for (float fOffsetB : {std::nanf(""), 1e30f, -1e30f, -0.5f})
    {
        SCOPED_TRACE(testing::Message() << "offset B " << fOffsetB);
        CLeafNode* pLeaf = AddCard();
        Set(pLeaf, Leaf::kCardOffsetB, fOffsetB);
        // Corner z is offset x jitter x width, so a jitter of 0 cancels the finite offsets there.
        // Only the random blend values matter to this test.
        Set(pLeaf, Leaf::kCardJitter, 0.0f);
        Compute(pLeaf);
        ASSERT_EQ(4u, Skin(pLeaf).GetVertexCount());
        for (uint32_t k = 0; k < 4; ++k)
        {
            const NodeSkinVertex& v = Skin(pLeaf).GetVertices()[k];
            // The bounds are strict: a draw is a table entry times 100 and must lie between 0 and
            // 100, so a value left at zero would fail.
            EXPECT_GT(v.m_afBlendTexCoord[0], 0.0f);
            EXPECT_LT(v.m_afBlendTexCoord[0], 100.0f);
            EXPECT_GT(v.m_afBlendTexCoord[1], 0.0f);
            EXPECT_LT(v.m_afBlendTexCoord[1], 100.0f);
        }
    }
}

TEST_F(LeafCardTest, WindDataComesFromTheParentAndIsZeroWithoutOne)
{
    CLeafNode* pLeaf = AddCard();
    // These values and the start of 0.25 are exact in binary, so the sums, such as 0.5 + 0.25 =
    // 0.75, can be compared without a tolerance.
    const float afWind[4] = {0.5f, -1.0f, 2.0f, 8.0f};
    std::copy(afWind, afWind + 4, m_parent.m_afWind);
    pLeaf->m_fAbsoluteStartPercent = 0.25f;
    Compute(pLeaf);
    // The frame of an unturned card, passed in by hand because BuildCardLod is called without
    // SetUpCard.
    ZelVector3 vNormal(0, 0, 1);
    ZelVector3 vBinormal(0, 1, 0);
    ZelVector3 vTangent(-1, 0, 0);
    for (bool bParent : {true, false})
    {
        SCOPED_TRACE(bParent ? "on the parent" : "without a parent");
        if (!bParent)
            m_parent.RemoveChild(pLeaf, true);
        // Fills the same level again on each pass, so the second one must overwrite the parent's
        // wind data with zeros.
        pLeaf->BuildCardLod(ReadLeafMeshSettings(*pLeaf), pLeaf->m_vecLods[0], 0.0f, vNormal, vBinormal, vTangent);
        for (uint32_t k = 0; k < 4; ++k)
        {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(bParent ? afWind[i] + 0.25f : 0.0f, Skin(pLeaf).GetVertices()[k].m_afWindBranch[i]);
        }
    }
    // The loop ends with the leaf detached, so it is attached again here.
    m_parent.AddChild(pLeaf, true);
}

TEST_F(LeafCardTest, SavedAmbientOcclusionComesBackWhenItFitsTheCard)
{
    struct Case
    {
        size_t nSaved;
        NodeSkin::AoRecord expected;
    };
    // Four records match the four corners and are taken over. Three do not, and the corners get 0,
    // 0, 0, 1 instead of a partial restore.
    const Case cases[] = {{4, {0.25f, 0.5f, 0.75f, 0.125f}}, {3, {0.0f, 0.0f, 0.0f, 1.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nSaved << " saved records");
        CLeafNode* pLeaf = AddCard();
        pLeaf->m_vecLods.resize(1);
        // The saved records wait in the skin, so it has to exist before Compute builds the card.
        pLeaf->m_vecLods[0].pSkin = std::make_unique<NodeSkin>();
        pLeaf->m_vecLods[0].pSkin->GetPendingAmbientOcclusion().assign(c.nSaved, {0.25f, 0.5f, 0.75f, 0.125f});
        Compute(pLeaf);
        const NodeSkin& skin = Skin(pLeaf);
        for (uint32_t k = 0; k < 4; ++k)
        {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(c.expected[i], skin.GetExtras()[k].m_afAmbientOcclusion[i]) << k;
        }
        EXPECT_EQ(c.nSaved, skin.GetPendingAmbientOcclusion().size()) << "kept unless the model drops it";
    }
}

// With a rising "Lighting:Range" curve the remap only normalises, so the
// corner frames are the set-up frame turned by 45 degrees.
TEST_F(LeafCardTest, CardSmoothingTurnsEachCornerAboutADiagonal)
{
    CLeafNode* pLeaf = AddCard();
    Set(pLeaf, Leaf::kLightingRange, 0.0f, Preset(3));
    Set(pLeaf, Leaf::kCardSmoothing, 0.5f);
    Compute(pLeaf);
    const NodeSkinVertex* pVertices = Skin(pLeaf).GetVertices();
    // N (0, 0, 1), T (-1, 0, 0), B (0, 1, 0); corner 0 turns about T - B.
    ExpectNear(ZelVector3(-0.5f, 0.5f, kHalfRoot), pVertices[0].m_afNormal, "corner 0 normal");
    // Corner 0 turns about (-1, -1, 0) / sqrt(2). fBack, about 0.146, is the part of B along that
    // axis times 1 - cos 45 degrees, so the turned B is (0.146, 0.854, -0.5) and the tangent its
    // negative.
    const float fBack = 0.5f * (1.0f - kHalfRoot);
    ExpectNear(ZelVector3(-fBack, -(kHalfRoot + fBack), 0.5f), pVertices[0].m_afTangent, "corner 0 tangent = -B'");
    for (uint32_t k = 0; k < 4; ++k)
    {
        // Holds for all four corners whichever way they turn: unit length, the same 45 degree
        // tilt, and a tangent still at right angles to the normal.
        const ZelVector3 vNormal = ZelVector3::Load(pVertices[k].m_afNormal);
        EXPECT_NEAR(1.0f, Length(vNormal), kTolerance) << k;
        EXPECT_NEAR(kHalfRoot, vNormal.z, kTolerance) << "45 degrees off the card normal, corner " << k;
        EXPECT_NEAR(0.0f, Dot(vNormal, ZelVector3::Load(pVertices[k].m_afTangent)), kTolerance) << k;
        EXPECT_FLOAT_EQ(kPackedUp, pVertices[k].m_fWindNonBranchZ) << "the unturned normal packed";
    }
    // Corners 1 and 3 turn the opposite ways about the same diagonal.
    const ZelVector3 vSum = ZelVector3::Load(pVertices[1].m_afNormal) + ZelVector3::Load(pVertices[3].m_afNormal);
    // The sideways parts cancel and the two z parts of 0.7071 add up to 1.414.
    ExpectNear(ZelVector3(0.0f, 0.0f, 2.0f * kHalfRoot), vSum, "corners 1 + 3");
    // Corners 0 and 2 must lean apart too. Normals tilted 45 degrees to opposite sides are sqrt(2)
    // = 1.414 apart, while equal ones would give 0.
    EXPECT_GT(Length(ZelVector3::Load(pVertices[0].m_afNormal) - ZelVector3::Load(pVertices[2].m_afNormal)), 1.0f);
}

TEST_F(LeafCardTest, WithoutSmoothingTheNormalIsRemappedThroughTheRangeCurve)
{
    struct Case
    {
        int nPreset; // 0: no curve
        ZelVector3 vNormal;
    };
    // Tilted placement normal (0, -1, 1)/sqrt 2; the curve's value at
    // z x 0.5 + 0.5 gives the new z as (value - 0.5) x 2.
    const Case cases[] = {
        {0, Normalised(ZelVector3(0, -kHalfRoot, 1))}, // no curve: factor 1, z = 1
        {3, Normalised(ZelVector3(0, -1, 1))},          // rising: z kept
        {2, Normalised(ZelVector3(0, -kHalfRoot, -1))}, // constant 0: z = -1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "preset " << c.nPreset);
        CLeafNode* pLeaf = AddCard();
        // Replaces the angle of 0 that AddCard sets; an untilted normal has no sideways part, so
        // the curve could not change its direction gradually.
        Set(pLeaf, Leaf::kPlacementAngle, 0.25f); // the out axis leans to -Y by 45 degrees
        Set(pLeaf, Leaf::kLightingRange, 0.0f, c.nPreset != 0 ? Preset(c.nPreset) : nullptr);
        Compute(pLeaf);
        // The tilted normal has z = 0.7071, so the curve is read at 0.854. A rising curve returns
        // 0.854 and keeps z; without a curve the factor 1 gives z = 1, and (0, -0.7071, 1)
        // normalises to about (0, -0.577, 0.816).
        for (uint32_t k = 0; k < 4; ++k)
            ExpectNear(c.vNormal, Skin(pLeaf).GetVertices()[k].m_afNormal, "normal " + std::to_string(k));
    }
}

} // namespace
