#include "SpineFrondFixture.h"

#include "node/Bone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
void ExpectNear(const ZelVector3& actual, const ZelVector3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The point (x, y, z) turned right-handedly about +z by a degrees.
ZelVector3 TurnZ(const ZelVector3& v, float fDegrees)
{
    const float a = fDegrees * 3.14159265f / 180.0f;
    return ZelVector3(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z);
}
} // namespace

// Two rows of two vertices along a straight spine up z from the origin. With
// no mesh the aspect is 0.25 and the aspect lock sizes the frond by its
// length L: half width W = 1 x L x 0.25 x 0.5. The row frame turns 90
// degrees about the spine, so the rows run along the spine frame's row 1
// from -W to +W; the flat contour gives no height. The cross product of
// across (-row 1) and along (+row 2) is -row 0.
TEST_F(SpineFronds, OneStraightFrondWorkedByHand)
{
    Compute();
    const std::vector<SpineVertex>& spine = Samples(0, 0);
    ASSERT_EQ(2u, spine.size());
    const float L = spine[1].m_fDistance - spine[0].m_fDistance;
    ASSERT_GT(L, 0.0f);
    const float W = L * 0.25f * 0.5f;
    EXPECT_FLOAT_EQ(W, m_node.m_mesh.m_vLods[0].m_fFrondExtent);

    const NodeSkin* pSkin = FrondSkin();
    ASSERT_NE(nullptr, pSkin);
    ASSERT_EQ(4u, pSkin->GetVertexCount());
    const uint32_t auiIndices[6] = {0, 2, 1, 3, 1, 2};
    ASSERT_EQ(6u, pSkin->GetIndexCount());
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(auiIndices[i], pSkin->GetIndex(i)) << i;
    EXPECT_FALSE(pSkin->HasQuads());
    EXPECT_EQ(2, LodPart(0, 0).m_nFrondRowVertices);
    EXPECT_EQ(6, LodPart(0, 0).m_nFrondIndexCount);

    const ZelVector3 vRow0 = FrameRow(0);
    const ZelVector3 vRow1 = FrameRow(1);
    ExpectNear(FrameRow(2), ZelVector3(0.0f, 0.0f, 1.0f), "spine direction");
    ExpectNear(Cross(vRow0, vRow1), FrameRow(2), "right-handed frame");
    EXPECT_FLOAT_EQ(0.0f, vRow0.z);
    const float fPacked = PackUnitVector(-vRow0);
    for (uint32_t i = 0; i < 4; ++i)
    {
        const NodeSkinVertex& v = pSkin->GetVertices()[i];
        const NodeSkinVertexExtra& e = pSkin->GetExtras()[i];
        EXPECT_FLOAT_EQ(1.0f, e.m_afBaseUSpan[1]) << i;
        const uint32_t k = i / 2;
        const uint32_t j = i % 2;
        const std::string what = "vertex " + std::to_string(i);
        const ZelVector3 vExpected = spine[k].m_vPosition + (j == 0 ? -W : W) * vRow1;
        ExpectNear(At(v.m_afPosition), vExpected, what + " position");
        ExpectNear(At(v.m_afLodPosition), vExpected, what + " next-level position");
        EXPECT_FLOAT_EQ(j == 0 ? 1.0f : 0.0f, v.m_afTexCoord[0]) << what;
        EXPECT_FLOAT_EQ(static_cast<float>(k), v.m_afTexCoord[1]) << what;
        ExpectNear(At(v.m_afNormal), -vRow0, what + " normal");
        ExpectNear(At(v.m_afTangent), -vRow1, what + " tangent");
        ExpectNear(At(v.m_afBinormal), ZelVector3(0.0f, 0.0f, 1.0f), what + " binormal");
        EXPECT_NEAR(fPacked, v.m_afWindNonBranch[0], 1e-6f) << what << " packed normal";
        EXPECT_FLOAT_EQ(1.0f, v.m_afWindNonBranch[1]) << what << " ripple: |U - 0.5| x 2";
        EXPECT_FLOAT_EQ(static_cast<float>(k), v.m_fWindNonBranchZ) << what << " position along";
        EXPECT_FLOAT_EQ(0.0f, v.m_afBlendTexCoord[0]) << what;
        EXPECT_FLOAT_EQ(1.0f, v.m_afBlendTexCoord[2]) << what;
        EXPECT_EQ(k == 0 ? 0 : 2, spine[k].m_nFrondFirstVertex);
    }
    EXPECT_TRUE(m_node.Flags().HasSkin());
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
}

// Three fronds: copies turned by "Frond:Spacing" x 180 / 3 x i about the
// spine; with a flip the odd copy mirrors U; copies the next level no longer
// has collapse onto the spine there.
TEST_F(SpineFronds, CopiesTurnAboutTheSpine)
{
    SetInt(CSpineNode::kFrondCount, 3);
    SetFloat(Frond::kSpacing, 0.5f);
    SetInt(Frond::kFlip, 1); // "Mapping": the even seed id mirrors U too
    UseModel(2);
    m_model.m_pDrawModel = &m_draw;
    m_draw.m_bQuadLeaves = true;
    SetFloatCurve(CSpineNode::kLodFrondCount, 1.0f, Curve(4)); // 3 fronds, then 1
    Compute();
    ASSERT_EQ(3, LodPart(0, 0).m_nFrondCount);
    ASSERT_EQ(1, LodPart(1, 0).m_nFrondCount);
    const NodeSkin& skin = *FrondSkin();
    ASSERT_EQ(12u, skin.GetVertexCount());
    ASSERT_EQ(18u, skin.GetIndexCount());
    ASSERT_EQ(12u, skin.GetQuadIndexCount());
    for (uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(skin.GetIndex(i) + 4, skin.GetIndex(6 + i)) << i;
        EXPECT_EQ(skin.GetIndex(i) + 8, skin.GetIndex(12 + i)) << i;
    }
    const uint32_t auiQuad[4] = {2, 3, 1, 0};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(auiQuad[i], skin.GetQuadIndex(i)) << i;
        EXPECT_EQ(auiQuad[i] + 8, skin.GetQuadIndex(8 + i)) << i;
    }

    const std::vector<SpineVertex>& spine = Samples(0, 0);
    for (uint32_t c = 1; c < 3; ++c)
    {
        for (uint32_t i = 0; i < 4; ++i)
        {
            const NodeSkinVertex& first = skin.GetVertices()[i];
            const NodeSkinVertex& copy = skin.GetVertices()[4 * c + i];
            const std::string what = "copy " + std::to_string(c) + " vertex " + std::to_string(i);
            const float fDegrees = 0.5f * 60.0f * static_cast<float>(c);
            ExpectNear(At(copy.m_afPosition), TurnZ(At(first.m_afPosition), fDegrees), what);
            ExpectNear(At(copy.m_afNormal), TurnZ(At(first.m_afNormal), fDegrees), what + " normal");
            EXPECT_FLOAT_EQ(c == 1 ? 1.0f - first.m_afTexCoord[0] : first.m_afTexCoord[0], copy.m_afTexCoord[0])
                << what;
            // The next level keeps one frond: copies shrink onto the spine.
            ExpectNear(At(copy.m_afLodPosition), spine[i / 2].m_vPosition, what + " next-level position");
        }
    }
    // The first frond is mirrored (flip "Mapping", even seed id): U runs with u.
    EXPECT_TRUE(LodPart(0, 0).m_bFrondFlipped);
    EXPECT_FLOAT_EQ(0.0f, skin.GetVertices()[0].m_afTexCoord[0]);
    // The node's box takes in the copies.
    const ZelBox& box = m_node.GetBounds();
    for (uint32_t i = 0; i < 12; ++i)
    {
        const ZelVector3 v = At(skin.GetVertices()[i].m_afPosition);
        EXPECT_TRUE(v.x <= box.m_vMax.x + 1e-5f && v.y <= box.m_vMax.y + 1e-5f) << i;
        EXPECT_TRUE(v.x >= box.m_vMin.x - 1e-5f && v.y >= box.m_vMin.y - 1e-5f) << i;
    }
}

TEST_F(SpineFronds, TwoSidedDoublesAndInvertTurnsTheWinding)
{
    Compute();
    const NodeSkin one = *FrondSkin();

    SetBool(Frond::kTwoSided, true);
    Compute();
    const NodeSkin& two = *FrondSkin();
    ASSERT_EQ(8u, two.GetVertexCount());
    ASSERT_EQ(12u, two.GetIndexCount());
    for (uint32_t i = 0; i < 4; ++i)
    {
        ExpectNear(At(two.GetVertices()[4 + i].m_afPosition), At(one.GetVertices()[i].m_afPosition), "back position");
        ExpectNear(At(two.GetVertices()[4 + i].m_afNormal), -At(one.GetVertices()[i].m_afNormal), "back normal");
    }
    EXPECT_EQ(one.GetIndex(0) + 4, two.GetIndex(6));
    EXPECT_EQ(one.GetIndex(2) + 4, two.GetIndex(7));
    EXPECT_EQ(one.GetIndex(1) + 4, two.GetIndex(8));

    SetBool(Frond::kTwoSided, false);
    SetBool(Frond::kInvert, true);
    Compute();
    const NodeSkin& inverted = *FrondSkin();
    ASSERT_EQ(4u, inverted.GetVertexCount());
    ASSERT_EQ(6u, inverted.GetIndexCount());
    for (uint32_t t = 0; t < 6; t += 3)
    {
        EXPECT_EQ(one.GetIndex(t), inverted.GetIndex(t));
        EXPECT_EQ(one.GetIndex(t + 2), inverted.GetIndex(t + 1));
        EXPECT_EQ(one.GetIndex(t + 1), inverted.GetIndex(t + 2));
    }
    ExpectNear(At(inverted.GetVertices()[0].m_afNormal), FrameRow(0), "inverted normal");
}

// The flips: the property's value on an even (and odd) seed id, replaced by a
// node edit of 1..4; another edit reports and keeps the property's flips.
// The contour rises across the frond (0 .. 1 less its middle), so a reversed
// contour puts the first vertex on the high side (row frame: up is -row 0).
TEST_F(SpineFronds, FlipValuesAndEdits)
{
    GiveProfilesFlatCurves();
    SetFloatCurve(Frond::kContour, 1.0f, Curve(3));
    struct Case
    {
        int nValue;
        uint32_t uiSeed;
        int nEdit;
        bool bMirrorU;
        bool bReverse;
        bool bReported;
    };
    const Case cases[] = {
        {0, 0, 0, false, false, false}, {1, 0, 0, true, false, false},  {2, 0, 0, false, true, false},
        {3, 0, 0, true, true, false},   {3, 1, 0, false, false, false}, {3, 0, 1, false, false, false},
        {0, 1, 2, true, false, false},  {0, 1, 3, false, true, false},  {0, 0, 4, true, true, false},
        {3, 0, 7, true, true, true},    {0, 0, 7, false, false, true},
    };
    for (const Case& c : cases)
    {
        SetInt(Frond::kFlip, c.nValue);
        m_node.m_uiSeedId = c.uiSeed;
        m_node.Edits().SetEditInt(c.nEdit, Frond::kFlip);
        ASSERT_EQ(c.nEdit, m_node.Records().GetPropertyRecord(Frond::kFlip)->GetEditInt())
            << "the edit holds its value";
        m_app.ClearRecords();
        Compute();
        const std::string what = "value " + std::to_string(c.nValue) + " seed " + std::to_string(c.uiSeed) +
                                 " edit " + std::to_string(c.nEdit);
        const NodeSkin& skin = *FrondSkin();
        const float H = 0.5f * 0.25f * LodPart(0, 0).m_fFrondLength;
        EXPECT_EQ(c.bMirrorU, LodPart(0, 0).m_bFrondFlipped) << what;
        EXPECT_FLOAT_EQ(c.bMirrorU ? 0.0f : 1.0f, skin.GetVertices()[0].m_afTexCoord[0]) << what;
        EXPECT_NEAR(c.bReverse ? 0.5f * H : -0.5f * H, Dot(At(skin.GetVertices()[0].m_afPosition), -FrameRow(0)),
                    1e-5f)
            << what;
        const std::string strMessage =
            "<error>[INTERNAL ERROR - " + std::string(m_node.GetName()) + "] Invalid flip setting (7).\n";
        EXPECT_EQ(c.bReported ? 1u : 0u, m_app.CountConsole(strMessage.c_str())) << what << m_app.ConsoleText();
    }
}

TEST_F(SpineFronds, ContourRowsAndLift)
{
    // "Right side" mirrors the curve about the middle: the edges read it at 1,
    // the middle at 0. Three vertices across.
    SetIntCurve(Frond::kSegmentsFrondShape, 2, 1);
    SetFloatCurve(Frond::kContour, 1.0f, Curve(3));
    SetInt(Frond::kContourStyle, 0);
    Compute();
    ASSERT_EQ(3, LodPart(0, 0).m_nFrondRowVertices);
    const float H = 0.5f * 0.25f * LodPart(0, 0).m_fFrondLength;
    const NodeSkinVertex* pRow = FrondSkin()->GetVertices();
    const float afUp[3] = {H, 0.0f, H};
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(afUp[j], Dot(At(pRow[j].m_afPosition), -FrameRow(0)), 1e-5f) << "right side, vertex " << j;
    SetInt(Frond::kContourStyle, 1);
    Compute();
    const float afFull[3] = {-0.5f * H, 0.0f, 0.5f * H};
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(afFull[j], Dot(At(FrondSkin()->GetVertices()[j].m_afPosition), -FrameRow(0)), 1e-5f)
            << "full width, vertex " << j;

    // Leaf-style fronds lift a vertex on the anchor (the node's start) by W x 0.001.
    SetFloatCurve(Frond::kContour, 1.0f, nullptr);
    SetBool(CSpineNode::kLeafStyleFronds, true);
    Compute();
    const float W = m_node.m_mesh.m_vLods[0].m_fFrondExtent;
    EXPECT_FLOAT_EQ(W * 0.001f, FrondSkin()->GetVertices()[1].m_afPosition[2]);
    EXPECT_FLOAT_EQ(0.0f, FrondSkin()->GetVertices()[0].m_afPosition[2]);

    // A cross-section count below 2 becomes 2.
    SetBool(CSpineNode::kLeafStyleFronds, false);
    SetFloatCurve(Frond::kLodShapeSegments, 1.0f, FlatCurve(0.0f));
    Compute();
    EXPECT_EQ(2, LodPart(0, 0).m_nFrondRowVertices);
    EXPECT_EQ(4u, FrondSkin()->GetVertexCount());
}

// Rows of little bend go, never the first or last, and none under a mesh.
TEST_F(SpineFronds, OptimisationKeepsTheEndRowsAndMeshRows)
{
    SetAbsoluteSegments(4);
    SetFloat(Frond::kSegmentsFrondOptimization, 2.0f);
    Compute();
    ASSERT_EQ(5u, Samples(0, 0).size());
    EXPECT_EQ(3, LodPart(0, 0).m_nFrondDroppedRows);
    EXPECT_EQ(4u, FrondSkin()->GetVertexCount());
    EXPECT_EQ(6u, FrondSkin()->GetIndexCount());
    const std::vector<SpineVertex>& spine = Samples(0, 0);
    EXPECT_EQ(2, spine[4].m_nFrondFirstVertex);
    for (size_t k = 1; k < 4; ++k)
    {
        EXPECT_TRUE(spine[k].m_bFrondRowDropped) << k;
        EXPECT_EQ(-1, spine[k].m_nFrondFirstVertex) << k;
    }
    // The strip still joins the kept rows, and their normals look across them.
    EXPECT_EQ(2u, FrondSkin()->GetIndex(1));
    ExpectNear(At(FrondSkin()->GetVertices()[0].m_afNormal), -FrameRow(0), "normal");

    SetFrondMesh(99); // named, even though the library does not hold it
    Compute();
    EXPECT_EQ(0, LodPart(0, 0).m_nFrondDroppedRows);
    EXPECT_EQ(10u, FrondSkin()->GetVertexCount());
}

// A part whose first and last frond points coincide has no strip.
TEST_F(SpineFronds, EqualStartAndEndResetTheSkin)
{
    Compute();
    ASSERT_EQ(4u, FrondSkin()->GetVertexCount());
    SpinePart& part = LodPart(0, 0);
    part.m_nFrondEnd = part.m_nFrondStart;
    BuildFrondStrip();
    EXPECT_EQ(0u, FrondSkin()->GetVertexCount());
    EXPECT_EQ(0u, FrondSkin()->GetIndexCount());
}

// Quotients without value: a frond without length puts every row at its
// start, copies whose ends share a percent turn by the start's spacing.
TEST_F(SpineFronds, ZeroLengthsDivideByNothing)
{
    SetInt(CSpineNode::kFrondCount, 2);
    Compute();
    SpinePart& part = LodPart(0, 0);
    part.m_fFrondLength2 = 0.0f;
    for (SpineVertex& point : part.m_vSpine)
        point.m_fPercent = 0.5f;
    BuildFrondStrip();
    ComputeFrondNormals();
    BuildFrondIndices();
    ReplicateFronds();
    const NodeSkin& skin = *FrondSkin();
    ASSERT_EQ(8u, skin.GetVertexCount());
    for (uint32_t i = 0; i < 8; ++i)
    {
        for (int n = 0; n < NodeSkinVertex::kNumFloats; ++n)
            EXPECT_TRUE(std::isfinite(skin.GetVertices()[i].Floats()[n])) << i << ' ' << n;
        EXPECT_FLOAT_EQ(0.0f, skin.GetVertices()[i].m_afTexCoord[1]) << i;
    }
}

// An asymmetric wind rotation cannot overflow the stream seed; in-range
// values give the Part's seed.
TEST_F(SpineFronds, WindStreamSeed)
{
    m_node.m_uiSeedId = 3;
    const struct
    {
        float fRotation;
        uint32_t uiSeed;
    } cases[] = {{0.0f, 3u}, {0.25f, 536870915u}, {1e30f, 2147483647u}, {-1e30f, 2147483648u}};
    for (const auto& c : cases)
    {
        SetFloat(CSpineNode::kWindRotation, c.fRotation);
        RandomStream stream = RandomStream(ReadSpineMeshSettings(m_node).m_fronds.m_uiWindSeed);
        RandomStream expected(c.uiSeed);
        EXPECT_EQ(expected.Next(), stream.Next()) << c.fRotation;
    }
    // Leaf-style fronds draw one random blend value per vertex after the
    // node's own.
    SetBool(CSpineNode::kLeafStyleFronds, true);
    SetFloat(CSpineNode::kWindRotation, 0.25f);
    Compute();
    RandomStream stream(536870915u);
    const float fNode = 100.0f * stream.Next();
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(100.0f * stream.Next(), FrondSkin()->GetVertices()[i].m_afBlendTexCoord[0]) << i;
        EXPECT_FLOAT_EQ(fNode, FrondSkin()->GetVertices()[i].m_afBlendTexCoord[1]) << i;
    }
}

TEST_F(SpineFronds, BonesOfALevel)
{
    Compute();
    Bone bone;
    bone.m_nID = 7;
    LodPart(0, 0).m_vBones.push_back(bone);
    std::vector<Bone> bones;
    m_node.CollectLodBones(1, bones);
    EXPECT_TRUE(bones.empty());
    m_node.CollectLodBones(0, bones);
    ASSERT_EQ(1u, bones.size());
    EXPECT_EQ(7, bones[0].m_nID);
    m_node.SetHidden(true);
    m_node.CollectLodBones(0, bones);
    EXPECT_EQ(1u, bones.size());
}

// A frond segment count whose fronds no skin can hold: the level is left
// without fronds, with a warning, and the next sane compute brings them
// back. (The strip used to be dropped without a word.)
TEST_F(SpineFronds, FrondsNoSkinCanHoldLeaveTheLevelWithoutFronds)
{
    const int32_t nSegments = m_node.Records().GetPropertyRecord(Frond::kSegmentsFrondShape)->GetInt();
    SetInt(Frond::kSegmentsFrondShape, 2000000000);
    Compute();
    EXPECT_EQ(nullptr, FrondSkin());
    EXPECT_EQ(nullptr, MeshSkin());
    for (const SpineVertex& point : Samples(0, 0))
    {
        EXPECT_EQ(-1, point.m_nFrondFirstVertex);
        EXPECT_EQ(0, point.m_nFrondVertexCount);
    }
    EXPECT_EQ(1u, m_app.CountConsole("too many frond segments")) << m_app.ConsoleText();

    SetInt(Frond::kSegmentsFrondShape, nSegments);
    Compute();
    ASSERT_NE(nullptr, FrondSkin());
    EXPECT_EQ(4u, FrondSkin()->GetVertexCount());
}
