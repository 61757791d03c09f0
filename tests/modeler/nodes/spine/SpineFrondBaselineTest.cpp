// Fronds on three levels of detail, once as strips with copies and once as a
// bent mesh, whose every skin is compared with the result stored under
// tests/data on every run; and a tree of frond branches that computes the
// same skins on one thread and on eight. Run with VERDAXION_REWRITE_BASELINES=1
// to store the result anew after an intended change, and say in the commit
// which behaviour changed.

#include "../../generation/FixedSeedClock.h"
#include "../../model/ModelTestFixture.h"
#include "../leaf/LeafSkinDump.h"
#include "SpineFrondFixture.h"
#include "SpineSkinDump.h"
#include "TestDataFiles.h"
#include "TolerantWords.h"

#include "CSplineProperty.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// Guards the fronds' finished skins in two ways: against a stored text, and against themselves
// under a different thread count. The first fixture turns on many frond settings at once on a
// single node, and its test dumps that node twice into one string, as strips and then with a mesh,
// before comparing. The second builds a whole tree model from scratch for each thread count and
// dumps its branches, so nothing computed in one run can carry over to the other. Both go through
// SpineSkinDump, which turns skins into comparable text.
class SpineFrondBaseline : public SpineFronds
{
protected:
    SpineFrondBaseline()
    {
        // The model is set up first and the library and drawing state are attached to it
        // afterwards, the same order the base fixture keeps.
        UseModel(3);
        m_model.m_pAssetLibrary = &m_library;
        m_model.m_pDrawModel = &m_draw;
        m_draw.m_bQuadLeaves = true;
        // The library's default slope of 0 leaves displacement neutral, so the displacement amount
        // set below would not show in the result.
        m_library.m_fSlope = 0.4f;
        SetAbsoluteSegments(4);
        SetInt(CSpineNode::kFrondCount, 3);
        SetFloatCurve(CSpineNode::kLodFrondCount, 1.0f, Curve(4));
        SetInt(Frond::kFlip, 3);
        SetIntCurve(Frond::kSegmentsFrondShape, 4, 1);
        SetFloatCurve(Frond::kLodShapeSegments, 1.0f, Curve(4));
        SetFloatCurve(Frond::kContour, 1.0f, Curve(10));
        SetFloatCurve(Frond::kRoll, 0.2f, Curve(3));
        SetFloatCurve(Frond::kAlignment, 0.3f, Curve(3));
        SetFloatCurve(Frond::kSpread, 0.5f, Curve(1));
        SetFloatCurve(Frond::kLightSeamReduction, 0.4f, Curve(3));
        SetFloatCurve(Frond::kDisplacementAmount, 0.3f, Curve(1));
        SetFloat(CSpineNode::kWindRotation, 0.3f);
        // The spine bends, so the rows tilt against each other.
        SetFloat(CSpineNode::kSpineStartAngle, 0.3f);
        SetFloat(CSpineNode::kLodFrondSizeScalar, 0.5f);
        // Only adds the mesh to the library; fronds stay strips until a test names id 5. The x
        // range is deliberately uneven about 0.
        AddPlaneMesh(5, -1.0f, 2.0f);
        for (SMeshLod& level : m_library.m_meshes[5].Lods)
            for (size_t i = 0; i < level.Vertices.size(); ++i)
                level.Vertices[i].Position.z = 0.05f * static_cast<float>(i % 3);
    }
};

TEST_F(SpineFrondBaseline, SkinsOfEveryLevelMatchTheStoredResult)
{
    std::string result;
    Compute();
    // Stops before an empty strip could be compared or stored as a result.
    ASSERT_GT(FrondSkin(0)->GetVertexCount(), 0u);
    ASSERT_EQ(3, LodPart(0, 0).m_nFrondCount);
    result += "strips\n";
    SpineSkinDump::DumpNode(result, m_node);

    SetFrondMesh(5);
    // Halfway between the strip's normal (0) and the mesh's own (1), so both enter the result.
    SetFloat(Frond::kMeshNormalBias, 0.5f);
    Compute();
    ASSERT_NE(nullptr, MeshSkin(0));
    ASSERT_GT(MeshSkin(0)->GetVertexCount(), 0u);
    result += "mesh\n";
    SpineSkinDump::DumpNode(result, m_node);
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
    EXPECT_EQ(0u, m_app.CountConsole("<warning>")) << m_app.ConsoleText();

    ASSERT_TRUE(MatchesStoredWords(result, "spines/frond_skins.txt", 1e-6f));
}

// The variance is zeroed so nodes get the value itself, and Changed() comes after both edits. A
// failed ASSERT leaves only this helper, so the caller carries on with the test marked as failed.
void SetCurveValue(CGenerator* pGenerator, const char* pName, float fValue)
{
    auto* pProperty = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pName));
    ASSERT_NE(nullptr, pProperty) << pName;
    pProperty->SetCurveValue(fValue);
    pProperty->SetVariance(0.0f);
    pProperty->Changed();
}

class SpineFrondThreads : public ::testing::Test
{
protected:
    ~SpineFrondThreads() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs()); // the process default for later tests
#endif
    }

    // A trunk with frond branches, computed on the thread count; the
    // branches' skins as text.
    std::string ComputeOnThreads(int nThreads, size_t& nBranches)
    {
#ifdef _OPENMP
        // Without OpenMP the count is ignored and both runs do the same work.
        omp_set_num_threads(nThreads);
#endif
        (void)nThreads;
        // Declared ahead of the model and with the same number in both runs, so that seeds taken
        // from the clock while the model is built agree.
        FixedSeedClock clock(1765675000u);
        CTreeModel model;
        model.GetRootSettings().SetLodEnabled(true);
        model.GetRootSettings().SetLodCount(2);
        CGenerator* pTrunk = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        CGenerator* pBranches = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        CreateLink(&model, model.GetTreeGenerator(), pTrunk);
        CreateLink(&model, pTrunk, pBranches);
        for (CGenerator* pGenerator : {pTrunk, pBranches})
        {
            SetCurveValue(pGenerator, "Bifurcation:Chance", 0.0f);
            SetCurveValue(pGenerator, "Spine:Break chance", 0.0f);
        }
        SetCurveValue(pBranches, "Generation:Frequency", 6.0f);
        pBranches->FindProperty("Geometry Types:Frond")->SetBool(true);
        SetCurveValue(pBranches, "Frond:Count", 3.0f);
        SetCurveValue(pBranches, "Frond:Normals:Light seam reduction", 0.5f);
        SetCurveValue(pBranches, "Wind:Rotation", 0.4f);
        // Follows all the property edits and precedes Compute.
        for (CGenerator* pGenerator : {pTrunk, pBranches})
            pGenerator->UpdateProperties();
        // EXPECT, because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(model.GetCompute().Compute());

        std::string out;
        nBranches = pBranches->GetNodes().size();
        // Nodes are dumped in the generator's order, so a changed order fails the comparison too.
        // The text has to be complete here, as the model ends with this function.
        for (const CNode* pNode : pBranches->GetNodes())
            SpineSkinDump::DumpNode(out, *static_cast<const CSpineNode*>(pNode));
        return out;
    }

    ModelTestApp m_app;
};

TEST_F(SpineFrondThreads, OneAndEightThreadsGiveTheSameFronds)
{
    size_t nOne = 0;
    size_t nEight = 0;
    const std::string one = ComputeOnThreads(1, nOne);
    const std::string eight = ComputeOnThreads(8, nEight);
    // With a single branch there would be little for eight threads to share.
    ASSERT_GT(nOne, 1u);
    EXPECT_EQ(nOne, nEight);
    EXPECT_NE(std::string::npos, one.find("frond vertices")) << "the branches carry fronds";
    // Compared as a bool, which keeps gtest from printing both long dumps on a mismatch.
    EXPECT_TRUE(one == eight) << "the skins differ between one and eight threads";
}
} // namespace
