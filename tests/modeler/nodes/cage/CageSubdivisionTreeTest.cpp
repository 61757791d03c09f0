// The cage's subdivision inside a whole compute: a fixed-seed tree of one
// cage and three branches, checked against a baseline of its skins and for
// equal skins whatever the thread count and the order the branches queued in.

#include "../SkinNormals.h"
#include "BaselineRewrite.h"
#include "../subdiv/SubDivGeneratorSetup.h"
#include "../subdiv/SubDivTestTree.h"

#include "../../generation/FixedSeedClock.h"
#include "TestDataFiles.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "assets/CAssets.h"
#include "assets/SMeshAsset.h"
#include "generation/CGenerator.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// Every float of every vertex and extra, and every index, as bits.
std::string DumpSkinBits(const NodeSkin& skin)
{
    // The counts lead the dump, followed by all vertices, all extras and then the indices. Vertex
    // order matters here, and so does the sign of a zero, unlike in the rounded description below.
    std::ostringstream out;
    const size_t nVertexBytes = skin.GetVertexCount() * (sizeof(NodeSkinVertex) + sizeof(NodeSkinVertexExtra));
    std::string bytes(nVertexBytes, '\0');
    // An empty skin skips the copies, so no vertex pointer is read for it.
    if (skin.GetVertexCount() > 0)
    {
        std::memcpy(&bytes[0], skin.GetVertices(), skin.GetVertexCount() * sizeof(NodeSkinVertex));
        std::memcpy(&bytes[skin.GetVertexCount() * sizeof(NodeSkinVertex)], skin.GetExtras(),
                    skin.GetVertexCount() * sizeof(NodeSkinVertexExtra));
    }
    out << skin.GetVertexCount() << ' ' << skin.GetIndexCount() << ' ' << bytes;
    for (uint32_t i = 0; i < skin.GetIndexCount(); ++i)
        out << ' ' << skin.GetIndex(i);
    return out.str();
}

// A skin as a vertex set: count, quads, and the sorted positions and
// normals rounded (to 1e-4 and 1e-3) and folded into one number.
std::string DescribeVertexSet(const NodeSkin& skin)
{
    // Works on text lines so that rounding absorbs tiny numeric differences and sorting removes
    // the vertex order.
    std::vector<std::string> vertices;
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        const NodeSkinVertex& v = skin.GetVertices()[i];
        char acLine[160];
        // Adding 0.0 turns -0 into +0.
        std::snprintf(acLine, sizeof(acLine), "%.4f %.4f %.4f %.3f %.3f %.3f", v.m_afPosition[0] + 0.0,
                      v.m_afPosition[1] + 0.0, v.m_afPosition[2] + 0.0, v.m_afNormal[0] + 0.0,
                      v.m_afNormal[1] + 0.0, v.m_afNormal[2] + 0.0);
        vertices.push_back(acLine);
    }
    // The digest below depends on the order of its input, so the lines have to be sorted first.
    std::sort(vertices.begin(), vertices.end());
    uint64_t uiDigest = 0xCBF29CE484222325ull;
    for (const std::string& strVertex : vertices)
    {
        for (char c : strVertex)
        {
            uiDigest ^= static_cast<unsigned char>(c);
            uiDigest *= 0x100000001B3ull;
        }
        // The line break goes into the digest too and marks where one vertex ends.
        uiDigest ^= '\n';
        uiDigest *= 0x100000001B3ull;
    }
    std::ostringstream out;
    // Six indices make one quad. Only their count is described, so a change in how vertices are
    // connected would not show here.
    out << skin.GetVertexCount() << " vertices " << skin.GetIndexCount() / 6 << " quads " << std::hex << uiDigest;
    return out.str();
}

// Builds whole trees and keeps the latest one. The generator pointers belong to that tree, so each
// Build replaces them, and nodes taken from an earlier tree must not be used afterwards.
class CageSubdivisionTree : public SubDivTestTree
{
protected:
    ~CageSubdivisionTree() override
    {
#ifdef _OPENMP
        // The OpenMP thread count outlives the test that set it, so it is put back for the tests
        // that follow.
        omp_set_num_threads(omp_get_num_procs());
#endif
    }

    // A fresh tree of one cage with three branches at the level, computed
    // on the thread count.
    void Build(int nLevel, int nThreads, bool bCollection = false)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#endif
        // Has to live until Compute is done. The same clock value in each Build is what makes
        // trees from separate calls comparable.
        FixedSeedClock clock(1765675000u);
        m_pTree = std::make_unique<CTreeModel>();
        m_pCage = CreateGenerator(m_pTree.get(), m_pTree->GetNodeTemplates().Get(CTreeModel::kTemplateCage));
        m_pBranches = CreateGenerator(m_pTree.get(), m_pTree->GetNodeTemplates().Get(CTreeModel::kTemplateSubDiv));
        m_pCage->SetName("Cage");
        m_pBranches->SetName("Branches");
        CreateLink(m_pTree.get(), m_pTree->GetTreeGenerator(), m_pCage);
        CreateLink(m_pTree.get(), m_pCage, m_pBranches);
        // One cage and three branches, which Cage and the tests count on.
        SetAbsoluteCount(m_pCage, 1.0f);
        SetAbsoluteCount(m_pBranches, 3.0f);
        // Branches as thick at the tip as at the base: a tip ring of radius
        // 0 would weld into degenerate quads, which the cage refuses.
        auto* pRadius = dynamic_cast<CSplineProperty*>(m_pBranches->FindProperty("Branch:Absolute radius"));
        ASSERT_NE(nullptr, pRadius);
        pRadius->EnableProfileSpline()->SetPreset(1);
        pRadius->Changed();
        m_pBranches->UpdateProperties();
        m_pCage->FindProperty("Subdivision:Level")->SetInt(nLevel);
        m_pCage->UpdateProperties();
        if (bCollection)
        {
            // The mesh must be flagged as a collection, listed and enabled on the cage before
            // Compute, because the handover happens during the compute.
            CAssets& assets = m_pTree->GetAssets();
            SMeshAsset* pPile = assets.GetMeshAt(assets.AddMesh("Pile", -1));
            pPile->Collection = true;
            m_nCollection = pPile->ID;
            m_pCage->GetAssetReferences().SetMeshList({{"Pile", m_nCollection}});
            m_pCage->GetAssetReferences().EnableCollection(m_nCollection);
        }
        // A failed assertion leaves only this function, so the calling test carries on after it.
        ASSERT_TRUE(m_pTree->GetCompute().Compute());
    }

    // Needs a finished Build: at(0) throws when the generator has no nodes.
    CCageNode* Cage() const { return static_cast<CCageNode*>(m_pCage->GetNodes().at(0)); }

    // Visits the branches by seed and not by queue position, so reversing the queue cannot change
    // the dump by itself.
    std::string DumpBits() const
    {
        std::string strDump;
        for (CSubDivNode* pBranch : BranchesInSeedOrder(m_pBranches))
            strDump += DumpSkinBits(pBranch->m_sBranchSkin) + '\n' + DumpSkinBits(pBranch->m_sCapSkin) + '\n';
        return strDump;
    }

    std::unique_ptr<CTreeModel> m_pTree;
    CGenerator* m_pCage = nullptr;
    CGenerator* m_pBranches = nullptr;
    int m_nCollection = -1;
};

TEST_F(CageSubdivisionTree, SkinsMatchTheBaselineAtLevelsZeroOneAndTwo)
{
    std::ostringstream out;
    for (int nLevel = 0; nLevel <= 2; ++nLevel)
    {
        // A single thread keeps the baseline run apart from threading, which the next test covers.
        Build(nLevel, 1);
        const std::vector<CSubDivNode*> branches = BranchesInSeedOrder(m_pBranches);
        ASSERT_EQ(3u, branches.size());
        for (CSubDivNode* pBranch : branches)
        {
            EXPECT_EQ(0, pBranch->m_bNonManifold);
            for (const NodeSkin* pSkin : {&pBranch->m_sBranchSkin, &pBranch->m_sCapSkin})
                EXPECT_EQ("", SkinNormals::BadNormals(*pSkin)) << "level " << nLevel << " branch " << pBranch->m_uiSeedId;
            // Three levels, three branches and two skins give 18 lines, each naming its level and
            // seed so that a mismatch can be traced to a skin.
            out << "level " << nLevel << " branch " << pBranch->m_uiSeedId << " branch skin "
                << DescribeVertexSet(pBranch->m_sBranchSkin) << '\n';
            out << "level " << nLevel << " branch " << pBranch->m_uiSeedId << " cap skin "
                << DescribeVertexSet(pBranch->m_sCapSkin) << '\n';
        }
    }
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));

    const std::string strPath = TestDataPath("cage_subdivision_baseline.txt");
    ASSERT_FALSE(strPath.empty());
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read back. In this mode the comparison below checks the file against what was just
    // written.
    if (RewritesBaselines())
        std::ofstream(strPath) << out.str();
    std::ifstream in(strPath);
    std::stringstream expected;
    // A baseline that cannot be opened leaves the expected text empty, and the comparison fails.
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), out.str());
}

TEST_F(CageSubdivisionTree, SkinsDoNotDependOnTheThreadCountOrTheQueueOrder)
{
    Build(2, 1);
    const std::string strOne = DumpBits();
    // Guards against an empty comparison: had the cage fallen back to its control quads, the
    // refinement would have no vertices.
    EXPECT_GT(Cage()->m_sRefinement.GetVertexCount(), 0u);

    // The same cage again with its queue reversed.
    std::reverse(Cage()->m_vecBranches.begin(), Cage()->m_vecBranches.end());
    // Same patches, other order: the weld now meets the corners in a different sequence, and the
    // skins must still match bit for bit.
    Cage()->Subdivide(false);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary dumps.
    EXPECT_TRUE(strOne == DumpBits()) << "the skins depend on the order the branches queued in";

    // This replaces the first tree; the dump in strOne is a copy and stays valid.
    Build(2, 8);
    EXPECT_TRUE(strOne == DumpBits()) << "the skins differ between 1 and 8 threads";
}
TEST_F(CageSubdivisionTree, TheWeldedCageIsHandedToTheEnabledCollectionOnceAfterTheFirstPass)
{
    Build(1, 4, true);
    const SMeshAsset* pPile = m_pTree->GetAssets().GetMesh(m_nCollection);
    ASSERT_NE(nullptr, pPile);
    // The bone pass welds the same control mesh again for the skins.
    const CCageNode* pCage = Cage();
    ASSERT_FALSE(pCage->m_vecCageVertices.empty());
    // Equal sizes also show that no second copy was appended to the mesh.
    EXPECT_EQ(pCage->m_vecCageVertices.size(), pPile->Lods[0].Vertices.size());
    // Four corners per quad become six indices: 24 face corners would give 36.
    EXPECT_EQ(pCage->m_vecCageFaceVertices.size() / 4 * 6, pPile->Lods[0].Indices.size());
    ASSERT_NE(nullptr, pCage->m_pCollectionSkin);
    EXPECT_EQ(pCage->m_vecCageVertices.size(), pCage->m_pCollectionSkin->GetVertexCount());
    EXPECT_FALSE(pCage->m_bSubdivisionPending);
    // The handover does not take the place of the skins: the branches are still filled by the bone
    // pass.
    EXPECT_GT(BranchesInSeedOrder(m_pBranches).at(0)->m_sBranchSkin.GetIndexCount(), 0u);
}
} // namespace
