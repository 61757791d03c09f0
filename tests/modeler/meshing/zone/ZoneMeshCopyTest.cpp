// A zone's copy of one mesh level (a unit triangle facing up, raised to
// z = 1): levels whose lists do not fit are refused, and the copy sits where
// each kind of zone mesh needs it, facing its normals.

#include "meshing/zone/ZoneMeshCopy.h"
#include "../../RecordingConsole.h"
#include "ZelBezierSpline.h"
#include "assets/SMeshAsset.h"
#include "geometry/SMeshLod.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
const float kTolerance = 1e-5f;

SMeshLod MakeLevel()
{
    SMeshLod lod;
    for (const ZelVector3& p : {ZelVector3(0, 0, 1), ZelVector3(1, 0, 1), ZelVector3(0, 1, 1)})
    {
        SMeshVertex vertex;
        vertex.Position = p;
        vertex.Normal = ZelVector3(0, 0, 1);
        vertex.Tangent = ZelVector3(1, 0, 0);
        vertex.Binormal = ZelVector3(0, 1, 0);
        lod.Vertices.push_back(vertex);
    }
    lod.Indices = {0, 1, 2};
    lod.QuadIndices = {0, 1, 2, 2};
    lod.OrigScale = 4.0f;
    return lod;
}

// The zone's frame: X along y, Y along z, Z along x.
ZoneMeshCopy::Input MakeInput()
{
    ZoneMeshCopy::Input input;
    input.m_mFrame.SetColumn(0, ZelVector3(0, 1, 0));
    input.m_mFrame.SetColumn(1, ZelVector3(0, 0, 1));
    input.m_mFrame.SetColumn(2, ZelVector3(1, 0, 0));
    input.m_vCentre = ZelVector3(10, 20, 30);
    return input;
}

ZelVector3 Position(const NodeSkin& skin, uint32_t k)
{
    return ZelVector3::Load(skin.GetVertices()[k].m_afPosition);
}
} // namespace

TEST(ZoneMeshCopy, LevelsWhoseListsDoNotFitAreRefused)
{
    struct Case
    {
        const char* pWhat;
        std::vector<uint32_t> indices;
        std::vector<uint32_t> quads;
        bool bQuads;
        bool bBuilt;
    };
    const Case cases[] = {
        {"fits", {0, 1, 2}, {0, 1, 2, 2}, true, true},
        {"an index past the vertices", {0, 1, 3}, {}, false, false},
        {"a part triangle", {0, 1, 2, 0}, {}, false, false},
        {"a part quad while quads are drawn", {0, 1, 2}, {0, 1, 2}, true, false},
        {"the same quads while they are not", {0, 1, 2}, {0, 1, 2}, false, true},
    };
    for (const Case& c : cases)
    {
        SMeshLod lod = MakeLevel();
        lod.Indices = c.indices;
        lod.QuadIndices = c.quads;
        ZoneMeshSettings settings;
        settings.m_bQuads = c.bQuads;
        NodeSkin skin;
        float fMin = -1.0f;
        float fMax = -1.0f;
        EXPECT_EQ(c.bBuilt, ZoneMeshCopy::Build(settings, MakeInput(), lod, skin, &fMin, &fMax)) << c.pWhat;
        if (!c.bBuilt)
        {
            EXPECT_EQ(-1.0f, fMin) << c.pWhat << ": the height range stays";
        }
    }
}

TEST(ZoneMeshCopy, EachKindOfZoneMeshSitsWhereItIsDrawnFrom)
{
    struct Case
    {
        const char* pWhat;
        bool bCollection;
        bool bApplyWind;
        bool bActualSize;
        ZelVector3 vFirst; // where (0, 0, 1) goes
        ZelVector3 vAnchor;
        bool bRelative;
        float fTop; // of the height range
    };
    // Size 2 x scalar 1.5 = 3; the loaded size is 4 x 1.5 = 6.
    const Case cases[] = {
        {"plain: turned, about the centre", false, false, false, ZelVector3(3, 0, 0), ZelVector3(10, 20, 30), true,
         3.0f},
        {"at its loaded size", false, false, true, ZelVector3(6, 0, 0), ZelVector3(10, 20, 30), true, 6.0f},
        {"with the wind: placed in the model", false, true, false, ZelVector3(13, 20, 30), ZelVector3(), false, 3.0f},
        {"a collection: model space as loaded", true, false, false, ZelVector3(0, 0, 4), ZelVector3(), true, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        ZoneMeshSettings settings;
        settings.m_bApplyWind = c.bApplyWind;
        settings.m_bActualSize = c.bActualSize;
        settings.m_fSize = 2.0f;
        settings.m_fSizeScalar = 1.5f;
        ZoneMeshCopy::Input input = MakeInput();
        input.m_bCollection = c.bCollection;
        NodeSkin skin;
        float fMin = 0.0f;
        float fMax = 0.0f;
        ASSERT_TRUE(ZoneMeshCopy::Build(settings, input, MakeLevel(), skin, &fMin, &fMax));
        ASSERT_EQ(3u, skin.GetVertexCount());
        ASSERT_EQ(3u, skin.GetIndexCount());
        EXPECT_FALSE(skin.HasQuads());
        const ZelVector3 vFirst = Position(skin, 0);
        EXPECT_NEAR(c.vFirst.x, vFirst.x, kTolerance);
        EXPECT_NEAR(c.vFirst.y, vFirst.y, kTolerance);
        EXPECT_NEAR(c.vFirst.z, vFirst.z, kTolerance);
        EXPECT_EQ(c.vAnchor, skin.GetAnchor());
        EXPECT_EQ(c.bRelative, (skin.GetFlags() & NodeSkin::kFlagRelative) != 0);
        // The flat mesh's height is its one z, sized.
        EXPECT_NEAR(c.fTop, fMax, kTolerance);
        EXPECT_NEAR(c.fTop, fMin, kTolerance);
        // The turn keeps the triangle facing its normals.
        const ZelVector3 vFace = Cross(Position(skin, 1) - vFirst, Position(skin, 2) - vFirst);
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_GT(Dot(vFace, ZelVector3::Load(skin.GetVertices()[k].m_afNormal)), 0.0f) << k;
    }
}

// Each model level reads the level-of-detail curve at its place among the
// levels and copies the mesh level that value picks (an empty one falls back
// to a finer one); below 0, or with a refused copy, the level's skin is
// emptied. The first level's copy gives the height range. The asset: level 0
// a triangle at z = 1, level 1 empty, level 2 a quad at z = 3; size 2.
TEST(ZoneMeshCopy, EachModelLevelCopiesTheMeshLevelItsCurveValuePicks)
{
    RecordingConsole console;
    ZelBezierSpline rising;
    rising.SetPreset(3); // 0 to 1
    NodePropertyRecord risingRecord;
    risingRecord.AssignFloat(0.0f, &rising);

    SMeshAsset asset;
    asset.Lods[0] = MakeLevel();
    SMeshLod& coarse = asset.Lods[2];
    coarse = MakeLevel();
    coarse.Vertices.push_back(coarse.Vertices[0]);
    for (SMeshVertex& vertex : coarse.Vertices)
        vertex.Position.z = 3.0f;
    coarse.Indices = {0, 1, 2, 0, 2, 3};

    struct Case
    {
        const char* pWhat;
        const NodePropertyRecord* pCurve; // or the constant
        float fConstant;
        bool bBrokenCoarse;
        std::vector<uint32_t> vertexCounts; // per model level
        float fHeight;                      // -1: the range untouched
    };
    const Case cases[] = {
        {"the curve at 1: the finest everywhere", nullptr, 1.0f, false, {3, 3, 3}, 2.0f},
        {"at 1/2: the empty level falls back to the finest", nullptr, 0.5f, false, {3, 3, 3}, 2.0f},
        {"a rising curve: coarse first", &risingRecord, 0.0f, false, {4, 3, 3}, 6.0f},
        {"one level reads the curve at 0", &risingRecord, 0.0f, false, {4}, 6.0f},
        {"below 0: nothing", nullptr, -0.5f, false, {0, 0}, -1.0f},
        {"a refused copy: nothing", nullptr, 0.0f, true, {0, 0}, -1.0f},
    };
    for (const Case& c : cases)
    {
        SMeshAsset mesh = asset;
        if (c.bBrokenCoarse)
            mesh.Lods[2].Indices = {0, 1, 9};
        ZoneMeshSettings settings;
        settings.m_fSize = 2.0f;
        std::vector<NodeSkin> skins(c.vertexCounts.size());
        float fMin = -1.0f;
        float fMax = -1.0f;
        // What an earlier build left must go.
        ZoneMeshCopy::Build(settings, MakeInput(), asset.Lods[0], skins[0], nullptr, nullptr);
        settings.m_levelOfDetail.m_pRecord = c.pCurve;
        settings.m_levelOfDetail.m_pConsole = &console;
        settings.m_levelOfDetail.m_fConstant = c.fConstant;
        ZoneMeshCopy::BuildLevels(settings, MakeInput(), mesh, skins, fMin, fMax);
        for (size_t t = 0; t < skins.size(); ++t)
        {
            EXPECT_EQ(c.vertexCounts[t], skins[t].GetVertexCount()) << c.pWhat << ", level " << t;
            EXPECT_EQ(c.vertexCounts[t] == 4 ? 6u : c.vertexCounts[t], skins[t].GetIndexCount())
                << c.pWhat << ", level " << t;
        }
        EXPECT_FLOAT_EQ(c.fHeight, fMin) << c.pWhat;
        EXPECT_FLOAT_EQ(c.fHeight, fMax) << c.pWhat;
    }
}
