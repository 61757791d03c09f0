/*
 * Checks the vertices and indices that a cutout outline becomes once it is built into a mesh. Some
 * tests push a small opaque image through SSquareCard, which runs image, fit and card building in
 * one go and keeps the fitted points and indices for comparison with the mesh. Others hand points
 * straight to BuildCutoutCard, so that areas and distances can be worked out by hand. Vertices are
 * read as flat float arrays: position at 0, normal at 3, binormal at 6, tangent at 9 and texture
 * coordinates at 12.
 */
#include "geometry/CutoutCard.h"
#include "geometry/CutoutGeometry.h"
#include "MeshVertexFloats.h"
#include "ZelVector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using SVec = ZelVector3;

SVec Position(const Vertex& v) { return SVec::Load(v.data()); }
// n is an offset in floats, not a field number: 3 reads the normal, 6 the binormal and 9 the
// tangent.
SVec Field(const Vertex& v, size_t n) { return SVec::Load(v.data() + n); }
SVec Position(const SMeshVertex& v) { return Position(Floats(v)); }
SVec Field(const SMeshVertex& v, size_t n) { return Field(Floats(v), n); }

void ExpectNear(const SVec& a, const SVec& b, const char* pWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << pWhat;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << pWhat;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << pWhat;
}

// A 12 x 12 opaque image with four points keeps its seed corners: a square
// card of two triangles.
struct SSquareCard
{
    // Must stay declared before sView, whose initializer takes this buffer's address and size. A
    // copied SSquareCard would have a view that still points at the pixels of the source object.
    std::vector<uint8_t> vPixels = std::vector<uint8_t>(12 * 12 * 4, 255);
    SCutoutImage sView{12, 12, 4, vPixels.data(), vPixels.size()};
    CutoutGeometry g;
    std::vector<SCutoutPoint> vPoints;
    std::vector<int32_t> vIndices;

    // Overrides the algorithm and point count in its own copy of the settings; the other settings
    // pass through. Generate has to run before GetResult and GetMesh. The returned LOD belongs to
    // g, so the card must outlive the reference.
    const SMeshLod& Make(CutoutSettings s)
    {
        s.m_eAlgorithm = 0;
        s.m_nPoints = 4;
        g.SetImage(&sView);
        g.Generate(&s);
        g.GetResult(vPoints, vIndices);
        return g.GetMesh().at(0);
    }
};

struct SOrientationCase
{
    // bMirrored is true when a, b and c form a left-handed set, that is when a x b = -c. For the
    // second entry, (1,0,0) x (0,0,1) = (0,-1,0), the opposite of c = (0,1,0), so it is mirrored.
    SVec a, b, c;
    bool bMirrored;
};

// Images of the card's x, y and z axes; 6 stands for any unknown value.
const SOrientationCase c_aOrientations[7] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false},   {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, true},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, true},    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, false},
    {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, false}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, true},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false},
};

// Mirrored axes (X, Y, Z) per flip value; 8 stands for any unknown value.
const bool c_aFlips[9][3] = {{false, false, false}, {true, false, false}, {false, true, false},
                             {false, false, true},  {true, true, false},  {true, false, true},
                             {false, true, true},   {true, true, true},   {false, false, false}};

SVec Flipped(SVec v, const bool* pFlip)
{
    if (pFlip[0]) v.x = -v.x;
    if (pFlip[1]) v.y = -v.y;
    if (pFlip[2]) v.z = -v.z;
    return v;
}

} // namespace

TEST(CutoutCard, OrientationAndFlipKeepWindingAndFrameConsistent)
{
    for (uint32_t eOrientation = 0; eOrientation < 7; ++eOrientation)
    {
        for (uint32_t eFlip = 0; eFlip < 9; ++eFlip)
        {
            SCOPED_TRACE(testing::Message() << "orientation " << eOrientation << " flip " << eFlip);
            SSquareCard card;
            CutoutSettings s;
            s.m_eOrientation = eOrientation;
            s.m_eFlip = eFlip;
            const SMeshLod& lod = card.Make(s);

            const SOrientationCase& o = c_aOrientations[eOrientation];
            const bool* pFlip = c_aFlips[eFlip];
            // Each mirroring reverses the winding, so only the parity counts. Orientation 1 with
            // flip 1 gives 1 + 1 = 2, even, and the fitted order stays; with flip 4 it gives 1 + 2
            // = 3, odd, and the order is reversed.
            const bool bOdd = (o.bMirrored + pFlip[0] + pFlip[1] + pFlip[2]) % 2 == 1;

            ASSERT_EQ(lod.Indices.size(), card.vIndices.size());
            for (size_t i = 0; i < lod.Indices.size(); i += 3)
            {
                EXPECT_EQ(lod.Indices[i], static_cast<uint32_t>(card.vIndices[i]));
                // A reversal swaps the second and third index and leaves the first in place, so
                // triangles can be compared index by index.
                EXPECT_EQ(lod.Indices[i + 1], static_cast<uint32_t>(card.vIndices[bOdd ? i + 2 : i + 1]));
                EXPECT_EQ(lod.Indices[i + 2], static_cast<uint32_t>(card.vIndices[bOdd ? i + 1 : i + 2]));

                // The winding always agrees with the vertex normals.
                const SVec p0 = Position(lod.Vertices[lod.Indices[i]]);
                const SVec p1 = Position(lod.Vertices[lod.Indices[i + 1]]);
                const SVec p2 = Position(lod.Vertices[lod.Indices[i + 2]]);
                // The cross product of two edges points to the side from which the triangle runs
                // counterclockwise. The strict comparison below also rejects a triangle without
                // area.
                const SVec n = Cross(p1 - p0, p2 - p0);
                const SVec vn = Field(lod.Vertices[lod.Indices[i]], 3);
                EXPECT_GT(n.x * vn.x + n.y * vn.y + n.z * vn.z, 0.0f);
            }
            for (const Vertex& v : Floats(lod))
            {
                ExpectNear(Field(v, 3), Flipped(o.c, pFlip), "normal");
                ExpectNear(Field(v, 9), Flipped(o.a, pFlip), "tangent: increasing u");
                ExpectNear(Field(v, 6), Flipped(o.b, pFlip), "binormal: increasing v");
            }
        }
    }
}

TEST(CutoutCard, MirroringReversesWindingAndFlippingRestoresIt)
{
    // Returns copies, because the card dies with the call. make_pair copies only after both
    // arguments are evaluated, so card.vIndices is already filled by Make whichever argument comes
    // first.
    const auto lodIndices = [](uint32_t eOrientation, uint32_t eFlip) {
        SSquareCard card;
        CutoutSettings s;
        s.m_eOrientation = eOrientation;
        s.m_eFlip = eFlip;
        return std::make_pair(card.Make(s).Indices, card.vIndices);
    };
    const auto [vXYZ, vFit] = lodIndices(0, 0);
    ASSERT_EQ(vFit.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(vXYZ[i], static_cast<uint32_t>(vFit[i]));

    const auto vXZY = lodIndices(1, 0).first;
    const auto vXZYFlipX = lodIndices(1, 1).first;
    for (size_t i = 0; i < 6; i += 3)
    {
        EXPECT_EQ(vXZY[i], vXYZ[i]);
        EXPECT_EQ(vXZY[i + 1], vXYZ[i + 2]);
        EXPECT_EQ(vXZY[i + 2], vXYZ[i + 1]);
    }
    // The mirrored orientation and the flip in x cancel out, which gives back the exact index list
    // of the unmirrored card.
    EXPECT_EQ(vXZYFlipX, vXYZ);
}

TEST(CutoutCard, DoubleSidedAddsAReversedBackBelowTheFront)
{
    SSquareCard card;
    CutoutSettings s;
    s.m_bDoubleSided = true;
    s.m_fFalloff = 0.5f;
    const SMeshLod& lod = card.Make(s);
    const size_t nFront = card.vPoints.size();
    ASSERT_EQ(lod.Vertices.size(), 2 * nFront);
    const size_t nFrontIndices = card.vIndices.size();
    ASSERT_EQ(lod.Indices.size(), 2 * nFrontIndices);
    for (size_t i = 0; i < nFront; ++i)
    {
        const Vertex f = Floats(lod)[i];
        const Vertex b = Floats(lod)[i + nFront];
        // The back is measured from its own front vertex, not from z = 0, so a bulge on the front
        // has to show up on the back as well.
        ExpectNear(Position(b), {f[0], f[1], f[2] - 0.001f}, "back position");
        ExpectNear(Field(b, 3), {-f[3], -f[4], -f[5]}, "back normal");
        EXPECT_EQ(b[12], f[12]);
        EXPECT_EQ(b[13], f[13]);
    }
    for (size_t i = 0; i < nFrontIndices; i += 3)
    {
        // Back vertices follow the front ones in the same order, so a back index is the front
        // index plus nFront. With four front points, a front triangle 0, 1, 2 becomes 4, 6, 5.
        const uint32_t v = static_cast<uint32_t>(nFront);
        EXPECT_EQ(lod.Indices[nFrontIndices + i], lod.Indices[i] + v);
        EXPECT_EQ(lod.Indices[nFrontIndices + i + 1], lod.Indices[i + 2] + v);
        EXPECT_EQ(lod.Indices[nFrontIndices + i + 2], lod.Indices[i + 1] + v);
    }
}

TEST(CutoutCard, VertexConstantsAndTextureCoordinates)
{
    SSquareCard card;
    const SMeshLod& lod = card.Make(CutoutSettings{});
    ASSERT_EQ(lod.Vertices.size(), card.vPoints.size());
    for (size_t i = 0; i < lod.Vertices.size(); ++i)
    {
        const Vertex v = Floats(lod)[i];
        // Maps the card range -1..1 to 0..1: a point at x = -1 gets u = 0 and one at x = 1 gets u
        // = 1.
        EXPECT_FLOAT_EQ(v[12], (card.vPoints[i].x + 1.0f) / 2.0f);
        EXPECT_FLOAT_EQ(v[13], (card.vPoints[i].y + 1.0f) / 2.0f);
        EXPECT_EQ(v[14], 0.0f);
        EXPECT_EQ(v[15], 0.0f);
        for (size_t k = 16; k < 19; ++k)
            EXPECT_EQ(v[k], 1.0f);
        for (size_t k = 19; k < 37; ++k)
            EXPECT_EQ(v[k], 0.0f);
    }
}

TEST(CutoutCard, SmallAndDegenerateTrianglesAreDropped)
{
    // Triangle 0 is large, 1 is collinear (zero area), 2 is tiny.
    const std::vector<SCutoutPoint> vPoints{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}};
    const std::vector<int32_t> vIndices{0, 1, 2, 0, 3, 2, 3, 4, 5};
    struct SCase
    {
        float fMinArea;
        std::vector<uint32_t> vExpected;
    };
    // The areas are 2, 0 and 0.01 x 0.01 / 2 = 0.00005. A limit of 0 still drops the collinear
    // triangle, 0.01 also drops the tiny one, and 3 exceeds even the large one, which leaves no
    // indices.
    const SCase aCases[] = {{0.0f, {0, 1, 2, 3, 4, 5}}, {0.01f, {0, 1, 2}}, {3.0f, {}}};
    for (const SCase& c : aCases)
    {
        CutoutSettings s;
        s.m_fPivotX = s.m_fPivotY = 0.0f;
        s.m_fMinArea = c.fMinArea;
        SMeshLod lod;
        BuildCutoutCard(vPoints, vIndices, s, 16, 16, lod);
        EXPECT_EQ(lod.Indices, c.vExpected) << c.fMinArea;
    }
}

TEST(CutoutCard, Bulge)
{
    const std::vector<SCutoutPoint> vPoints{{0, -1, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<int32_t> vIndices{0, 1, 2};
    struct SCase
    {
        const char* pName;
        uint32_t eAlgorithm, eFalloffFrom;
        float fPivotX, fPivotY;
        float aZ[3];
    };
    // Texture centre as origin: every point is 1 away, but a grid measures x only.
    const SCase aCases[] = {
        {"adaptive", 0, 2, 0.0f, 0.0f, {2, 2, 2}},
        {"grid", 1, 2, 0.0f, 0.0f, {0, 2, 0}},
        // From the pivot (-1, -1): squared distances 1, 5, 5; N = 5, so the
        // farthest point gets falloff / N.
        {"adaptive from pivot", 0, 0, -1.0f, -1.0f, {2.0f / 25, 2.0f / 5, 2.0f / 5}},
        // From the mesh centre x 1/3: squared x distances 1/9, 4/9, 1/9; N = 4/9.
        {"grid from mesh centre", 1, 1, 0.0f, 0.0f, {2.0f * 9 / 16, 2.0f * 9 / 4, 2.0f * 9 / 16}},
    };
    for (const SCase& c : aCases)
    {
        CutoutSettings s;
        s.m_eAlgorithm = c.eAlgorithm;
        s.m_eFalloffFrom = c.eFalloffFrom;
        s.m_fPivotX = c.fPivotX;
        s.m_fPivotY = c.fPivotY;
        s.m_fFalloff = 2.0f;
        SMeshLod lod;
        BuildCutoutCard(vPoints, vIndices, s, 8, 8, lod);
        ASSERT_EQ(lod.Vertices.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(Floats(lod)[i][2], c.aZ[i], 1e-5f) << c.pName << " point " << i;
    }
}

TEST(CutoutCard, PointsOnTheBulgeOriginStayFlat)
{
    // Nothing to measure the bulge against: a flat card, no division by zero.
    const std::vector<SCutoutPoint> vPoints(3, SCutoutPoint{0.5f, 0.0f, 0.0f});
    CutoutSettings s;
    s.m_fFalloff = 1.0f;
    SMeshLod lod;
    BuildCutoutCard(vPoints, {0, 1, 2}, s, 8, 8, lod);
    // Dropping a triangle removes its indices only; the three vertices remain and can still be
    // checked.
    ASSERT_EQ(lod.Vertices.size(), 3u);
    for (const Vertex& v : Floats(lod))
    {
        EXPECT_EQ(v[2], 0.0f);
        // A division by zero could also end up in the normal or tangent, so the whole vertex is
        // scanned and not just z.
        for (float f : v)
            EXPECT_TRUE(std::isfinite(f));
    }
    EXPECT_TRUE(lod.Indices.empty()) << "the collapsed triangle is dropped";
}
