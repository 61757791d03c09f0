// Mesh leaves: the orientation rules, the copy of the chosen mesh level
// (flip, origin lift, level choice, size) and the season's visibility.

#include "LeafMeshFixture.h"

#include "HostServices.h"
#include "UnownedHostServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Leaf = CLeafNode;

// A frame tilted away from every world axis.
ZelMatrix3 TiltedFrame()
{
    // Two turns about different slanting axes leave each row of the frame off the world axes, so a
    // rule that mixes up a leaf axis with a world axis gives a visibly different matrix.
    ZelMatrix3 frame;
    frame.SetIdentity();
    frame.RotateAxis(Normalised(ZelVector3(1.0f, 0.4f, 0.2f)), 70.0f);
    frame.RotateAxis(Normalised(ZelVector3(0.0f, 0.3f, 1.0f)), 25.0f);
    return frame;
}

// Compares component by component with an absolute tolerance of 1e-5, because the expected vectors
// come from a separate chain of float rotations. The checks are non-fatal, so one wrong component
// does not hide the other two, and pWhat tells which vector failed.
void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const char* pWhat)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << pWhat;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << pWhat;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << pWhat;
}

// Runs SetUpMeshLeaf directly, without a skeleton or geometry pass, so that the tests below see
// the bare orientation matrix before any vertex is copied.
class LeafMeshOrientation : public LeafMeshTest
{
protected:
    // The orientation of a mesh leaf on the tilted frame; zRow, yRow and
    // xRow must be M's axes.
    ZelMatrix3 Orient(CLeafNode* pLeaf)
    {
        // The frame is written again on each call. A test can therefore orient the same leaf
        // twice, once without and once with a force, and put the whole difference down to the
        // force.
        pLeaf->m_matFrame = TiltedFrame();
        ZelMatrix3 M;
        M.SetIdentity();
        ZelVector3 vZ;
        ZelVector3 vY;
        ZelVector3 vX;
        pLeaf->SetUpMeshLeaf(kMesh, M, vZ, vY, vX);
        // The method returns its result twice, as a matrix and as three vectors. Note the argument
        // order above: Z comes first and X last, while the rows of M run X, Y, Z.
        ExpectNear(Axis(M, 0), vX, "x row");
        ExpectNear(Axis(M, 1), vY, "y row");
        ExpectNear(Axis(M, 2), vZ, "z row");
        return M;
    }

    // Leaves receive this force by address, so it must stay alive for as long as a test still
    // orients the leaf it was added to.
    LeafTestForce m_force;
};

// Alignment and hang are both set to 1 on a tilted frame, yet the expected matrix starts from the
// identity. The test thus fails if a camera-facing leaf lets the frame, the alignment or the hang
// take part.
TEST_F(LeafMeshOrientation, CameraFacingKeepsTheWorldAxesTurnedByTheThreeRotations)
{
    CLeafNode* pLeaf = AddMeshLeaf(kMesh);
    SetOption(pLeaf, Leaf::kOrientation, Leaf::kOrientationCameraFacing);
    Set(pLeaf, Leaf::kMeshesAlignment, 1.0f);
    Set(pLeaf, Leaf::kMeshesHang, 1.0f);
    Set(pLeaf, Leaf::kMeshesUpRotation, 0.25f);
    Set(pLeaf, Leaf::kMeshesOutRotation, 0.5f);
    Set(pLeaf, Leaf::kMeshesRightRotation, -0.1f);
    const ZelMatrix3 M = Orient(pLeaf);

    // The rotation values are fractions of 180 degrees: 0.25 gives 45, 0.5 gives 90 and -0.1 gives
    // -18. Up turns about X, out about Z and right about Y, in that order; rotations do not
    // commute, so another order would give another matrix.
    ZelMatrix3 expected;
    expected.SetIdentity();
    expected.RotateX(45.0f);
    expected.RotateZ(90.0f);
    expected.RotateY(-18.0f);
    for (int i = 0; i < 3; ++i)
        ExpectNear(Axis(expected, i), Axis(M, i), "axis");
    EXPECT_TRUE(pLeaf->m_uiLeafFlags & Leaf::kFlagFacing);

    // A force then turns the Z axis towards the sum of Z and its push.
    m_force.m_vPush = ZelVector3(3.0f, 0.0f, 0.0f);
    pLeaf->Forces().AddForceProperty(&m_force, true);
    pLeaf->Forces().SetForceStrength(0, true, 1.0f, nullptr);
    const ZelMatrix3 pushed = Orient(pLeaf);
    // At strength 1 the push (3, 0, 0) is added to the unit Z axis unscaled and the sum is brought
    // back to length 1. It starts from the Z axis after the three rotations, so the force has to
    // be applied last.
    ExpectNear(Normalised(Axis(expected, 2) + m_force.m_vPush), Axis(pushed, 2), "pushed z");
}

// Each half sets one of the two values to 1 and the other to 0, so that hang and alignment are
// seen apart from each other.
TEST_F(LeafMeshOrientation, HangPointsZUpAndAlignmentTakesTheTurnWhoseYLiesCloserToUp)
{
    const ZelVector3 vUp(0.0f, 0.0f, 1.0f);
    CLeafNode* pHanging = AddMeshLeaf(kMesh);
    Set(pHanging, Leaf::kMeshesAlignment, 0.0f);
    Set(pHanging, Leaf::kMeshesHang, 1.0f);
    // With full hang the leaf's Z is the world's up whatever the tilt of the frame it started
    // from.
    ExpectNear(vUp, Axis(Orient(pHanging), 2), "hung z");

    CLeafNode* pAligned = AddMeshLeaf(kMesh);
    Set(pAligned, Leaf::kMeshesAlignment, 1.0f);
    Set(pAligned, Leaf::kMeshesHang, 0.0f);
    const ZelMatrix3 M = Orient(pAligned);
    // Z stays; Y becomes the direction nearest to up across Z.
    const ZelVector3 z = Axis(TiltedFrame(), 2);
    ExpectNear(z, Axis(M, 2), "aligned z");
    // Taking from up its part along z leaves the direction across z that lies nearest to up. For z
    // = (0.6, 0, 0.8) the dot product is 0.8, the rest is (-0.48, 0, 0.36), and normalised it is
    // (-0.8, 0, 0.6). This needs a z that is not parallel to up, or the rest would have no length;
    // the tilted frame provides that.
    const ZelVector3 vTarget = Normalised(vUp - Dot(vUp, z) * z);
    ExpectNear(vTarget, Axis(M, 1), "aligned y");
}

// Force type 8 must leave the matrix alone under both orientations. The same push with type 0 must
// turn it, which shows that the push is strong enough to be noticed and that the type makes the
// difference.
TEST_F(LeafMeshOrientation, SeasonLightForcesNeverOrientAMesh)
{
    struct Case
    {
        int nOrientation;
        int nForceType;
        bool bTurns;
    };
    const Case cases[] = {{Leaf::kOrientationDefault, 8, false},
                          {Leaf::kOrientationSkySensitive, 8, false},
                          {Leaf::kOrientationDefault, 0, true},
                          {Leaf::kOrientationSkySensitive, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nOrientation) + " / type " + std::to_string(c.nForceType));
        CLeafNode* pLeaf = AddMeshLeaf(kMesh);
        SetOption(pLeaf, Leaf::kOrientation, c.nOrientation);
        // The leaf is its own reference: it is oriented once before the force is attached and once
        // after, so its own settings cancel out in the comparison.
        const ZelMatrix3 still = Orient(pLeaf);
        LeafTestForce force;
        force.m_nType = c.nForceType;
        force.m_vPush = ZelVector3(0.0f, 4.0f, -1.0f);
        pLeaf->Forces().AddForceProperty(&force, true);
        pLeaf->Forces().SetForceStrength(0, true, 1.0f, nullptr);
        const ZelMatrix3 pushed = Orient(pLeaf);
        // The largest change among the nine matrix elements decides. The threshold of 1e-3 lies
        // well above float rounding, and the measured value is printed when the expectation fails.
        float fDifference = 0.0f;
        for (int i = 0; i < 9; ++i)
            fDifference = std::max(fDifference, std::fabs(still.m_af[i] - pushed.m_af[i]));
        EXPECT_EQ(c.bTurns, fDifference > 1e-3f) << fDifference;
    }
}

// Two leaves that differ in their seed are built alike, one unflipped and one flipped, and their
// skins are compared value by value.
TEST_F(LeafMeshTest, AFlippedLeafMirrorsEveryVertexVectorAndReversesTheWinding)
{
    CLeafNode* pPlain = AddMeshLeaf(kMesh, 1);
    CLeafNode* pFlipped = AddMeshLeaf(kMesh, 2);
    for (CLeafNode* pLeaf : {pPlain, pFlipped})
    {
        // Facing leaves ignore the placement frame, which leaves the flip as the difference to
        // look for in the vertices.
        SetOption(pLeaf, Leaf::kOrientation, Leaf::kOrientationCameraFacing);
        SetBool(pLeaf, Leaf::kLeavesFlip, true); // every other seed flips
        Set(pLeaf, Leaf::kLeavesSize, 2.0f);
        Compute(pLeaf);
    }
    // These must hold before the skins are compared: if both seeds gave the same flip state, the
    // comparison below would say nothing about mirroring.
    ASSERT_FALSE(pPlain->m_uiLeafFlags & Leaf::kFlagFlipped);
    ASSERT_TRUE(pFlipped->m_uiLeafFlags & Leaf::kFlagFlipped);
    const NodeSkin& plain = *pPlain->m_vecLods.at(0).pSkin;
    const NodeSkin& flipped = *pFlipped->m_vecLods.at(0).pSkin;
    ASSERT_EQ(5u, plain.GetVertexCount());
    ASSERT_EQ(plain.GetVertexCount(), flipped.GetVertexCount());
    for (uint32_t i = 0; i < plain.GetVertexCount(); ++i)
    {
        const NodeSkinVertex& a = plain.GetVertices()[i];
        const NodeSkinVertex& b = flipped.GetVertices()[i];
        // Position, normal, tangent and binormal follow one rule: x changes sign, y and z stay.
        // Gathering their addresses lets one loop check the four of them.
        const float* apA[4] = {a.m_afPosition, a.m_afNormal, a.m_afTangent, a.m_afBinormal};
        const float* apB[4] = {b.m_afPosition, b.m_afNormal, b.m_afTangent, b.m_afBinormal};
        for (int v = 0; v < 4; ++v)
        {
            EXPECT_FLOAT_EQ(-apA[v][0], apB[v][0]) << "vertex " << i << " vector " << v;
            EXPECT_FLOAT_EQ(apA[v][1], apB[v][1]) << "vertex " << i << " vector " << v;
            EXPECT_FLOAT_EQ(apA[v][2], apB[v][2]) << "vertex " << i << " vector " << v;
        }
    }
    // Mirroring one axis turns each triangle's front to the back, so the index order has to be
    // reversed as well. The reversal is done on a copy, because the unflipped skin is still needed
    // for the last check.
    NodeSkin rewound(plain);
    rewound.FlipWinding();
    ASSERT_EQ(rewound.GetIndexCount(), flipped.GetIndexCount());
    for (uint32_t i = 0; i < flipped.GetIndexCount(); ++i)
        EXPECT_EQ(rewound.GetIndex(i), flipped.GetIndex(i)) << i;
    // Guards the loop above: if FlipWinding changed nothing, both index lists could agree without
    // any reversal having taken place.
    EXPECT_NE(plain.GetIndex(1), flipped.GetIndex(1));
}

TEST_F(LeafMeshTest, AVertexAtTheOriginIsLiftedAlongZByAThousandthOfTheScale)
{
    CLeafNode* pLeaf = AddMeshLeaf(kMesh);
    SetOption(pLeaf, Leaf::kOrientation, Leaf::kOrientationCameraFacing);
    Set(pLeaf, Leaf::kLeavesSize, 4.0f);
    Compute(pLeaf);
    // The lift depends on the scale, so the scale is pinned down first: 4 times 0.001 gives the
    // 0.004 expected for vertex 0, which sits at the origin of the mesh.
    ASSERT_FLOAT_EQ(4.0f, pLeaf->m_fWidth);
    const NodeSkin& skin = *pLeaf->m_vecLods.at(0).pSkin;
    ExpectNear(ZelVector3(0.0f, 0.0f, 0.004f), PositionOf(skin, 0), "origin vertex");
    // A vertex away from the origin is scaled and gets no lift. Its source position is read from
    // the asset's finest level, the one the leaf copied here.
    const SMeshVertex& source = m_model.GetAssets().GetMesh(kMesh)->Lods[0].Vertices[1];
    ExpectNear(4.0f * source.Position, PositionOf(skin, 1), "other vertex");
}

// The levels of the full mesh are told apart by their vertex counts: 5 for the finest, 4 for the
// middle and 3 for the coarsest. The count in the built skin therefore names the level that was
// picked.
TEST_F(LeafMeshTest, TheMeshIndexPicksTheLevelAndEmptyLevelsFallBackToFinerOnes)
{
    struct Case
    {
        const char* pName;
        int nMesh;
        float fIndex;
        bool bLowDetail;
        uint32_t uiVertices;
    };
    // An index of 0 asks for the coarsest level. Where that level is empty the middle one with 4
    // vertices answers, and where just the finest is filled the search goes on to its 5. The last
    // case shows interactive degradation overruling an index of 1.
    const Case cases[] = {
        {"index 1 takes the finest", kMesh, 1.0f, false, 5},
        {"index 0 takes the coarsest", kMesh, 0.0f, false, 3},
        {"index 0.5 takes the middle", kMesh, 0.5f, false, 4},
        {"coarsest empty", kMeshNoCoarsest, 0.0f, false, 4},
        {"only the finest", kMeshFinestOnly, 0.0f, false, 5},
        {"degraded interaction takes the coarsest", kMesh, 1.0f, true, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // This state lives for one pass of the loop while the model holds a bare pointer to it.
        // The pointer is therefore cleared right after the computation, before an assertion can
        // leave the test.
        ModelComputeState state;
        state.m_bDegradingInteractively = c.bLowDetail;
        state.m_bDegradationEnabled = c.bLowDetail;
        // Set in each case, so the two degradation switches above decide whether the coarsest
        // level is forced.
        state.m_bUseLowestLodMesh = true;
        m_model.m_pState = &state;
        CLeafNode* pLeaf = AddMeshLeaf(c.nMesh);
        Set(pLeaf, Leaf::kLodMeshIndex, c.fIndex, m_pFlat);
        Compute(pLeaf);
        m_model.m_pState = nullptr;
        ASSERT_TRUE(pLeaf->m_vecLods.at(0).pSkin);
        const NodeSkin& skin = *pLeaf->m_vecLods[0].pSkin;
        EXPECT_EQ(c.uiVertices, skin.GetVertexCount());
        // A level with n vertices has n - 2 triangles in these meshes: 5 vertices give 9 indices,
        // 4 give 6 and 3 give 3.
        EXPECT_EQ(3 * (c.uiVertices - 2), skin.GetIndexCount());
        // Without the quad switch the quad list is freed.
        EXPECT_EQ(0u, skin.GetQuadIndexCount());
    }
}

TEST_F(LeafMeshTest, OnlyAnAssetMeshTakesItsActualSize)
{
    struct Case
    {
        const char* pName;
        int nMesh;
        bool bActual;
        bool bIgnoreScalar;
        float fWidth;
    };
    // The size is 2 throughout. Actual size replaces it by the asset's own scale, and the ignore
    // switch, despite its name, multiplies that scale by the size again. The built-in leaf, id -3,
    // keeps its size of 2 even with actual size switched on.
    const Case cases[] = {
        {"size", kMesh, false, false, 2.0f},
        {"actual size", kMesh, true, false, kOrigScale},
        {"actual size times size", kMesh, true, true, 2.0f * kOrigScale},
        {"built-in leaf", -3, true, false, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CLeafNode* pLeaf = AddMeshLeaf(c.nMesh);
        Set(pLeaf, Leaf::kLeavesSize, 2.0f);
        SetBool(pLeaf, Leaf::kUseActualSize, c.bActual);
        SetBool(pLeaf, Leaf::kIgnoreSizeScalar, c.bIgnoreScalar);
        Compute(pLeaf);
        EXPECT_FLOAT_EQ(c.fWidth, pLeaf->m_fWidth);
        EXPECT_FLOAT_EQ(c.fWidth, pLeaf->m_fHeight);
        ASSERT_TRUE(pLeaf->m_vecLods.at(0).pSkin);
        // The vertex count confirms which mesh was copied: 4 for the built-in leaf, 5 for the
        // asset's finest level.
        EXPECT_EQ(c.nMesh == -3 ? 4u : 5u, pLeaf->m_vecLods[0].pSkin->GetVertexCount());
    }
}

// A leaf is computed at a fixed season position with different styles. The visibility value d at
// that position then either switches the leaf on and off at one half or becomes its scale.
TEST_F(LeafMeshTest, TheSeasonPopsOrScalesTheLeafAndEndsItsLife)
{
    ZelBezierSpline* pRising = Preset(3);
    struct Case
    {
        const char* pName;
        int nStyle;
        float fPosition;
        float fLife;
        bool bPresent;
        bool bScaled;
    };
    // At position 0.1 the curve is still rising, so a mixed style uses its "in" half: scale-in
    // keeps a small leaf, pop-in leaves it out. In the last case a life of 0.2 is over by position
    // 0.9, and the leaf is gone although its visibility is high.
    const Case cases[] = {
        {"pop, visible", Leaf::kSeasonPop, 0.9f, 2.0f, true, false},
        {"pop, below one half", Leaf::kSeasonPop, 0.1f, 2.0f, false, false},
        {"scale, visible", Leaf::kSeasonScale, 0.9f, 2.0f, true, true},
        {"scale, below one half", Leaf::kSeasonScale, 0.1f, 2.0f, true, true},
        {"scale in while rising", Leaf::kSeasonScaleInPopOut, 0.1f, 2.0f, true, true},
        {"pop in while rising", Leaf::kSeasonPopInScaleOut, 0.1f, 2.0f, false, false},
        {"life ended", Leaf::kSeasonScale, 0.9f, 0.2f, false, false},
    };
    CLeafNode* pReference = AddMeshLeaf(kMesh);
    Compute(pReference);
    // The unscaled reference is taken before a season is switched on. Vertex 2 is used because
    // vertex 0 lies at the origin, where the lift would be mixed into the result.
    const ZelVector3 vReference = PositionOf(*pReference->m_vecLods.at(0).pSkin, 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetSeason(true, c.fPosition);
        CLeafNode* pLeaf = AddMeshLeaf(kMesh);
        Set(pLeaf, Leaf::kSeasonStartDistance, 0.0f);
        Set(pLeaf, Leaf::kSeasonChangeDuration, 0.2f, m_pFlat);
        Set(pLeaf, Leaf::kSeasonLifeDuration, c.fLife);
        Set(pLeaf, Leaf::kSeasonVisibility, 0.0f, pRising);
        SetOption(pLeaf, Leaf::kSeasonVisibilityStyle, c.nStyle);
        // The expected scale is read from the leaf's own curve at the same position instead of
        // being written down as a number, so the test does not depend on the exact shape of the
        // preset.
        const float d = pLeaf->Records()
                            .GetPropertyRecord(Leaf::kSeasonVisibility)
                            ->EvaluateProfile(UnownedHostServices(), c.fPosition);
        // Checks the premise of the table: a position of 0.1 must give a value below one half but
        // above 0.001, and 0.9 one above one half. With another curve the cases would no longer
        // mean what their names say.
        ASSERT_TRUE(c.fPosition < 0.5f ? (d > 0.001f && d < 0.5f) : d > 0.5f) << d;
        Compute(pLeaf);
        // The season is switched off before the checks, so that neither a failed assertion nor the
        // next pass inherits it.
        SetSeason(false, 0.0f);

        const LeafLod& lod = pLeaf->m_vecLods.at(0);
        // The absent flag and the missing skin have to go together: an absent level has no skin, a
        // present one has both a clear flag and a skin.
        EXPECT_EQ(!c.bPresent, (lod.uFlags & LeafLod::kFlagAbsent) != 0);
        EXPECT_EQ(c.bPresent, lod.pSkin != nullptr);
        // The expectations above do not stop the test, so a skin that is wrongly missing must be
        // skipped here before it is dereferenced.
        if (!c.bPresent || !lod.pSkin)
            continue;
        ExpectNear(vReference * (c.bScaled ? d : 1.0f), PositionOf(*lod.pSkin, 2), "scaled vertex");
        // The season's detail coordinates: the change curve's value and -1000.
        EXPECT_FLOAT_EQ(1.0f, lod.pSkin->GetVertices()[2].m_afDetailTexCoord[0]);
        EXPECT_FLOAT_EQ(-1000.0f, lod.pSkin->GetVertices()[2].m_afDetailTexCoord[1]);
    }
}

// An unknown id still yields one level record. That record may hold no skin or an empty one, but
// the node must not claim to have a skin.
TEST_F(LeafMeshTest, AMeshThatIsNoAssetBuildsNothing)
{
    CLeafNode* pLeaf = AddMeshLeaf(4711);
    Compute(pLeaf);
    ASSERT_EQ(1u, pLeaf->m_vecLods.size());
    EXPECT_TRUE(!pLeaf->m_vecLods[0].pSkin || pLeaf->m_vecLods[0].pSkin->GetVertexCount() == 0);
    EXPECT_FALSE(pLeaf->Flags().HasStateFlag(NodeFlags::kStateHasSkin));
}

} // namespace
