/*
 * Checks the shape a proxy takes after its geometry is computed, and the billboard data one of
 * those shapes is built from. A proxy is drawn as a mesh, as a crossed pair of billboard cards or
 * as a three-sided spike, and the tests look at the vertices, bounds and culling sphere that
 * follow from each. The proxy tests set records and the parent's frame first, then compute, then
 * read the node, because nothing is refreshed until the compute runs. The billboard tests call the
 * skin builder directly, with no node involved.
 */
#include "ProxyTestFixture.h"

#include "Core/Core.h"
#include "TestDataFiles.h"
#include "meshing/proxy/ProxySkinForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Adds a second, independent way to get the box-based culling radius, so the tests can compare it
// with the node's own value.
class ProxyGeometry : public ProxyTest
{
protected:
    // The largest distance from the point to a corner of the box.
    static float FarthestCorner(const ZelBox& box, const ZelVector3& p)
    {
        float fLargest = 0.0f;
        for (int c = 0; c < 8; ++c)
        {
            // Each bit of c picks the max or the min on one axis, so c = 5 (binary 101) is the
            // corner with max x, min y and max z.
            const ZelVector3 corner((c & 1) ? box.m_vMax.x : box.m_vMin.x, (c & 2) ? box.m_vMax.y : box.m_vMin.y,
                                    (c & 4) ? box.m_vMax.z : box.m_vMin.z);
            fLargest = std::max(fLargest, Distance(p, corner));
        }
        return fLargest;
    }
};

TEST_F(ProxyGeometry, TheDefaultSpikeIsAnOpenPyramidWithTheSpikeRadiusAsCullingRadius)
{
    CProxyNode* pProxy = AddPlainProxy();
    // Both scales differ from their default of 1, so a result that ignored either of them would
    // show.
    SetFloat(pProxy, Proxy::kGlobalScale, 2.5f);
    SetFloat(pProxy, Proxy::kWeightScale, 3.0f);
    Compute(pProxy);

    const NodeSkin& skin = pProxy->m_skin;
    ASSERT_EQ(4u, skin.GetVertexCount());
    // Three side triangles meet in vertex 3, the tip. No triangle joins 0, 1 and 2, which would be
    // the base.
    EXPECT_EQ((std::vector<uint32_t>{0, 3, 1, 1, 3, 2, 2, 3, 0}), Indices(skin)) << "the base stays open";
    EXPECT_FALSE(skin.IsRelative());
    EXPECT_NE(0, skin.GetFlags() & ProxySkinForms::kSkinFlagProxy);
    const ZelVector3 s = m_pParent->m_vStart;
    // The base corners lie on a circle of radius 1, a third of a turn apart, so h is the sine of
    // 120 degrees, about 0.866.
    const float h = std::sqrt(3.0f) * 0.5f;
    const ZelVector3 base[3] = {s + ZelVector3(1, 0, 0), s + ZelVector3(-0.5f, -h, 0), s + ZelVector3(-0.5f, h, 0)};
    for (uint32_t i = 0; i < 3; ++i)
    {
        ExpectClose(base[i], Position(skin, i));
        ExpectClose(Normalised(base[i] - s), ZelVector3::Load(skin.GetVertices()[i].m_afNormal));
        // The base texture coordinates repeat the corner's x and y offset from the start. Corner 1
        // reads (-0.5, -0.866), so they may be negative.
        EXPECT_NEAR(base[i].x - s.x, skin.GetVertices()[i].m_afTexCoord[0], 1e-6f);
        EXPECT_NEAR(base[i].y - s.y, skin.GetVertices()[i].m_afTexCoord[1], 1e-6f);
    }
    ExpectClose(s + ZelVector3(0, 0, 20), Position(skin, 3));
    ExpectClose(ZelVector3(0, 0, 1), ZelVector3::Load(skin.GetVertices()[3].m_afNormal));
    EXPECT_EQ(0.5f, skin.GetVertices()[3].m_afTexCoord[0]);

    EXPECT_FALSE(pProxy->IsMeshForm());
    // With no mesh asked for, the radius is global scale times spike radius, 2.5 * 1. The
    // box-based rule would give more than 50, since the tip is 20 away.
    EXPECT_FLOAT_EQ(2.5f * 1.0f, pProxy->m_fCullingRadius) << "not the box-based distance";
    EXPECT_FLOAT_EQ(3.0f, pProxy->m_fCullingWeight);
    EXPECT_FLOAT_EQ(20.0f, pProxy->GetLength());
    EXPECT_TRUE(pProxy->Flags().HasSkin());
    EXPECT_NEAR(s.z + 20.0f, pProxy->GetBounds().m_vMax.z, 1e-5f);
    // The box fits the three corners, not the circle they lie on, so its lowest x is -0.5 and not
    // -1.
    EXPECT_NEAR(s.x - 0.5f, pProxy->GetBounds().m_vMin.x, 1e-5f);
}

TEST_F(ProxyGeometry, EachRotationTurnsAboutItsOwnRowOfTheFrame)
{
    // A tilted parent frame shows that the turn applies to the proxy's own
    // axes (R x F).
    const ZelVector3 fx(1, 0, 0);
    // 0.6 and 0.8 give rows of unit length that stay perpendicular (-0.48 + 0.48 = 0), so the
    // expected axes need no rounding beyond float.
    const ZelVector3 fy(0, 0.6f, 0.8f);
    const ZelVector3 fz(0, -0.8f, 0.6f);
    fx.Store(m_pParent->m_frame.m_af);
    fy.Store(m_pParent->m_frame.m_af + 3);
    fz.Store(m_pParent->m_frame.m_af + 6);
    struct Case
    {
        int nRecord;
        ZelVector3 x;
        ZelVector3 y;
        ZelVector3 z;
    };
    // Each turn keeps one row of the parent frame: up keeps Z, out keeps Y and right keeps X. The
    // other two rows change places, and one of them changes sign.
    const Case cases[] = {
        {Proxy::kUpRotation, fy, -1.0f * fx, fz},
        {Proxy::kOutRotation, -1.0f * fz, fy, fx},
        {Proxy::kRightRotation, fx, fz, -1.0f * fy},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nRecord);
        CProxyNode* pProxy = AddPlainProxy();
        // Rotations count in whole turns, so 0.25 is 90 degrees.
        SetFloat(pProxy, c.nRecord, 0.25f);
        // Sink 0.5 times size 2 gives the shift of 1.0 expected below, and the default height of
        // 20 times size 2 gives the 40.
        pProxy->SetSink(0.5f);
        pProxy->SetLocalSizeScalar(2.0f);
        Compute(pProxy);
        ASSERT_TRUE(pProxy->HasValidPosition());
        ExpectClose(c.x, Row(pProxy->m_matFrame, 0));
        ExpectClose(c.y, Row(pProxy->m_matFrame, 1));
        ExpectClose(c.z, Row(pProxy->m_matFrame, 2));
        // The sink moves the start back along the new Z, scaled by the size.
        ExpectClose(m_pParent->m_vStart - 1.0f * c.z, pProxy->m_vecPosition);
        // The spike stands along the turned Z.
        ExpectClose(pProxy->m_vecPosition + 40.0f * c.z, Position(pProxy->m_skin, 3), 1e-4f);
    }
}

TEST_F(ProxyGeometry, AMeshWithTrianglesTakesTheMeshForm)
{
    const int nMesh = AddTetrahedronMesh();
    CProxyNode* pProxy = AddPlainProxy();
    SetMesh(pProxy, nMesh, 7);
    SetFloat(pProxy, Proxy::kGlobalScale, 1.5f);
    pProxy->SetLocalSizeScalar(1.5f);
    // Only rows 0 and 1 are replaced, which turns the frame a quarter about Z. A point p becomes
    // p.x * (+y) + p.y * (-x), that is (-p.y, p.x, p.z).
    ZelVector3(0, 1, 0).Store(m_pParent->m_frame.m_af);
    ZelVector3(-1, 0, 0).Store(m_pParent->m_frame.m_af + 3);
    Compute(pProxy);

    ASSERT_TRUE(pProxy->IsMeshForm());
    // Comparing the whole flag word also proves that no other proxy flag is set.
    EXPECT_EQ(CProxyNode::kFlagMeshForm, pProxy->m_uiProxyFlags);
    const NodeSkin& skin = pProxy->m_skin;
    const SMeshLod& lod = m_model.GetAssets().GetMesh(nMesh)->Lods[0];
    ASSERT_EQ(4u, skin.GetVertexCount());
    EXPECT_EQ(lod.Indices, Indices(skin));
    EXPECT_FALSE(skin.IsRelative());
    for (uint32_t i = 0; i < 4; ++i)
    {
        const ZelVector3 p = lod.Vertices[i].Position;
        // Size scalar 1.5 times the level's scale 2, in the frame X = +y, Y = -x.
        ExpectClose(m_pParent->m_vStart + 3.0f * ZelVector3(-p.y, p.x, p.z), Position(skin, i));
        const ZelVector3 n = lod.Vertices[i].Normal;
        // Normals are turned with the frame but not scaled, so they do not get the factor of 3
        // that the positions have.
        ExpectClose(ZelVector3(-n.y, n.x, n.z), ZelVector3::Load(skin.GetVertices()[i].m_afNormal));
        EXPECT_EQ(lod.Vertices[i].TexCoords[1], skin.GetVertices()[i].m_afTexCoord[1]);
        EXPECT_EQ(0.0f, skin.GetExtras()[i].m_afAmbientOcclusion[0]);
        EXPECT_EQ(1.0f, skin.GetExtras()[i].m_afAmbientOcclusion[3]);
    }
    // The box already holds the size scalar, so the radius takes only the global scale on top,
    // here 1.5.
    EXPECT_FLOAT_EQ(FarthestCorner(pProxy->GetBounds(), pProxy->m_vecPosition) * 1.5f, pProxy->m_fCullingRadius);
    EXPECT_EQ(7, pProxy->GetProxyMaterialId());
}

TEST_F(ProxyGeometry, MeshIdsWithoutUsableGeometryFallBackToTheSpike)
{
    SMeshVertex vertex;
    // Three equal default vertices are enough, because the empty index list alone makes the level
    // unusable.
    const int nNoIndices = AddMesh({vertex, vertex, vertex}, {});
    struct Case
    {
        const char* pWhat;
        int nMesh;
    };
    // One id finds no mesh at all, the other finds a level that has vertices but no triangles.
    const Case cases[] = {{"no asset", 999}, {"no indices", nNoIndices}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        CProxyNode* pProxy = AddPlainProxy();
        SetMesh(pProxy, c.nMesh);
        SetFloat(pProxy, Proxy::kGlobalScale, 2.0f);
        Compute(pProxy);
        EXPECT_FALSE(pProxy->IsMeshForm());
        ASSERT_EQ(4u, pProxy->m_skin.GetVertexCount());
        EXPECT_EQ(9u, pProxy->m_skin.GetIndexCount());
        // A mesh was asked for: the sphere comes from the box.
        EXPECT_FLOAT_EQ(FarthestCorner(pProxy->GetBounds(), pProxy->m_vecPosition) * 2.0f, pProxy->m_fCullingRadius);
        // The tip is 20 above the start and the box corners lie further out sideways, so the
        // farthest corner is beyond 20 and the radius beyond 40. The spike radius rule would give
        // only 2 * 1.
        EXPECT_GT(pProxy->m_fCullingRadius, 2.0f * 20.0f);
    }
}

TEST_F(ProxyGeometry, AnEmptySkinGivesAPointBoxAndNoCullingSphere)
{
    // Triangles that name vertices the level does not have build nothing.
    const int nBroken = AddMesh({}, {0, 1, 2});
    CProxyNode* pProxy = AddPlainProxy();
    SetMesh(pProxy, nBroken);
    Compute(pProxy);
    // This mesh does have indices, so it is not replaced by a spike as one without indices is. The
    // skin ends up with no vertices instead of four.
    EXPECT_EQ(0u, pProxy->m_skin.GetVertexCount());
    EXPECT_EQ(0.0f, pProxy->m_fCullingRadius);
    // The box shrinks to the start point, so its min and max are still usable values.
    const ZelBox& box = pProxy->GetBounds();
    ExpectClose(m_pParent->m_vStart, box.m_vMin);
    ExpectClose(m_pParent->m_vStart, box.m_vMax);
}

TEST_F(ProxyGeometry, AParentWithoutAPlaceLeavesNoPositionAndNoSphere)
{
    CProxyNode* pProxy = AddPlainProxy();
    Compute(pProxy);
    // The first compute must leave a real sphere and skin, otherwise the zeros below would not
    // prove that the second compute cleared them.
    ASSERT_GT(pProxy->m_fCullingRadius, 0.0f);
    m_pParent->m_bPlaces = false;
    Compute(pProxy);
    EXPECT_FALSE(pProxy->HasValidPosition());
    EXPECT_FALSE(pProxy->Flags().HasSkin());
    EXPECT_EQ(0u, pProxy->m_skin.GetVertexCount());
    EXPECT_EQ(0.0f, pProxy->m_fCullingRadius);
    EXPECT_FALSE(pProxy->IsDrawable(false));
}

TEST_F(ProxyGeometry, DegradedInteractionsKeepTheSkinOrDrawSpikesAsTallAsTheMesh)
{
    const int nMesh = AddTetrahedronMesh();
    CProxyNode* pProxy = AddPlainProxy();
    SetMesh(pProxy, nMesh);
    pProxy->SetLocalSizeScalar(1.5f);
    Compute(pProxy);
    ASSERT_TRUE(pProxy->IsMeshForm());

    // Without skin compute the skin of the last full compute stays.
    ModelComputeState kept;
    // The model only holds a pointer to this state, so each state object must live as long as the
    // model may read it.
    kept.m_bDegradingInteractively = true;
    kept.m_bDegradationEnabled = true;
    kept.m_bInteractiveAllowSkinCompute = false;
    m_model.m_pState = &kept;
    SetFloat(pProxy, Proxy::kSpikeHeight, 3.0f);
    pProxy->ComputeGeometry();
    EXPECT_EQ(4u, pProxy->m_skin.GetVertexCount());
    // A spike also has four vertices, so the count above cannot tell the two forms apart. This
    // check does.
    EXPECT_TRUE(pProxy->IsMeshForm());

    // Spikes for the degradation: as tall as the mesh box is wide in x,
    // times its scale and the size scalar.
    ModelComputeState spikes;
    spikes.m_bDegradingInteractively = true;
    spikes.m_bDrawProxiesAsSpikes = true;
    m_model.m_pState = &spikes;
    pProxy->ComputeGeometry();
    EXPECT_FALSE(pProxy->IsMeshForm());
    ASSERT_EQ(4u, pProxy->m_skin.GetVertexCount());
    // 1.5 is the size scalar, and the product is 3.0. The spike height row was set to 3 above and
    // would give 3 * 1.5 = 4.5, so the row is not what decides here.
    EXPECT_FLOAT_EQ(1.5f * 1.0f * 2.0f, pProxy->m_fSpikeHeight);
    ExpectClose(pProxy->m_vecPosition + ZelVector3(0, 0, 3.0f), Position(pProxy->m_skin, 3));

    // Without the switch the mesh comes back.
    spikes.m_bDrawProxiesAsSpikes = false;
    pProxy->ComputeGeometry();
    EXPECT_TRUE(pProxy->IsMeshForm());
    // The states are locals of this test. The pointer is cleared before they go out of scope, so
    // the model is not left pointing at them.
    m_model.m_pState = nullptr;
}

// The billboard cross built straight from billboard data.
class ProxyBillboards : public ::testing::Test
{
protected:
    ProxyBillboards()
    {
        m_frame.SetIdentity();
        // A start away from the origin shows whether positions are stored relative to it or with
        // it added in.
        m_vStart = ZelVector3(1.0f, 2.0f, 3.0f);
    }

    // Card n owns the four vertices from 4 * n on, so card 1 is compared at vertices 4 to 7.
    static void ExpectTexCoords(const NodeSkin& skin, int nCard, const float afExpected[4][2])
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(afExpected[c][0], skin.GetVertices()[4 * nCard + c].m_afTexCoord[0], 1e-6f) << c;
            EXPECT_NEAR(afExpected[c][1], skin.GetVertices()[4 * nCard + c].m_afTexCoord[1], 1e-6f) << c;
        }
    }

    // Several builds in one test write into this same skin, and each must replace the last: the
    // count stays at 8 and does not grow.
    NodeSkin m_skin;
    ZelMatrix3 m_frame;
    ZelVector3 m_vStart;
};

TEST_F(ProxyBillboards, TheSecondCardShowsTheImageAQuarterTurnAround)
{
    struct Case
    {
        int nImages;
        int nSecondImage;
    };
    // The results match the image count divided by four and rounded down: 8 gives 2, 5 gives 1 and
    // 3 gives 0. With fewer than four images both cards show image 0.
    const Case cases[] = {{8, 2}, {1, 0}, {4, 1}, {3, 0}, {5, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nImages);
        TestBillboards billboards(c.nImages);
        EXPECT_EQ(c.nSecondImage, billboards.m_data.QuarterTurnImage());
        float fHeight = 0.0f;
        ProxySkinForms::BuildBillboardCross(m_skin, m_vStart, m_frame, 1.0f, billboards.m_data, fHeight);
        ASSERT_EQ(8u, m_skin.GetVertexCount());
        // Image i's rectangle starts at (0.1 i, 0.05 i); not flipped, V becomes 1 - V.
        const float u = 0.1f * static_cast<float>(c.nSecondImage);
        const float v = 0.05f * static_cast<float>(c.nSecondImage);
        // Vertex 4 is the second card's first corner. It sits at the rectangle's start whether or
        // not the image is rotated, so image 2 reads (0.2, 0.9).
        EXPECT_NEAR(u, m_skin.GetVertices()[4].m_afTexCoord[0], 1e-6f);
        EXPECT_NEAR(1.0f - v, m_skin.GetVertices()[4].m_afTexCoord[1], 1e-6f);
        EXPECT_NEAR(0.0f, m_skin.GetVertices()[0].m_afTexCoord[0], 1e-6f) << "card 1 shows image 0";
    }
}

TEST_F(ProxyBillboards, CardsStandCrossedWithRotatedAndFlippedRectangles)
{
    TestBillboards billboards(8); // image 2 is rotated
    float fHeight = 0.0f;
    ProxySkinForms::BuildBillboardCross(m_skin, m_vStart, m_frame, 2.0f, billboards.m_data, fHeight);
    // The reported height is the z of the card's top above the start. The card itself spans 13,
    // from -1 to 12.
    EXPECT_FLOAT_EQ(12.0f, fHeight);
    ASSERT_EQ(8u, m_skin.GetVertexCount());
    // Unlike the spike and the mesh, the cross stores offsets from its anchor, so the start is
    // absent from the expected positions.
    EXPECT_TRUE(m_skin.IsRelative());
    ExpectClose(m_vStart, m_skin.GetAnchor());
    // Each card is two triangles over its own four vertices, and the second card repeats the first
    // one's pattern with 4 added.
    EXPECT_EQ((std::vector<uint32_t>{0, 3, 1, 1, 3, 2, 4, 7, 5, 5, 7, 6}),
              std::vector<uint32_t>(m_skin.GetIndices(), m_skin.GetIndices() + m_skin.GetIndexCount()));
    // Half width 4, bottom -1, top 12; card 1 along X, card 2 along Y.
    const ZelVector3 expected[8] = {{-4, 0, -1}, {4, 0, -1}, {4, 0, 12}, {-4, 0, 12},
                                    {0, -4, -1}, {0, 4, -1}, {0, 4, 12}, {0, -4, 12}};
    for (uint32_t i = 0; i < 8; ++i)
    {
        ExpectClose(expected[i], ZelVector3::Load(m_skin.GetVertices()[i].m_afPosition));
        // Both cards share one normal, tangent and binormal, although their planes differ.
        ExpectClose(ZelVector3(0, 0, 1), ZelVector3::Load(m_skin.GetVertices()[i].m_afNormal));
        ExpectClose(ZelVector3(-1, 0, 0), ZelVector3::Load(m_skin.GetVertices()[i].m_afTangent));
        ExpectClose(ZelVector3(0, -1, 0), ZelVector3::Load(m_skin.GetVertices()[i].m_afBinormal));
    }
    // Image 0 (u 0, v 0, 0.1 x 0.2) as stored runs counter-clockwise; image
    // 2 (u 0.2, v 0.1) is rotated and runs the other way.
    const float afFirst[4][2] = {{0, 1}, {0.1f, 1}, {0.1f, 0.8f}, {0, 0.8f}};
    // The rectangle spans U 0.2 to 0.3 and V 0.1 to 0.3, and V is turned into 1 - V, so 0.1
    // becomes 0.9 and 0.3 becomes 0.7.
    const float afSecond[4][2] = {{0.2f, 0.9f}, {0.2f, 0.7f}, {0.3f, 0.7f}, {0.3f, 0.9f}};
    ExpectTexCoords(m_skin, 0, afFirst);
    ExpectTexCoords(m_skin, 1, afSecond);

    // With V kept as stored nothing is mirrored.
    billboards.m_data.m_bFlipV = true;
    ProxySkinForms::BuildBillboardCross(m_skin, m_vStart, m_frame, 2.0f, billboards.m_data, fHeight);
    // Only V differs from the tables above, as in 0.9 becoming 0.1. U and the order of the corners
    // stay the same.
    const float afFirstKept[4][2] = {{0, 0}, {0.1f, 0}, {0.1f, 0.2f}, {0, 0.2f}};
    const float afSecondKept[4][2] = {{0.2f, 0.1f}, {0.2f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.1f}};
    ExpectTexCoords(m_skin, 0, afFirstKept);
    ExpectTexCoords(m_skin, 1, afSecondKept);
}

TEST(ProxyBillboardData, AnImageWithoutARectangleMakesTheDataUnusable)
{
    struct Case
    {
        int nImages;
        int nRectangles;
        bool bUsable;
    };
    // Eight images want image 2 on the second card.
    const Case cases[] = {{8, 8, true}, {8, 3, true}, {8, 2, false}, {1, 1, true}, {1, 0, false}, {0, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nImages << " images, " << c.nRectangles << " rectangles");
        TestBillboards billboards(c.nImages);
        // Only the count is lowered. Eight images need rectangles 0 and 2, so a count of 3 is just
        // enough and 2 is one short.
        billboards.m_data.m_nRectangleCount = c.nRectangles;
        EXPECT_EQ(c.bUsable, billboards.m_data.IsUsable());
    }
}

TEST(ProxyBillboardData, OnlyRunTimeTreesHaveBillboardData)
{
    SMeshAsset mesh;
    ProxyBillboardData data;
    EXPECT_FALSE(ProxyBillboardData::FromMesh(mesh, data));

    // The run-time model is what makes the mesh a source of billboards. The same mesh was refused
    // while it had none.
    mesh.RunTimeModel = std::make_shared<Verdaxion::CCore>();
    ASSERT_TRUE(mesh.RunTimeModel->LoadTree(TestDataPath("vrt/small_tree.vrt").c_str()));
    ASSERT_TRUE(ProxyBillboardData::FromMesh(mesh, data));
    const Verdaxion::STreeGeometry& geometry = mesh.RunTimeModel->GetGeometry();
    EXPECT_EQ(geometry.m_nNumBillboards, data.m_nImageCount);
    // Without a texture coordinate array the rectangle count is 0, whatever the image count, and
    // such data is not usable.
    EXPECT_EQ(geometry.m_pBillboardTexCoords != nullptr ? geometry.m_nNumBillboards : 0, data.m_nRectangleCount);
    // The data points at the tree's own array and holds no copy, so it must not be used after the
    // model is gone.
    EXPECT_EQ(geometry.m_pBillboardTexCoords, data.m_pRectangles);
    EXPECT_EQ(geometry.m_afBillboardSize[0], data.m_fWidth);
    EXPECT_EQ(geometry.m_afBillboardSize[1], data.m_fHeight);
    EXPECT_EQ(geometry.m_afBillboardSize[2], data.m_fBottom);
    EXPECT_EQ(mesh.RunTimeModel->GetPlatformFlag(), data.m_bFlipV);
}

TEST_F(ProxyGeometry, ARunTimeTreeMeshDrawsItsBillboardsOrASpike)
{
    // AddMesh returns an index into the asset list, while the proxy's record takes the mesh's ID,
    // so the two must not be swapped.
    const unsigned nIndex = m_model.GetAssets().AddMesh("Tree", -1);
    SMeshAsset* pMesh = m_model.GetAssets().GetMeshAt(nIndex);
    pMesh->RunTimeModel = std::make_shared<Verdaxion::CCore>();
    ASSERT_TRUE(pMesh->RunTimeModel->LoadTree(TestDataPath("vrt/small_tree.vrt").c_str()));
    const Verdaxion::STreeGeometry& geometry = pMesh->RunTimeModel->GetGeometry();
    CProxyNode* pProxy = AddPlainProxy();
    SetMesh(pProxy, pMesh->ID);
    Compute(pProxy);
    EXPECT_FALSE(pProxy->IsMeshForm());
    // What to expect depends on the tree file. With images the proxy has two cards of four
    // vertices, and its height is the billboard height at size 1.
    if (geometry.m_nNumBillboards > 0)
    {
        ASSERT_EQ(8u, pProxy->m_skin.GetVertexCount());
        EXPECT_FLOAT_EQ(geometry.m_afBillboardSize[1], pProxy->m_fSpikeHeight);
    }
    else
    {
        EXPECT_EQ(4u, pProxy->m_skin.GetVertexCount()) << "a tree without images shows a spike";
    }
}
} // namespace
