// A fixed-seed tree (Tree -> trunk -> branches by Classic generation, three
// levels of detail, no bifurcations or breaks) whose every spine skin of
// every level is compared with the result stored under tests/data on every
// run; computing it on one thread or on eight gives the same bytes. Run with
// VERDAXION_REWRITE_BASELINES=1 to store the result anew after an intended
// change, and say in the commit which behaviour changed.

#include "../../generation/FixedSeedClock.h"
#include "../../model/ModelTestFixture.h"
#include "../leaf/LeafSkinDump.h"
#include "SpineSkinDump.h"
#include "TestDataFiles.h"
#include "TolerantWords.h"

#include "CSplineProperty.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
using SpineSkinDump::DumpNode;

void SetCurveValue(CGenerator* pGenerator, const char* pName, float fValue)
{
    auto* pProperty = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pName));
    ASSERT_NE(nullptr, pProperty) << pName;
    pProperty->SetCurveValue(fValue);
    pProperty->SetVariance(0.0f);
    pProperty->Changed();
}

class SpineBaseline : public ::testing::Test
{
protected:
    ~SpineBaseline() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs()); // the process default for later tests
#endif
    }

    // The tree computed on the thread count; its spine nodes' skins as text.
    std::string ComputeOnThreads(int nThreads, size_t& nBranches)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#endif
        (void)nThreads;
        // Both runs' generators start with the same seeds whatever second
        // they are made in.
        FixedSeedClock clock(1765675000u);
        CTreeModel model;
        model.GetRootSettings().SetLodEnabled(true);
        model.GetRootSettings().SetLodCount(3);
        CGenerator* pTrunk = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        CGenerator* pBranches = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pTrunk->SetName("Trunk");
        pBranches->SetName("Branches");
        CreateLink(&model, model.GetTreeGenerator(), pTrunk);
        CreateLink(&model, pTrunk, pBranches);
        for (CGenerator* pGenerator : {pTrunk, pBranches})
        {
            EXPECT_EQ(CGenerator::ModeClassic, pGenerator->GetOwnProperties().m_pModeProperty->GetInt());
            SetCurveValue(pGenerator, "Bifurcation:Chance", 0.0f);
            SetCurveValue(pGenerator, "Spine:Break chance", 0.0f);
        }
        SetCurveValue(pBranches, "Generation:Frequency", 3.0f);
        for (CGenerator* pGenerator : {pTrunk, pBranches})
            pGenerator->UpdateProperties();
        EXPECT_TRUE(model.GetCompute().Compute());

        std::string out;
        nBranches = pBranches->GetNodes().size();
        for (CGenerator* pGenerator : {pTrunk, pBranches})
        {
            out += std::string("generator ") + pGenerator->GetName() + "\n";
            for (const CNode* pNode : pGenerator->GetNodes())
                DumpNode(out, *static_cast<const CSpineNode*>(pNode));
        }
        return out;
    }

    ModelTestApp m_app;
};

TEST_F(SpineBaseline, SkinsOfEveryLevelMatchTheStoredResult)
{
    size_t nBranches = 0;
    const std::string result = ComputeOnThreads(1, nBranches);
    ASSERT_GT(nBranches, 0u);
    EXPECT_EQ(std::string::npos, result.find("part 1")) << "no bifurcation";
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();

    ASSERT_TRUE(MatchesStoredWords(result, "spines/tree_skins.txt", 1e-6f));
}

TEST_F(SpineBaseline, OneAndEightThreadsGiveTheSameSkins)
{
    size_t nOne = 0;
    size_t nEight = 0;
    const std::string one = ComputeOnThreads(1, nOne);
    const std::string eight = ComputeOnThreads(8, nEight);
    ASSERT_GT(nOne, 1u);
    EXPECT_EQ(nOne, nEight);
    EXPECT_TRUE(one == eight) << "the skins differ between one and eight threads";
}

} // namespace
