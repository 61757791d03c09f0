/*
 * Checks that branches come out bit for bit the same on one thread and on eight. Each run makes
 * its own model with fixed seeds, computes it, builds the skins of its branches in a parallel loop
 * and then writes skeletons, spines, skins, flares and patches to a string in a serial loop. The
 * test compares the two strings, after checking that the output really contains skins, cap patches
 * and flares.
 */
#include "SubDivGeneratorSetup.h"
#include "SubDivTestTree.h"

#include "../../generation/FixedSeedClock.h"

#include "CSplineProperty.h"
#include "generation/CGenerator.h"
#include "nodes/subdiv/SubDivMeshSettingsReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
void DumpFloats(std::ostringstream& out, const float* pValues, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i)
    {
        uint32_t uiBits = 0;
        std::memcpy(&uiBits, pValues + i, sizeof(uiBits));
        out << uiBits << ' ';
    }
    out << '\n';
}

// Each point gives 21 numbers: eight scalars, nine frame values and four wind values. A field that
// is not written here is not covered by the comparison.
void DumpPoints(std::ostringstream& out, const std::vector<SpineVertex>& points)
{
    for (const SpineVertex& point : points)
    {
        const float afValues[] = {point.m_vPosition.x, point.m_vPosition.y, point.m_vPosition.z, point.m_fDistance,
                                  point.m_fPercent,    point.m_fRadius,     point.m_fTexV,       point.m_fDetailTexV};
        DumpFloats(out, afValues, std::size(afValues));
        DumpFloats(out, point.m_mFrame.m_af, 9);
        DumpFloats(out, point.m_afWind, 4);
    }
}

class SubDivThreads : public SubDivTestTree
{
protected:
    // Runs whether the test passed or failed, so the eight threads of the last run do not stay in
    // force.
    ~SubDivThreads() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs()); // the process default for later tests
#endif
    }

    // A fresh tree computed on the thread count, then every branch's skin
    // built in a parallel loop of the same count; its branches as bits.
    std::string BuildOnThreads(int nThreads, size_t& nBranches)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#endif
        // Both runs' generators start with the same seeds whatever second
        // they are made in.
        FixedSeedClock clock(1765675000u);
        // A local model instead of the fixture's, so the second run cannot pick up nodes or seeds
        // from the first.
        CTreeModel model;
        CGenerator* pCage = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateCage));
        CGenerator* pBranches = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSubDiv));
        pCage->SetName("Cage");
        pBranches->SetName("Branches");
        CreateLink(&model, model.GetTreeGenerator(), pCage);
        CreateLink(&model, pCage, pBranches);
        SetAbsoluteCount(pCage, 1.0f);
        // One cage with twelve branches on it gives the twelve skins the test expects.
        SetAbsoluteCount(pBranches, 12.0f);
        // Flares on every branch.
        auto* pFlares = dynamic_cast<CSplineProperty*>(pBranches->FindProperty("Branch:Flares:Number"));
        EXPECT_NE(nullptr, pFlares);
        // The expectation above records a failure but does not end the function, so the pointer
        // still needs this check.
        if (pFlares != nullptr)
        {
            pFlares->SetCurveValue(3.0f);
            pFlares->Changed();
            pBranches->UpdateProperties();
        }
        // The branches are collected from the generator only after this compute, which fills the
        // tree.
        EXPECT_TRUE(model.GetCompute().Compute());

        std::vector<CSubDivNode*> branches;
        for (CNode* pNode : pBranches->GetNodes())
            branches.push_back(static_cast<CSubDivNode*>(pNode));
        const int nCount = static_cast<int>(branches.size());
#pragma omp parallel for schedule(dynamic, 1)
        // Branches are handed out one at a time, so which thread builds which branch can change
        // from run to run. The result must not depend on that.
        for (int i = 0; i < nCount; ++i)
        {
            CSubDivNode* pBranch = branches[static_cast<size_t>(i)];
            // The old skin is dropped first, then spine, control skin and patches are built in
            // that order, all on the one branch this iteration owns.
            pBranch->ResetSkin();
            pBranch->BuildSkinSpine(ReadSubDivMeshSettings(*pBranch));
            pBranch->BuildControlSkin(ReadSubDivMeshSettings(*pBranch));
            pBranch->BuildSkinPatches(ReadSubDivMeshSettings(*pBranch));
        }

        // Written after the parallel loop and in the generator's node order, so the order in which
        // threads finish cannot change the text.
        std::ostringstream out;
        nBranches = 0;
        for (CSubDivNode* pBranch : branches)
        {
            // Counts only branches with control vertices, so a branch that failed to build a skin
            // lowers the total.
            if (!pBranch->m_vecControlVertices.empty())
                ++nBranches;
            out << "branch " << pBranch->m_uiSeedId << '\n';
            DumpPoints(out, pBranch->m_vecSkeleton);
            DumpPoints(out, pBranch->m_vecSpine);
            for (const SubDivPoint& vertex : pBranch->m_vecControlVertices)
                DumpFloats(out, vertex.m_afValues, SubDivPoint::kNumValues);
            for (const SubDivPoint& vertex : pBranch->m_vecSeamVertices)
                DumpFloats(out, vertex.m_afValues, SubDivPoint::kNumValues);
            out << "flares " << pBranch->m_vecFlares.size() << '\n';
            for (const SkinFlare& flare : pBranch->m_vecFlares)
                DumpFloats(out, &flare.m_fAngle, 4);
            // Patches and their faces are parallel lists: entry p of one belongs to entry p of the
            // other.
            for (size_t p = 0; p < pBranch->m_vecPatches.size(); ++p)
            {
                const SkinPatch& patch = pBranch->m_vecPatches[p];
                out << "patch " << patch.m_iSurface << ' ' << int(patch.m_bActive) << ' ' << int(patch.m_bBody) << ' ';
                for (int32_t nVertex : pBranch->m_vecPatchFaces[p].m_anVertices)
                    out << nVertex << ' ';
                DumpFloats(out, reinterpret_cast<const float*>(patch.m_aCorners), 4 * 28);
            }
        }
        return out.str();
    }
};

TEST_F(SubDivThreads, SkeletonsControlSkinsAndPatchesDoNotDependOnTheThreadCount)
{
    size_t nOne = 0;
    size_t nEight = 0;
    const std::string strOne = BuildOnThreads(1, nOne);
    const std::string strEight = BuildOnThreads(8, nEight);
    EXPECT_EQ(12u, nOne) << "every branch has a skin";
    // Two empty or simple outputs would also be equal, so this check and the next make sure the
    // harder parts are in the comparison.
    EXPECT_NE(std::string::npos, strOne.find("patch 1")) << "the branches have cap patches";
    EXPECT_NE(std::string::npos, strOne.find("flares 3")) << "the branches have flares";
    EXPECT_EQ(nOne, nEight);
    // Comparing inside the expectation keeps both long dumps out of the failure message, which an
    // equality macro would print.
    EXPECT_TRUE(strOne == strEight) << "the branches differ between 1 and 8 threads";
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));
}
} // namespace
