/*
 * Checks how the asset library gathers the geometry of several skins into one collection mesh. A
 * test makes the mesh with AddCollection, feeds skins to AddGeometryToCollection and reads level 0
 * back. Finished positions are relative to the mesh's anchor and scaled to a unit box, so
 * ModelPositions multiplies them by OrigScale before they are compared with the input. Reading has
 * an effect of its own: Lod0 goes through GetMesh, which finishes the gathering of the mesh it
 * finds, and the last test has to go round that lookup to see the unscaled state.
 */
#include "AssetLibraryTestSupport.h"
#include "../TestSkins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <omp.h>
#include <vector>

namespace
{

using TestSkins::Point;

class CollectionMeshTest : public AssetLibraryTest
{
protected:
    // Returns the mesh's ID, not the index that AddMesh gives, because the gathering, lookup and
    // reset calls take IDs. Spine style 2 takes both kinds of category that styles 0 and 1 keep
    // apart, so tests about other things can pass 0 or 1 freely.
    int AddCollection(int nSpineStyle = 2, int nPivotStyle = 0)
    {
        SMeshAsset& mesh = *m_assets.GetMeshAt(m_assets.AddMesh("Gathered", -1));
        mesh.Collection = true;
        mesh.SpineStyle = nSpineStyle;
        mesh.PivotStyle = nPivotStyle;
        return mesh.ID;
    }

    // Each call looks the mesh up again, and that lookup brings a running gathering to unit size.
    // Calling it between two contributions therefore changes what the next one starts from.
    SMeshLod& Lod0(int nId) { return m_assets.GetMesh(nId)->Lods[0]; }

    // Level 0's positions back in model units (relative to the anchor).
    std::vector<Point> ModelPositions(int nId)
    {
        std::vector<Point> out;
        for (const SMeshVertex& v : Lod0(nId).Vertices)
            out.push_back(v.Position * Lod0(nId).OrigScale);
        return out;
    }

    static void Triangle(NodeSkin& skin, Point a, Point b, Point c) { TestSkins::Fill(skin, {a, b, c}, {0, 1, 2}); }
};

// The do/while wrapper makes the three checks one statement. The argument p is evaluated three
// times, so it must have no side effects. The tolerance absorbs the rounding of scaling to unit
// size and back.
#define EXPECT_POINT_NEAR(p, ex, ey, ez)                                                                                 \
    do                                                                                                                   \
    {                                                                                                                    \
        EXPECT_NEAR((p).x, (ex), 1e-4f);                                                                                 \
        EXPECT_NEAR((p).y, (ey), 1e-4f);                                                                                 \
        EXPECT_NEAR((p).z, (ez), 1e-4f);                                                                                 \
    } while (0)

TEST_F(CollectionMeshTest, UnknownIdOrOrdinaryMeshChangesNothing)
{
    SMeshAsset& plain = *m_assets.GetMeshAt(m_assets.AddMesh("Plain", -1));
    const int nPlain = plain.ID;
    NodeSkin skin;
    Triangle(skin, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Quads and radii are filled in beforehand because an accepted contribution, even one with a
    // null skin, clears them. Finding them intact shows that the call stopped before touching the
    // mesh, not just that it added no vertices.
    plain.Lods[0].QuadIndices = {0, 1, 2, 2};
    plain.Lods[0].VertexRadii = {1.0f};
    m_assets.AddGeometryToCollection(&skin, nPlain, {1, 1, 1}, 0, nullptr, false);
    m_assets.AddGeometryToCollection(&skin, 9999, {1, 1, 1}, 0, nullptr, false);
    EXPECT_TRUE(plain.Lods[0].Vertices.empty());
    EXPECT_EQ(plain.Lods[0].QuadIndices.size(), 4u);
    EXPECT_EQ(plain.Lods[0].VertexRadii.size(), 1u);
}

TEST_F(CollectionMeshTest, SpineStyleChoosesCategories)
{
    struct Case
    {
        int nSpineStyle;
        int nCategory;
        bool bGathered;
    };
    // Style 1 refuses categories 0 and 2 but takes 4, style 0 does the reverse, and style 2 takes
    // both sides. Category 9 is taken under either of the exclusive styles.
    const Case cases[] = {{1, 0, false}, {1, 2, false}, {1, 4, true}, {0, 0, true}, {0, 2, true},
                          {0, 4, false}, {2, 0, true},  {2, 4, true}, {1, 9, true}, {0, 9, true}};
    NodeSkin skin;
    Triangle(skin, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "style " << c.nSpineStyle << " category " << c.nCategory);
        const int nId = AddCollection(c.nSpineStyle);
        m_assets.AddGeometryToCollection(&skin, nId, {}, c.nCategory, nullptr, false);
        EXPECT_EQ(Lod0(nId).Vertices.size(), c.bGathered ? 3u : 0u);
    }
}

TEST_F(CollectionMeshTest, ContributionsAppendWithOffsetIndicesAndUnitBox)
{
    const int nId = AddCollection();
    NodeSkin first;
    Triangle(first, {0, 0, 0}, {2, 0, 0}, {0, 1, 0});
    NodeSkin second;
    TestSkins::Fill(second, {{0, 0, 5}, {4, 0, 5}, {4, 3, 5}, {0, 3, 5}}, {0, 1, 2, 0, 2, 3});
    // A transform moves the second skin by (10, 0, 0).
    float afMove[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    m_assets.AddGeometryToCollection(&first, nId, {}, 0, nullptr, false);
    m_assets.AddGeometryToCollection(&second, nId, {}, 0, afMove, false);

    const SMeshLod& lod = Lod0(nId);
    ASSERT_EQ(lod.Vertices.size(), 7u);
    // The first skin holds three vertices, so the second one's indices 0, 1, 2, 0, 2, 3 are each
    // raised by 3.
    EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
    // Largest held side is 1; OrigScale brings back model positions.
    const float* e = lod.Extents;
    EXPECT_FLOAT_EQ(std::max({e[3] - e[0], e[4] - e[1], e[5] - e[2]}), 1.0f);
    // The moved second skin spans x from 10 to 14 and the first starts at 0, so the joint box is
    // 14 by 3 by 5 and its largest side gives the scale. Vertex 5 is the second skin's (4, 3, 5)
    // moved to (14, 3, 5).
    EXPECT_FLOAT_EQ(lod.OrigScale, 14.0f);
    const std::vector<Point> model = ModelPositions(nId);
    EXPECT_POINT_NEAR(model[1], 2, 0, 0);
    EXPECT_POINT_NEAR(model[5], 14, 3, 5);
}

TEST_F(CollectionMeshTest, FrameVectorsSwapAndSkinAnchorIsAdded)
{
    const int nId = AddCollection();
    NodeSkin skin;
    TestSkins::Fill(skin, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    NodeSkinVertex& v = skin.GetVertices()[1];
    v.m_afTangent[0] = 0.5f;
    v.m_afBinormal[1] = 0.25f;
    v.m_afTexCoord[0] = 0.75f;
    v.m_afDetailTexCoord[1] = 0.125f;
    skin.SetAnchor({0, 0, 3}, true);
    m_assets.AddGeometryToCollection(&skin, nId, {}, 0, nullptr, false);

    const SMeshVertex& out = Lod0(nId).Vertices[1];
    // The skin's tangent arrives as the mesh's binormal and its binormal as the tangent. Only one
    // component of each is set, with different values, so a missing swap would show.
    EXPECT_FLOAT_EQ(out.Binormal.x, 0.5f);
    EXPECT_FLOAT_EQ(out.Tangent.y, 0.25f);
    EXPECT_FLOAT_EQ(out.TexCoords[0], 0.75f);
    EXPECT_FLOAT_EQ(out.TexCoords2[1], 0.125f);
    EXPECT_FLOAT_EQ(out.Color[2], 1.0f);
    EXPECT_POINT_NEAR(ModelPositions(nId)[1], 1, 0, 3);
}

TEST_F(CollectionMeshTest, PivotStyleAnchorsAtFirstContributorUntilReset)
{
    const int nId = AddCollection(2, 1);
    NodeSkin skin;
    Triangle(skin, {5, 5, 5}, {6, 5, 5}, {5, 7, 5});
    m_assets.AddGeometryToCollection(&skin, nId, {5, 5, 5}, 0, nullptr, false);
    // The second position must not move the anchor. Both copies are held relative to (5, 5, 5), so
    // the corner (5, 7, 5) reads (0, 2, 0) at index 2 and again at index 5.
    m_assets.AddGeometryToCollection(&skin, nId, {1, 1, 1}, 0, nullptr, false);
    const SMeshAsset& mesh = *m_assets.GetMesh(nId);
    EXPECT_FLOAT_EQ(mesh.CollectionAnchor[0], 5.0f);
    EXPECT_POINT_NEAR(ModelPositions(nId)[2], 0, 2, 0);
    EXPECT_POINT_NEAR(ModelPositions(nId)[5], 0, 2, 0);

    m_assets.ResetCollectionMeshes({nId});
    EXPECT_FLOAT_EQ(mesh.CollectionAnchor[0], 0.0f);
    EXPECT_TRUE(mesh.Lods[0].Vertices.empty());
    EXPECT_TRUE(mesh.Lods[0].Indices.empty());
    // An empty box is inside out, with its minimum at FLT_MAX and its maximum at -FLT_MAX, so that
    // the first point added afterwards sets both ends.
    EXPECT_EQ(mesh.Lods[0].OrigExtents[0], FLT_MAX);
    EXPECT_EQ(mesh.Lods[0].Extents[3], -FLT_MAX);
}

TEST_F(CollectionMeshTest, ResetLeavesOtherIdsAlone)
{
    const int nKept = AddCollection();
    const int nReset = AddCollection();
    NodeSkin skin;
    Triangle(skin, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    m_assets.AddGeometryToCollection(&skin, nKept, {}, 0, nullptr, false);
    m_assets.AddGeometryToCollection(&skin, nReset, {}, 0, nullptr, false);
    m_assets.ResetCollectionMeshes({nReset});
    EXPECT_EQ(Lod0(nKept).Vertices.size(), 3u);
    EXPECT_TRUE(Lod0(nReset).Vertices.empty());
}

TEST_F(CollectionMeshTest, ReplacedContributionLeavesOneCopy)
{
    const int nId = AddCollection();
    NodeSkin before;
    Triangle(before, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    NodeSkin cage;
    TestSkins::Fill(cage, {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, {0, 1, 2, 0, 2, 3});
    m_assets.AddGeometryToCollection(&before, nId, {}, 0, nullptr, false);
    m_assets.AddGeometryToCollection(&cage, nId, {}, 1, nullptr, false);
    // With the last argument true the skin takes the place of its earlier copy. Plain appending
    // would end at 3 + 4 * 3 = 15 vertices instead of 7, and the other skin's triangle must stay
    // in front with its indices unchanged.
    m_assets.AddGeometryToCollection(&cage, nId, {}, 1, nullptr, true);
    m_assets.AddGeometryToCollection(&cage, nId, {}, 1, nullptr, true);
    EXPECT_EQ(Lod0(nId).Vertices.size(), 7u);
    EXPECT_EQ(Lod0(nId).Indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
}

TEST_F(CollectionMeshTest, NullSkinClearsRadiiAndQuadsAndMaySetAnchorOnly)
{
    const int nId = AddCollection(2, 1);
    Lod0(nId).QuadIndices = {0, 1, 2, 2};
    Lod0(nId).VertexRadii = {0.5f};
    // With no skin there is nothing to append, yet the call still counts as the first contributor:
    // it fixes the anchor under pivot style 1 and drops the quads and radii.
    m_assets.AddGeometryToCollection(nullptr, nId, {3, 4, 5}, 0, nullptr, false);
    EXPECT_TRUE(Lod0(nId).QuadIndices.empty());
    EXPECT_TRUE(Lod0(nId).VertexRadii.empty());
    EXPECT_TRUE(Lod0(nId).Vertices.empty());
    EXPECT_FLOAT_EQ(m_assets.GetMesh(nId)->CollectionAnchor[2], 5.0f);
}

TEST_F(CollectionMeshTest, ContributionsFromManyThreadsMatchSerialOnes)
{
    const int nSerial = AddCollection();
    const int nParallel = AddCollection();
    std::vector<NodeSkin> skins(64);
    for (size_t i = 0; i < skins.size(); ++i)
    {
        const float f = static_cast<float>(i);
        Triangle(skins[i], {f, 0, 0}, {f + 1, 0, 0}, {f, 1, 0});
    }
    for (const NodeSkin& skin : skins)
        m_assets.AddGeometryToCollection(&skin, nSerial, {}, 0, nullptr, false);
#pragma omp parallel for num_threads(8)
    for (int i = 0; i < static_cast<int>(skins.size()); ++i)
        m_assets.AddGeometryToCollection(&skins[static_cast<size_t>(i)], nParallel, {}, 0, nullptr, false);

    // Both lookups wait until the parallel loop has ended, since a lookup finishes the mesh. The
    // scale can be compared directly because the joint box, 64 wide, does not depend on the order
    // of contributions.
    const SMeshLod& serial = Lod0(nSerial);
    const SMeshLod& parallel = Lod0(nParallel);
    ASSERT_EQ(parallel.Vertices.size(), serial.Vertices.size());
    ASSERT_EQ(parallel.Indices.size(), serial.Indices.size());
    EXPECT_FLOAT_EQ(parallel.OrigScale, serial.OrigScale);
    // The order of whole contributions may differ; each triangle stays whole.
    for (size_t i = 0; i < parallel.Indices.size(); i += 3)
    {
        // Each skin has indices 0, 1, 2, so whatever offset it was given, its three indices must
        // be consecutive. A gap would mean that two threads had mixed their vertices and indices.
        EXPECT_EQ(parallel.Indices[i + 1], parallel.Indices[i] + 1);
        EXPECT_EQ(parallel.Indices[i + 2], parallel.Indices[i] + 2);
    }
}

// A gathering holds model units and is brought to unit size once at its
// end; a lookup in between sees unit size too, and the gathering goes on
// from it to the same result (up to rounding).
TEST_F(CollectionMeshTest, AGatheringIsBroughtToUnitSizeOnceAtItsEnd)
{
    const int nPlain = AddCollection();
    const int nLooked = AddCollection();
    std::vector<NodeSkin> skins(5);
    for (size_t i = 0; i < skins.size(); ++i)
    {
        const float f = 3.0f * static_cast<float>(i);
        Triangle(skins[i], {f, 0, 0}, {f + 1, 0, 0}, {f, 2, 1});
    }
    // Reads through GetMeshes because GetMesh would finish the gathering and hide the model units
    // this test wants to see. The ID must exist, as an unknown one falls back to the first mesh.
    auto raw = [this](int nId) -> const SMeshLod& {
        for (const SMeshAsset& mesh : m_assets.GetMeshes())
            if (mesh.ID == nId)
                return mesh.Lods[0];
        return m_assets.GetMeshes().front().Lods[0];
    };
    for (const NodeSkin& skin : skins)
    {
        m_assets.AddGeometryToCollection(&skin, nPlain, {}, 0, nullptr, false);
        m_assets.AddGeometryToCollection(&skin, nLooked, {}, 0, nullptr, false);
        const SMeshLod& looked = Lod0(nLooked); // a lookup finishes the mesh it finds
        // The looked-up mesh is rescaled after each skin as its largest side grows through 2, 4,
        // 7, 10 and 13. Each new skin comes in model units, so the gathering has to bring the held
        // unit-size vertices and the new ones to a common scale.
        EXPECT_FLOAT_EQ(1.0f, std::max({looked.Extents[3] - looked.Extents[0], looked.Extents[4] - looked.Extents[1],
                                        looked.Extents[5] - looked.Extents[2]}));
    }
    // Untouched by lookups, the first still holds model units.
    EXPECT_FLOAT_EQ(13.0f, raw(nPlain).Vertices[13].Position.x);
    m_assets.FinishCollectionMeshes();
    const SMeshLod& plain = raw(nPlain);
    const SMeshLod& looked = raw(nLooked);
    EXPECT_FLOAT_EQ(13.0f, plain.OrigScale);
    EXPECT_FLOAT_EQ(1.0f, plain.Vertices[13].Position.x);
    ASSERT_EQ(plain.Vertices.size(), looked.Vertices.size());
    for (size_t i = 0; i < plain.Vertices.size(); ++i)
    {
        // The looked-up mesh was scaled several times and the plain one once, so their positions
        // agree only up to rounding.
        EXPECT_NEAR(plain.Vertices[i].Position.x, looked.Vertices[i].Position.x, 1e-6f) << i;
        EXPECT_NEAR(plain.Vertices[i].Position.y, looked.Vertices[i].Position.y, 1e-6f) << i;
        EXPECT_NEAR(plain.Vertices[i].Position.z, looked.Vertices[i].Position.z, 1e-6f) << i;
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(plain.Extents[k], looked.Extents[k]) << k;
}

} // namespace
