#include "assetpanes/MeshFraming.h"
#include "assetpanes/PreviewFit.h"
#include "assets/SMeshAsset.h"

#include <gtest/gtest.h>

namespace
{

SMeshVertex At(float x, float y, float z)
{
    SMeshVertex v;
    v.Position = {x, y, z};
    return v;
}

} // namespace

TEST(PreviewFit, ImageFitPanClampAndFillZoom)
{
    struct SCase
    {
        int tw, th, w, h;
        float sx, sy, fFill;
    };
    const SCase aCases[] = {
        {400, 100, 100, 100, 1.0f, 4.0f, 4.0f},  // wide image, square view
        {100, 400, 100, 100, 4.0f, 1.0f, 4.0f},  // tall image
        {64, 64, 200, 100, 2.0f, 1.0f, 2.0f},    // square image, wide view
        {64, 64, 100, 100, 1.0f, 1.0f, 1.0f},
        {0, 64, 100, 100, 1.0f, 1.0f, 1.0f},     // zero-sized image fits as a square
    };
    for (const SCase& c : aCases)
    {
        const SPreviewFit sFit = FitImageToView(c.tw, c.th, c.w, c.h);
        EXPECT_FLOAT_EQ(sFit.sx, c.sx) << c.tw << "x" << c.th;
        EXPECT_FLOAT_EQ(sFit.sy, c.sy) << c.tw << "x" << c.th;
        EXPECT_FLOAT_EQ(FillZoom(c.tw, c.th, c.w, c.h), c.fFill) << c.tw << "x" << c.th;
    }

    // 4:1 in a square view: no pan at zoom 1; at zoom 8 x may move by
    // (8 - 1) / 8 and y by (8 - 4) / 32.
    const SPreviewFit sWide = FitImageToView(400, 100, 100, 100);
    float x = 5.0f, y = -5.0f;
    ClampPan(sWide, 1.0f, x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    x = 5.0f, y = -5.0f;
    ClampPan(sWide, 8.0f, x, y);
    EXPECT_FLOAT_EQ(x, 7.0f / 8.0f);
    EXPECT_FLOAT_EQ(y, -4.0f / 32.0f);
}

TEST(PreviewFit, HeightForWidthAndCameraDistance)
{
    EXPECT_EQ(PreviewHeightForWidth(100, 2.0f), 200);   // 1:2 image
    EXPECT_EQ(PreviewHeightForWidth(100, 0.25f), 100);  // wide image stays square
    EXPECT_EQ(PreviewHeightForWidth(101, 1.5f), 152);   // rounded
    EXPECT_EQ(MeshCameraDistance(100, 100), 7.0f);
    EXPECT_EQ(MeshCameraDistance(200, 100), 7.0f);
    EXPECT_EQ(MeshCameraDistance(100, 0), 7.0f);
    // A tall view moves the camera back so that the mesh keeps its width.
    EXPECT_FLOAT_EQ(MeshCameraDistance(50, 100), 14.0f);
}

TEST(MeshFraming, LevelsShareLevelZerosBox)
{
    SMeshAsset mesh;
    // Level 0 spans 10 in x around (5, 0, 0); level 1 is a small triangle.
    mesh.Lods[0].Vertices = {At(0, 0, 0), At(10, 0, 0), At(0, 2, 0)};
    mesh.Lods[0].Indices = {0, 1, 2};
    mesh.Lods[1].Vertices = {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0)};
    mesh.Lods[1].Indices = {0, 1, 2};

    for (int nLevel : {0, 1})
    {
        const SMeshFraming f = FrameMeshLevel(&mesh, nLevel, false);
        ASSERT_TRUE(f.bValid) << nLevel;
        EXPECT_FLOAT_EQ(f.fScale, 1.0f / 6.0f) << nLevel;
        EXPECT_FLOAT_EQ(f.sCenter.x, 5.0f) << nLevel;
        EXPECT_FLOAT_EQ(f.sOriginMarker.x, -5.0f / 6.0f) << nLevel;
        EXPECT_FLOAT_EQ(f.sOriginMarker.y, -1.0f / 6.0f) << nLevel;
    }

    // Without level 0 vertices, level 1 is framed by its own box.
    mesh.Lods[0] = SMeshLod();
    const SMeshFraming sOwn = FrameMeshLevel(&mesh, 1, false);
    ASSERT_TRUE(sOwn.bValid);
    EXPECT_FLOAT_EQ(sOwn.fScale, 1.0f / 0.6f);
    EXPECT_FLOAT_EQ(sOwn.sCenter.x, 0.5f);
}

TEST(MeshFraming, NothingToDraw)
{
    SMeshAsset mesh;
    mesh.Lods[0].Vertices = {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0)};
    mesh.Lods[0].Indices = {0, 1, 2};
    EXPECT_FALSE(FrameMeshLevel(nullptr, 0, false).bValid);
    EXPECT_FALSE(FrameMeshLevel(&mesh, 3, false).bValid);
    EXPECT_FALSE(FrameMeshLevel(&mesh, -1, false).bValid);
    EXPECT_FALSE(FrameMeshLevel(&mesh, 2, false).bValid);
    // Quads asked for, none built: only the axes are drawn.
    EXPECT_FALSE(FrameMeshLevel(&mesh, 0, true).bValid);
    // An index past the vertices draws nothing rather than reading past them.
    mesh.Lods[0].Indices = {0, 1, 3};
    EXPECT_FALSE(FrameMeshLevel(&mesh, 0, false).bValid);
}
