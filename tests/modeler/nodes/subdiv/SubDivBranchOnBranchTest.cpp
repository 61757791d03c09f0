// Subdivision branches growing from a subdivision branch inside a whole
// compute: the children cut their holes into the trunk's skin one after
// another in child order, whatever the thread count, and the refined skins
// are checked against a baseline.

#include "../SkinNormals.h"
#include "BaselineRewrite.h"
#include "SubDivTestTree.h"

#include "../../generation/FixedSeedClock.h"
#include "TestDataFiles.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "generation/CGenerator.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// Looks the property up by its path and gives its curve one value. The variance goes to 0 so that
// random spread cannot move the value from node to node. On a wrong path ASSERT_NE leaves this
// helper alone: the failure is recorded, but the caller carries on.
void SetCurve(CGenerator* pGenerator, const char* pPath, float fValue)
{
    // The cast yields null both for a path that finds nothing and for a property that is no spline
    // property, so the check below covers the two cases.
    auto* pCurve = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pPath));
    ASSERT_NE(nullptr, pCurve) << pPath;
    pCurve->SetCurveValue(fValue);
    pCurve->SetVariance(0.0f);
    // Changed comes after both setters and before UpdateProperties, so the update sees the
    // finished curve.
    pCurve->Changed();
    pGenerator->UpdateProperties();
}

// Makes the generator produce a set number of nodes. The seed and the mode are set first because
// SetCurve ends with UpdateProperties, which then takes in the three settings together.
void SetAbsoluteCount(CGenerator* pGenerator, float fCount)
{
    pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(7);
    pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    SetCurve(pGenerator, "Generation:Absolute:Number", fCount);
}

// Radius flat along the branch: a tip ring of radius 0 would weld into
// degenerate quads, which the cage refuses.
void FlatRadius(CGenerator* pGenerator)
{
    // The same steps as in SetCurve, but on the profile spline, which shapes the radius along the
    // branch. The radius itself is left to a later SetCurve call.
    auto* pRadius = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty("Branch:Absolute radius"));
    ASSERT_NE(nullptr, pRadius);
    pRadius->EnableProfileSpline()->SetPreset(1);
    pRadius->Changed();
    pGenerator->UpdateProperties();
}

// Copies the node pointers and sorts the copy, so the descriptions below do not depend on the
// order in which the generator lists its nodes. The cast is unchecked: the generator must hold
// subdivision branches.
std::vector<CSubDivNode*> NodesInSeedOrder(CGenerator* pGenerator)
{
    std::vector<CSubDivNode*> nodes;
    for (CNode* pNode : pGenerator->GetNodes())
        nodes.push_back(static_cast<CSubDivNode*>(pNode));
    std::sort(nodes.begin(), nodes.end(),
              [](const CSubDivNode* a, const CSubDivNode* b) { return a->m_uiSeedId < b->m_uiSeedId; });
    return nodes;
}

// A skin as its vertex count, quads and its sorted positions rounded to
// 1e-3, folded into one number.
std::string DescribeSkin(const NodeSkin& skin)
{
    // The vertices become text lines that are sorted before they are folded, so two skins with the
    // same vertices in another order give the same result. Normals and the indices themselves do
    // not enter it.
    std::vector<std::string> vertices;
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        const NodeSkinVertex& v = skin.GetVertices()[i];
        char acLine[96];
        // Adding 0.0 turns -0 into +0.
        std::snprintf(acLine, sizeof(acLine), "%.3f %.3f %.3f", v.m_afPosition[0] + 0.0, v.m_afPosition[1] + 0.0,
                      v.m_afPosition[2] + 0.0);
        vertices.push_back(acLine);
    }
    std::sort(vertices.begin(), vertices.end());
    // The fold depends on the order of its bytes, which is why the lines have to be sorted first.
    uint64_t uiDigest = 0xCBF29CE484222325ull;
    for (const std::string& strVertex : vertices)
    {
        // The line break goes into the digest too, so that the end of one vertex and the start of
        // the next stay apart.
        for (char c : strVertex + '\n')
        {
            // The cast keeps a negative char from being sign-extended over the upper bits of the
            // digest.
            uiDigest ^= static_cast<unsigned char>(c);
            uiDigest *= 0x100000001B3ull;
        }
    }
    std::ostringstream out;
    // A quad counts as two triangles of three indices, hence the 6: 24 indices are 4 quads.
    // std::hex comes last so that the counts stay decimal.
    out << skin.GetVertexCount() << " vertices " << skin.GetIndexCount() / 6 << " quads " << std::hex << uiDigest;
    return out.str();
}

// Holds the tree of the latest Build and its trunk and child generators. A second Build replaces
// the tree, so the tests carry strings from one build to the next, not nodes.
class SubDivBranchOnBranch : public SubDivTestTree
{
protected:
    ~SubDivBranchOnBranch() override
    {
#ifdef _OPENMP
        // The thread count set by Build would outlast the test, so it goes back to the number of
        // processors here.
        omp_set_num_threads(omp_get_num_procs());
#endif
    }

    // A fresh tree: one cage, one upright trunk branch (radius 3, length
    // 40) and nChildren branches of the given radius leaving it at right
    // angles; refined at level 2 and computed on the thread count.
    void Build(int nThreads, float fChildren, float fChildRadius)
    {
#ifdef _OPENMP
        // Without OpenMP the thread count is ignored, and the two builds of a test run alike.
        omp_set_num_threads(nThreads);
#endif
        // Lives until Build returns, so the creation of the generators and the compute both run
        // under it, with the same value in each build.
        FixedSeedClock clock(1765675000u);
        m_pTree = std::make_unique<CTreeModel>();
        CGenerator* pCage = CreateGenerator(m_pTree.get(), m_pTree->GetNodeTemplates().Get(CTreeModel::kTemplateCage));
        m_pTrunks = CreateGenerator(m_pTree.get(), m_pTree->GetNodeTemplates().Get(CTreeModel::kTemplateSubDiv));
        m_pChildren = CreateGenerator(m_pTree.get(), m_pTree->GetNodeTemplates().Get(CTreeModel::kTemplateSubDiv));
        pCage->SetName("Cage");
        m_pTrunks->SetName("Trunk");
        m_pChildren->SetName("Children");
        // The links make one chain: tree, cage, trunk, children. The children therefore grow on
        // the trunk's skin and not on the cage.
        CreateLink(m_pTree.get(), m_pTree->GetTreeGenerator(), pCage);
        CreateLink(m_pTree.get(), pCage, m_pTrunks);
        CreateLink(m_pTree.get(), m_pTrunks, m_pChildren);
        SetAbsoluteCount(pCage, 1.0f);
        SetAbsoluteCount(m_pTrunks, 1.0f);
        SetAbsoluteCount(m_pChildren, fChildren);
        FlatRadius(m_pTrunks);
        FlatRadius(m_pChildren);
        SetCurve(m_pTrunks, "Spine:Length", 40.0f);
        SetCurve(m_pTrunks, "Branch:Absolute radius", 3.0f);
        SetCurve(m_pChildren, "Spine:Length", 10.0f);
        // The angle counts in half turns, so 0.5 is 90 degrees from the trunk.
        SetCurve(m_pChildren, "Spine:Start angle", 0.5f);
        SetCurve(m_pChildren, "Branch:Absolute radius", fChildRadius);
        pCage->FindProperty("Subdivision:Level")->SetInt(2);
        pCage->UpdateProperties();
        ASSERT_TRUE(m_pTree->GetCompute().Compute());
    }

    // Needs a finished Build. The first node is the whole list, since Build asks for one trunk.
    CSubDivNode* Trunk() const { return static_cast<CSubDivNode*>(m_pTrunks->GetNodes().at(0)); }

    // Which children found their place, what they hid, and the trunk's
    // patch flags.
    std::string DescribeAttachments() const
    {
        // Written in seed order and patch order, so that two builds can be compared as plain
        // strings and a mismatch can be read in the test output.
        std::ostringstream out;
        for (CSubDivNode* pChild : NodesInSeedOrder(m_pChildren))
        {
            // The cast prints the flag as a digit, even if it is stored in a character type.
            out << "child " << pChild->m_uiSeedId << " failed " << int(pChild->m_bAttachFailed) << " ring "
                << pChild->m_vecBaseRing.size() << " covers";
            for (int32_t nPatch : pChild->m_vecCoveredParentPatches)
                out << ' ' << nPatch;
            out << '\n';
        }
        out << "trunk hidden";
        for (size_t p = 0; p < Trunk()->m_vecPatches.size(); ++p)
        {
            if (Trunk()->m_vecPatches[p].m_bActive == 0)
                out << ' ' << p;
        }
        return out.str();
    }

    // Every skin of the tree, described.
    std::string DescribeSkins() const
    {
        // The baseline file holds this very text, so a change of wording or order here needs a new
        // baseline.
        std::ostringstream out;
        out << "trunk branch skin " << DescribeSkin(Trunk()->m_sBranchSkin) << '\n';
        out << "trunk cap skin " << DescribeSkin(Trunk()->m_sCapSkin) << '\n';
        for (CSubDivNode* pChild : NodesInSeedOrder(m_pChildren))
        {
            out << "child " << pChild->m_uiSeedId << " branch skin " << DescribeSkin(pChild->m_sBranchSkin) << '\n';
            out << "child " << pChild->m_uiSeedId << " cap skin " << DescribeSkin(pChild->m_sCapSkin) << '\n';
        }
        return out.str();
    }

    // The flag is reduced to a bool before it is compared, so any value other than 0 counts as
    // failed.
    size_t CountChildren(bool bFailed) const
    {
        size_t n = 0;
        for (CNode* pNode : m_pChildren->GetNodes())
            n += (static_cast<CSubDivNode*>(pNode)->m_bAttachFailed != 0) == bFailed ? 1 : 0;
        return n;
    }

    std::unique_ptr<CTreeModel> m_pTree;
    CGenerator* m_pTrunks = nullptr;
    CGenerator* m_pChildren = nullptr;
};

// Ten children of radius 2.5 compete for a trunk of radius 3. The test needs some that attach and
// some that are refused: if all went one way, the order of attachment would leave no trace in the
// text.
TEST_F(SubDivBranchOnBranch, CrowdedSiblingsAttachInChildOrderWhateverTheThreadCount)
{
    Build(1, 10.0f, 2.5f);
    const std::string strOne = DescribeAttachments();
    EXPECT_GT(CountChildren(false), 0u) << strOne;
    EXPECT_GT(CountChildren(true), 0u) << "the footprints overlap: later siblings are refused\n" << strOne;

    Build(8, 10.0f, 2.5f);
    EXPECT_EQ(strOne, DescribeAttachments()) << "the attachments differ between 1 and 8 threads";
}

TEST_F(SubDivBranchOnBranch, SkinsMatchTheBaselineOnOneAndEightThreads)
{
    Build(1, 2.0f, 1.0f);
    // Without this count the loop below could pass on an empty list.
    ASSERT_EQ(2u, m_pChildren->GetNodes().size());
    EXPECT_EQ(0u, CountChildren(true)) << DescribeAttachments();
    for (CSubDivNode* pChild : NodesInSeedOrder(m_pChildren))
    {
        EXPECT_FALSE(pChild->m_vecBaseRing.empty());
        EXPECT_GT(pChild->m_sBranchSkin.GetVertexCount(), 0u);
    }
    EXPECT_GT(Trunk()->m_sBranchSkin.GetVertexCount(), 0u);
    std::vector<CSubDivNode*> nodes = NodesInSeedOrder(m_pChildren);
    nodes.push_back(Trunk());
    for (const CSubDivNode* pNode : nodes)
        for (const NodeSkin* pSkin : {&pNode->m_sBranchSkin, &pNode->m_sCapSkin})
            EXPECT_EQ("", SkinNormals::BadNormals(*pSkin)) << "seed " << pNode->m_uiSeedId;
    const std::string strOne = DescribeSkins();
    // Read before the second build, so it covers the build on one thread.
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));

    Build(8, 2.0f, 1.0f);
    EXPECT_EQ(strOne, DescribeSkins()) << "the skins differ between 1 and 8 threads";

    const std::string strPath = TestDataPath("subdiv_branch_on_branch_baseline.txt");
    ASSERT_FALSE(strPath.empty());
    // The temporary stream is closed at the end of its statement, so the read below already finds
    // the new text and the comparison still runs.
    if (RewritesBaselines())
        std::ofstream(strPath) << strOne;
    // A missing file leaves the expected text empty, which cannot equal the description, so the
    // test fails and does not pass by default.
    std::ifstream in(strPath);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), strOne);
}
} // namespace
