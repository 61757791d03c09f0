#include "SpineSurfaceFixture.h"
#include "SpineNodeMesher.h"

#include "HostServices.h"
#include "UnownedHostServices.h"
#include "meshing/spine/BranchIndices.h"
#include "meshing/spine/BranchRings.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"
#include "node/PlacementContext.h"
#include "nodes/spine/SpineMeshSettingsReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const ZelVector3 kLeft(-1.0f, 0.0f, 0.0f);
const ZelVector3 kRight(1.0f, 0.0f, 0.0f);

struct Ray
{
    ZelVector3 vOrigin;
    ZelVector3 vDirection;
};

// A ray towards -x from x = 10 at height z (a little off the seam).
Ray FromRight(float z)
{
    return {ZelVector3(10.0f, 0.05f, z), kLeft};
}
Ray FromLeft(float z)
{
    return {ZelVector3(-10.0f, 0.05f, z), kRight};
}

// A ray steeply down onto the side of an upright tube at x = fCentre, from
// the side fSide (+1 from +x): it meets front faces, none of whose normals
// lies within the -0.25 facing limit of it.
Ray Grazing(float fCentre, float fSide, float z)
{
    const ZelVector3 vDirection = Normalised(ZelVector3(-0.2f * fSide, 0.0f, -1.0f));
    const ZelVector3 vTarget(fCentre + 0.2f * fSide, 0.05f, z);
    return {vTarget - 40.0f * vDirection, vDirection};
}

// A one-triangle skin across the plane x = 0 around height z.
std::unique_ptr<NodeSkin> Triangle(float z)
{
    auto pSkin = std::make_unique<NodeSkin>();
    pSkin->ResizeVertices(3);
    const ZelVector3 avCorners[3] = {ZelVector3(0.0f, -5.0f, z - 5.0f), ZelVector3(0.0f, 5.0f, z - 5.0f),
                                     ZelVector3(0.0f, 0.0f, z + 5.0f)};
    for (uint32_t i = 0; i < 3; ++i)
    {
        pSkin->GetVertices()[i].InitComplete();
        avCorners[i].Store(pSkin->GetVertices()[i].m_afPosition);
    }
    pSkin->ResizeIndices(3);
    for (uint32_t i = 0; i < 3; ++i)
        pSkin->GetIndices()[i] = i;
    pSkin->SetIndexCount(UnownedHostServices(), 3);
    return pSkin;
}
} // namespace

// The surface query on fixture F's straight spine: four bands up z to 20,
// radius 0.75.
class SpineRayQuery : public SpineSurface
{
protected:
    SpineRayQuery()
    {
        SetAbsoluteSegments(4);
        // Normals are the surface's own: no leaning towards the spine.
        SetFloat(CSpineNode::kBranchLightSeamReduction, 0.0f);
        Compute();
    }

    // nPart -1: no placement record.
    bool Cast(const Ray& ray, int nPart, int nPoint, float fStop, int& nKind)
    {
        m_context.m_nPart = nPart;
        m_context.m_nPointIndex = nPoint;
        m_context.m_fDistance = 0.0f;
        m_hit.InitComplete();
        m_hitExtra = NodeSkinVertexExtra();
        return m_node.HitTestSurface(ray.vOrigin, ray.vDirection, 0.0f, m_hit, m_hitExtra, 0, fStop,
                                     nPart >= 0 ? &m_context : nullptr, nKind);
    }

    PlacementContext m_context;
    NodeSkinVertex m_hit;
    NodeSkinVertexExtra m_hitExtra;
};

TEST_F(SpineRayQuery, StartBandFacingAndFrondMeshFallback)
{
    ASSERT_EQ(5u, Samples(0, 0).size());
    LodPart(0, 0).m_pFrondMeshSkin = Triangle(30.0f);
    struct Case
    {
        const char* pName;
        Ray ray;
        int nPoint; // -1: no placement record
        float fStop;
        bool bHit;
        float fHitZ;
    };
    const Case cases[] = {
        {"no record: every band", FromRight(2.5f), -1, 1.0f, true, 2.5f},
        {"record on point 3, short walk: lower bands untested", FromRight(2.5f), 3, 1.0f, false, 0.0f},
        {"record on point 3, short walk: its own band", FromRight(17.0f), 3, 1.0f, true, 17.0f},
        {"record on point 3, walk to the base", FromRight(2.5f), 3, 100.0f, true, 2.5f},
        {"record beyond the points: every band", FromRight(2.5f), 9, 1.0f, true, 2.5f},
        // (It meets the tube 0.55 / 0.2 above the height it aims at.)
        {"grazing, no record: any facing", Grazing(0.0f, 1.0f, 2.5f), -1, 100.0f, true, 5.2f},
        {"grazing, record: only triangles facing the ray", Grazing(0.0f, 1.0f, 2.5f), 0, 100.0f, false, 0.0f},
        {"branch missed: the frond mesh", FromRight(30.0f), -1, 100.0f, true, 30.0f},
    };
    for (const Case& c : cases)
    {
        int nKind = -1;
        EXPECT_EQ(c.bHit, Cast(c.ray, c.nPoint < 0 ? -1 : 0, c.nPoint, c.fStop, nKind)) << c.pName;
        EXPECT_EQ(0, nKind) << c.pName;
        if (c.bHit)
        {
            EXPECT_NEAR(c.fHitZ, m_hit.m_afPosition[2], 0.1f) << c.pName;
        }
    }
    // Growth mode ignores the record.
    SetGrowthMode(true);
    int nKind = -1;
    EXPECT_TRUE(Cast(FromRight(2.5f), 0, 3, 1.0f, nKind));
}

// A bifurcated spine made by hand: part 0 up z from 0 to 2, the forks
// upright beside it at x = 2 (fork 1) and x = -2 (fork 2) from z = 2 to 4.
class SpineForkRayQuery : public SpineRayQuery
{
protected:
    SpineForkRayQuery()
    {
        m_node.m_shape.m_uSpineFlags = SpineShape::kFlagBifurcated;
        m_node.m_shape.m_fStartRadius = 0.5f;
        m_node.m_shape.m_afForkRadiusJitter[0] = 0.0f;
        m_node.m_shape.m_afForkRadiusJitter[1] = 0.0f;
        m_node.m_mesh.m_vLods.clear();
        m_node.m_mesh.m_vLods.resize(1);
        SpineLod& lod = m_node.m_mesh.m_vLods[0];
        const float afX[3] = {0.0f, 2.0f, -2.0f};
        for (int p = 0; p < 3; ++p)
        {
            lod.m_apParts[p] = std::make_unique<SpinePart>();
            for (int i = 0; i < 3; ++i)
            {
                SpineVertex point;
                const float z = static_cast<float>(i + (p > 0 ? 2 : 0));
                point.m_vPosition = ZelVector3(afX[p], 0.0f, z);
                point.m_mFrame.SetIdentity();
                point.m_fDistance = z;
                point.m_fPercent = z / 4.0f;
                lod.m_apParts[p]->m_vSpine.push_back(point);
            }
        }
        const SpineMeshSettings settings = ReadSpineMeshSettings(m_node);
        SpineNodeMesher mesher(m_node, settings);
        for (int p = 0; p < 3; ++p)
            mesher.m_mesher.BuildRings(0, 0.0f, p);
        for (int p = 0; p < 3; ++p)
        {
            mesher.m_mesher.BuildTexCoords(0, p);
            BranchRings::BuildNormals(settings, lod.m_apParts[p]->m_vSpine, *lod.m_apParts[p]->m_pBranchSkin);
            BranchIndices::Build(lod.m_apParts[p]->m_vSpine, false, *lod.m_apParts[p]->m_pBranchSkin,
                                 m_node.GetHostServices());
        }
    }
};

TEST_F(SpineForkRayQuery, TheNearestPartWinsAndTheKindSaysWhich)
{
    struct Case
    {
        const char* pName;
        Ray ray;
        int nPart; // the record's part; -1 none
        int nPoint;
        float fStop;
        bool bHit;
        int nKind;
    };
    const Case cases[] = {
        {"no record, from +x: fork 1 is nearer", FromRight(3.0f), -1, 0, 100.0f, true, 1},
        {"no record, from -x: fork 2 is nearer", FromLeft(3.0f), -1, 0, 100.0f, true, 2},
        {"no record, below the fork: part 0", FromRight(1.0f), -1, 0, 100.0f, true, 0},
        {"record on part 0, short walk: the forks untested", FromRight(3.0f), 0, 0, 0.5f, false, 0},
        {"record on part 0, long reach: the forks", FromRight(3.0f), 0, 0, 100.0f, true, 1},
        {"record on fork 2, short walk: only fork 2", FromRight(3.0f), 2, 2, 0.5f, true, 2},
        {"no record, grazing fork 1: any facing", Grazing(2.0f, 1.0f, 2.2f), -1, 0, 100.0f, true, 1},
        {"record on fork 1, grazing: facing triangles only", Grazing(2.0f, 1.0f, 2.2f), 1, 2, 0.5f, false, 0},
        {"record on fork 2, grazing: any facing", Grazing(-2.0f, -1.0f, 2.2f), 2, 2, 0.5f, true, 2},
        {"record on fork 1, walk to its base: part 0 too", FromRight(1.0f), 1, 1, 100.0f, true, 0},
    };
    for (const Case& c : cases)
    {
        int nKind = -1;
        EXPECT_EQ(c.bHit, Cast(c.ray, c.nPart, c.nPoint, c.fStop, nKind)) << c.pName;
        EXPECT_EQ(c.nKind, nKind) << c.pName;
        if (!c.bHit)
            continue;
        const float afForkX[3] = {0.0f, 2.0f, -2.0f};
        EXPECT_NEAR(afForkX[c.nKind], m_hit.m_afPosition[0], 0.6f) << c.pName;
        // The side record is the winning part's, as the vertex is.
        const NodeSkinVertexExtra& ring = Extra(c.nKind, 1, 0);
        EXPECT_NE(0.0f, m_hitExtra.m_afBaseUSpan[1]) << c.pName;
        EXPECT_EQ(ring.m_afBaseUSpan[0], m_hitExtra.m_afBaseUSpan[0]) << c.pName;
        EXPECT_EQ(ring.m_afBaseUSpan[1], m_hitExtra.m_afBaseUSpan[1]) << c.pName;
    }
}

TEST_F(SpineForkRayQuery, FrondMeshesWhenNoBranchIsHit)
{
    m_node.m_mesh.m_vLods[0].m_apParts[2]->m_pFrondMeshSkin = Triangle(30.0f);
    int nKind = -1;
    EXPECT_TRUE(Cast(FromRight(30.0f), -1, 0, 100.0f, nKind));
    EXPECT_EQ(2, nKind);
    EXPECT_NEAR(30.0f, m_hit.m_afPosition[2], 1e-3f);
}

// A texture-rectangle mask decides by the UVs of the surface point its ray
// meets: the spine's frame turned a quarter about -X sends the ray down -y
// onto the ring's vertex at 90 degrees, half way up the spine.
TEST_F(SpineSurface, ATextureRectangleMaskReadsTheParentsSurface)
{
    Compute();
    const float u = Vertex(0, 0, 2).m_afTexCoord[0];
    const float v = 0.5f * (Vertex(0, 0, 2).m_afTexCoord[1] + Vertex(0, 1, 2).m_afTexCoord[1]);
    ASSERT_GT(v, 0.1f);
    struct Case
    {
        const char* pName;
        float fU;
        float fV;
        bool bPlaced;
    };
    const Case cases[] = {
        {"around the point's UV", u, v, true},
        {"around the far side's U", Vertex(0, 0, 6).m_afTexCoord[0], v, false},
        {"around another V", u, 0.5f * v, false},
    };
    SMaskAsset& mask = m_library.m_masks[4];
    mask.ID = 4;
    mask.Type = 1;
    m_pGenerator->m_vMaskIds.assign(1, 4);
    for (const Case& c : cases)
    {
        mask.MinU = c.fU - 0.02f;
        mask.MaxU = c.fU + 0.02f;
        mask.MinV = c.fV - 0.02f;
        mask.MaxV = c.fV + 0.02f;
        ZelVector3 vPosition;
        ZelMatrix3 matFrame;
        ZelMatrix3 matSecond;
        float fBaseDistance = 0.0f;
        PlacementContext context;
        EXPECT_EQ(c.bPlaced, m_node.ComputeChildFrame(0.5f, 0.0f, vPosition, matFrame, matSecond, fBaseDistance,
                                                      &context, 0, m_pGenerator, true))
            << c.pName;
    }
}
