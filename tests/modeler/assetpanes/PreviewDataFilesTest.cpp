// The shipped files the asset previews read: the colour-set sphere through
// the mesh reader, the alignment figure through the image loader.

#include "TestDataFiles.h"
#include "ZelImage.h"
#include "ZelTextScanner.h"
#include "assets/ObjMeshFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

TEST(PreviewDataFiles, SphereIsAClosedOutwardSphere)
{
    std::string strError;
    const std::vector<uint8_t> vText = ReadTestDataFile("../../app_data/Asset Bars/sphere.obj", strError);
    ASSERT_FALSE(vText.empty()) << strError;
    SMeshAsset mesh;
    ZelTextScanner scanner;
    scanner.SetNumbersAsReals(true);
    scanner.SetSpaceSeparates(true);
    scanner.SetQuotedStrings(true);
    scanner.OpenMemory(reinterpret_cast<const char*>(vText.data()), vText.size());
    ReadObjMeshLod(scanner, mesh, 0, "sphere.obj");
    const SMeshLod& lod = mesh.Lods[0];
    // 24 segments x 16 rings, the poles' degenerate halves left out.
    ASSERT_EQ(lod.Indices.size(), 3u * (2u * 24u * 16u - 2u * 24u));
    for (const SMeshVertex& v : lod.Vertices)
    {
        EXPECT_NEAR(std::sqrt(Dot(v.Position, v.Position)), 0.8f, 1e-4f);
        EXPECT_GT(Dot(v.Normal, v.Position), 0.0f);
    }
    // Every face turns outward (counter-clockwise seen from outside).
    for (size_t i = 0; i + 2 < lod.Indices.size(); i += 3)
    {
        const ZelVector3& a = lod.Vertices[lod.Indices[i]].Position;
        const ZelVector3& b = lod.Vertices[lod.Indices[i + 1]].Position;
        const ZelVector3& c = lod.Vertices[lod.Indices[i + 2]].Position;
        EXPECT_GT(Dot(Cross(b - a, c - a), a + b + c), 0.0f) << i / 3;
    }
}

TEST(PreviewDataFiles, AlignmentFigureIsATallPictureWithAlpha)
{
    std::string strError;
    const std::vector<uint8_t> vBytes = ReadTestDataFile("../../app_data/Asset Bars/mesh_visual_aids.tga", strError);
    ZelImage image;
    ASSERT_TRUE(image.LoadTga(vBytes.data(), vBytes.size(), &strError)) << strError;
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 128);
    EXPECT_EQ(image.GetChannels(), 4);
}
