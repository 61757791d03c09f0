/*
 * Checks how a zone turns a mesh asset into skins and what other parts of the program then get
 * from them. A curve picks a mesh level for each model level; the vertices are scaled, turned by
 * the zone's frame and stored either relative to an anchor or in absolute positions. The skins
 * feed the bounds, the occlusion pass, hit tests, geometry copies, mesh collections and the
 * lightmap layout. Nearly all of this depends on ComputeSkeleton having run, since it decides
 * whether the mesh is active and fills the skins. Settings on the root, such as the number of
 * levels, have to be made before it.
 */
#include "ZoneTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelBox.h"
#include "node/UnwrapSettings.h"
#include "meshing/zone/ZoneMeshCopy.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <set>

namespace
{
// Gives each test a zone whose placement and size leave the stored mesh coordinates unchanged, so
// a test has to set just what it is about.
class ZoneMesh : public ZoneTest
{
protected:
    // A zone with meshes on, an unturned frame at the parent's start, plain
    // sizes and the square mesh.
    CZoneNode* AddMeshZone(int nMeshId)
    {
        CZoneNode* pZone = AddZone();
        for (int i : {Zone::kAlignment, Zone::kHang, Zone::kUpRotation, Zone::kOutRotation, Zone::kRightRotation,
                      Zone::kMaxDistance, Zone::kMinDistance, Zone::kAngle})
            SetFloat(pZone, i, 0.0f);
        // Size 1 with actual size off keeps the mesh's own coordinates: the far corner of level 0
        // stays at 1, and an expected position is the centre plus the stored vertex.
        SetFloat(pZone, Zone::kMeshesSize, 1.0f);
        SetBool(pZone, Zone::kUseActualSize, false);
        SetBool(pZone, Zone::kMeshesEnable, true);
        SetBool(pZone, Zone::kIncludeInModel, true);
        // Material 4 is the number the asset usage test looks for.
        SetMesh(pZone, nMeshId, 4);
        return pZone;
    }

    // Has to come before the compute, which makes one skin for each level. Tests that do not call
    // this have a single level.
    void UseLevels(int nCount)
    {
        m_model.GetRootSettings().SetLodCount(nCount);
        m_model.GetRootSettings().SetLodEnabled(true);
    }

    // The far corner of a skin's square (vertex 2), in the skin's frame.
    static float Extent(const NodeSkin& skin) { return skin.GetVertices()[2].m_afPosition[0]; }
};

TEST(ZoneMeshLevels, TheCurveValueChoosesTheMeshLevel)
{
    struct Case
    {
        float fValue;
        int nLevel;
    };
    // 0.75 and 0.25 sit on the rounding edges: int(0.25 x 2 + 0.5) = 1 and
    // int(0.75 x 2 + 0.5) = 2.
    const Case cases[] = {{1.0f, 0}, {0.9f, 0}, {0.76f, 0}, {0.75f, 1}, {0.5f, 1}, {0.26f, 1}, {0.25f, 2},
                          {0.1f, 2}, {0.0f, 2},  {-0.1f, -1}, {2.0f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    // The formula is int((1 - value) x 2 + 0.5): 0.76 gives int(0.98) = 0 and 0.26 gives int(1.98)
    // = 1. A negative value gives -1, which means no mesh on that level; a value above 1 and a
    // value that is no number give level 0.
    for (const Case& c : cases)
        EXPECT_EQ(c.nLevel, ZoneMeshCopy::LevelFor(c.fValue)) << c.fValue;
}

TEST_F(ZoneMesh, EachModelLevelShowsTheMeshLevelItsCurveChooses)
{
    struct Case
    {
        // The curve's values for model levels 0, 1 and 2, in that order.
        float v0, v1, v2;
        std::vector<bool> filled;
        std::vector<float> extents; // -1 for an empty skin
    };
    // The square's far corner is at 1, 2 and 3 on mesh levels 0, 1 and 2, so the extent tells
    // which level was taken. In the last case 0.1 asks for level 2, which is empty, and gets level
    // 1 with extent 2; in the one before it everything falls back to level 0.
    const Case cases[] = {
        {0.9f, 0.5f, 0.1f, {true, true, true}, {1.0f, 2.0f, 3.0f}},
        {0.9f, 0.5f, -0.1f, {true, true, true}, {1.0f, 2.0f, -1.0f}},
        // Empty levels fall back to the next finer one.
        {0.9f, 0.5f, 0.1f, {true, false, false}, {1.0f, 1.0f, 1.0f}},
        {0.1f, 0.1f, 0.5f, {true, true, false}, {2.0f, 2.0f, 2.0f}},
    };
    UseLevels(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.v0) + " " + std::to_string(c.v1) + " " + std::to_string(c.v2));
        CZoneNode* pZone = AddMeshZone(AddSquareMesh(c.filled));
        // All cases share the curve, so it is refilled before each zone is given it.
        MakeSteps(m_curve, c.v0, c.v1, c.v2);
        SetFloat(pZone, Zone::kLevelOfDetail, 1.0f, &m_curve);
        pZone->ComputeSkeleton();
        ASSERT_TRUE(pZone->IsMeshActive());
        ASSERT_EQ(3u, pZone->m_vSkins.size());
        for (size_t t = 0; t < 3; ++t)
        {
            const NodeSkin& skin = pZone->m_vSkins[t];
            // A level without a mesh keeps its place in the list as an empty skin, so skin numbers
            // and model levels still agree.
            if (c.extents[t] < 0.0f)
            {
                EXPECT_EQ(0u, skin.GetVertexCount()) << t;
                continue;
            }
            // Extent reads vertex 2, so the vertex count has to be right before it is called.
            ASSERT_EQ(4u, skin.GetVertexCount()) << t;
            ASSERT_EQ(6u, skin.GetIndexCount()) << t;
            EXPECT_FLOAT_EQ(c.extents[t], Extent(skin)) << t;
        }
    }
}

TEST_F(ZoneMesh, OneModelLevelReadsTheCurveAtItsStart)
{
    CZoneNode* pZone = AddMeshZone(AddSquareMesh());
    // 0.5 chooses mesh level 1, with extent 2. The other steps are negative and would give an
    // empty skin if the curve were read anywhere but at its start.
    MakeSteps(m_curve, 0.5f, -1.0f, -1.0f);
    SetFloat(pZone, Zone::kLevelOfDetail, 1.0f, &m_curve);
    pZone->ComputeSkeleton();
    ASSERT_EQ(1u, pZone->m_vSkins.size());
    EXPECT_FLOAT_EQ(2.0f, Extent(pZone->m_vSkins[0]));
}

TEST_F(ZoneMesh, VerticesAreScaledTurnedAndAnchored)
{
    const int nMesh = AddSquareMesh();
    m_pParent->m_fRadiusAnswer = -1.0f;

    // Plain mesh: relative to the centre, turned by the zone frame (out
    // rotation 0.5: y to z, z to -y).
    CZoneNode* pZone = AddMeshZone(nMesh);
    // Size 2 times the local scalar 1.5 set below gives the factor 3 used in the expected numbers.
    SetFloat(pZone, Zone::kMeshesSize, 2.0f);
    SetFloat(pZone, Zone::kOutRotation, 0.5f);
    pZone->SetLocalSizeScalar(1.5f);
    pZone->ComputeSkeleton();
    const NodeSkin& skin = pZone->m_vSkins[0];
    ASSERT_EQ(4u, skin.GetVertexCount());
    EXPECT_TRUE(skin.IsRelative());
    ExpectNear(pZone->m_vecCenter, skin.GetAnchor());
    // Vertex 3: (0, 1, 1.5) x 3 -> 0 x X + 3 x Y + 4.5 x Z with Y = +Z, Z = -Y.
    const NodeSkinVertex& v = skin.GetVertices()[3];
    ExpectNear(ZelVector3(0.0f, -4.5f, 3.0f), ZelVector3::Load(v.m_afPosition));
    // There is a single model level, and the level-of-detail position repeats the position.
    ExpectNear(ZelVector3(0.0f, -4.5f, 3.0f), ZelVector3::Load(v.m_afLodPosition));
    // Normals and binormals are turned with the frame but not scaled: the stored normal (0, 0, 1)
    // becomes -Y at length 1.
    ExpectNear(ZelVector3(0.0f, -1.0f, 0.0f), ZelVector3::Load(v.m_afNormal));
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), ZelVector3::Load(v.m_afBinormal));
    EXPECT_FLOAT_EQ(0.0f, pZone->m_fMinHeight);
    // Heights are measured along the mesh's own z after scaling and before the turn: 1.5 x 3 =
    // 4.5, although the turned vertex has a world z of 3.
    EXPECT_FLOAT_EQ(4.5f, pZone->m_fMaxHeight);
    // Texture coordinates, wind data from the parent and the extras.
    EXPECT_FLOAT_EQ(1.0f, v.m_afTexCoord[1]);
    EXPECT_FLOAT_EQ(0.75f, v.m_afDetailTexCoord[1]);
    EXPECT_FLOAT_EQ(0.25f, v.m_afWindBranch[0]);
    EXPECT_FLOAT_EQ(1.0f, v.m_afWindBranch[3]);
    EXPECT_EQ(0.0f, v.m_afWindNonBranch[0]);
    EXPECT_EQ(1.0f, v.m_afBlendTexCoord[2]);
    const NodeSkinVertexExtra& extra = skin.GetExtras()[3];
    EXPECT_EQ(0.0f, extra.m_afAmbientOcclusion[0]);
    EXPECT_EQ(1.0f, extra.m_afAmbientOcclusion[3]);
    EXPECT_FLOAT_EQ(0.3f, extra.m_afUnwrappedUv[0]);
    // The flag follows from a skin that has vertices; a zone whose mesh is missing does not get
    // it.
    EXPECT_TRUE(pZone->Flags().HasSkin());

    // "Apply wind": absolute positions, anchored at the origin.
    CZoneNode* pWind = AddMeshZone(nMesh);
    SetBool(pWind, Zone::kApplyWind, true);
    pWind->ComputeSkeleton();
    const NodeSkin& windSkin = pWind->m_vSkins[0];
    EXPECT_FALSE(windSkin.IsRelative());
    ExpectNear(ZelVector3(), windSkin.GetAnchor());
    // Vertex 2 is stored at (1, 1, 1) and the size is 1. As the anchor is the origin, the centre
    // has to be in the vertices themselves.
    ExpectNear(pWind->m_vecCenter + ZelVector3(1.0f, 1.0f, 1.0f),
               ZelVector3::Load(windSkin.GetVertices()[2].m_afPosition));

    // Actual size: each level its own "OrigScale" (2, 3, 4 here).
    UseLevels(3);
    CZoneNode* pActual = AddMeshZone(nMesh);
    SetBool(pActual, Zone::kUseActualSize, true);
    // The steps choose mesh levels 0, 1 and 2, so each skin should use the scale of the mesh level
    // it shows. With far corners at 1, 2 and 3 this gives 2, 6 and 12.
    MakeSteps(m_curve, 1.0f, 0.5f, 0.0f);
    SetFloat(pActual, Zone::kLevelOfDetail, 1.0f, &m_curve);
    pActual->ComputeSkeleton();
    EXPECT_FLOAT_EQ(2.0f * 1.0f, Extent(pActual->m_vSkins[0]));
    EXPECT_FLOAT_EQ(3.0f * 2.0f, Extent(pActual->m_vSkins[1]));
    EXPECT_FLOAT_EQ(4.0f * 3.0f, Extent(pActual->m_vSkins[2]));
}

TEST_F(ZoneMesh, QuadListsFollowTheModelsChoiceForTheSkinsKind)
{
    struct Case
    {
        bool bApplyWind;
        bool bQuadBranches;
        bool bQuadLeaves;
        bool bQuads;
    };
    // Wind-carrying meshes are branch geometry; the others follow the leaves.
    const Case cases[] = {{false, false, true, true}, {false, true, false, false}, {true, true, false, true},
                          {true, false, true, false}};
    // One mesh serves all cases; whether its quads are used is decided when a zone is computed, so
    // the two root settings come before the compute.
    const int nMesh = AddSquareMesh();
    for (const Case& c : cases)
    {
        m_model.GetRootSettings().SetQuadBranches(c.bQuadBranches);
        m_model.GetRootSettings().SetQuadLeaves(c.bQuadLeaves);
        CZoneNode* pZone = AddMeshZone(nMesh);
        SetBool(pZone, Zone::kApplyWind, c.bApplyWind);
        pZone->ComputeSkeleton();
        const NodeSkin& skin = pZone->m_vSkins[0];
        EXPECT_EQ(c.bQuads, skin.HasQuads()) << c.bApplyWind << c.bQuadBranches << c.bQuadLeaves;
        // The square is one quad with four indices. The triangle list is there either way, so the
        // quads come in addition to it and do not replace it.
        EXPECT_EQ(c.bQuads ? 4u : 0u, skin.GetQuadIndexCount());
        EXPECT_EQ(6u, skin.GetIndexCount());
    }
}

TEST_F(ZoneMesh, ALevelWhoseIndicesNameNoVertexShowsNothing)
{
    const int nMesh = AddSquareMesh();
    // The square has vertices 0 to 3, so 99 names none. The bad index is in the second triangle,
    // yet the whole level is dropped and not that triangle alone.
    m_model.GetAssets().GetMesh(nMesh)->Lods[0].Indices[4] = 99;
    CZoneNode* pZone = AddMeshZone(nMesh);
    pZone->ComputeSkeleton();
    // The skin is still in the list, just empty, so code that goes by level can index it.
    ASSERT_EQ(1u, pZone->m_vSkins.size());
    EXPECT_EQ(0u, pZone->m_vSkins[0].GetVertexCount());
    EXPECT_EQ(0u, pZone->m_vSkins[0].GetIndexCount());
}

TEST_F(ZoneMesh, ACollectionIsPlacedAsStoredTimesItsScale)
{
    CZoneNode* pZone = AddMeshZone(AddSquareMesh({true, true, true}, true));
    SetFloat(pZone, Zone::kOutRotation, 0.5f);
    // Rotation and size are set to values that would show up clearly, because a collection has to
    // ignore both.
    SetFloat(pZone, Zone::kMeshesSize, 5.0f);
    pZone->ComputeSkeleton();
    EXPECT_TRUE(pZone->IsMeshCollection());
    const NodeSkin& skin = pZone->m_vSkins[0];
    EXPECT_TRUE(skin.IsRelative());
    // The skin counts as relative, but to the origin: a collection does not move to the zone's
    // centre.
    ExpectNear(ZelVector3(), skin.GetAnchor());
    // Vertex 3 stored at (0, 1, 1.5), level scale 2; no size, no frame.
    ExpectNear(ZelVector3(0.0f, 2.0f, 3.0f), ZelVector3::Load(skin.GetVertices()[3].m_afPosition));
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), ZelVector3::Load(skin.GetVertices()[3].m_afNormal));
    // 1.5 x the level scale 2 = 3; the size of 5 does not enter here either.
    EXPECT_FLOAT_EQ(3.0f, pZone->m_fMaxHeight);
}

TEST_F(ZoneMesh, AMissingMeshLeavesEmptySkinsAndNoSkinFlag)
{
    UseLevels(2);
    CZoneNode* pZone = AddMeshZone(12345);
    // Leftover candidates, as from an earlier compute with a mesh. They have to be gone
    // afterwards, or children could be placed on a surface that no longer exists.
    pZone->m_vCandidates.resize(3);
    pZone->ComputeSkeleton();
    // Active means that the settings ask for a mesh, not that the mesh was found. Code that goes
    // on from here must cope with empty skins.
    EXPECT_TRUE(pZone->IsMeshActive());
    ASSERT_EQ(2u, pZone->m_vSkins.size());
    EXPECT_EQ(0u, pZone->m_vSkins[0].GetVertexCount());
    EXPECT_TRUE(pZone->m_vCandidates.empty());
    EXPECT_FALSE(pZone->Flags().HasSkin());
    // Without vertices the box stays invalid; it does not shrink to a point at the centre.
    EXPECT_FALSE(pZone->GetBounds().IsValid());
}

TEST_F(ZoneMesh, BoundsComeFromTheFinestSkin)
{
    CZoneNode* pZone = AddMeshZone(AddSquareMesh());
    pZone->ComputeSkeleton();
    const ZelBox& box = pZone->GetBounds();
    ExpectNear(pZone->m_vecCenter, box.m_vMin);
    // The box is in world space although the skin is relative. Its top comes from vertex 3 at
    // height 1.5, its far x from vertex 2.
    ExpectNear(pZone->m_vecCenter + ZelVector3(1.0f, 1.0f, 1.5f), box.m_vMax);
}

TEST_F(ZoneMesh, OcclusionIsGatheredAndHandedBackPerVertex)
{
    CZoneNode* pZone = AddMeshZone(AddSquareMesh());
    // The zone is active in the tree only if the nodes above it are valid too, and nothing has
    // computed the root and the parent here, so the test sets their flags by hand.
    m_model.GetRootNode()->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    m_pParent->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    pZone->ComputeSkeleton();
    pZone->ComputeGeometry();
    ASSERT_TRUE(pZone->IsActiveInTree());

    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint8_t> twoSided;
    pZone->GetOcclusionPass().GatherOcclusionGeometry(0, 0, positions, normals, twoSided);
    EXPECT_TRUE(positions.empty()) << "bit 3 of the flags asks for zones";
    pZone->GetOcclusionPass().GatherOcclusionGeometry(0, 8, positions, normals, twoSided);
    // Four vertices with three floats each, and one two-sided byte for each vertex.
    ASSERT_EQ(12u, positions.size());
    ASSERT_EQ(12u, normals.size());
    ASSERT_EQ(4u, twoSided.size());
    // Floats 6 to 8 are vertex 2. The pass adds the anchor, so what it hands out is absolute even
    // for a relative skin.
    ExpectNear(pZone->m_vecCenter + ZelVector3(1.0f, 1.0f, 1.0f),
               ZelVector3(positions[6], positions[7], positions[8]));
    EXPECT_EQ(1, twoSided[0]) << "an unknown material shows back faces";

    // Samples are handed out in order and never read past the list.
    const std::vector<float> samples = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    // The cursor is shared by the zones of a pass: each one takes up the samples where the one
    // before it stopped.
    size_t nCursor = 0;
    pZone->GetOcclusionPass().ApplyOcclusion(0, 8, samples, nCursor);
    // Each vertex takes four samples. Ten are enough for vertices 0 and 1; vertex 2 would need
    // twelve, so it keeps its old values and the last two samples are not used up.
    EXPECT_EQ(8u, nCursor);
    const NodeSkinVertexExtra* pExtras = pZone->m_vSkins[0].GetExtras();
    // Vertex 1 takes samples 4 to 7, which are 0.5 to 0.8.
    EXPECT_FLOAT_EQ(0.5f, pExtras[1].m_afAmbientOcclusion[0]);
    EXPECT_FLOAT_EQ(0.8f, pExtras[1].m_afAmbientOcclusion[3]);
    EXPECT_FLOAT_EQ(1.0f, pExtras[2].m_afAmbientOcclusion[3]) << "no sample left for vertex 2";

    // Without "Include in model" the zone takes no part.
    SetBool(pZone, Zone::kIncludeInModel, false);
    positions.clear();
    pZone->GetOcclusionPass().GatherOcclusionGeometry(0, 8, positions, normals, twoSided);
    EXPECT_TRUE(positions.empty());
}

TEST_F(ZoneMesh, TheSurfaceTestAcceptsHitsWithinTwentySizes)
{
    CZoneNode* pZone = AddMeshZone(AddSquareMesh({true, true, true}));
    pZone->ComputeSkeleton();
    // A ray straight down onto the square's corner region (z = 0 near the
    // first vertex), 10 units above.
    const ZelVector3 vOrigin = pZone->m_vecCenter + ZelVector3(0.2f, 0.1f, 10.0f);
    NodeSkinVertex hit;
    NodeSkinVertexExtra hitExtra;
    int nOut = 0;
    // With size 1 the ray reaches 20 x 1 = 20, twice the 10 units down to the square.
    EXPECT_TRUE(pZone->HitTestSurface(vOrigin, ZelVector3(0.0f, 0.0f, -1.0f), 0.0f, hit, hitExtra, 0, 1.0f, nullptr,
                                      nOut));
    EXPECT_NEAR(pZone->m_vecCenter.x + 0.2f, hit.m_afPosition[0], 1e-5f);
    EXPECT_FALSE(pZone->HitTestSurface(vOrigin, ZelVector3(0.0f, 0.0f, -1.0f), 0.0f, hit, hitExtra, 0, 0.4f,
                                       nullptr, nOut))
        << "20 x 0.4 = 8 is short of the surface";
    // The same ray turned upwards: the surface behind the origin must not count as a hit.
    EXPECT_FALSE(pZone->HitTestSurface(vOrigin, ZelVector3(0.0f, 0.0f, 1.0f), 0.0f, hit, hitExtra, 0, 1.0f, nullptr,
                                       nOut));

    CZoneNode* pDisc = AddZone();
    pDisc->ComputeSkeleton();
    EXPECT_FALSE(pDisc->HitTestSurface(vOrigin, ZelVector3(0.0f, 0.0f, -1.0f), 0.0f, hit, hitExtra, 0, 1.0f,
                                       nullptr, nOut));
}

TEST_F(ZoneMesh, AssetUsageAndGeometryCopies)
{
    const int nMesh = AddSquareMesh();
    CZoneNode* pZone = AddMeshZone(nMesh);
    // The first collection call runs before any compute. Usage goes by whether the mesh is active,
    // which is settled in ComputeSkeleton, so a new zone reports neither mesh nor material even
    // though both are set.
    std::set<int> copies, atlas, unused, materials, meshes, displacements, masks;
    pZone->GetAssetUsage().CollectMaterialUsage(copies, atlas);
    pZone->GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
    EXPECT_TRUE(copies.empty()) << "meshes not active before the first compute";
    EXPECT_TRUE(meshes.empty());

    pZone->ComputeSkeleton();
    pZone->GetAssetUsage().CollectMaterialUsage(copies, atlas);
    pZone->GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
    EXPECT_EQ(std::set<int>{4}, copies);
    EXPECT_EQ(std::set<int>{4}, materials);
    EXPECT_EQ(std::set<int>{nMesh}, meshes);
    EXPECT_EQ(nMesh, pZone->GetMeshId());

    std::vector<NodeSkinVertex> vertices;
    std::vector<uint32_t> indices;
    int nMaterial = 0;
    ASSERT_TRUE(pZone->CreateMeshAssetGeometry(0, 0, vertices, indices, nMaterial, false));
    ASSERT_EQ(4u, vertices.size());
    // The copy holds absolute positions, so it can be used without the skin's anchor.
    ExpectNear(pZone->m_vecCenter + ZelVector3(1.0f, 1.0f, 1.0f), ZelVector3::Load(vertices[2].m_afPosition));
    EXPECT_EQ(0, pZone->CountPolygons(0));

    CZoneNode* pDisc = AddZone();
    pDisc->ComputeSkeleton();
    // A disc has no mesh to copy, so the call reports failure.
    EXPECT_FALSE(pDisc->CreateMeshAssetGeometry(0, 0, vertices, indices, nMaterial, false));
}

// The lightmap scale exists on two levels, and each has its own reset. The generator's curve goes
// back to the value 1, while the node's edit goes back to unedited, so that the node follows its
// generator again.
TEST_F(ZoneMesh, LightmapResetsPutTheScaleBackToOne)
{
    auto* pScale = dynamic_cast<CSplineProperty*>(Property(Zone::kLightmapScale));
    ASSERT_NE(nullptr, pScale);
    pScale->SetCurveValue(3.0f);
    // Setting the value is followed by Changed, here and for the node below; the check before the
    // node's reset confirms that the edit is registered.
    pScale->Changed();
    m_pGenerator->GetTemplateNode()->GetGeneratorRules().ResetGeneratorCurve(Properties());
    EXPECT_EQ(1.0f, pScale->GetCurveValue());
    ASSERT_NE(nullptr, pScale->GetParentCurve());

    CZoneNode* pZone = AddZone();
    pZone->Edits().PrepareNodeEditing();
    NodePropertyRecord* pRecord = pZone->Records().GetPropertyRecord(Zone::kLightmapScale);
    ASSERT_NE(nullptr, pRecord->GetEditCurve());
    pRecord->GetEditCurve()->SetCurveValue(0.5f);
    pRecord->GetEditCurve()->Changed();
    ASSERT_FALSE(pRecord->IsUnedited());
    pZone->ResetLightmapScalar();
    EXPECT_TRUE(pRecord->IsUnedited());
}
// Update computes the zone and then copies the first level's mesh into the collections its
// generator has enabled. The test goes from no collection, through a disc that has nothing to
// give, to the real copy.
TEST_F(ZoneMesh, AfterAComputeTheFirstLevelMeshGoesIntoEveryEnabledCollection)
{
    SMeshAsset* pPile = m_model.GetAssets().GetMeshAt(m_model.GetAssets().AddMesh("Pile", -1));
    pPile->Collection = true;
    pPile->SpineStyle = 2;
    const int nPile = pPile->ID;
    // Looks the mesh up by its ID on every call, so the test does not hold on to a vertex list
    // across an update that may rebuild it.
    const auto collected = [&]() -> const std::vector<SMeshVertex>& {
        return m_model.GetAssets().GetMesh(nPile)->Lods[0].Vertices;
    };
    // With two model levels, the vertex count further down shows that the collection takes the
    // first one and not both.
    UseLevels(2);
    CZoneNode* pDisc = AddZone();
    CZoneNode* pZone = AddMeshZone(AddSquareMesh());
    pZone->Update(0);
    EXPECT_TRUE(collected().empty()) << "no collection enabled";

    m_pGenerator->GetAssetReferences().SetMeshList({{"Pile", nPile}});
    m_pGenerator->GetAssetReferences().EnableCollection(nPile);
    pDisc->Update(0);
    EXPECT_TRUE(collected().empty()) << "a disc has no mesh to give";
    // The zone was already updated above and the collection was enabled afterwards, so it has to
    // be marked for the next Update to compute it again.
    pZone->MarkDirty();
    pZone->Update(0);
    ASSERT_EQ(2u, pZone->m_vSkins.size());
    const NodeSkin& skin = pZone->m_vSkins[0];
    ASSERT_EQ(skin.GetVertexCount(), collected().size());
    EXPECT_EQ(6u, m_model.GetAssets().GetMesh(nPile)->Lods[0].Indices.size());
    // A collection is held at unit size: its scale brings it back.
    const float fScale = m_model.GetAssets().GetMesh(nPile)->Lods[0].OrigScale;
    // A relative skin needs its anchor added before it can be compared with the collection, which
    // holds the mesh where it stands in the model.
    const ZelVector3 vOffset = skin.IsRelative() ? skin.GetAnchor() : ZelVector3();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
        ExpectNear(ZelVector3::Load(skin.GetVertices()[i].m_afPosition) + vOffset, collected()[i].Position * fScale,
                   1e-4f);
}

TEST_F(ZoneMesh, ALightmapLayoutGivesEachMeshZoneCoordinatesInsideItsOwnCell)
{
    // The unwrap settings are shared by the whole process and the layout may change them, so a
    // copy is kept and put back right after the call.
    const UnwrapSettings saved = GetUnwrapSettings();
    m_model.GetRootNode()->SetRecordFloat(CStartNode::kLightmapTargetResolution, 2.0f, nullptr);
    const int nMesh = AddSquareMesh();
    // Lightmap coordinates over the whole unit square, as an unwrapped mesh has.
    for (SMeshLod& lod : m_model.GetAssets().GetMesh(nMesh)->Lods)
    {
        for (SMeshVertex& v : lod.Vertices)
        {
            v.LightmapTexCoords[0] = v.TexCoords[0];
            v.LightmapTexCoords[1] = v.TexCoords[1];
        }
    }
    // Both zones use the same mesh and so start with identical coordinates; any separation
    // afterwards has to come from the layout.
    CZoneNode* apZones[2] = {AddMeshZone(nMesh), AddMeshZone(nMesh)};
    m_model.GetRootNode()->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    m_pParent->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    for (CZoneNode* pZone : apZones)
    {
        pZone->ComputeSkeleton();
        // The layout is about zones that are active in the tree, hence the flags set by hand on
        // the root and the parent.
        ASSERT_TRUE(pZone->IsActiveInTree());
    }
    ASSERT_TRUE(m_model.GetBakeTools().ComputeLightmapUVs());
    GetUnwrapSettings() = saved;

    float afBox[2][4]; // min u, min v, max u, max v
    for (int z = 0; z < 2; ++z)
    {
        SCOPED_TRACE(z);
        const NodeSkin& skin = apZones[z]->m_vSkins[0];
        float* b = afBox[z];
        // Starting from the opposite extremes lets the first vertex set all four sides. A skin
        // without vertices would keep them and fail the range checks.
        b[0] = b[1] = std::numeric_limits<float>::max();
        b[2] = b[3] = -std::numeric_limits<float>::max();
        for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
        {
            const float* uv = skin.GetExtras()[i].m_afUnwrappedUv;
            b[0] = std::min(b[0], uv[0]);
            b[1] = std::min(b[1], uv[1]);
            b[2] = std::max(b[2], uv[0]);
            b[3] = std::max(b[3], uv[1]);
        }
        EXPECT_GE(b[0], 0.0f);
        EXPECT_GE(b[1], 0.0f);
        EXPECT_LE(b[2], 1.0f);
        EXPECT_LE(b[3], 1.0f);
        EXPECT_GT(b[2] - b[0], 0.0f);
        EXPECT_GT(b[3] - b[1], 0.0f);
        // The square shrunk into a cell of the atlas.
        EXPECT_LT((b[2] - b[0]) * (b[3] - b[1]), 1.0f);
    }
    // Two boxes are apart if one ends before the other starts on at least one axis. Touching is
    // allowed: 0 to 0.5 and 0.5 to 1 in u count as apart.
    const bool bApartInU = afBox[0][2] <= afBox[1][0] || afBox[1][2] <= afBox[0][0];
    const bool bApartInV = afBox[0][3] <= afBox[1][1] || afBox[1][3] <= afBox[0][1];
    EXPECT_TRUE(bApartInU || bApartInV) << "each zone has its own cell";
    EXPECT_FALSE(m_model.GetBakeTools().GetUnwrappedCoordinates().empty());
}

// The zone reads its own mesh and its generator's enabled collections; a
// change to either marks it dirty, a change to another mesh does not.
TEST_F(ZoneMesh, TheZoneUsesItsMeshAndItsGeneratorsCollections)
{
    const int nSquare = AddSquareMesh();
    const int nOther = AddSquareMesh();
    CZoneNode* pZone = AddMeshZone(nSquare);
    NodeMeshCollections& collections = pZone->GetMeshCollections();
    // With false as the first argument only the listed IDs are compared with what the zone uses.
    EXPECT_TRUE(collections.UsesAnyMesh(false, {nSquare}));
    EXPECT_FALSE(collections.UsesAnyMesh(true, {nOther})) << "no collection enabled";
    const int nPile = AddSquareMesh({true}, true);
    // The list gives the generator its collections by name and ID; the zone does not use one until
    // it is enabled on the next line.
    m_pGenerator->GetAssetReferences().SetMeshList({{"Pile", nPile}});
    m_pGenerator->GetAssetReferences().EnableCollection(nPile);
    EXPECT_TRUE(collections.UsesAnyMesh(false, {nPile}));
    // With true, an enabled collection is enough by itself, so the answer is yes even for an empty
    // list.
    EXPECT_TRUE(collections.UsesAnyMesh(true, {}));
    EXPECT_FALSE(collections.UsesAnyMesh(false, {nOther}));

    for (int nChanged : {nSquare, nPile, nOther})
    {
        // Cleared in every round, so a mark left by the mesh before cannot pass for one made by
        // this mesh.
        pZone->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
        collections.MarkDirtyForChangedMeshes({nChanged});
        EXPECT_EQ(nChanged != nOther, pZone->Flags().IsSkeletonDirty()) << nChanged;
    }
}
} // namespace
