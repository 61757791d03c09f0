// A drawn subdivision branch inside a whole compute: a fixed-seed tree of
// one cage and two branches, both turned hand drawn and given the same fixed
// control points, checked against a baseline of their skeletons and refined
// skins and for equal results on 1 and 8 threads.

#include "../SkinNormals.h"
#include "BaselineRewrite.h"
#include "SubDivGeneratorSetup.h"
#include "SubDivTestTree.h"

#include "../../generation/FixedSeedClock.h"
#include "TestDataFiles.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "forces/CControlPoint.h"
#include "generation/CGenerator.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeSkin.h"
#include "nodes/SpineHandDrawnRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// An S in the start frame's XZ plane that leaves the plane at its end: two
// Bezier segments, anchor, handle, handle, anchor, ...
const std::vector<ZelVector3> kDrawnPoints = {
    ZelVector3(0.0f, 0.0f, 0.0f),   ZelVector3(0.0f, 0.0f, 1.5f),  ZelVector3(1.5f, 0.0f, 1.5f),
    ZelVector3(1.5f, 0.0f, 3.0f),   ZelVector3(1.5f, 0.0f, 4.5f),  ZelVector3(0.0f, 1.0f, 4.5f),
    ZelVector3(0.0f, 1.0f, 6.0f),
};

// Four decimals; adding 0.0 turns -0 into +0.
std::string Rounded(float f)
{
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%.4f", f + 0.0);
    return acText;
}

// Every float of the skeleton and of both skins, and every index, as bits.
std::string DumpBits(const CSubDivNode& branch)
{
    std::string bytes;
    auto append = [&bytes](const void* pData, size_t nBytes) {
        bytes.append(static_cast<const char*>(pData), nBytes);
    };
    for (const SpineVertex& point : branch.m_vecSkeleton)
    {
        append(&point.m_vPosition, sizeof(point.m_vPosition));
        append(point.m_mFrame.m_af, sizeof(point.m_mFrame.m_af));
    }
    for (const NodeSkin* pSkin : {&branch.m_sBranchSkin, &branch.m_sCapSkin})
    {
        append(pSkin->GetVertices(), pSkin->GetVertexCount() * sizeof(NodeSkinVertex));
        append(pSkin->GetExtras(), pSkin->GetVertexCount() * sizeof(NodeSkinVertexExtra));
        for (uint32_t i = 0; i < pSkin->GetIndexCount(); ++i)
        {
            const uint32_t uiIndex = pSkin->GetIndex(i);
            append(&uiIndex, sizeof(uiIndex));
        }
    }
    return bytes;
}

// A skin as a vertex set: count, quads, and the sorted positions and
// normals rounded (to 1e-4 and 1e-3) and folded into one number.
std::string DescribeVertexSet(const NodeSkin& skin)
{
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
    std::sort(vertices.begin(), vertices.end());
    uint64_t uiDigest = 0xCBF29CE484222325ull;
    for (const std::string& strVertex : vertices)
    {
        for (char c : strVertex + '\n')
        {
            uiDigest ^= static_cast<unsigned char>(c);
            uiDigest *= 0x100000001B3ull;
        }
    }
    std::ostringstream out;
    out << skin.GetVertexCount() << " vertices " << skin.GetIndexCount() / 6 << " quads " << std::hex << uiDigest;
    return out.str();
}

class SubDivHandDrawnBaseline : public SubDivTestTree
{
protected:
    ~SubDivHandDrawnBaseline() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs());
#endif
    }

    // A fresh tree of one cage with two branches, computed, turned hand
    // drawn with the fixed control points and computed again on the thread
    // count.
    void Build(int nThreads)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#endif
        FixedSeedClock clock(1765675000u);
        m_pTree = std::make_unique<CTreeModel>();
        m_pCage = CreateGenerator(m_pTree.get(), m_pTree->GetNodeTemplates().Get(CTreeModel::kTemplateCage));
        m_pBranches = CreateGenerator(m_pTree.get(), m_pTree->GetNodeTemplates().Get(CTreeModel::kTemplateSubDiv));
        m_pCage->SetName("Cage");
        m_pBranches->SetName("Branches");
        CreateLink(m_pTree.get(), m_pTree->GetTreeGenerator(), m_pCage);
        CreateLink(m_pTree.get(), m_pCage, m_pBranches);
        SetAbsoluteCount(m_pCage, 1.0f);
        SetAbsoluteCount(m_pBranches, 2.0f);
        // Branches as thick at the tip as at the base: a tip ring of radius
        // 0 would weld into degenerate quads, which the cage refuses.
        auto* pRadius = dynamic_cast<CSplineProperty*>(m_pBranches->FindProperty("Branch:Absolute radius"));
        ASSERT_NE(nullptr, pRadius);
        pRadius->EnableProfileSpline()->SetPreset(1);
        pRadius->Changed();
        m_pBranches->UpdateProperties();
        m_pCage->FindProperty("Subdivision:Level")->SetInt(1);
        m_pCage->UpdateProperties();
        ASSERT_TRUE(m_pTree->GetCompute().Compute());

        m_pTree->GetEditTools().ToggleHandDrawn(m_pBranches);
        ASSERT_TRUE(m_pBranches->IsHandDrawn());
        for (CSubDivNode* pBranch : BranchesInSeedOrder(m_pBranches))
        {
            ASSERT_NE(nullptr, pBranch->m_pHandDrawn);
            pBranch->m_pHandDrawn->m_vTransformedControlPoints = kDrawnPoints;
            pBranch->m_pHandDrawn->m_vControlPointOffsets.clear();
            pBranch->MarkDirty();
        }
        ASSERT_TRUE(m_pTree->GetCompute().Compute());
    }

    CCageNode* Cage() const { return static_cast<CCageNode*>(m_pCage->GetNodes().at(0)); }

    std::unique_ptr<CTreeModel> m_pTree;
    CGenerator* m_pCage = nullptr;
    CGenerator* m_pBranches = nullptr;
};

TEST_F(SubDivHandDrawnBaseline, SkeletonsAndSkinsMatchTheBaseline)
{
    Build(1);
    const std::vector<CSubDivNode*> branches = BranchesInSeedOrder(m_pBranches);
    ASSERT_EQ(2u, branches.size());
    std::ostringstream out;
    for (CSubDivNode* pBranch : branches)
    {
        ASSERT_NE(nullptr, pBranch->m_pDrawnPath) << "built from the drawing";
        EXPECT_EQ(0, pBranch->m_bNonManifold);
        EXPECT_EQ(0, pBranch->m_bAttachFailed);
        EXPECT_GT(pBranch->m_sBranchSkin.GetIndexCount(), 0u);
        for (const NodeSkin* pSkin : {&pBranch->m_sBranchSkin, &pBranch->m_sCapSkin})
            EXPECT_EQ("", SkinNormals::BadNormals(*pSkin)) << "branch " << pBranch->m_uiSeedId;
        out << "branch " << pBranch->m_uiSeedId << " length " << Rounded(pBranch->m_fLength) << '\n';
        for (const SpineVertex& point : pBranch->m_vecSkeleton)
        {
            out << "  " << Rounded(point.m_vPosition.x) << ' ' << Rounded(point.m_vPosition.y) << ' '
                << Rounded(point.m_vPosition.z) << '\n';
        }
        out << "  branch skin " << DescribeVertexSet(pBranch->m_sBranchSkin) << '\n';
        out << "  cap skin " << DescribeVertexSet(pBranch->m_sCapSkin) << '\n';
    }
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();

    const std::string strPath = TestDataPath("hand_drawn_subdivision_baseline.txt");
    ASSERT_FALSE(strPath.empty());
    if (RewritesBaselines())
        std::ofstream(strPath) << out.str();
    std::ifstream in(strPath);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), out.str());
}

TEST_F(SubDivHandDrawnBaseline, SwitchingABranchBackKeepsEverySkin)
{
    Build(1);
    const std::vector<CSubDivNode*> branches = BranchesInSeedOrder(m_pBranches);
    ASSERT_EQ(2u, branches.size());
    const std::vector<SpineVertex> drawn = branches[0]->m_vecSkeleton;
    const std::string strOther = DumpBits(*branches[1]);

    // The cage queues and refines all its branches together: the switch
    // recomputes it, the drawn sibling included.
    m_pTree->GetEditTools().SetNodeHandDrawn(branches[0], true, false, false);
    ASSERT_TRUE(m_pTree->GetCompute().Compute());
    EXPECT_EQ(nullptr, branches[0]->m_pHandDrawn);
    EXPECT_EQ(nullptr, branches[0]->m_pDrawnPath);
    EXPECT_EQ(2u, Cage()->m_vecBranches.size()) << "each branch queued once";
    for (CSubDivNode* pBranch : branches)
        EXPECT_GT(pBranch->m_sBranchSkin.GetIndexCount(), 0u) << pBranch->m_uiSeedId;
    EXPECT_NE(drawn.back().m_vPosition.z, branches[0]->m_vecSkeleton.back().m_vPosition.z) << "grown again";
    EXPECT_NE(nullptr, branches[1]->m_pHandDrawn);
    EXPECT_TRUE(strOther == DumpBits(*branches[1])) << "the drawn sibling is rebuilt as it was";
}

TEST_F(SubDivHandDrawnBaseline, OneThreadAndEightGiveTheSameBits)
{
    Build(1);
    std::string strOne;
    for (CSubDivNode* pBranch : BranchesInSeedOrder(m_pBranches))
        strOne += DumpBits(*pBranch);
    ASSERT_FALSE(strOne.empty());

    Build(8);
    std::string strEight;
    for (CSubDivNode* pBranch : BranchesInSeedOrder(m_pBranches))
        strEight += DumpBits(*pBranch);
    EXPECT_TRUE(strOne == strEight) << "the drawn branches differ between 1 and 8 threads";
}
// --- control-point edits in a whole compute --------------------------------------------------------

ZelVector3 SkinCentre(const NodeSkin& skin)
{
    ZelVector3 vSum;
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        const float* p = skin.GetVertices()[i].m_afPosition;
        vSum += ZelVector3(p[0], p[1], p[2]);
    }
    return skin.GetVertexCount() > 0 ? vSum * (1.0f / static_cast<float>(skin.GetVertexCount())) : vSum;
}

float DistanceToSkeleton(const CSubDivNode& branch, const ZelVector3& vPoint)
{
    float fClosest = FLT_MAX;
    for (const SpineVertex& point : branch.m_vecSkeleton)
        fClosest = std::min(fClosest, Distance(point.m_vPosition, vPoint));
    return fClosest;
}

// The drawn tree of the fixture; the control points of a compute are placed
// without marking anything for the next one.
class SubDivHandDrawnEditing : public SubDivHandDrawnBaseline
{
protected:
    void SetUp() override
    {
        SubDivHandDrawnBaseline::SetUp();
        // The model lists control points only while a view is active.
        m_app.m_pActiveDisplaySystem = &m_view;
        Build(1);
        m_branches = BranchesInSeedOrder(m_pBranches);
        ASSERT_EQ(2u, m_branches.size());
        // A selected branch shows its control points; later computes place
        // them again.
        m_branches[0]->SetSelected(true);
        m_branches[0]->GetHandDrawnEditing().CreateControlPointObjects();
        m_pTree->GetCompute().ClearComputeRequest();
        ExpectPlacedCleanly("the first placement");
        m_branches[0]->GetHandDrawnEditing().MarkDrawingDirty();
        ASSERT_TRUE(m_pTree->GetCompute().Compute());
        ExpectPlacedCleanly("the compute of the selected branch");
        ASSERT_EQ(7u, m_branches[0]->m_pDrawnPath->m_vManipulators.size()) << "placed by the compute";
    }

    CControlPoint* ControlPoint(size_t nIndex) const
    {
        const std::vector<CControlPoint*>& points = m_branches[0]->m_pDrawnPath->m_vManipulators;
        return nIndex < points.size() ? points[nIndex] : nullptr;
    }

    void ExpectPlacedCleanly(const char* pWhen) const
    {
        SCOPED_TRACE(pWhen);
        EXPECT_FALSE(m_pTree->GetCompute().IsComputeRequested());
        EXPECT_EQ(0, Cage()->Flags().GetStateFlags() & kAllDirty);
        for (const CSubDivNode* pBranch : m_branches)
            EXPECT_EQ(0, pBranch->Flags().GetStateFlags() & kAllDirty) << pBranch->m_uiSeedId;
    }

    // Each branch queued once in the cage and refined into a skin.
    void ExpectEveryBranchRefined() const
    {
        EXPECT_EQ(2u, Cage()->m_vecBranches.size()) << "each branch queued once";
        for (const CSubDivNode* pBranch : m_branches)
        {
            EXPECT_GT(pBranch->m_sBranchSkin.GetIndexCount(), 0u) << pBranch->m_uiSeedId;
            EXPECT_EQ(0, pBranch->m_bNonManifold) << pBranch->m_uiSeedId;
        }
    }

    void TearDown() override
    {
        m_pTree.reset();
        m_app.m_pActiveDisplaySystem = nullptr;
    }

    RecordingDisplaySystem m_view;
    std::vector<CSubDivNode*> m_branches;
};

TEST_F(SubDivHandDrawnEditing, ADraggedControlPointRefinesTheWholeCageAndTheSkinFollows)
{
    // The middle knot, pulled sideways across the drawing.
    CControlPoint* pKnot = ControlPoint(3);
    ASSERT_NE(nullptr, pKnot);
    ASSERT_EQ(CControlPoint::kPoint, pKnot->GetKind());
    const ZelVector3 vStep(0.0f, 1.0f, 0.0f);
    const ZelVector3 vTarget = pKnot->GetTranslation() + vStep;
    const ZelVector3 vCentre = SkinCentre(m_branches[0]->m_sBranchSkin);
    const float fBefore = DistanceToSkeleton(*m_branches[0], vTarget);

    pKnot->SetTranslation(vTarget);
    EXPECT_TRUE(Cage()->Flags().IsSkeletonDirty()) << "the cage refines its branches together";
    ASSERT_TRUE(m_pTree->GetCompute().Compute());

    ExpectEveryBranchRefined();
    const float fAfter = DistanceToSkeleton(*m_branches[0], vTarget);
    EXPECT_LT(fAfter, 0.25f * fBefore) << "the skeleton passes the dragged knot";
    EXPECT_GT(Dot(SkinCentre(m_branches[0]->m_sBranchSkin) - vCentre, vStep), 0.05f) << "the skin follows";
    ExpectPlacedCleanly("the compute after the drag");
}

TEST_F(SubDivHandDrawnEditing, AnInsertedOrDeletedControlPointRefinesTheWholeCage)
{
    CControlPoint* pKnot = ControlPoint(3);
    ASSERT_NE(nullptr, pKnot);
    pKnot->SetSelected(true);
    pKnot->UpdateProperties();
    ZelProperty* pAdd = pKnot->FindProperty("Add Control Point:After");
    ASSERT_NE(nullptr, pAdd);
    pAdd->SetBool(false);
    pAdd->SetBool(true);
    ASSERT_TRUE(m_pTree->GetCompute().Compute());
    ASSERT_EQ(10u, m_branches[0]->m_pHandDrawn->m_vTransformedControlPoints.size());
    // The insertion itself lands at the start of that compute and asks for
    // the next one.
    if (m_pTree->GetCompute().IsComputeRequested())
    {
        ASSERT_TRUE(m_pTree->GetCompute().Compute());
    }
    ExpectEveryBranchRefined();
    ExpectPlacedCleanly("the compute after the insertion");
    // The new points, as the next frame makes them.
    m_branches[0]->GetHandDrawnEditing().CreateControlPointObjects();
    ExpectPlacedCleanly("placing the new points");

    m_pTree->GetEditTools().SelectAll(false);
    ASSERT_NE(nullptr, ControlPoint(3));
    ControlPoint(3)->SetSelected(true);
    m_pTree->DeleteSelection();
    ASSERT_EQ(7u, m_branches[0]->m_pHandDrawn->m_vTransformedControlPoints.size());
    EXPECT_TRUE(Cage()->Flags().IsSkeletonDirty());
    ASSERT_TRUE(m_pTree->GetCompute().Compute());
    ExpectEveryBranchRefined();
    ExpectPlacedCleanly("the compute after the deletion");
}
} // namespace
