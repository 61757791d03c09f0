// A mesh leaf's copy of a small mesh asset (one triangle facing up at level
// 0, a quad at level 1, level 2 empty): which level a level fraction takes,
// what the copy holds (counts, facing after the flip and the turn, texture
// coordinates) and where it puts the vertices.

#include "meshing/leaf/LeafMeshCopy.h"
#include "../../RecordingConsole.h"
#include "ZelBezierSpline.h"
#include "assets/SMeshAsset.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
const float kTolerance = 1e-5f;

// The mesh lies flat in z = 0 with its normal along +z. The tangent frame is right-handed: normal
// cross tangent is (0, 1, 0), the binormal.
SMeshVertex MeshVertex(float x, float y, float u, float v)
{
    SMeshVertex vertex;
    vertex.Position = ZelVector3(x, y, 0.0f);
    vertex.Normal = ZelVector3(0.0f, 0.0f, 1.0f);
    vertex.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
    vertex.Binormal = ZelVector3(0.0f, 1.0f, 0.0f);
    vertex.TexCoords[0] = u;
    vertex.TexCoords[1] = v;
    return vertex;
}

SMeshAsset MakeAsset()
{
    SMeshAsset asset;
    // The two filled levels differ in vertex count (3 and 4) and index count (3 and 6), so the
    // counts of a copy tell which level it came from.
    SMeshLod& fine = asset.Lods[0];
    fine.Vertices = {MeshVertex(0.0f, 0.0f, 0.0f, 0.0f), MeshVertex(1.0f, 0.0f, 1.0f, 0.0f),
                     MeshVertex(0.5f, 1.0f, 0.5f, 1.0f)};
    fine.Indices = {0, 1, 2};
    // The triangle is written as a quad with its last corner repeated. The coarser level gets no
    // quad list, which lets the tests ask for quads where there are none.
    fine.QuadIndices = {0, 1, 2, 2};
    SMeshLod& coarse = asset.Lods[1];
    coarse.Vertices = {MeshVertex(0.0f, 0.0f, 0.0f, 0.0f), MeshVertex(1.0f, 0.0f, 1.0f, 0.0f),
                       MeshVertex(1.0f, 1.0f, 1.0f, 1.0f), MeshVertex(0.0f, 1.0f, 0.0f, 1.0f)};
    coarse.Indices = {0, 1, 2, 0, 2, 3};
    return asset;
}

LeafMeshCopy::Input MakeInput()
{
    LeafMeshCopy::Input input;
    input.m_mOrientation.SetIdentity();
    // Scale and width are both 2. The width sets how far a vertex at the anchor is lifted, 2 *
    // 0.001 = 0.002, and the facing test has that number written out, so a new width here needs a
    // new lift there.
    input.m_fScale = 2.0f;
    input.m_fWidth = 2.0f;
    return input;
}

ZelVector3 Position(const NodeSkin& skin, uint32_t k)
{
    return ZelVector3::Load(skin.GetVertices()[k].m_afPosition);
}
} // namespace

TEST(LeafMeshCopy, TheMeshIndexPicksTheLevelAndEmptyLevelsFallBack)
{
    struct Case
    {
        const char* pWhat;
        float fIndex; // over a flat curve
        bool bLowest;
        int nLevel;
    };
    // The index counts down from the finest level: 1 is level 0, 0.5 is level 1 and 0 is level 2.
    // Level 2 holds nothing, so the pick moves to the next finer level that does. The lowest-level
    // switch overrides an index of 1 and passes over the empty level in the same way.
    const Case cases[] = {
        {"full index: the finest", 1.0f, false, 0},
        {"half: the middle", 0.5f, false, 1},
        {"none: the coarsest, empty, falls back", 0.0f, false, 1},
        {"a degraded interaction: the coarsest there is", 1.0f, true, 1},
        {"past the finest: clamped", 3.0f, false, 0},
    };
    const SMeshAsset asset = MakeAsset();
    for (const Case& c : cases)
    {
        LeafMeshSettings settings;
        settings.m_fLodMeshIndex = c.fIndex;
        settings.m_bLowestLodMesh = c.bLowest;
        EXPECT_EQ(c.nLevel, LeafMeshCopy::PickLevel(settings, asset, 0.0f)) << c.pWhat;
    }
}

TEST(LeafMeshCopy, TheCopyFacesItsNormalsWhateverTheFlipAndTheTurn)
{
    struct Case
    {
        const char* pWhat;
        bool bFlipped;
        float fTurn; // degrees about the x axis
        int nLevel;
        bool bQuads;
    };
    // A flip mirrors the mesh and so reverses its winding: at scale 2 the triangle (0, 0), (2, 0),
    // (1, 2) has a cross product of +4 in z, and its mirror image (0, 0), (-2, 0), (-1, 2) has -4.
    // The copy must reorder the indices to make up for it. The turn of 150 degrees points the
    // normals below the horizontal, which shows that facing is judged against the normals and not
    // against up.
    const Case cases[] = {
        {"as held", false, 0.0f, 0, false},
        {"flipped", true, 0.0f, 0, false},
        {"turned over and flipped", true, 150.0f, 0, true},
        {"the coarser level, turned", false, 60.0f, 1, true},
    };
    const SMeshAsset asset = MakeAsset();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        LeafMeshSettings settings;
        settings.m_bQuadLeaves = c.bQuads;
        LeafMeshCopy::Input input = MakeInput();
        input.m_bFlipped = c.bFlipped;
        // The turn is applied on top of the identity that MakeInput sets.
        input.m_mOrientation.RotateX(c.fTurn);
        NodeSkin skin;
        ZelVector3 vSum;
        ASSERT_TRUE(LeafMeshCopy::Build(settings, input, asset, c.nLevel, skin, vSum));
        const SMeshLod& level = asset.Lods[c.nLevel];
        // The counts are asserted, not just expected, because the loops below use the skin's own
        // counts to index the asset's vertices.
        ASSERT_EQ(level.Vertices.size(), skin.GetVertexCount());
        ASSERT_EQ(level.Indices.size(), skin.GetIndexCount());
        // Quads only where the model draws them and the level has them.
        EXPECT_EQ(c.bQuads && !level.QuadIndices.empty(), skin.HasQuads());

        ZelVector3 vExpectedSum;
        for (uint32_t t = 0; t < skin.GetTriangleCount(); ++t)
        {
            // The face direction comes from the corner order alone, so comparing it with each
            // corner's stored normal checks that indices and normals agree. Only the sign matters,
            // and the face is not normalised.
            const uint32_t* pTriangle = skin.GetIndices() + 3 * t;
            const ZelVector3 vFace = Cross(Position(skin, pTriangle[1]) - Position(skin, pTriangle[0]),
                                           Position(skin, pTriangle[2]) - Position(skin, pTriangle[0]));
            for (int j = 0; j < 3; ++j)
                EXPECT_GT(Dot(vFace, ZelVector3::Load(skin.GetVertices()[pTriangle[j]].m_afNormal)), 0.0f)
                    << "triangle " << t;
        }
        for (uint32_t k = 0; k < skin.GetVertexCount(); ++k)
        {
            const NodeSkinVertex& vertex = skin.GetVertices()[k];
            // Texture coordinates are the mesh's own, flipped or not.
            EXPECT_EQ(level.Vertices[k].TexCoords[0], vertex.m_afTexCoord[0]);
            EXPECT_EQ(level.Vertices[k].TexCoords[1], vertex.m_afTexCoord[1]);
            // Scaled by two, mirrored across x = 0 when flipped, then turned.
            ZelVector3 p = level.Vertices[k].Position * input.m_fScale;
            // The mirror acts on the mesh's own x before the orientation is applied. The turns in
            // this test are about x, which leaves x alone, so the two steps give the same points
            // in either order here.
            if (c.bFlipped)
                p.x = -p.x;
            const ZelVector3 vExpected = input.m_mOrientation * p;
            // The vertex at the anchor is lifted off it by a thousandth of the width.
            const float fLift = Length(vExpected) < 0.002f ? 0.002f : 0.0f;
            EXPECT_NEAR(vExpected.x, vertex.m_afPosition[0], kTolerance) << k;
            EXPECT_NEAR(vExpected.y, vertex.m_afPosition[1], kTolerance) << k;
            // The lift is added to z after the turn, so it points along +z however the leaf is
            // oriented. It applies to vertex 0 alone, which sits exactly at the anchor; the other
            // vertices are at least 2 away from it.
            EXPECT_NEAR(vExpected.z + fLift, vertex.m_afPosition[2], kTolerance) << k;
            // The sum is taken from the copied positions, so the one Build returns must include
            // the lift.
            vExpectedSum += Position(skin, k);
        }
        EXPECT_NEAR(vExpectedSum.x, vSum.x, kTolerance);
        EXPECT_NEAR(vExpectedSum.y, vSum.y, kTolerance);
        EXPECT_NEAR(vExpectedSum.z, vSum.z, kTolerance);
    }
}

TEST(LeafMeshCopy, GrowingVerticesMoveOutFromTheAnchorOthersAllAlike)
{
    const SMeshAsset asset = MakeAsset();
    for (bool bGrowing : {true, false})
    {
        SCOPED_TRACE(bGrowing ? "growing" : "grown");
        LeafMeshCopy::Input input = MakeInput();
        input.m_bGrowing = bGrowing;
        input.m_fGrowthSpeed = 3.0f;
        // The length of 5 differs from the growth speed of 3, so the two sources of velocity
        // cannot be confused even at vertex 0, where both point along +z.
        input.m_vGrowthMotion = ZelVector3(0.0f, 0.0f, 5.0f);
        NodeSkin skin;
        ZelVector3 vSum;
        ASSERT_TRUE(LeafMeshCopy::Build(LeafMeshSettings(), input, asset, 0, skin, vSum));
        for (uint32_t k = 0; k < skin.GetVertexCount(); ++k)
        {
            const ZelVector3 vVelocity = ZelVector3::Load(skin.GetExtras()[k].m_afGrowthVelocity);
            // A growing vertex moves along its own direction from the anchor: vertex 1 at (2, 0,
            // 0) gets (3, 0, 0). Vertex 0 has a direction only because of its lift, (0, 0, 0.002),
            // and gets (0, 0, 3). A grown leaf gives each vertex the same motion.
            const ZelVector3 vExpected = bGrowing ? Normalised(Position(skin, k)) * 3.0f : input.m_vGrowthMotion;
            EXPECT_NEAR(vExpected.x, vVelocity.x, kTolerance) << k;
            EXPECT_NEAR(vExpected.y, vVelocity.y, kTolerance) << k;
            EXPECT_NEAR(vExpected.z, vVelocity.z, kTolerance) << k;
        }
    }
}

// The season shows, hides or scales a leaf by the visibility curve at the
// season position: a scaling leaf takes the curve's value as a factor and
// shows from 0.001, a popping one shows from 1/2; rising curves ask how the
// leaf comes in, falling ones how it goes out. A leaf past its change and
// life is gone.
TEST(LeafMeshCopy, TheSeasonScalesPopsOrEndsTheLeafByTheVisibilityCurve)
{
    RecordingConsole console;
    ZelBezierSpline rising;
    rising.SetPreset(3); // 0 to 1
    ZelBezierSpline falling;
    falling.SetPreset(4); // 1 to 0
    NodePropertyRecord risingRecord;
    risingRecord.AssignFloat(0.0f, &rising);
    NodePropertyRecord fallingRecord;
    fallingRecord.AssignFloat(0.0f, &falling);

    struct Case
    {
        const char* pName;
        const NodePropertyRecord* pCurve;
        bool bScalesIn;
        bool bScalesOut;
        float fPosition;
        float fLife;
        bool bShown;
        bool bScaled; // when shown
    };
    // Except in the last case the two scaling switches are opposites, so reading the wrong one for
    // the curve's direction would turn a scaling leaf into a popping one or the reverse. In the
    // last case the leaf ends at start + change + life = 0.3 + 0.1 + 0.2 = 0.6, before the
    // position 0.7, although the curve there would show it. A life of 2 puts that end at 2.4, out
    // of reach.
    const Case cases[] = {
        {"rising, popping, below one half", &risingRecord, false, true, 0.3f, 2.0f, false, false},
        {"rising, popping, above one half", &risingRecord, false, true, 0.7f, 2.0f, true, false},
        {"rising, scaling in", &risingRecord, true, false, 0.3f, 2.0f, true, true},
        {"rising, scaling in, almost nothing", &risingRecord, true, false, 0.0005f, 2.0f, false, true},
        {"falling, scaling out", &fallingRecord, false, true, 0.7f, 2.0f, true, true},
        {"falling, popping out", &fallingRecord, true, false, 0.7f, 2.0f, false, false},
        {"life ended", &risingRecord, true, true, 0.7f, 0.2f, false, true},
    };
    for (const Case& c : cases)
    {
        LeafMeshSettings settings;
        settings.m_seasonVisibility.m_pRecord = c.pCurve;
        settings.m_seasonVisibility.m_pConsole = &console;
        settings.m_bSeasonScalesIn = c.bScalesIn;
        settings.m_bSeasonScalesOut = c.bScalesOut;
        // ApplySeason changes the scale in place, so each case needs a fresh input.
        LeafMeshCopy::Input input;
        input.m_fScale = 2.0f;
        input.m_bSeason = true;
        input.m_fSeasonPosition = c.fPosition;
        input.m_fSeasonStart = 0.3f;
        input.m_fSeasonChange = 0.1f;
        // The expected factor is read back from the curve because the spline is only near a
        // straight line. The check below keeps it within 0.05 of one, close enough that 0.3 and
        // 0.7 stay on their own sides of the one-half threshold.
        const float d = settings.m_seasonVisibility.At(c.fPosition);
        ASSERT_NEAR(c.pCurve == &risingRecord ? c.fPosition : 1.0f - c.fPosition, d, 0.05f) << c.pName;
        EXPECT_EQ(c.bShown, LeafMeshCopy::ApplySeason(settings, c.fLife, input)) << c.pName;
        if (c.bShown)
        {
            // A scaling leaf at a curve value near 0.3 ends with a scale near 0.6, while a popping
            // leaf keeps its 2. The scale of a hidden leaf is left unchecked.
            EXPECT_FLOAT_EQ(c.bScaled ? 2.0f * d : 2.0f, input.m_fScale) << c.pName;
        }
    }
}
