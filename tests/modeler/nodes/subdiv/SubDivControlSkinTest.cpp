/*
 * Checks the rings of vertices that a branch builds around its skin spine: their number, position,
 * texture coordinates, displacement and weights. A build goes from ComputeSkeleton through
 * ResetSkin and BuildSkinSpine to BuildControlSkin, and the fixture's Build runs these in order.
 * Tests that need a base ring, a failed attachment or a drawn record put it in place after
 * ComputeSkeleton and run the remaining steps themselves. Unless a test changes the counts, there
 * are 11 rings of 10 vertices, each closed by a seam vertex that is stored apart.
 */
#include "SubDivBranchFixture.h"

#include "ZelBox.h"
#include "node/HandDrawnRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Reads three floats in a row, so the field must be the first of a triple; a single value such as
// the relax weight is read directly.
ZelVector3 Field(const SubDivPoint& point, int nField)
{
    return ZelVector3::Load(point.m_afValues + nField);
}

// The tolerance holds for each axis on its own, not for the distance between the points.
void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, float fTolerance, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, fTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, fTolerance) << what;
}

using SubDivControlSkin = SubDivSkinFixture;

// An odd radial count is raised to the next even one: 9 becomes 10 and 3 becomes 4. A base ring
// overrides the setting and keeps its own size, even an odd one, since the first ring has to meet
// it vertex by vertex. A refused attachment falls back to 4.
TEST_F(SubDivControlSkin, TheRingSizeIsEvenOrTheBaseRings)
{
    struct Case
    {
        const char* pName;
        int nRadial;
        bool bFailed;
        size_t nBaseRing;
        int nK;
    };
    const Case cases[] = {
        {"9 radial", 9, false, 0, 10},
        {"10 radial", 10, false, 0, 10},
        {"3 radial", 3, false, 0, 4},
        {"a refused attachment", 16, true, 0, 4},
        {"a base ring", 16, true, 6, 6},
        {"an odd base ring", 8, false, 7, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetInt(m_branch, CSubDivNode::kSegmentsRadial, c.nRadial);
        m_branch.ComputeSkeleton();
        // Set after the skeleton and before the skin steps, so that the skin is built with exactly
        // this state.
        m_branch.m_bAttachFailed = c.bFailed ? 1 : 0;
        m_branch.m_vecBaseRing.assign(c.nBaseRing, SubDivPoint());
        m_branch.ResetSkin();
        m_branch.BuildSkinSpine(ReadSubDivMeshSettings(m_branch));
        m_branch.BuildControlSkin(ReadSubDivMeshSettings(m_branch));
        ASSERT_EQ(11u, m_branch.m_vecSpine.size());
        // The seam vertices are not among the control vertices: 10 around on 11 rings makes 110,
        // plus 11 seams in their own list.
        EXPECT_EQ(static_cast<size_t>(c.nK) * 11u, m_branch.m_vecControlVertices.size());
        EXPECT_EQ(11u, m_branch.m_vecSeamVertices.size());
        EXPECT_EQ(c.nK, m_branch.m_vecSpine[3].m_nRingVertexCount);
        // The rings lie one after another, so ring 3 starts at vertex 30 when there are 10 around.
        EXPECT_EQ(3 * c.nK, m_branch.m_vecSpine[3].m_nFirstRingVertex);
        // One displacement for each vertex of the base ring, and none without such a ring.
        EXPECT_EQ(c.nBaseRing, m_branch.m_vecBaseRingDisplacement.size());
    }
}

// A skin of n segments has n + 1 rings. The relative 20 on a length of 20 gives 20 x 20 x 0.04 =
// 16 segments and 17 rings; the relative 1 gives 0.8, which is lifted to 2 segments and 3 rings.
TEST_F(SubDivControlSkin, SegmentCountsHaveAFloorOfTwo)
{
    struct Case
    {
        const char* pName;
        int nStyle;
        float fValue;
        size_t nRings;
    };
    // The relative count: "Relative length" x length / size scalar x 0.04.
    const Case cases[] = {
        {"absolute 1", CSubDivNode::kSegmentsAbsolute, 1.0f, 3},
        {"absolute 4", CSubDivNode::kSegmentsAbsolute, 4.0f, 5},
        {"relative 20 on 20", 0, 20.0f, 17},
        {"relative 1 on 20", 0, 1.0f, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetInt(m_branch, CSubDivNode::kSegmentsLengthStyle, c.nStyle);
        // Both records are written in each case, and the style decides which of them counts.
        m_branch.SetRecordValue(CSubDivNode::kSegmentsAbsoluteLength, ZelVariant::FromInt(static_cast<int>(c.fValue)),
                                &m_flat);
        m_branch.SetRecordValue(CSubDivNode::kSegmentsRelativeLength, ZelVariant::FromFloat(c.fValue), &m_flat);
        Build(m_branch);
        ASSERT_EQ(c.nRings, m_branch.m_vecSpine.size());
        EXPECT_EQ(0.0f, m_branch.m_vecSpine.front().m_fPercent);
        EXPECT_EQ(1.0f, m_branch.m_vecSpine.back().m_fPercent);
    }
    // Without a size scalar the relative count is the least one.
    m_branch.SetLocalSizeScalar(0.0f);
    // The skeleton is not computed again, so the one from the last case is used. The scalar is a
    // divisor in the relative count, and 0 has to end at the floor of two segments.
    m_branch.ResetSkin();
    m_branch.BuildSkinSpine(ReadSubDivMeshSettings(m_branch));
    EXPECT_EQ(3u, m_branch.m_vecSpine.size());
}

TEST_F(SubDivControlSkin, RingsGoAroundTheSpineAndCloseAtTheSeam)
{
    // Without a clamp the detail U runs on around the ring, so the seam check below can expect a
    // whole number of repeats.
    SetInt(m_branch, CSubDivNode::kDetailClampStyle, 3); // "Neither"
    SetFloat(m_branch, CSubDivNode::kBaseUTile, 3.0f);
    SetInt(m_branch, CSubDivNode::kBaseStyle, CSubDivNode::kTexCoordAbsolute);
    SetFloat(m_branch, CSubDivNode::kDetailUTile, 2.0f);
    SetInt(m_branch, CSubDivNode::kDetailStyle, CSubDivNode::kTexCoordAbsolute);
    // The library answers the neutral 0.5 here, which alone displaces nothing. The offset gives
    // the displacement its size and the direction offset lets the random draws turn it; without
    // both, the seam and vertex 0 would not differ.
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchOffset, 0.25f);
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchDirectionOffset, 0.5f);
    Build(m_branch);
    ASSERT_EQ(11u, m_branch.m_vecSpine.size());
    EXPECT_EQ(3.0f, m_branch.m_fUTileCount);
    EXPECT_EQ(2.0f, m_branch.m_fDetailUTileCount);

    // Gathers the ring positions to compare them with the branch's bounds.
    ZelBox box;
    for (size_t j = 0; j < 11; ++j)
    {
        SCOPED_TRACE(j);
        const SpineVertex& point = m_branch.m_vecSpine[j];
        // Ten even segments on a length of 20 put the rings 2 units and 0.1 of the length apart.
        EXPECT_NEAR(2.0f * static_cast<float>(j), point.m_fDistance, 0.01f);
        EXPECT_NEAR(0.1f * static_cast<float>(j), point.m_fPercent, 0.001f);
        EXPECT_EQ(2.0f, point.m_fRadius);
        EXPECT_EQ(2.0f, point.m_fFullRadius);
        // Index 10 is the seam vertex, so it has to pass the same checks.
        for (size_t i = 0; i <= 10; ++i)
        {
            const SubDivPoint& vertex = Vertex(m_branch, j, i);
            const ZelVector3 vOut = Field(vertex, SubDivPoint::kPosition) - point.m_vPosition;
            EXPECT_NEAR(2.0f, Length(vOut), 1e-5f);
            EXPECT_NEAR(0.0f, vOut.z, 1e-5f) << "rings lie across the spine";
            ExpectNear(vOut / 2.0f, Field(vertex, SubDivPoint::kRadial), 1e-5f, "radial");
            box.GrowToContain(Field(vertex, SubDivPoint::kPosition));
        }
        // The seam repeats vertex 0 a whole texture turn further.
        const SubDivPoint& first = Vertex(m_branch, j, 0);
        // A separate vertex is needed at the seam because one vertex cannot hold both the first
        // and the last U of the texture.
        const SubDivPoint& seam = Vertex(m_branch, j, 10);
        ExpectNear(Field(first, SubDivPoint::kPosition), Field(seam, SubDivPoint::kPosition), 1e-5f, "seam");
        EXPECT_EQ(first.m_afValues[SubDivPoint::kBaseTexCoord + 1], seam.m_afValues[SubDivPoint::kBaseTexCoord + 1]);
        EXPECT_EQ(first.m_afValues[SubDivPoint::kDetailTexCoord + 1],
                  seam.m_afValues[SubDivPoint::kDetailTexCoord + 1]);
        // The step in U is the number of repeats around the ring, 3 for the base layer and 2 for
        // the detail layer, while V stays the same.
        EXPECT_FLOAT_EQ(first.m_afValues[SubDivPoint::kBaseTexCoord] + 3.0f,
                        seam.m_afValues[SubDivPoint::kBaseTexCoord]);
        EXPECT_FLOAT_EQ(first.m_afValues[SubDivPoint::kDetailTexCoord] + 2.0f,
                        seam.m_afValues[SubDivPoint::kDetailTexCoord]);
        EXPECT_NE(Field(first, SubDivPoint::kDisplacement), Field(seam, SubDivPoint::kDisplacement))
            << "the seam takes draws of its own";
        EXPECT_EQ(0.0f, seam.m_afValues[SubDivPoint::kReserved]);
        EXPECT_EQ(ZelVector3(1, 0, 0), Field(seam, SubDivPoint::kAuxiliary));
    }
    // The box was grown from positions alone, so the equality also shows that the displacement
    // does not widen the bounds.
    EXPECT_EQ(box, m_branch.GetBounds());
}

// The count has to be whole for the texture to meet itself at the seam. It is rounded to the
// nearest and kept away from 0: 0.4 becomes 1 and 2.6 becomes 3, while -1.3 keeps its sign and
// becomes -1. In the relative styles the factor 2 comes first, so 1.2 gives 2.4 and then 2, and
// 0.2 gives 0.4 and then 1.
TEST_F(SubDivControlSkin, UCountsAreWholeAndNeverZero)
{
    struct Case
    {
        const char* pName;
        int nStyle;
        float fTile;
        float fExpected;
    };
    // A relative count grows with sqrt(radius / size): sqrt(4 / 1) = 2.
    const Case cases[] = {
        {"absolute 0.4", CSubDivNode::kTexCoordAbsolute, 0.4f, 1.0f},
        {"absolute 2.6", CSubDivNode::kTexCoordVRelative, 2.6f, 3.0f},
        {"absolute -1.3", CSubDivNode::kTexCoordAbsolute, -1.3f, -1.0f},
        {"relative 1.2", 0, 1.2f, 2.0f},
        {"relative 0.2", CSubDivNode::kTexCoordURelative, 0.2f, 1.0f},
    };
    SetFloat(m_branch, CSubDivNode::kAbsoluteRadius, 4.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetInt(m_branch, CSubDivNode::kBaseStyle, c.nStyle);
        SetFloat(m_branch, CSubDivNode::kBaseUTile, c.fTile);
        Build(m_branch);
        EXPECT_EQ(c.fExpected, m_branch.m_fUTileCount);
    }
    // A size scalar of 0 leaves no relative count: 1.
    SetInt(m_branch, CSubDivNode::kBaseStyle, 0);
    // BuildControlSkin runs alone here, on the spine left by the last case.
    m_branch.m_fLength = 20.0f;
    m_branch.SetLocalSizeScalar(0.0f);
    m_branch.BuildControlSkin(ReadSubDivMeshSettings(m_branch));
    EXPECT_EQ(1.0f, m_branch.m_fUTileCount);
}

// The offset is brought into range before the window is placed. An offset of 9 is 810 degrees, or
// 90 after two whole turns. An offset of 3.5 would start at 315 and end at 405, so the window
// moves back to 270. A negative offset starts at 0.
TEST_F(SubDivControlSkin, TheClampedDetailUIsOneWindowAroundTheRing)
{
    struct Case
    {
        const char* pName;
        float fUOffset;
        float fStart;
        float fEnd;
    };
    // 4 repeats: a window of 90 degrees starting at "U offset" x 90.
    const Case cases[] = {
        {"from 0", 0.0f, 0.0f, 90.0f},
        {"a negative offset starts at 0", -1.5f, 0.0f, 90.0f},
        {"from 180", 2.0f, 180.0f, 270.0f},
        {"shifted back to end at 360", 3.5f, 270.0f, 360.0f},
        {"reduced by whole turns", 9.0f, 90.0f, 180.0f},
    };
    SetInt(m_branch, CSubDivNode::kDetailClampStyle, CSubDivNode::kClampU);
    SetInt(m_branch, CSubDivNode::kDetailStyle, CSubDivNode::kTexCoordAbsolute);
    SetFloat(m_branch, CSubDivNode::kDetailUTile, 4.0f);
    // Left and right are the U values at the two edges of the window. Vertices before it stay at
    // 0.2 and those after it at 0.6.
    SetFloat(m_branch, CSubDivNode::kDetailClampLeft, 0.2f);
    SetFloat(m_branch, CSubDivNode::kDetailClampRight, 0.6f);
    // With 10 degrees between vertices, the window edges at multiples of 90 fall exactly on
    // vertices.
    SetInt(m_branch, CSubDivNode::kSegmentsRadial, 35); // 36 vertices, 10 degrees apart
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetFloat(m_branch, CSubDivNode::kDetailUOffset, c.fUOffset);
        Build(m_branch);
        for (size_t i = 0; i <= 36; ++i)
        {
            // The vertex's angle is held inside the window and then mapped to U. With a window
            // from 180, vertex 20 lies at 200 degrees and gets 0.2 + 20 / 90 x 0.4, about 0.289.
            const float fAngle = std::min(std::max(10.0f * static_cast<float>(i), c.fStart), c.fEnd);
            EXPECT_NEAR(0.2f + (fAngle - c.fStart) / 90.0f * 0.4f,
                        Vertex(m_branch, 2, i).m_afValues[SubDivPoint::kDetailTexCoord], 1e-5f)
                << i;
        }
    }
}

// An amount of 0.6 leaves 0.4 of the width in X and Y, while Z is kept. The dampening takes the
// squeeze back on a vertical branch: at 0.5 half of the 0.6 remains, which leaves 0.7, and at 1
// nothing is squeezed. A horizontal branch gets the full squeeze whatever the dampening.
TEST_F(SubDivControlSkin, SqueezeFlattensHorizontalBranchesOnly)
{
    struct Case
    {
        const char* pName;
        float fStartAngle; // x 180: 0 grows up Z, 0.5 horizontally
        float fDampening;
        float fAcross; // how far the ring's X and Y stay from the spine
    };
    const Case cases[] = {
        {"vertical, dampened", 0.0f, 1.0f, 1.0f},
        {"vertical, half dampened", 0.0f, 0.5f, 0.7f},
        {"horizontal, dampened", 0.5f, 1.0f, 0.4f},
        {"horizontal", 0.5f, 0.0f, 0.4f},
    };
    SetFloat(m_branch, CSubDivNode::kSqueezeAmount, 0.6f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetFloat(m_branch, CSubDivNode::kSpineStartAngle, c.fStartAngle);
        SetFloat(m_branch, CSubDivNode::kSqueezeVerticalDampening, c.fDampening);
        Build(m_branch);
        const SpineVertex& point = m_branch.m_vecSpine[4];
        for (size_t i = 0; i < 10; ++i)
        {
            const SubDivPoint& vertex = Vertex(m_branch, 4, i);
            // The radial direction is stored unsqueezed, so twice its length is the vertex offset
            // as it would be at radius 2 without a squeeze.
            const ZelVector3 vRing = Field(vertex, SubDivPoint::kRadial) * 2.0f;
            const ZelVector3 vOut = Field(vertex, SubDivPoint::kPosition) - point.m_vPosition;
            EXPECT_NEAR(vRing.x * c.fAcross, vOut.x, 1e-5f) << i;
            EXPECT_NEAR(vRing.y * c.fAcross, vOut.y, 1e-5f) << i;
            EXPECT_NEAR(vRing.z, vOut.z, 1e-5f) << i;
        }
    }
}

// The random stream is shared by the whole skin, so a vertex that skipped its three draws would
// shift the directions of those after it. The test replays the stream in build order and compares
// each displacement.
TEST_F(SubDivControlSkin, EveryVertexDrawsThreeTimesEvenWithoutASource)
{
    struct Case
    {
        const char* pName;
        float fOffset;
        // Sample value of every vertex, or none (the neutral 0.5).
        std::function<float(float, float)> fnSample;
    };
    // With a zero offset and no map the displacement is 0, and the sample count is what shows that
    // the vertices were still visited. With the offset of 0.3 its length is 0.3 x 0.5 x 2 = 0.3.
    const Case cases[] = {
        {"no source, no offset", 0.0f, nullptr},
        {"no source, an offset", 0.3f, nullptr},
        {"a map", 0.0f, [](float u, float v) { return 0.25f + 0.1f * u + 0.01f * v; }},
    };
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchAmount, 0.5f);
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchDirectionOffset, 0.4f);
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchUTile, 2.0f);
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchUOffset, 0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_library.m_fnSample = c.fnSample;
        // The library keeps adding to this list, so it has to be emptied before each build for the
        // count below to hold.
        m_library.m_vSamples.clear();
        SetFloat(m_branch, CSubDivNode::kDisplacementBranchOffset, c.fOffset);
        Build(m_branch);
        ASSERT_EQ(11u * 11u, m_library.m_vSamples.size()) << "one sample per vertex, seams included";

        // Mapping "Override base tex coords": (U tile x N + U offset, t).
        auto sample = [&c](float u, float v) { return c.fnSample ? c.fnSample(u, v) : 0.5f; };
        // The seed comes from the sample at the first vertex, where u is 0.5 and t is 0. The map
        // gives 0.30 there, hence a value of 30000; without a source it is 50000.
        RandomStream stream(RandomStream::SeedFromValue(sample(0.5f, 0.0f) * 100000.0f, 0));
        for (size_t j = 0; j < 11; ++j)
        {
            const float t = m_branch.m_vecSpine[j].m_fPercent;
            // The seam is drawn last in each ring, before the next ring begins, so a ring uses 33
            // numbers.
            for (size_t i = 0; i <= 10; ++i)
            {
                const SubDivPoint& vertex = Vertex(m_branch, j, i);
                // The seam has N = 1 and so samples at u = 2.5, not at the 0.5 of vertex 0.
                const float N = static_cast<float>(i) / 10.0f;
                const float fSample = sample(2.0f * N + 0.5f, t);
                // Three separate statements fix the order x, y, z; as arguments of one call the
                // draws could be evaluated in any order.
                const float rx = stream.Next();
                const float ry = stream.Next();
                const float rz = stream.Next();
                const ZelVector3 vDirection =
                    Normalised(Field(vertex, SubDivPoint::kRadial) +
                               ZelVector3(2.0f * rx - 1.0f, 2.0f * ry - 1.0f, 2.0f * rz - 1.0f) * 0.8f);
                // The sample counts from the neutral 0.5, the offset is added, and the sum is
                // scaled by the amount 0.5 and the radius 2.
                const ZelVector3 vExpected = vDirection * ((fSample - 0.5f + c.fOffset) * 0.5f * 2.0f);
                ExpectNear(vExpected, Field(vertex, SubDivPoint::kDisplacement), 1e-5f,
                           "ring " + std::to_string(j) + " vertex " + std::to_string(i));
            }
        }
    }
}

// On a cage the weight is radius x sqrt(t) x scale, which runs from 0 at the base to 2 x 1 x 0.5 =
// 1 at the tip.
TEST_F(SubDivControlSkin, RelaxWeightsRiseFromTheBaseOnACageOnly)
{
    SetFloat(m_branch, CSubDivNode::kIntersectionRelaxScale, 0.5f);
    Build(m_branch);
    for (size_t j = 0; j < 11; ++j)
    {
        const float t = m_branch.m_vecSpine[j].m_fPercent;
        EXPECT_FLOAT_EQ(2.0f * std::sqrt(t) * 0.5f, Vertex(m_branch, j, 3).m_afValues[SubDivPoint::kRelaxWeight]);
    }

    // With a base ring (4 vertices around the start) every ring weighs r.
    m_branch.ComputeSkeleton();
    // The size of the base ring is what counts here. It makes rings of 4, where vertex 3 still
    // exists, and the weight no longer depends on t.
    m_branch.m_vecBaseRing.assign(4, SubDivPoint());
    m_branch.ResetSkin();
    m_branch.BuildSkinSpine(ReadSubDivMeshSettings(m_branch));
    m_branch.BuildControlSkin(ReadSubDivMeshSettings(m_branch));
    for (size_t j = 0; j < 11; ++j)
        EXPECT_FLOAT_EQ(2.0f * 0.5f, Vertex(m_branch, j, 3).m_afValues[SubDivPoint::kRelaxWeight]);
}

// Covers the two ways to end with no control vertices: a parent chain without a cage, and a
// skeleton that is empty.
TEST_F(SubDivControlSkin, NothingIsBuiltWithoutACageOrASkeleton)
{
    m_branch.ComputeSkeleton();
    // Moves the branch from the cage to the root. The skeleton was computed before the move, so
    // the missing cage is the one thing that changes for the skin steps.
    m_root.AddChild(&m_branch, true);
    m_branch.ResetSkin();
    m_branch.BuildSkinSpine(ReadSubDivMeshSettings(m_branch));
    m_branch.BuildControlSkin(ReadSubDivMeshSettings(m_branch));
    EXPECT_EQ(11u, m_branch.m_vecSpine.size()) << "the skin spine needs no cage";
    EXPECT_TRUE(m_branch.m_vecControlVertices.empty());

    m_cage.AddChild(&m_branch, true);
    // A length of 0 leaves nothing to build a spine from, and the bounds then stay invalid and do
    // not shrink to a point.
    SetFloat(m_branch, CSubDivNode::kSpineLength, 0.0f);
    Build(m_branch);
    EXPECT_TRUE(m_branch.m_vecSpine.empty());
    EXPECT_TRUE(m_branch.m_vecControlVertices.empty());
    EXPECT_FALSE(m_branch.GetBounds().IsValid());
}

// The first two rings are placed at a and b, and the even rings follow from the threshold on.
// Smooth 2 on 20 gives a = 3 / 20 = 0.15, b = 0.3 and h = 0.375, so the rings at 0 to 0.3 go and
// 0.4 is the first one kept. On a length of 5, a = 0.6, b = 1.2 and h = 1.5: no even ring is left,
// and the second ring lies beyond the end of the branch.
TEST_F(SubDivControlSkin, ABranchOnABranchStartsItsRingsAtTheTrimmedBase)
{
    struct Case
    {
        const char* pName;
        float fSmooth;
        float fLength;
        std::vector<float> expected;
    };
    // Parent radius 1.5 on the child's start. Smooth 2: a = 3, b = 6 of the
    // length; rings below h = b + (b - a) / 2 are dropped.
    const Case cases[] = {
        {"smooth 2 on 20", 2.0f, 20.0f, {0.15f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
        {"smooth 0 on 20", 0.0f, 20.0f, {0.0f, 0.00375f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
        {"threshold beyond the end", 2.0f, 5.0f, {0.6f, 1.2f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetFloat(m_child, CSubDivNode::kIntersectionSmooth, c.fSmooth);
        SetFloat(m_child, CSubDivNode::kSpineLength, c.fLength);
        // Runs on the child branch, whose parent answers the fixed radius of 1.5. BuildControlSkin
        // is not needed, as the test looks at the spine alone.
        m_child.ComputeSkeleton();
        m_child.ResetSkin();
        m_child.BuildSkinSpine(ReadSubDivMeshSettings(m_child));
        ASSERT_EQ(c.expected.size(), m_child.m_vecSpine.size());
        // The first two positions are computed directly and held to a tight tolerance; the even
        // rings are allowed more.
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_NEAR(c.expected[k], m_child.m_vecSpine[k].m_fPercent, k < 2 ? 1e-6f : 1e-3f) << k;
    }
}

TEST_F(SubDivControlSkin, SmoothingKeepsTheEndFramesAndOrthonormalFrames)
{
    // The other tests run on an unperturbed spine. This one needs a crooked skeleton, whose frames
    // differ from point to point.
    SetBool(m_branch, CSubDivNode::kPerturbanceEnabled, true);
    SetFloat(m_branch, CSubDivNode::kPerturbanceDisturbance, 1.0f);
    m_branch.ComputeSkeleton();
    m_branch.ResetSkin();
    m_branch.BuildSkinSpine(ReadSubDivMeshSettings(m_branch));
    const std::vector<SpineVertex>& skeleton = m_branch.m_vecSkeleton;
    const std::vector<SpineVertex>& spine = m_branch.m_vecSpine;
    ASSERT_EQ(11u, spine.size());
    // The end frames are compared in orthonormal form, since that is how the skin spine stores
    // them.
    ZelMatrix3 first = skeleton.front().m_mFrame;
    first.Orthonormalize();
    ZelMatrix3 last = skeleton.back().m_mFrame;
    last.Orthonormalize();
    for (int e = 0; e < 9; ++e)
    {
        EXPECT_FLOAT_EQ(first.m_af[e], spine.front().m_mFrame.m_af[e]);
        EXPECT_FLOAT_EQ(last.m_af[e], spine.back().m_mFrame.m_af[e]);
    }
    // The distance is summed along the straight pieces between the skin spine's own points, not
    // along the finer skeleton.
    float fArc = 0.0f;
    for (size_t k = 1; k < spine.size(); ++k)
    {
        const ZelMatrix3& f = spine[k].m_mFrame;
        const ZelVector3 vX = ZelVector3::Load(f.m_af);
        const ZelVector3 vY = ZelVector3::Load(f.m_af + 3);
        const ZelVector3 vZ = ZelVector3::Load(f.m_af + 6);
        EXPECT_NEAR(0.0f, Dot(vX, vY), 1e-5f);
        EXPECT_NEAR(0.0f, Dot(vY, vZ), 1e-5f);
        EXPECT_NEAR(1.0f, Length(vZ), 1e-5f);
        fArc += Distance(spine[k].m_vPosition, spine[k - 1].m_vPosition);
        EXPECT_FLOAT_EQ(fArc, spine[k].m_fDistance);
        // Point k sits on the skeleton at 2k of its 20 steps.
        ExpectNear(skeleton[2 * k].m_vPosition, spine[k].m_vPosition, 5e-3f, "position");
    }
    // The branch's spine length is this same sum, not the length asked for in the settings.
    EXPECT_FLOAT_EQ(fArc, m_branch.m_fSpineLength);
}

// The strip between the base ring and the first ring needs V values of its own, measured back from
// the first ring. They are scaled by the ratio of the two perimeters, so that the texture keeps
// its proportions on the wider ring.
TEST_F(SubDivControlSkin, TheJunctionContinuesTheFirstRingsTexture)
{
    // A square base ring of half-diagonal 4 around a point 1 below the start:
    // perimeter 16 sqrt 2 against the first ring's 4 pi.
    const ZelVector3 vCentre(0.0f, 0.0f, -1.0f);
    const ZelVector3 aCorners[4] = {{4, 0, 0}, {0, 4, 0}, {-4, 0, 0}, {0, -4, 0}};
    m_branch.ComputeSkeleton();
    m_branch.m_vecBaseRing.assign(4, SubDivPoint());
    // The position goes into the first three floats of each point, and the other values stay at
    // their defaults.
    for (int k = 0; k < 4; ++k)
        (vCentre + aCorners[k]).Store(m_branch.m_vecBaseRing[static_cast<size_t>(k)].m_afValues);
    SetFloat(m_branch, CSubDivNode::kBaseVTile, 2.0f);
    SetFloat(m_branch, CSubDivNode::kDetailVTile, 1.0f);
    SetInt(m_branch, CSubDivNode::kDetailClampStyle, CSubDivNode::kClampV);
    SetFloat(m_branch, CSubDivNode::kDetailClampBottom, 0.5f);
    SetFloat(m_branch, CSubDivNode::kDetailClampTop, 0.75f);
    // The density is the last factor in the junction V, here one half.
    SetFloat(m_branch, CSubDivNode::kIntersectionTextureDensity, 0.5f);
    m_branch.ResetSkin();
    m_branch.BuildSkinSpine(ReadSubDivMeshSettings(m_branch));
    m_branch.BuildControlSkin(ReadSubDivMeshSettings(m_branch));

    // Relative V: 2 x 0.075 and 0.075 per unit, stretched by the perimeters.
    const float fStretch = 16.0f * std::sqrt(2.0f) / (4.0f * 3.14159265f);
    // The perimeters are about 22.63 and 12.57, a stretch of about 1.80. One unit below the start
    // this gives -0.15 x 1.80 x 0.5, about -0.135.
    EXPECT_NEAR(-1.0f * 0.15f * fStretch * 0.5f, m_branch.m_fJunctionBaseV, 1e-5f);
    // Detail V -0.075 x stretch x 0.5, clamped to 0, onto [0.5, 0.75].
    EXPECT_EQ(0.5f, m_branch.m_fJunctionDetailV);
    // The clamp first limits V to 0 to 1 and then maps it onto bottom to top: 0.5 becomes 0.5 +
    // 0.5 x 0.25 = 0.625, while -2 and 3 end at the two edges.
    const TexCoordSettings detail = ReadSubDivMeshSettings(m_branch).m_detailLayer;
    EXPECT_EQ(0.5f, detail.ClampedV(-2.0f));
    EXPECT_EQ(0.625f, detail.ClampedV(0.5f));
    EXPECT_EQ(0.75f, detail.ClampedV(3.0f));
}

// The displacement of the base ring uses the sample and the amount like the other rings, but
// follows the radial direction of the first ring's vertices.
TEST_F(SubDivControlSkin, TheBaseRingIsDisplacedAlongTheFirstRing)
{
    m_library.m_fnSample = [](float u, float) { return 0.5f + 0.1f * u; };
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchAmount, 2.0f);
    // A direction offset is set to show that it has no effect here: the expected vectors are
    // purely radial, with no random turn.
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchDirectionOffset, 0.5f);
    m_branch.ComputeSkeleton();
    m_branch.m_vecBaseRing.assign(4, SubDivPoint());
    m_branch.ResetSkin();
    m_branch.BuildSkinSpine(ReadSubDivMeshSettings(m_branch));
    m_branch.BuildControlSkin(ReadSubDivMeshSettings(m_branch));
    // Four entries and not five, as the base ring gets no seam vertex.
    ASSERT_EQ(4u, m_branch.m_vecBaseRingDisplacement.size());
    for (size_t i = 0; i < 4; ++i)
    {
        // Override mapping: u = i / 4; amount (X - 0.5) x 2 x radius 2.
        const float fAmount = 0.1f * (static_cast<float>(i) / 4.0f) * 2.0f * 2.0f;
        // Vertex 2 samples at u = 0.5 and moves 0.1 x 0.5 x 2 x 2 = 0.2 outwards. Vertex 0 does
        // not move.
        ExpectNear(Field(m_branch.m_vecControlVertices[i], SubDivPoint::kRadial) * fAmount,
                   m_branch.m_vecBaseRingDisplacement[i], 1e-6f, std::to_string(i));
    }
}

// Vertex 0 of a ring then points along the frame's Y axis, the second triple of the matrix.
TEST_F(SubDivControlSkin, DrawnBranchesOnABaseRingTurnTheirRingsAQuarter)
{
    m_branch.ComputeSkeleton();
    m_branch.m_vecBaseRing.assign(4, SubDivPoint());
    // An empty record is enough, since its presence marks the branch as drawn. It has to be there
    // before the rings are built.
    m_branch.m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    m_branch.ResetSkin();
    m_branch.BuildSkinSpine(ReadSubDivMeshSettings(m_branch));
    m_branch.BuildControlSkin(ReadSubDivMeshSettings(m_branch));
    const SpineVertex& point = m_branch.m_vecSpine[0];
    ExpectNear(ZelVector3::Load(point.m_mFrame.m_af + 3),
               Field(m_branch.m_vecControlVertices[0], SubDivPoint::kRadial), 1e-6f, "vertex 0 along Y");
    m_branch.m_pHandDrawn.reset();
}
} // namespace
