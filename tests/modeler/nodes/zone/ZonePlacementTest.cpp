/*
 * Checks where a zone node puts its children: on a disc around its centre, or on the triangles of
 * its mesh. Each test sets a zone's properties, calls ComputeSkeleton to build the frame and the
 * candidate triangles, and then asks ComputeChildFrame for children given by a start, an angle and
 * a seed. The masks come from a separate generator that stands for the children. Candidate
 * ranking, masks with and without retries, area weighting, tilting and sinking are covered in
 * turn, then equal results across thread counts and the factors a zone template reports to its
 * generator.
 */
#include "ZoneTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelMultiProperty.h"
#include "assets/SMaskAsset.h"
#include "node/CNodeForce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
struct Triangle
{
    ZelVector3 p[3];
};

// A force that pushes every triangle the same way.
class PushForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "push"; }
    ZelGuid GetForceId() const override { return ZelGuid{{5u, 6u, 7u, 8u}}; }
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool) override {}
    // Variable, so that a test can turn the same force into a mesh force, which is left out of
    // triangle scoring.
    int GetForceType() const override { return m_nType; }
    void ApplyForce(float, const ZelVector3&, const ZelMatrix3&, const ZelVector3&, const ZelMatrix3&,
                    const ZelVector3&, const ZelVector3&, ZelVector3& vResult) const override
    {
        // Ignores the inputs and overwrites the result. A triangle's score then depends on how its
        // face lies to the push, not on where it is.
        vResult = m_vPush;
    }

    int m_nType = 0;
    ZelVector3 m_vPush = ZelVector3(0.0f, 0.0f, 1.0f);
};

// One child's start on the zone.
struct Placement
{
    bool bPlaced = false;
    ZelVector3 vPosition;
    ZelMatrix3 frame;
};

class ZonePlacement : public ZoneTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the generator below is created in the model it sets
        // up.
        ZoneTest::SetUp();
        m_pChildren = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        ASSERT_NE(nullptr, m_pChildren);
    }

    // A mesh of separate triangles, every vertex facing +z with base
    // coordinates (x, y) and detail coordinates (y, x).
    int AddTriangleMesh(const std::vector<Triangle>& triangles)
    {
        const unsigned nIndex = m_model.GetAssets().AddMesh("Triangles", -1);
        SMeshAsset* pMesh = m_model.GetAssets().GetMeshAt(nIndex);
        // The first level is emptied before filling, so the mesh holds exactly the given triangles
        // whatever AddMesh put there.
        SMeshLod& lod = pMesh->Lods[0];
        lod.Vertices.clear();
        lod.Indices.clear();
        lod.QuadIndices.clear();
        lod.OrigScale = 1.0f;
        for (const Triangle& t : triangles)
        {
            for (const ZelVector3& p : t.p)
            {
                SMeshVertex v;
                v.Position = p;
                v.Normal = ZelVector3(0.0f, 0.0f, 1.0f);
                v.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
                v.Binormal = ZelVector3(0.0f, 1.0f, 0.0f);
                v.TexCoords[0] = p.x;
                v.TexCoords[1] = p.y;
                v.TexCoords2[0] = p.y;
                v.TexCoords2[1] = p.x;
                // The index is taken before the vertex is appended, so it names the vertex about
                // to be added. No vertices are shared: triangle k owns indices 3k to 3k + 2, which
                // is why the tests recognise triangles by first indices 0, 3, 6 and 9.
                lod.Indices.push_back(static_cast<uint32_t>(lod.Vertices.size()));
                lod.Vertices.push_back(v);
            }
        }
        return pMesh->ID;
    }

    // A zone with meshes on, an unturned frame at the parent's start and
    // the mesh at its own size.
    CZoneNode* AddMeshZone(int nMeshId)
    {
        CZoneNode* pZone = AddZone();
        // With these at zero and the size at 1, a child's position minus the zone's centre gives
        // mesh coordinates directly, which the tests below rely on.
        for (int i : {Zone::kAlignment, Zone::kHang, Zone::kUpRotation, Zone::kOutRotation, Zone::kRightRotation,
                      Zone::kMaxDistance, Zone::kMinDistance, Zone::kAngle, Zone::kSurfaceAdhesion,
                      Zone::kConstantSink, Zone::kSlopeSink})
            SetFloat(pZone, i, 0.0f);
        SetFloat(pZone, Zone::kMeshesSize, 1.0f);
        SetBool(pZone, Zone::kUseActualSize, false);
        SetBool(pZone, Zone::kMeshesEnable, true);
        SetBool(pZone, Zone::kIncludeInModel, true);
        SetBool(pZone, Zone::kAdaptToMasks, false);
        SetBool(pZone, Zone::kAreaInfluence, false);
        SetMesh(pZone, nMeshId, 4);
        return pZone;
    }

    // A mask of the model's library with plain settings.
    SMaskAsset& AddMask(int nType, bool bExclusive = false)
    {
        const unsigned nIndex = m_model.GetAssets().AddMask("Mask", -1);
        // The reference points into the library's list, and a later AddMask can move the records.
        // Keep the ID when more masks are going to be added.
        SMaskAsset& mask = *m_model.GetAssets().GetMaskAt(nIndex);
        mask.Type = nType;
        mask.Exclusive = bExclusive;
        // No fuzziness gives the mask hard edges, so a point is either in or out and the tests can
        // check positions against exact limits.
        mask.Fuzziness = 0.0f;
        mask.MinU = mask.MinV = 0.0f;
        mask.MaxU = mask.MaxV = 1.0f;
        mask.MinSlope = 0.0f;
        mask.MaxSlope = 1.0f;
        return mask;
    }

    // The children's generator masks with exactly these ids.
    void UseMasks(const std::vector<int>& ids)
    {
        ZelMultiProperty* pMasks = m_pChildren->GetOwnProperties().m_pMasksProperty;
        ASSERT_NE(nullptr, pMasks);
        // Rows left by an earlier case go first, because the generator is shared within a test. An
        // empty id list therefore just clears the masks.
        while (pMasks->GetRowCount() > 0)
            pMasks->RemoveRow(-1);
        for (int nId : ids)
            m_pChildren->GetAssetDrops().ApplyDroppedMask(nId);
    }

    // Asks the zone for one child and keeps the answer, the position and the frame. m_pChildren
    // goes along as the generator whose masks apply. With bSurface false the zone answers with its
    // disc even when meshes are on.
    Placement Place(CZoneNode* pZone, float fStart, float fAngle, uint32_t uiSeed, bool bSurface = true)
    {
        Placement placement;
        ZelMatrix3 startFrame;
        float fRadius = 0.0f;
        // Gives the frame a known value up front, because the thread test compares frames byte by
        // byte even for children that were not placed.
        placement.frame.SetIdentity();
        placement.bPlaced = pZone->ComputeChildFrame(fStart, fAngle, placement.vPosition, placement.frame,
                                                     startFrame, fRadius, nullptr, uiSeed, m_pChildren, bSurface);
        return placement;
    }

    // Child n's start, angle and seed.
    static float StartOf(int n) { return 0.001f + 0.000731f * static_cast<float>(n); }
    // Cycles through 97 values from 0 to about 0.366, out of step with the start, which grows with
    // n.
    static float AngleOf(int n) { return 0.37f * static_cast<float>(n % 97) / 97.0f; }
    // Different for each n (3, 20, 37 and so on), so neighbouring children do not share a seed.
    static uint32_t SeedOf(int n) { return static_cast<uint32_t>(17 * n + 3); }

    CGenerator* m_pChildren = nullptr; // the generator of the children, holding their masks
};

// --- the disc ------------------------------------------------------------------------------------

TEST_F(ZonePlacement, DiscChildrenSitOnTheCentreOrTheCircleAtTheirAngle)
{
    CZoneNode* pZone = AddZone();
    SetFloat(pZone, Zone::kRadius, 2.0f);
    SetBool(pZone, Zone::kMeshesEnable, false);
    // Gives the parent a recognisable radius. The fRadius output is compared below with the parent
    // radius the zone stored.
    m_pParent->m_fRadiusAnswer = 0.3f;
    pZone->ComputeSkeleton();
    ASSERT_FALSE(pZone->IsMeshActive());
    const ZelVector3 x = Row(pZone->m_matFrame, 0);
    const ZelVector3 y = Row(pZone->m_matFrame, 1);
    struct Case
    {
        float fStart;
        float fAngle;
    };
    // A start of 0 is the centre, 1 the circle and 0.5 halfway out. Angles are in turns, may be
    // negative, and still turn the frame when the start is 0.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.0f, 0.3f}, Case{1.0f, 0.0f}, Case{1.0f, 0.25f},
                          Case{1.0f, 0.6f}, Case{0.5f, -0.125f}})
    {
        SCOPED_TRACE(std::to_string(c.fStart) + " " + std::to_string(c.fAngle));
        ZelVector3 vPosition;
        ZelMatrix3 frame;
        ZelMatrix3 startFrame;
        float fRadius = 0.0f;
        // The disc answers also when the caller does not ask for the surface.
        ASSERT_TRUE(pZone->ComputeChildFrame(c.fStart, c.fAngle, vPosition, frame, startFrame, fRadius, nullptr, 5,
                                             m_pChildren, false));
        // A quarter turn, 0.25, becomes about 1.5708 radians, so the child sits one radius along
        // the zone's y row and its own x row points the same way.
        const float fRadians = c.fAngle * 6.2831855f;
        ExpectNear(pZone->m_vecCenter + c.fStart * pZone->m_fRadius * (std::cos(fRadians) * x + std::sin(fRadians) * y),
                   vPosition, 1e-4f);
        // The child's frame is the zone frame turned about its own z axis.
        ExpectNear(std::cos(fRadians) * x + std::sin(fRadians) * y, Row(frame, 0), 1e-4f);
        ExpectNear(Row(pZone->m_matFrame, 2), Row(frame, 2), 1e-5f);
        // The start frame must match the child's frame bit for bit, not just within a tolerance.
        EXPECT_EQ(0, std::memcmp(frame.m_af, startFrame.m_af, sizeof(frame.m_af)));
        EXPECT_FLOAT_EQ(pZone->m_fParentRadius, fRadius);
    }
    // A zone without a position places nothing.
    m_pParent->m_fLength = 0.0f;
    // The parent's new length takes effect only through a recompute, because placement works from
    // what ComputeSkeleton stored.
    pZone->ComputeSkeleton();
    EXPECT_FALSE(Place(pZone, 0.5f, 0.0f, 1).bPlaced);
}

// --- candidates ----------------------------------------------------------------------------------

class ZoneCandidates : public ZonePlacement
{
protected:
    // A vertical, a small flat, a tilted and a large flat triangle, in this
    // order: scores against +z are 0, 1, 0.707 and 1.
    int AddScoredMesh()
    {
        // The areas are 0.5, 0.5, about 0.707 and 2. The order is deliberately unsorted in both
        // score and area, so a ranking that did nothing would show.
        return AddTriangleMesh({{{ZelVector3(7, 0, 0), ZelVector3(8, 0, 0), ZelVector3(7, 0, 1)}},
                                {{ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 1, 0)}},
                                {{ZelVector3(5, 0, 0), ZelVector3(6, 0, 0), ZelVector3(5, 1, 1)}},
                                {{ZelVector3(2, 0, 0), ZelVector3(4, 0, 0), ZelVector3(2, 2, 0)}}});
    }

    // Names the candidates by where their triangles start in the index list: 0 is the vertical
    // one, 3 the small flat, 6 the tilted and 9 the large flat.
    static std::vector<int> FirstIndices(const CZoneNode& zone)
    {
        std::vector<int> indices;
        for (const ZoneCandidate& candidate : zone.m_vCandidates)
            indices.push_back(candidate.m_nFirstIndex);
        return indices;
    }

    PushForce m_force;
};

TEST_F(ZoneCandidates, WithoutForcesOrAreaInfluenceTrianglesKeepTheirOrderAndScoreNothing)
{
    CZoneNode* pZone = AddMeshZone(AddScoredMesh());
    pZone->ComputeSkeleton();
    EXPECT_EQ((std::vector<int>{0, 3, 6, 9}), FirstIndices(*pZone));
    for (const ZoneCandidate& candidate : pZone->m_vCandidates)
        EXPECT_EQ(0.0f, candidate.m_fScore);
    // The sum is about 3.707. The zone's length is the square root of this area, about 1.925, not
    // a distance along the mesh.
    const float fArea = 0.5f + 0.5f + 0.5f * std::sqrt(2.0f) + 2.0f;
    EXPECT_NEAR(fArea, pZone->m_fArea, 1e-5f);
    EXPECT_NEAR(std::sqrt(fArea), pZone->GetLength(), 1e-5f);
    // The zone plane runs through the centre, facing along the frame's z.
    EXPECT_NEAR(0.0f, Dot(ZelVector3::Load(pZone->m_afPlane), pZone->m_vecCenter) + pZone->m_afPlane[3], 1e-5f);
    ExpectNear(Row(pZone->m_matFrame, 2), ZelVector3::Load(pZone->m_afPlane));

    // A force that is not enabled changes nothing.
    pZone->Forces().AddForceProperty(&m_force, false);
    pZone->ComputeSkeleton();
    EXPECT_EQ((std::vector<int>{0, 3, 6, 9}), FirstIndices(*pZone));
}

TEST_F(ZoneCandidates, AreaInfluenceRanksByArea)
{
    CZoneNode* pZone = AddMeshZone(AddScoredMesh());
    SetBool(pZone, Zone::kAreaInfluence, true);
    pZone->ComputeSkeleton();
    // Equal areas keep their order.
    EXPECT_EQ((std::vector<int>{9, 6, 0, 3}), FirstIndices(*pZone));
    // Scores are areas relative to the largest one: 2 / 2 = 1 for the large triangle and 0.5 / 2 =
    // 0.25 for the last.
    EXPECT_FLOAT_EQ(1.0f, pZone->m_vCandidates[0].m_fScore);
    EXPECT_FLOAT_EQ(0.25f, pZone->m_vCandidates[3].m_fScore);
}

TEST_F(ZoneCandidates, ForcesRankTrianglesAndTheirInfluenceCutsTheList)
{
    struct Case
    {
        float fInfluence;
        std::vector<int> indices;
    };
    // With four triangles the kept counts fit (1 - influence) * 3 rounded down, but at least one.
    // Influence 0.3 gives 2.1 and keeps two, 0.5 gives 1.5 and keeps one, 1 gives 0 and still
    // keeps one, and -2 acts like 0. The small flat triangle comes before the large one because
    // their scores tie and ties keep mesh order.
    const Case cases[] = {
        // Influence 0 still drops the lowest-scoring triangle.
        {0.0f, {3, 9, 6}},
        {0.5f, {3}},
        {0.3f, {3, 9}},
        {1.0f, {3}},
        {-2.0f, {3, 9, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fInfluence);
        CZoneNode* pZone = AddMeshZone(AddScoredMesh());
        pZone->Forces().AddForceProperty(&m_force, true);
        SetFloat(pZone, Zone::kInfluenceOfForces, c.fInfluence);
        pZone->ComputeSkeleton();
        EXPECT_EQ(c.indices, FirstIndices(*pZone));
        EXPECT_NEAR(1.0f, pZone->m_vCandidates[0].m_fScore, 1e-5f);
    }
    // Mesh forces take no part in the scores, but the node still counts as
    // having forces.
    m_force.m_nType = CNodeForce::kForceTypeMesh;
    CZoneNode* pZone = AddMeshZone(AddScoredMesh());
    pZone->Forces().AddForceProperty(&m_force, true);
    SetFloat(pZone, Zone::kInfluenceOfForces, 0.0f);
    pZone->ComputeSkeleton();
    // With equal scores the order stays as in the mesh, and the cut for influence 0 still removes
    // one triangle. That is the last one, index 9, although it is the largest.
    EXPECT_EQ((std::vector<int>{0, 3, 6}), FirstIndices(*pZone));
}

// --- the surface ---------------------------------------------------------------------------------

TEST_F(ZonePlacement, SurfaceChildrenLandInsideTheTrianglesOnTheirOwnInputsOnly)
{
    // Two equal right triangles, the second moved 2 along x, so the gap between x = 1 and x = 2
    // shows up any point that misses both.
    CZoneNode* pZone = AddMeshZone(
        AddTriangleMesh({{{ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 1, 0)}},
                         {{ZelVector3(2, 0, 0), ZelVector3(3, 0, 0), ZelVector3(2, 1, 0)}}}));
    pZone->ComputeSkeleton();
    const ZelVector3 vCentre = pZone->m_vecCenter;
    for (int n = 0; n < 200; ++n)
    {
        const Placement a = Place(pZone, StartOf(n), AngleOf(n), SeedOf(n));
        ASSERT_TRUE(a.bPlaced) << n;
        const ZelVector3 q = a.vPosition - vCentre;
        // Folds the second triangle onto the first, so 2.3 becomes 0.3. One test then covers both:
        // neither coordinate negative, and their sum at most 1.
        const float u = q.x >= 2.0f ? q.x - 2.0f : q.x;
        EXPECT_NEAR(0.0f, q.z, 1e-5f);
        EXPECT_GE(u, -1e-5f);
        EXPECT_GE(q.y, -1e-5f);
        EXPECT_LE(u + q.y, 1.0f + 1e-5f) << n;
        // Asking again with the same inputs must give the same bytes, so a call may not depend on
        // the calls made before it.
        const Placement b = Place(pZone, StartOf(n), AngleOf(n), SeedOf(n));
        EXPECT_EQ(0, std::memcmp(&a.vPosition, &b.vPosition, sizeof(ZelVector3)));
    }
    // Without asking for the surface, the disc answers.
    const Placement disc = Place(pZone, 0.0f, 0.0f, 1, false);
    // A start of 0 on the disc is the centre itself, which tells the disc's answer apart from a
    // point on a triangle.
    EXPECT_TRUE(disc.bPlaced);
    ExpectNear(vCentre, disc.vPosition);
}

TEST_F(ZonePlacement, SurfacePlacementFailsWithoutCandidatesOrAttempts)
{
    const std::vector<Triangle> square = {{{ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 1, 0)}}};
    struct Case
    {
        const char* pName;
        bool bTriangles;
        bool bAdapt;
        float fIterations;
        int nMaskMinU; // -1 for no mask
        bool bPlaced;
    };
    // The single triangle covers base u from 0 to 1. A mask starting at 5 spans 5 to 6 and shuts
    // it out, so more iterations cannot help; one starting at 0 lets it through. With adapting on,
    // zero iterations mean no attempt, so placement fails even without a mask.
    const Case cases[] = {
        {"no triangles", false, false, 1.0f, -1, false},
        {"adapt with no iterations", true, true, 0.0f, -1, false},
        {"adapt with iterations", true, true, 1.0f, -1, true},
        {"a mask excluding every triangle", true, true, 10.0f, 5, false},
        {"the same mask without adapt", true, false, 10.0f, 5, false},
        {"a mask passing the triangle", true, true, 10.0f, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        std::vector<Triangle> triangles = square;
        if (!c.bTriangles)
            triangles.clear();
        CZoneNode* pZone = AddMeshZone(AddTriangleMesh(triangles));
        SetBool(pZone, Zone::kAdaptToMasks, c.bAdapt);
        SetFloat(pZone, Zone::kIterationScale, c.fIterations);
        // Clears the mask of the previous case before this one decides whether to add its own.
        UseMasks({});
        if (c.nMaskMinU >= 0)
        {
            SMaskAsset& mask = AddMask(1);
            mask.MinU = static_cast<float>(c.nMaskMinU);
            mask.MaxU = mask.MinU + 1.0f;
            UseMasks({mask.ID});
        }
        pZone->ComputeSkeleton();
        // The outcome must hold for each of the twenty children, so a case that places just some
        // of them fails too.
        for (int n = 0; n < 20; ++n)
            EXPECT_EQ(c.bPlaced, Place(pZone, StartOf(n), AngleOf(n), SeedOf(n)).bPlaced) << n;
    }
}

TEST_F(ZonePlacement, MasksLimitWhereChildrenLandAndExclusiveMasksInvert)
{
    // A strip of ten triangles along x; the mask keeps base u below 5.
    std::vector<Triangle> strip;
    for (int i = 0; i < 10; ++i)
    {
        const float x = static_cast<float>(i);
        // Base u equals x in this mesh, so triangle i covers u from i to i + 1 and the mask limit
        // of 5 falls between triangles 4 and 5.
        strip.push_back({{ZelVector3(x, 0, 0), ZelVector3(x + 1, 0, 0), ZelVector3(x, 1, 0)}});
    }
    const int nMesh = AddTriangleMesh(strip);
    SMaskAsset& mask = AddMask(1);
    mask.MaxU = 5.0f;
    mask.MaxV = 1.0f;
    UseMasks({mask.ID});

    for (const bool bExclusive : {false, true})
    {
        SCOPED_TRACE(bExclusive ? "exclusive" : "inclusive");
        // The mask is changed in place through the reference, which still holds because no mask
        // was added since. Each pass below builds a new zone, so no list filtered under the other
        // setting is reused.
        mask.Exclusive = bExclusive;
        for (const bool bAdapt : {false, true})
        {
            SCOPED_TRACE(bAdapt ? "adapt" : "one attempt");
            CZoneNode* pZone = AddMeshZone(nMesh);
            SetBool(pZone, Zone::kAdaptToMasks, bAdapt);
            SetFloat(pZone, Zone::kIterationScale, 3.0f);
            pZone->ComputeSkeleton();
            int nPlaced = 0;
            for (int n = 0; n < 300; ++n)
            {
                const Placement p = Place(pZone, StartOf(n), AngleOf(n), SeedOf(n));
                if (!p.bPlaced)
                    continue;
                ++nPlaced;
                // Taking away the centre gives the mesh x back, which is also the base u the mask
                // judged.
                const float u = p.vPosition.x - pZone->m_vecCenter.x;
                if (bExclusive)
                    EXPECT_GE(u, 5.0f - 1e-4f) << n;
                else
                    EXPECT_LE(u, 5.0f + 1e-4f) << n;
            }
            // One attempt leaves about half of the children out; retries
            // place nearly all.
            if (bAdapt)
                EXPECT_GT(nPlaced, 280);
            else
                EXPECT_LT(nPlaced, 220);
            // The lower bound keeps the position checks from passing just because hardly any child
            // was placed. With half the strip allowed, one attempt should place about 150 of 300.
            EXPECT_GT(nPlaced, 80);
        }
    }
}

TEST_F(ZonePlacement, AChildWhoseFirstPointFailsIsPlacedOnlyWithRetries)
{
    std::vector<Triangle> strip;
    for (int i = 0; i < 10; ++i)
    {
        const float x = static_cast<float>(i);
        strip.push_back({{ZelVector3(x, 0, 0), ZelVector3(x + 1, 0, 0), ZelVector3(x, 1, 0)}});
    }
    const int nMesh = AddTriangleMesh(strip);
    SMaskAsset& mask = AddMask(1);
    // Three of the ten triangles lie inside the mask, so many first points fail and the search
    // below soon finds its five children.
    mask.MaxU = 3.0f;
    UseMasks({mask.ID});
    CZoneNode* pOnce = AddMeshZone(nMesh);
    // The same iteration scale as on the retrying zone, so the two differ only in whether they
    // adapt to masks.
    SetFloat(pOnce, Zone::kIterationScale, 5.0f);
    pOnce->ComputeSkeleton();
    CZoneNode* pRetry = AddMeshZone(nMesh);
    SetBool(pRetry, Zone::kAdaptToMasks, true);
    SetFloat(pRetry, Zone::kIterationScale, 5.0f);
    pRetry->ComputeSkeleton();
    int nFound = 0;
    for (int n = 0; n < 100 && nFound < 5; ++n)
    {
        // Only children that a single attempt leaves out matter here. The same start, angle and
        // seed then go to the retrying zone.
        if (Place(pOnce, StartOf(n), AngleOf(n), SeedOf(n)).bPlaced)
            continue;
        ++nFound;
        EXPECT_TRUE(Place(pRetry, StartOf(n), AngleOf(n), SeedOf(n)).bPlaced) << n;
    }
    // Without this the test would pass silently if the first zone had placed every child.
    EXPECT_EQ(5, nFound);
    // The filtered list holds the three triangles inside the mask and the
    // one touching its edge.
    ASSERT_EQ(1u, pRetry->m_mapMaskCandidates.size());
    // Triangles 0 to 2 lie within u = 3 and triangle 3 touches the limit with its edge at x = 3,
    // which is enough to stay in the list. Points on it are still checked one by one.
    EXPECT_EQ(4u, pRetry->m_mapMaskCandidates.begin()->second.m_vCandidates.size());
    // Dropping the filtered lists makes the next placement filter again under the current mask
    // settings.
    pRetry->RefreshMaskOptions();
    EXPECT_TRUE(pRetry->m_mapMaskCandidates.empty());
}

// Adding masks can move every record of the library's mask list; a zone's
// filtered list made before keeps serving its children, and they land where
// those of a zone filtered afterwards do.
TEST_F(ZonePlacement, MasksAddedWhileAZoneKeepsItsFilteredListLeaveItsChildrenInPlace)
{
    std::vector<Triangle> strip;
    for (int i = 0; i < 10; ++i)
    {
        const float x = static_cast<float>(i);
        strip.push_back({{ZelVector3(x, 0, 0), ZelVector3(x + 1, 0, 0), ZelVector3(x, 1, 0)}});
    }
    const int nMesh = AddTriangleMesh(strip);
    // Just the ID is kept, because the reference from AddMask would not survive the masks added
    // further down.
    const int nKeep = AddMask(1).ID;
    m_model.GetAssets().GetMask(nKeep)->MaxU = 3.0f;
    UseMasks({nKeep});
    CZoneNode* pZone = AddMeshZone(nMesh);
    SetBool(pZone, Zone::kAdaptToMasks, true);
    SetFloat(pZone, Zone::kIterationScale, 5.0f);
    pZone->ComputeSkeleton();
    const int nChildren = 100;
    std::vector<Placement> before;
    for (int n = 0; n < nChildren; ++n)
        before.push_back(Place(pZone, StartOf(n), AngleOf(n), SeedOf(n)));
    ASSERT_EQ(1u, pZone->m_mapMaskCandidates.size());
    // This entry is read again after the library has grown and the zone has placed more children,
    // so it has to stay in the map throughout.
    const ZoneMaskCache& cache = pZone->m_mapMaskCandidates.begin()->second;

    // Kept for comparing addresses and not read through, since the records are expected to have
    // moved by then.
    const SMaskAsset* pFirstRecord = m_model.GetAssets().GetMasks().data();
    // The generator does not use these masks, so they may not change any child. They serve to make
    // the list outgrow its storage.
    for (int i = 0; i < 64; ++i)
        AddMask(1).MinU = 100.0f;
    // If the records had stayed where they were, the rest of the test would prove nothing.
    ASSERT_NE(pFirstRecord, m_model.GetAssets().GetMasks().data()) << "the records moved";
    ASSERT_EQ(1u, pZone->m_mapMaskCandidates.size());
    EXPECT_EQ(4u, cache.m_vCandidates.size());

    // This zone filters its list after the move, so agreement with the older zone shows that the
    // early list still describes the same mask.
    CZoneNode* pAfter = AddMeshZone(nMesh);
    SetBool(pAfter, Zone::kAdaptToMasks, true);
    SetFloat(pAfter, Zone::kIterationScale, 5.0f);
    pAfter->ComputeSkeleton();
    int nPlaced = 0;
    for (int n = 0; n < nChildren; ++n)
    {
        const Placement again = Place(pZone, StartOf(n), AngleOf(n), SeedOf(n));
        const Placement fresh = Place(pAfter, StartOf(n), AngleOf(n), SeedOf(n));
        ASSERT_EQ(before[static_cast<size_t>(n)].bPlaced, again.bPlaced) << n;
        ASSERT_EQ(fresh.bPlaced, again.bPlaced) << n;
        EXPECT_EQ(0, std::memcmp(&before[static_cast<size_t>(n)].vPosition, &again.vPosition, sizeof(ZelVector3)));
        EXPECT_EQ(0, std::memcmp(&fresh.vPosition, &again.vPosition, sizeof(ZelVector3))) << n;
        nPlaced += again.bPlaced ? 1 : 0;
    }
    // Guards against agreement through failure: two zones that placed no children would also
    // match.
    EXPECT_GT(nPlaced, 90);
    // The list remembers its masks by ID, which still finds the right record after the move, where
    // a stored address would not.
    EXPECT_EQ(std::vector<unsigned>{static_cast<unsigned>(nKeep)}, cache.m_vMaskIds);
}

TEST_F(ZonePlacement, AreaWeightingPicksTrianglesInProportionToTheirArea)
{
    // Areas 0.5, 4.5 and 2: shares 1/14, 9/14 and 4/14.
    const int nMesh = AddTriangleMesh({{{ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 1, 0)}},
                                       {{ZelVector3(10, 0, 0), ZelVector3(13, 0, 0), ZelVector3(10, 3, 0)}},
                                       {{ZelVector3(20, 0, 0), ZelVector3(22, 0, 0), ZelVector3(20, 2, 0)}}});
    for (const bool bByArea : {true, false})
    {
        SCOPED_TRACE(bByArea ? "by area" : "by index");
        CZoneNode* pZone = AddMeshZone(nMesh);
        SetBool(pZone, Zone::kAreaInfluence, bByArea);
        pZone->ComputeSkeleton();
        int anCounts[3] = {0, 0, 0};
        const int nChildren = 4000;
        for (int n = 0; n < nChildren; ++n)
        {
            // Starts repeat after 1000 children, so each further thousand is shifted by 0.2.
            // Together with the changing seed this keeps the samples from being copies of each
            // other.
            const Placement p = Place(pZone, StartOf(n % 1000) + 0.2f * static_cast<float>(n / 1000),
                                      AngleOf(n), SeedOf(n));
            ASSERT_TRUE(p.bPlaced);
            const float x = p.vPosition.x - pZone->m_vecCenter.x;
            // The triangles begin at x = 0, 10 and 20 and are at most 3 wide, so limits of 5 and
            // 15 tell them apart without doubt.
            ++anCounts[x < 5.0f ? 0 : (x < 15.0f ? 1 : 2)];
        }
        const float afShares[3] = {1.0f / 14.0f, 9.0f / 14.0f, 4.0f / 14.0f};
        for (int i = 0; i < 3; ++i)
        {
            const float fShare = static_cast<float>(anCounts[i]) / static_cast<float>(nChildren);
            // By area the shares are about 0.071, 0.643 and 0.286. By index the middle triangle
            // gets half, which fits rounding an even spread over 0 to 2: the end values each
            // collect a half-wide band and the middle one a full band.
            if (bByArea)
                EXPECT_NEAR(afShares[i], fShare, 0.04f) << i;
            else
                EXPECT_NEAR(i == 1 ? 0.5f : 0.25f, fShare, 0.05f) << i;
        }
    }
}

TEST_F(ZonePlacement, AdhesionTiltsTheFrameAndSinksMoveAlongTheZoneNormal)
{
    // A triangle tilted 45 degrees about x, facing (0, -1, 1) / sqrt 2.
    const int nMesh = AddTriangleMesh({{{ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 1, 1)}}});
    struct Case
    {
        float fAdhesion;
        float fConstantSink;
        float fSlopeSink;
        float fTilt; // degrees between the child's z and the zone's
        float fSink; // along -N
    };
    // The vertices' own normals are +z, so the slope sink reads N . V = 1.
    const Case cases[] = {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 45.0f, 0.0f},
                          {0.5f, 0.25f, 0.0f, 22.5f, 0.25f}, {1.0f, -0.5f, 3.0f, 45.0f, -0.5f}};
    // The tilt is the adhesion times the 45 degrees between face and zone, so 0.5 gives 22.5. In
    // the last case a slope sink of 3 adds nothing where N . V is 1, which leaves the constant
    // sink of -0.5 alone.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fAdhesion);
        CZoneNode* pZone = AddMeshZone(nMesh);
        SetFloat(pZone, Zone::kSurfaceAdhesion, c.fAdhesion);
        SetFloat(pZone, Zone::kConstantSink, c.fConstantSink);
        SetFloat(pZone, Zone::kSlopeSink, c.fSlopeSink);
        pZone->ComputeSkeleton();
        // A twin without adhesion or sinks gives the point before sinking. With the same start,
        // angle and seed, the two children differ only by the settings under test.
        CZoneNode* pPlain = AddMeshZone(nMesh);
        pPlain->ComputeSkeleton();
        const Placement p = Place(pZone, 0.3f, 0.6f, 9);
        const Placement q = Place(pPlain, 0.3f, 0.6f, 9);
        ASSERT_TRUE(p.bPlaced);
        const ZelVector3 N = Row(pZone->m_matFrame, 2);
        EXPECT_NEAR(c.fTilt, AngleDegrees(Row(p.frame, 2), N), 0.01f);
        if (c.fTilt > 0.0f)
        {
            // The angle above has no sign, so a frame tilted the wrong way would pass it. The face
            // looks toward -y, and the child's z has to lean that way.
            EXPECT_GT(Dot(Row(p.frame, 2), ZelVector3(0.0f, -1.0f, 0.0f)), 0.0f) << "turned toward the face";
        }
        // A positive sink moves the child against the zone normal, while -0.5 lifts it by 0.5
        // along the normal. The tilted face normal plays no part in the direction.
        ExpectNear(q.vPosition - c.fSink * N, p.vPosition);
    }
}

// --- many children -------------------------------------------------------------------------------

class ZonePlacementThreads : public ZonePlacement
{
protected:
    void TearDown() override
    {
#ifdef _OPENMP
        // The thread count set by PlaceAll would otherwise last beyond this test and affect later
        // ones in the same process.
        omp_set_num_threads(omp_get_num_procs());
#endif
        ZonePlacement::TearDown();
    }

    std::vector<Placement> PlaceAll(CZoneNode* pZone, int nChildren, int nThreads)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#else
        (void)nThreads;
#endif
        // Sized in advance so that each thread writes just its own element and nothing grows
        // during the loop. Children are handed out seven at a time to whichever thread is free, so
        // the order of calls can differ from run to run.
        std::vector<Placement> placements(static_cast<size_t>(nChildren));
#pragma omp parallel for schedule(dynamic, 7)
        for (int n = 0; n < nChildren; ++n)
            placements[static_cast<size_t>(n)] = Place(pZone, StartOf(n), AngleOf(n), SeedOf(n));
        return placements;
    }
};

TEST_F(ZonePlacementThreads, EqualInputsGiveEqualPointsAndFramesOnAnyThreadCount)
{
    std::vector<Triangle> triangles;
    for (int i = 0; i < 40; ++i)
    {
        const float x = static_cast<float>(i % 8);
        const float y = static_cast<float>(i / 8);
        // The heights vary from corner to corner, so the faces tilt differently. That gives
        // adhesion something to do and spreads the children over the elevation range the mask
        // tests.
        triangles.push_back({{ZelVector3(x, y, 0.1f * x), ZelVector3(x + 1, y, 0.1f * y),
                              ZelVector3(x, y + 1 + 0.1f * x, 0.2f)}});
    }
    CZoneNode* pZone = AddMeshZone(AddTriangleMesh(triangles));
    SetBool(pZone, Zone::kAdaptToMasks, true);
    SetBool(pZone, Zone::kAreaInfluence, true);
    SetFloat(pZone, Zone::kIterationScale, 0.05f); // two attempts
    SetFloat(pZone, Zone::kSurfaceAdhesion, 0.6f);
    SMaskAsset& mask = AddMask(0);
    // The mask passes a band of relative elevation with soft edges. With just two attempts, some
    // children should find a place and others should not.
    mask.UseRelative = true;
    mask.MinElevation = 0.3f;
    mask.MaxElevation = 0.5f;
    mask.Fuzziness = 0.1f;
    UseMasks({mask.ID});
    pZone->ComputeSkeleton();

    const std::vector<Placement> one = PlaceAll(pZone, 500, 1);
    // Throws away the list filtered by the single-threaded run, so the eight threads have to build
    // it again while they are placing children.
    pZone->RefreshMaskOptions();
    const std::vector<Placement> eight = PlaceAll(pZone, 500, 8);
    int nPlaced = 0;
    for (size_t n = 0; n < one.size(); ++n)
    {
        // Whether a child was placed is compared too, and position and frame must match bit for
        // bit. A result that depended on the order of calls would fail here.
        ASSERT_EQ(one[n].bPlaced, eight[n].bPlaced) << n;
        EXPECT_EQ(0, std::memcmp(&one[n].vPosition, &eight[n].vPosition, sizeof(ZelVector3))) << n;
        EXPECT_EQ(0, std::memcmp(one[n].frame.m_af, eight[n].frame.m_af, sizeof(one[n].frame.m_af))) << n;
        nPlaced += one[n].bPlaced ? 1 : 0;
    }
    // Both outcomes have to occur, otherwise the comparison would cover only placed children or
    // only failed ones.
    EXPECT_GT(nPlaced, 100);
    EXPECT_LT(nPlaced, 500);
}

// --- generation answers --------------------------------------------------------------------------

TEST_F(ZonePlacement, CountFactorAndLengthFactorFollowTheGenerator)
{
    CNode* pTemplate = m_model.GetNodeTemplates().Get(CTreeModel::kTemplateZone);
    struct Case
    {
        float a;
        float b;
        float fFactor;
    };
    // The factors fit max distance minus min distance plus 1, held at 1 or above: 4 - 0.5 + 1 =
    // 4.5, 0.5 - 4 + 1 = -2.5 becomes 1, and -1 + 3 + 1 = 3.
    for (const Case& c : {Case{4.0f, 0.5f, 4.5f}, Case{0.5f, 4.0f, 1.0f}, Case{2.0f, 2.0f, 1.0f},
                          Case{-1.0f, -3.0f, 3.0f}})
    {
        static_cast<CSplineProperty*>(Property(Zone::kMaxDistance))->SetCurveValue(c.a);
        static_cast<CSplineProperty*>(Property(Zone::kMinDistance))->SetCurveValue(c.b);
        EXPECT_FLOAT_EQ(c.fFactor, pTemplate->GetGeneratorRules().GetPlacementScale(Properties()))
            << c.a << ", " << c.b;
    }

    // Without meshes the disc's length for the generator's radius.
    Property(Zone::kMeshesEnable)->SetBool(false);
    // The radius may be a curve property or a plain number, and each takes its value through a
    // different setter.
    if (auto* pRadius = dynamic_cast<CSplineProperty*>(Property(Zone::kRadius)))
        pRadius->SetCurveValue(2.0f);
    else
        Property(Zone::kRadius)->SetFloat(2.0);
    EXPECT_NEAR(std::sqrt(4.0f * 6.2831855f), pTemplate->GetLengthFactor(m_pGenerator, Properties()), 1e-5f);
    // With meshes, the mean length of the generator's nodes.
    Property(Zone::kMeshesEnable)->SetBool(true);
    // The generator has no zones yet, and the mean over no nodes has to come out as 0.
    EXPECT_EQ(0.0f, pTemplate->GetLengthFactor(m_pGenerator, Properties()));
    CZoneNode* pSmall = AddZone();
    CZoneNode* pLarge = AddZone();
    // The areas are set directly, without computing skeletons. The lengths are their square roots,
    // 2 and 4, with a mean of 3; the root of the mean area would be about 3.16.
    pSmall->m_fArea = 4.0f;
    pLarge->m_fArea = 16.0f;
    EXPECT_FLOAT_EQ(3.0f, pTemplate->GetLengthFactor(m_pGenerator, Properties()));
}

TEST_F(ZonePlacement, LodBasisComesFromTheSizeCurveAndAMissingEntryIsReported)
{
    CNode* pTemplate = m_model.GetNodeTemplates().Get(CTreeModel::kTemplateZone);
    auto* pSize = static_cast<CSplineProperty*>(Property(Zone::kMeshesSize));
    pSize->SetCurveValue(4.0f);
    pSize->SetVariance(-0.5f);
    pSize->EnableParentSpline()->SetPreset(3); // rising from 0 to 1
    // The basis is stored per generator in this step, and GetLodBasis just looks it up, so the
    // step has to come first.
    pTemplate->PrepareGeneratorCompute(m_pGenerator, Properties());
    const float* pBasis = pTemplate->GetLodBasis(m_pGenerator);
    ASSERT_NE(nullptr, pBasis);
    // The pair fits the largest and smallest size the curve can give: 4 * 1 + 0.5 = 4.5 at the top
    // of the parent spline and 4 * 0 - 0.5 = -0.5 at the bottom. The sign of the variance does not
    // swap them.
    EXPECT_FLOAT_EQ(4.5f, pBasis[0]);
    EXPECT_FLOAT_EQ(-0.5f, pBasis[1]);
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));

    // This generator was not prepared. Its lookup must return null and log exactly one error that
    // names it, which is why it gets a distinctive name first.
    m_pChildren->SetName("Unprepared");
    EXPECT_EQ(nullptr, pTemplate->GetLodBasis(m_pChildren));
    EXPECT_EQ(1u, m_app.CountConsole(std::string("<error>[INTERNAL ERROR - ") + pTemplate->GetName() +
                                     "]Failed to find LOD basis data for generator 'Unprepared'.\n"))
        << m_app.ConsoleText();
}
} // namespace
