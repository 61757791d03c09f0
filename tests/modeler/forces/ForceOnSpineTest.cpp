#include "ForceTestFixture.h"

#include "../nodes/spine/SpineSkinDump.h"

#include "CSplineProperty.h"
#include "ZelAxisAngle.h"
#include "assets/CAssets.h"
#include "model/ObjectManager.h"
#include "meshing/spine/SpineLod.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

// A trunk grown by the model's compute with a force made while its
// generator is selected: the force reaches the spine through the node-side
// interface, after the model's force pass has cached its frame.
class ForceOnSpineTest : public ForceTest
{
protected:
    ForceOnSpineTest()
    {
        m_pTrunk = MakeGenerator("Trunk");
        m_pTrunk->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
        auto* pNumber = dynamic_cast<CSplineProperty*>(m_pTrunk->FindProperty("Generation:Absolute:Number"));
        EXPECT_NE(pNumber, nullptr);
        if (pNumber != nullptr)
        {
            pNumber->SetCurveValue(1.0f);
            pNumber->SetVariance(0.0f);
            pNumber->Changed();
        }
        // Fixed seeds: a new generator's seeds come from the clock.
        m_pTrunk->GetOwnProperties().m_pGenerationSeedProperty->SetInt(7);
        m_pTrunk->GetOwnProperties().m_pForcesSeedProperty->SetInt(9);
        int nSeed = 11;
        for (GeneratorSeed& seed : m_pTrunk->GetSeeds())
        {
            if (seed.m_pProperty != nullptr)
                seed.m_pProperty->SetInt(nSeed++);
        }
        m_pTrunk->UpdateProperties();
        CreateLink(&m_model, m_model.GetTreeGenerator(), m_pTrunk);
        m_pTrunk->SetSelected(true);
    }

    // The tip of the trunk's main spine after a compute.
    ZelVector3 GrowTip()
    {
        m_model.GetCompute().InvalidateTree();
        m_model.RequestCompute();
        EXPECT_TRUE(m_model.GetCompute().Compute());
        EXPECT_EQ(m_pTrunk->GetNodes().size(), 1u);
        if (m_pTrunk->GetNodes().size() != 1u)
            return ZelVector3();
        const auto* pSpine = dynamic_cast<const CSpineNode*>(m_pTrunk->GetNodes()[0]);
        EXPECT_NE(pSpine, nullptr);
        if (pSpine == nullptr || !pSpine->m_shape.m_apSkeleton[0] || pSpine->m_shape.m_apSkeleton[0]->empty())
            return ZelVector3();
        return pSpine->m_shape.m_apSkeleton[0]->back().m_vPosition;
    }

    // The trunk's spine node after a compute (null once it was deleted).
    const CSpineNode* GrowSpine()
    {
        m_model.GetCompute().InvalidateTree();
        m_model.RequestCompute();
        EXPECT_TRUE(m_model.GetCompute().Compute());
        if (m_pTrunk->GetNodes().size() != 1u)
            return nullptr;
        return dynamic_cast<const CSpineNode*>(m_pTrunk->GetNodes()[0]);
    }

    // Points of the trunk's main spine after a compute (0 once the node was
    // deleted by a collision).
    size_t GrowPoints()
    {
        m_model.GetCompute().InvalidateTree();
        m_model.RequestCompute();
        EXPECT_TRUE(m_model.GetCompute().Compute());
        if (m_pTrunk->GetNodes().empty())
            return 0;
        const auto* pSpine = dynamic_cast<const CSpineNode*>(m_pTrunk->GetNodes()[0]);
        return pSpine == nullptr || !pSpine->m_shape.m_apSkeleton[0] ? 0 : pSpine->m_shape.m_apSkeleton[0]->size();
    }

    // A mesh force over a wall across the trunk's straight path: the square
    // of side fSide facing down at height z.
    CForceObject* MakeWall(const char* pName, float z, float fSide, int nCollide)
    {
        CAssets& assets = m_model.GetAssets();
        SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh(pName, -1));
        const float h = 0.5f * fSide;
        for (const ZelVector3& p : {ZelVector3(-h, -h, 0), ZelVector3(h, -h, 0), ZelVector3(h, h, 0), ZelVector3(-h, h, 0)})
        {
            SMeshVertex v;
            v.Position = p;
            v.Normal = ZelVector3(0, 0, -1);
            mesh.Lods[0].Vertices.push_back(v);
        }
        mesh.Lods[0].Indices = {0, 3, 2, 0, 2, 1};
        const int nMesh = mesh.ID;
        CForceObject* pForce = NewForce(pName);
        Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
        AssetLibrary::AssetList meshes;
        assets.GetMeshList(meshes);
        pForce->SetMeshList(meshes);
        Prop(pForce, "Mesh:Mesh")->SetInt(nMesh);
        Prop(pForce, "Mesh:Collide action")->SetInt(nCollide);
        pForce->SetTranslation({0, 0, z});
        return pForce;
    }

    CGenerator* m_pTrunk = nullptr;
};

TEST_F(ForceOnSpineTest, ADirectionForceBendsTheTrunkItsWay)
{
    const ZelVector3 vStraight = GrowTip();
    ASSERT_GT(Length(vStraight), 1.0f);

    // Local -Z turned onto model +X.
    CForceObject* pForce = NewForce("Push");
    pForce->SetRotation(ZelAxisAngle(0.0f, 1.0f, 0.0f, -90.0f));
    struct Case
    {
        const char* pName;
        bool bEnabled;
        double dStrength;
        int nSign; // of the tip's shift along X
    };
    const Case cases[] = {
        {"toward +X", true, 0.5, 1},
        {"negative strength, toward -X", true, -0.5, -1},
        {"disabled", false, 0.5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Prop(pForce, "Force:Enabled")->SetBool(c.bEnabled);
        Prop(pForce, "Force:Strength")->SetFloat(c.dStrength);
        const ZelVector3 vTip = GrowTip();
        const float fShift = vTip.x - vStraight.x;
        // A bound force that adds nothing still renormalises the growth
        // direction at every step, which may turn it by float noise.
        const float fNoise = 1e-3f * Length(vStraight);
        if (c.nSign == 0)
        {
            EXPECT_NEAR(vTip.x, vStraight.x, fNoise);
            EXPECT_NEAR(vTip.y, vStraight.y, fNoise);
            EXPECT_NEAR(vTip.z, vStraight.z, fNoise);
        }
        else
            EXPECT_GT(fShift * static_cast<float>(c.nSign), 0.05f * Length(vStraight)) << fShift;
    }
}

TEST_F(ForceOnSpineTest, DestroyGiveUpDeletesTheNode)
{
    const ZelVector3 vStraight = GrowTip();
    ASSERT_GT(vStraight.z, 1.0f);
    CForceObject* pForce = MakeWall("Wall", 0.5f * vStraight.z, 4.0f * vStraight.z, CForceObject::kCollideObstruct);
    Prop(pForce, "Mesh:Max iterations")->SetInt(1);
    Prop(pForce, "Mesh:Give up action")->SetInt(CForceObject::kGiveUpDestroy);
    EXPECT_EQ(GrowPoints(), 0u);
    Prop(pForce, "Mesh:Give up action")->SetInt(0);
    EXPECT_GT(GrowPoints(), 1u);
}

TEST_F(ForceOnSpineTest, AStoppingWallBreaksTheTrunkRightAfterIt)
{
    const CSpineNode* pStraight = GrowSpine();
    ASSERT_NE(pStraight, nullptr);
    // These seeds fork the trunk below the wall: both forks meet it.
    ASSERT_TRUE((pStraight->m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0);
    const ZelVector3 vStraight = GrowTip();
    ASSERT_GT(vStraight.z, 1.0f);
    MakeWall("Wall", 0.5f * vStraight.z, 4.0f * vStraight.z, CForceObject::kCollideStop);

    const CSpineNode* pSpine = GrowSpine();
    ASSERT_NE(pSpine, nullptr);
    ASSERT_TRUE((pSpine->m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0);
    EXPECT_EQ(pSpine->m_shape.m_afCutPercent[0], -1.0f);
    EXPECT_FALSE(pSpine->m_shape.m_aBreaks[0].m_bBroken);
    for (int p = 1; p < SpineShape::kPartCount; ++p)
    {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pSpine->m_shape.m_aBreaks[p].m_bBroken);
        EXPECT_GT(pSpine->m_shape.m_aBreaks[p].m_fBreakPercent, 0.3f);
        EXPECT_LT(pSpine->m_shape.m_aBreaks[p].m_fBreakPercent, 0.55f);
    }
}

// A prune result, from a Prune wall or from an Obstruct wall that gives up
// with Prune, cuts the trunk at the step that meets the wall: its drawn
// spine ends just below the wall, unbroken, where without the wall it grows
// on to twice the wall's height. (Both forks end right after the fork, so
// the trunk is no longer forked.)
TEST_F(ForceOnSpineTest, APruningWallEndsTheTrunkAtTheStepThatMeetsIt)
{
    const ZelVector3 vStraight = GrowTip();
    ASSERT_GT(vStraight.z, 1.0f);
    const float fWall = 0.5f * vStraight.z;
    CForceObject* pWall = MakeWall("Wall", fWall, 4.0f * vStraight.z, CForceObject::kCollidePrune);

    struct Case
    {
        const char* pName;
        int nCollide;
        int nIterations;
        int nGiveUp;
    };
    const Case aCases[] = {
        {"Prune", CForceObject::kCollidePrune, 30, CForceObject::kGiveUpNone},
        {"Obstruct giving up with Prune", CForceObject::kCollideObstruct, 1, CForceObject::kGiveUpPrune},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        Prop(pWall, "Mesh:Collide action")->SetInt(c.nCollide);
        Prop(pWall, "Mesh:Max iterations")->SetInt(c.nIterations);
        Prop(pWall, "Mesh:Give up action")->SetInt(c.nGiveUp);
        const CSpineNode* pSpine = GrowSpine();
        ASSERT_NE(pSpine, nullptr);
        EXPECT_FALSE((pSpine->m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0);
        EXPECT_GT(pSpine->m_shape.m_afCutPercent[0], 0.3f);
        EXPECT_LT(pSpine->m_shape.m_afCutPercent[0], 0.55f);
        EXPECT_FALSE(pSpine->m_shape.m_aBreaks[0].m_bBroken);
        ASSERT_FALSE(pSpine->m_mesh.m_vLods.empty());
        const SpinePart* pPart = pSpine->m_mesh.m_vLods[0].m_apParts[0].get();
        ASSERT_NE(pPart, nullptr);
        ASSERT_FALSE(pPart->m_vSpine.empty());
        const float fEnd = pPart->m_vSpine.back().m_vPosition.z;
        EXPECT_LT(fEnd, fWall);
        EXPECT_GT(fEnd, fWall - 0.1f * vStraight.z) << "within two steps of the wall";
    }
}

// A pruning wall well above the fork cuts each part of the forked trunk at
// the step that meets it: the trunk stays forked (its forks end far more
// than six start radii past the fork), the main part ends at the fork and
// each fork's drawn spine ends just below the wall, unbroken. The three
// cuts shorten the length the parts share once, not once per part (which
// left too little length past the fork and dropped the forks). One thread
// and eight give the same spines.
TEST_F(ForceOnSpineTest, APruningWallEndsEveryPartOfTheForkedTrunkAtTheWall)
{
    const CSpineNode* pStraight = GrowSpine();
    ASSERT_NE(pStraight, nullptr);
    // These seeds fork the trunk below the wall: both forks meet it.
    ASSERT_TRUE((pStraight->m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0);
    const float fUncut = pStraight->m_shape.m_fSpineLength;
    const ZelVector3 vStraight = GrowTip();
    ASSERT_GT(vStraight.z, 1.0f);
    const float fWall = 0.85f * vStraight.z;
    CForceObject* pWall = MakeWall("Wall", fWall, 4.0f * vStraight.z, CForceObject::kCollidePrune);

    struct Case
    {
        const char* pName;
        int nCollide;
        int nIterations;
        int nGiveUp;
    };
    const Case aCases[] = {
        {"Prune", CForceObject::kCollidePrune, 30, CForceObject::kGiveUpNone},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        Prop(pWall, "Mesh:Collide action")->SetInt(c.nCollide);
        Prop(pWall, "Mesh:Max iterations")->SetInt(c.nIterations);
        Prop(pWall, "Mesh:Give up action")->SetInt(c.nGiveUp);
        std::string astrSpines[2];
        const int anThreads[2] = {1, 8};
        for (int t = 0; t < 2; ++t)
        {
#ifdef _OPENMP
            omp_set_num_threads(anThreads[t]);
#endif
            const CSpineNode* pSpine = GrowSpine();
            ASSERT_NE(pSpine, nullptr);
            SpineSkinDump::DumpNode(astrSpines[t], *pSpine);
        }
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs());
#endif
        EXPECT_TRUE(astrSpines[0] == astrSpines[1]) << "the spines differ between one and eight threads";

        const CSpineNode* pSpine = GrowSpine();
        ASSERT_NE(pSpine, nullptr);
        ASSERT_TRUE((pSpine->m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0);
        ASSERT_FALSE(pSpine->m_mesh.m_vLods.empty());
        const SpineLod& lod = pSpine->m_mesh.m_vLods[0];
        for (int p = 0; p < SpineShape::kPartCount; ++p)
        {
            SCOPED_TRACE(p);
            EXPECT_FALSE(pSpine->m_shape.m_aBreaks[p].m_bBroken);
            const SpinePart* pPart = lod.m_apParts[p].get();
            ASSERT_NE(pPart, nullptr);
            ASSERT_FALSE(pPart->m_vSpine.empty());
            const float fEnd = pPart->m_vSpine.back().m_vPosition.z;
            EXPECT_LT(fEnd, fWall);
            if (p == 0)
                continue;
            EXPECT_GT(pSpine->m_shape.m_afCutPercent[p], pSpine->m_shape.m_fBifurcationPercent);
            EXPECT_GT(fEnd, fWall - 0.1f * vStraight.z) << "within two steps of the wall";
        }
        // Shortened by one cut, not by the product of the three.
        const float fLeastCut = std::min(pSpine->m_shape.m_afCutPercent[1], pSpine->m_shape.m_afCutPercent[2]);
        EXPECT_GE(pSpine->m_shape.m_fSpineLength, 0.999f * fLeastCut * fUncut);
    }
}

TEST_F(ForceOnSpineTest, KeepHitsDeletesUntouchedNodesUnlessAnotherMeshForceVotes)
{
    const ZelVector3 vStraight = GrowTip();
    ASSERT_GT(vStraight.z, 1.0f);
    // Far below the trunk: never touched.
    CForceObject* pMissed = MakeWall("Missed", -10.0f * vStraight.z, 1.0f, CForceObject::kCollideStop);
    Prop(pMissed, "Mesh:Keep action")->SetInt(CNodeForce::kKeepHits);
    EXPECT_EQ(GrowPoints(), 0u);
    // A mesh force without collisions votes for every node.
    MakeWall("Voter", -10.0f * vStraight.z, 1.0f, 0);
    EXPECT_GT(GrowPoints(), 1u);
}

} // namespace
