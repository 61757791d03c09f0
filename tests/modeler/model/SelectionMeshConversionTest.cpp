/*
 * Checks the arithmetic that moves mesh data to another axis convention, mirrors it, fits it to
 * unit size and turns skin vertices into mesh vertices. Literal tables pin ConvertAxes and Mirror
 * first; the triangle test then uses both functions to work out the vertex values it expects from
 * ConvertMesh. An error in either table therefore shows in its own test and not in the triangle
 * test.
 */
#include "model/SelectionMeshConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace SelectionMeshConversion;

// The scalar triple product of the converted unit axes is 1 for a rotation and -1 for a
// reflection. Conversion 1 exchanges y and z, so Cross(x, y) is (0, -1, 0) and its dot product
// with (0, 1, 0) is -1.
float Determinant(int nAxes)
{
    const ZelVector3 x = ConvertAxes(nAxes, ZelVector3(1, 0, 0));
    const ZelVector3 y = ConvertAxes(nAxes, ZelVector3(0, 1, 0));
    const ZelVector3 z = ConvertAxes(nAxes, ZelVector3(0, 0, 1));
    return Dot(Cross(x, y), z);
}

TEST(SelectionMeshConversion, EveryConversionIsARotationOrAReflectionAsFlagged)
{
    const ZelVector3 v(1.0f, 2.0f, 3.0f);
    // The three components differ, so each entry shows where an axis went and with which sign.
    // Entries 0 and 6 agree, and so do 1 and 9.
    const ZelVector3 expected[10] = {{1, 2, 3},  {1, 3, 2},  {2, 1, 3}, {-3, 1, -2}, {2, -3, -1},
                                     {3, 2, 1},  {1, 2, 3},  {1, 3, -2}, {1, 2, -3}, {1, 3, 2}};
    for (int nAxes = 0; nAxes < 10; ++nAxes)
    {
        EXPECT_EQ(expected[nAxes], ConvertAxes(nAxes, v)) << nAxes;
        EXPECT_EQ(IsReflectingConversion(nAxes) ? -1.0f : 1.0f, Determinant(nAxes)) << nAxes;
    }
    // An index just outside the table on either side leaves the vector as it was.
    for (int nAxes : {-1, 10})
    {
        EXPECT_EQ(v, ConvertAxes(nAxes, v));
        EXPECT_FALSE(IsReflectingConversion(nAxes));
    }
    // "Y-Up Right-handed" takes up to -Z... (0, 1, 0) to (0, 0, -1).
    EXPECT_EQ(ZelVector3(0, 0, -1), ConvertAxes(7, ZelVector3(0, 1, 0)));
}

TEST(SelectionMeshConversion, MirrorsNegateTheirAxes)
{
    const ZelVector3 v(1.0f, 2.0f, 3.0f);
    // The index is not a bit mask: 3 mirrors z alone, while 4 mirrors x and y.
    const ZelVector3 expected[8] = {{1, 2, 3},   {-1, 2, 3},  {1, -2, 3},  {1, 2, -3},
                                    {-1, -2, 3}, {-1, 2, -3}, {1, -2, -3}, {-1, -2, -3}};
    const int anCounts[8] = {0, 1, 1, 1, 2, 2, 2, 3};
    for (int nMirror = 0; nMirror < 8; ++nMirror)
    {
        EXPECT_EQ(expected[nMirror], Mirror(nMirror, v)) << nMirror;
        EXPECT_EQ(anCounts[nMirror], CountMirroredAxes(nMirror)) << nMirror;
    }
    EXPECT_EQ(v, Mirror(8, v));
    EXPECT_EQ(0, CountMirroredAxes(-1));
}

TEST(SelectionMeshConversion, AnOddNumberOfReflectionsSwapsEveryTriangle)
{
    struct Case
    {
        int nAxes, nMirror;
        bool bSwapped;
    };
    // A reflecting conversion counts as one flip and so does each mirrored axis. {8, 7} makes 1 +
    // 3 = 4 flips and keeps its winding; {0, 7} makes 3 and swaps.
    const Case cases[] = {{0, 0, false}, {1, 0, true},  {1, 2, false}, {7, 0, false},
                          {0, 7, true},  {3, 4, false}, {9, 1, false}, {8, 7, false}};
    for (const Case& c : cases)
    {
        // One vertex is enough although the indices run to 5, because the conversion is expected
        // to reorder indices without looking vertices up.
        std::vector<SMeshVertex> vertices(1);
        vertices[0].Position = ZelVector3(0, 1, 0);
        vertices[0].Normal = ZelVector3(0, 0, 1);
        std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5};
        ConvertMesh(vertices, indices, c.nAxes, c.nMirror);
        const std::vector<uint32_t> expected =
            c.bSwapped ? std::vector<uint32_t>{0, 2, 1, 3, 5, 4} : std::vector<uint32_t>{0, 1, 2, 3, 4, 5};
        EXPECT_EQ(expected, indices) << c.nAxes << " " << c.nMirror;
        // Axes are converted before mirroring, so the mirror applies to the axes of the converted
        // mesh.
        EXPECT_EQ(Mirror(c.nMirror, ConvertAxes(c.nAxes, ZelVector3(0, 1, 0))), vertices[0].Position);
        EXPECT_EQ(Mirror(c.nMirror, ConvertAxes(c.nAxes, ZelVector3(0, 0, 1))), vertices[0].Normal);
    }
}

TEST(SelectionMeshConversion, FittingScalesTheLargestExtentToOne)
{
    SMeshLod lod;
    lod.Vertices.resize(3);
    // The box measures 10 by 2 by 4, so positions are divided by 10 and not recentred: y = 2
    // becomes 0.2. The extents hold the minimum corner, then the maximum.
    lod.Vertices[0].Position = ZelVector3(-5, 0, 0);
    lod.Vertices[1].Position = ZelVector3(5, 2, 0);
    lod.Vertices[2].Position = ZelVector3(0, 0, 4);
    lod.Vertices[0].Normal = ZelVector3(0, 0, 3);
    lod.Vertices[1].Tangent = ZelVector3(0, 2, 0);
    FitToUnitSize(lod);
    EXPECT_EQ(10.0f, lod.OrigScale);
    const float afOrig[6] = {-5, 0, 0, 5, 2, 4};
    const float afScaled[6] = {-0.5f, 0, 0, 0.5f, 0.2f, 0.4f};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(afOrig[i], lod.OrigExtents[i]) << i;
        EXPECT_FLOAT_EQ(afScaled[i], lod.Extents[i]) << i;
    }
    EXPECT_EQ(ZelVector3(0.5f, 0.2f, 0.0f), lod.Vertices[1].Position);
    EXPECT_EQ(ZelVector3(0, 0, 1), lod.Vertices[0].Normal);
    EXPECT_EQ(ZelVector3(0, 1, 0), lod.Vertices[1].Tangent);
    EXPECT_EQ(ZelVector3(0, 0, 0), lod.Vertices[2].Binormal) << "zero vectors stay zero";

    // All at one point: size 0 puts every vertex at the origin.
    SMeshLod point;
    point.Vertices.resize(2);
    point.Vertices[0].Position = point.Vertices[1].Position = ZelVector3(3, 3, 3);
    FitToUnitSize(point);
    EXPECT_EQ(0.0f, point.OrigScale);
    EXPECT_EQ(ZelVector3(0, 0, 0), point.Vertices[1].Position);
}

TEST(SelectionMeshConversion, MeshVerticesTakeTheSurfaceValuesAndAWhiteColour)
{
    NodeSkinVertex in;
    in.InitComplete();
    // Each float holds its index plus one, so an expected value names its source: a normal
    // starting at 33 comes from float 32. No source float is 0, so the zeros below are set by the
    // conversion itself.
    for (int i = 0; i < NodeSkinVertex::kNumFloats; ++i)
        in.Floats()[i] = static_cast<float>(i + 1);
    const SMeshVertex out = ToMeshVertex(in);
    EXPECT_EQ(ZelVector3(1, 2, 3), out.Position);
    EXPECT_EQ(ZelVector3(33, 34, 35), out.Normal);
    EXPECT_EQ(ZelVector3(9, 10, 11), out.Tangent);
    EXPECT_EQ(ZelVector3(12, 13, 14), out.Binormal);
    EXPECT_EQ(5.0f, out.TexCoords[0]);
    EXPECT_EQ(16.0f, out.TexCoords2[1]);
    EXPECT_EQ(1.0f, out.Color[2]);
    EXPECT_EQ(0.0f, out.LightmapTexCoords[0]);
    for (float f : out.Reserved)
        EXPECT_EQ(0.0f, f);
}

} // namespace
