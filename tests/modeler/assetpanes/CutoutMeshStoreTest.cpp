/*
 * Fits cutout meshes to plain white images and checks the geometry, then stores such a mesh as one
 * level of a mesh asset. The path runs from pixels through an image view into the generator, whose
 * Generate leaves the mesh to be read with GetMesh, and from there through StoreCutoutLod into the
 * target level. A later Generate replaces the earlier mesh, so results that are compared across
 * calls are copied first.
 */
#include "assetpanes/CutoutMeshStore.h"
#include "assets/SMeshAsset.h"
#include "geometry/CutoutGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// A fully opaque (or fully 3-channel) square image fitted with a grid.
struct SOpaqueCard
{
    // sView points into this buffer and g is given the address of sView, so a card should stay
    // where it was built: a copy's view would still point at the source's pixels.
    std::vector<uint8_t> vPixels;
    SCutoutImage sView;
    CutoutGeometry g;

    explicit SOpaqueCard(int32_t nSize, int32_t nChannels = 4)
        : vPixels(static_cast<size_t>(nSize) * static_cast<size_t>(nSize) * static_cast<size_t>(nChannels), 255)
    {
        sView = {nSize, nSize, nChannels, vPixels.data(), vPixels.size()};
        g.SetImage(&sView);
    }

    // The mesh dialog's defaults: Grid 2 x 5 without centre, pivot at the centre.
    static CutoutSettings DialogSettings()
    {
        CutoutSettings s;
        s.m_eAlgorithm = 1;
        s.m_nWidthSteps = 2;
        s.m_nHeightSteps = 5;
        s.m_fPivotX = 0.0f;
        s.m_fMinArea = 0.001f;
        s.m_fBackUOffset = 1.0f;
        return s;
    }
};

} // namespace

TEST(CutoutMeshGeneration, FullyOpaqueGridCard)
{
    SOpaqueCard card(512);
    const CutoutSettings s = SOpaqueCard::DialogSettings();
    card.g.Generate(&s);
    // The expected figure is (511 / 512)^2 = 0.996098, slightly less than the full image.
    EXPECT_EQ(CoverageText(card.g.GetArea()), "99.6098%");
    ASSERT_EQ(card.g.GetMesh().size(), 1u);
    // 2 x 5 grid points make 10 vertices. Between them lie 1 x 4 cells of two triangles each,
    // hence 8 triangles and 24 indices.
    EXPECT_EQ(card.g.GetMesh()[0].Vertices.size(), 10u);
    EXPECT_EQ(card.g.GetMesh()[0].Indices.size(), 3u * 8u);
    EXPECT_EQ(CoverageText(0.5f), "50%");
}

// The opaque card gives a mesh with four channels. With three, the same settings must leave the
// points, the indices and the mesh all empty.
TEST(CutoutMeshGeneration, ThreeChannelImageGivesNothing)
{
    SOpaqueCard card(64, 3);
    const CutoutSettings s = SOpaqueCard::DialogSettings();
    card.g.Generate(&s);
    std::vector<SCutoutPoint> vPoints;
    std::vector<int32_t> vIndices;
    card.g.GetResult(vPoints, vIndices);
    EXPECT_TRUE(vPoints.empty());
    EXPECT_TRUE(vIndices.empty());
    EXPECT_TRUE(card.g.GetMesh().empty());
}

TEST(CutoutMeshGeneration, ZOffsetBackUAndWinding)
{
    SOpaqueCard card(64);
    CutoutSettings s = SOpaqueCard::DialogSettings();
    card.g.Generate(&s);
    // A copy, because the flat mesh is still needed after the next calls to Generate. sRaised and
    // sBoth can be references, as each is read only until the following call.
    const SMeshLod sFlat = card.g.GetMesh().at(0);

    s.m_fZOffset = 0.5f;
    card.g.Generate(&s);
    const SMeshLod& sRaised = card.g.GetMesh().at(0);
    ASSERT_EQ(sRaised.Vertices.size(), sFlat.Vertices.size());
    for (size_t i = 0; i < sFlat.Vertices.size(); ++i)
        EXPECT_FLOAT_EQ(sRaised.Vertices[i].Position.z, sFlat.Vertices[i].Position.z + 0.5f);

    s = SOpaqueCard::DialogSettings();
    s.m_bDoubleSided = true;
    card.g.Generate(&s);
    const SMeshLod& sBoth = card.g.GetMesh().at(0);
    ASSERT_EQ(sBoth.Vertices.size(), 2 * sFlat.Vertices.size());
    // The back side's vertices follow the front's, here 10 to 19. The back offset of 1 moves their
    // U from the range 0 to 1 into 1 to 2.
    for (size_t i = sFlat.Vertices.size(); i < sBoth.Vertices.size(); ++i)
    {
        EXPECT_GE(sBoth.Vertices[i].TexCoords[0], 1.0f);
        EXPECT_LE(sBoth.Vertices[i].TexCoords[0], 2.0f);
    }

    // A mirroring orientation reverses every triangle; a flip on top restores it.
    const auto first = [&](uint32_t eOrientation, uint32_t eFlip) {
        CutoutSettings t = SOpaqueCard::DialogSettings();
        t.m_eOrientation = eOrientation;
        t.m_eFlip = eFlip;
        card.g.Generate(&t);
        const std::vector<uint32_t>& v = card.g.GetMesh().at(0).Indices;
        return std::vector<uint32_t>(v.begin(), v.begin() + 3);
    };
    const std::vector<uint32_t> vXYZ = first(0, 0);
    const std::vector<uint32_t> vYXZ = first(2, 0);
    // Swapping the last two indices reverses the winding while the triangle keeps its starting
    // corner.
    EXPECT_EQ(vYXZ, (std::vector<uint32_t>{vXYZ[0], vXYZ[2], vXYZ[1]}));
    EXPECT_EQ(first(2, 1), vXYZ);
}

TEST(CutoutMeshGeneration, AdaptiveSixCornersStartStackedOnTheCorners)
{
    // Too small to relax: the seeds are the result.
    SOpaqueCard card(1);
    card.g.FitAdaptive(6, 0, 0.0f, 0.0f);
    std::vector<SCutoutPoint> vPoints;
    std::vector<int32_t> vIndices;
    card.g.GetResult(vPoints, vIndices);
    // Six seeds share four corners, so (0, 1) and (1, 0) occur twice. The values are exactly 0 or
    // 1, which allows comparison without a tolerance.
    const float aExpected[6][2] = {{1, 1}, {0, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 0}};
    ASSERT_EQ(vPoints.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(vPoints[i].x, aExpected[i][0]) << i;
        EXPECT_EQ(vPoints[i].y, aExpected[i][1]) << i;
    }
}

TEST(CutoutMeshStore, UnitSizeWithTheGeneratedScale)
{
    SOpaqueCard card(64);
    CutoutSettings s = SOpaqueCard::DialogSettings();
    card.g.Generate(&s);
    SMeshAsset generated;
    generated.Lods[0] = card.g.GetMesh().at(0);

    SMeshAsset target;
    // Marks the two other levels with recognisable sizes, so that a store which touched them would
    // show at the end.
    target.Lods[0].Vertices.resize(7);
    target.Lods[1].Indices = {0, 0, 0};
    StoreCutoutLod(generated, true, target.Lods[2]);
    EXPECT_NEAR(target.Lods[2].OrigScale, 2.0f, 0.05f);
    float fLargest = 0.0f;
    // Extents holds the three minima and then the three maxima. They keep the generated size while
    // the positions are divided by OrigScale: a side of about 2 gives a scale of 2, and x then
    // reaches about 0.5.
    for (int i = 0; i < 3; ++i)
        fLargest = std::max(fLargest, target.Lods[2].Extents[i + 3] - target.Lods[2].Extents[i]);
    EXPECT_NEAR(fLargest / target.Lods[2].OrigScale, 1.0f, 1e-5f);
    float fMaxX = 0.0f;
    for (const SMeshVertex& v : target.Lods[2].Vertices)
        fMaxX = std::max(fMaxX, std::fabs(v.Position.x));
    EXPECT_NEAR(fMaxX, 0.5f, 0.01f);
    // The other levels are untouched.
    EXPECT_EQ(target.Lods[0].Vertices.size(), 7u);
    EXPECT_EQ(target.Lods[1].Indices.size(), 3u);

    // Nothing generated, or everything on one point: OrigScale stays 1.
    StoreCutoutLod(generated, false, target.Lods[2]);
    EXPECT_TRUE(target.Lods[2].Vertices.empty());
    EXPECT_EQ(target.Lods[2].OrigScale, 1.0f);
    SMeshAsset point;
    point.Lods[0].Vertices.resize(3);
    point.Lods[0].Indices = {0, 1, 2};
    StoreCutoutLod(point, true, target.Lods[2]);
    EXPECT_EQ(target.Lods[2].OrigScale, 1.0f);
    EXPECT_EQ(target.Lods[2].Vertices.size(), 3u);
    // With all points in one place the largest side is 0. Dividing by it would give a value that
    // is not a number, which would fail this comparison.
    EXPECT_EQ(target.Lods[2].Vertices[0].Position.x, 0.0f);
}
