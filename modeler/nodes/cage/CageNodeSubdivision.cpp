// The cage's subdivision: the queued branches' patches welded into one quad
// control mesh, moved by their offsets, relaxed and displaced, then refined
// by Catmull-Clark subdivision into the branches' skins. The stages are in
// meshing/cage/; the node reads its settings, orders its queue and hands
// the skins over.

#include "nodes/cage/CageNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "meshing/cage/CageBranchOrder.h"
#include "meshing/cage/CageControlRefinement.h"
#include "meshing/cage/CageCornerRecords.h"
#include "meshing/cage/CagePatchWeld.h"
#include "meshing/cage/CageVertexMoves.h"
#include "nodes/cage/CageMeshSettingsReader.h"
#include "nodes/subdiv/SubDivNode.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace
{
// Rank of every node of the subtree in depth-first child-list order.
void RankSubtree(const CNode& node, std::unordered_map<const CNode*, size_t>& ranks)
{
    for (ZelDisplayObject* pChild : node.GetChildren())
    {
        if (const CNode* pNode = CNode::FromObject(pChild))
        {
            // The map's size before the insertion is the next free rank, and a node is ranked
            // before its children. For children A and B, where A has a child A1, the ranks are A
            // 0, A1 1, B 2. The starting node itself gets none.
            ranks.emplace(pNode, ranks.size());
            RankSubtree(*pNode, ranks);
        }
    }
}
} // namespace

// The children finish first, because Subdivide reads the patches of the queued branches. Subdivide
// clears the pending flag, so calling this again doesn't repeat the work unless the flag has been
// set anew.
void CCageNode::FinishGeometry(int nLod, Bone* pRoot)
{
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (CNode* pNode = CNode::FromObject(pChild))
            pNode->FinishGeometry(nLod, pRoot);
    }
    if (m_bSubdivisionPending)
        Subdivide(false);
}

CageControlMesh CCageNode::ControlMesh()
{
    return CageControlMesh{m_vecCageVertices, m_vecCageFaceVertices, m_vecCageFaceBranch, m_vecCageFacePatch,
                           m_vecVertexSums};
}

// Welds, moves and refines in that order, then writes the skins. Level 0, a refinement that isn't
// carried out and a failed one all write the control mesh instead, so each full run ends with
// skins. With bWeldOnly it stops once the vertices have moved: no skin is written, though the
// pending flag is already cleared.
void CCageNode::Subdivide(bool bWeldOnly)
{
    // Without queued branches the pending flag and the last refinement stay as they are.
    if (m_vecBranches.empty())
        return;
    const CageMeshSettings settings = ReadCageMeshSettings(*this);

    m_bSubdivisionPending = false;
    m_sRefinement = CageRefinement::Result();
    // Sorting has to precede the patch list: slot b of that list stands for m_vecBranches[b], and
    // the branch numbers reported later index the same array.
    SortBranchesIntoTreeOrder();
    std::vector<const std::vector<SkinPatch>*> branchPatches(m_vecBranches.size(), nullptr);
    for (size_t b = 0; b < m_vecBranches.size(); ++b)
    {
        // A branch without a node keeps its null entry, so the numbers of the branches after it
        // don't shift.
        if (const CSubDivNode* pBranch = m_vecBranches[b].pNode)
            branchPatches[b] = &pBranch->m_vecPatches;
    }
    CageControlMesh mesh = ControlMesh();
    // The weld also yields the largest relax weight, which the moves need, so the two calls can't
    // be swapped.
    const float fLargestRelaxWeight = WeldCagePatches(branchPatches, mesh);
    MoveCageVertices(settings, fLargestRelaxWeight, mesh);
    if (bWeldOnly)
        return;
    if (settings.m_nLevel == 0)
    {
        WriteBranchSkins(ControlMeshFaces(mesh));
        return;
    }
    try
    {
        std::vector<uint32_t> rejected;
        const CageRefineOutcome outcome = RefineControlMesh(mesh, settings.m_nLevel, m_sRefinement, rejected);
        // Rejected branches are marked before the outcome is looked at, so the marks are set even
        // when the refinement as a whole failed.
        for (uint32_t uiBranch : rejected)
        {
            if (uiBranch < m_vecBranches.size() && m_vecBranches[uiBranch].pNode != nullptr)
                m_vecBranches[uiBranch].pNode->m_bNonManifold = 1;
        }
        // Throwing here sends a reported failure down the same path as a real exception: message,
        // then cage.
        if (outcome == CageRefineOutcome::kFailed)
            throw std::bad_alloc();
        if (outcome == CageRefineOutcome::kRefined)
            WriteBranchSkins(m_sRefinement);
        else
            WriteBranchSkins(ControlMeshFaces(mesh));
    }
    catch (const std::exception&)
    {
        // Whatever a broken refinement left behind is dropped before the fallback, so it isn't
        // kept as a valid result.
        m_sRefinement = CageRefinement::Result();
        ZelPrintf(&GetHostServices(), "<error>Subdivision exception encountered, displaying cage instead.\n");
        WriteBranchSkins(ControlMeshFaces(mesh));
    }
}

void CCageNode::SortBranchesIntoTreeOrder()
{
    std::unordered_map<const CNode*, size_t> ranks;
    ranks.reserve(m_vecBranches.size() * 2);
    RankSubtree(*this, ranks);
    std::vector<size_t> branchRanks(m_vecBranches.size());
    for (size_t b = 0; b < m_vecBranches.size(); ++b)
    {
        const auto it = ranks.find(m_vecBranches[b].pNode);
        // Branches not found below this node, null ones included, get a rank past every real one:
        // with 5 ranked nodes they get 5.
        branchRanks[b] = it != ranks.end() ? it->second : ranks.size();
    }
    // The order must name each branch exactly once, since the records are moved out and a second
    // visit would find an emptied one.
    const std::vector<uint32_t> order = OrderCageBranches(branchRanks);
    std::vector<CageBranchRecord> sorted;
    sorted.reserve(order.size());
    for (uint32_t b : order)
        sorted.push_back(std::move(m_vecBranches[b]));
    m_vecBranches.swap(sorted);
}

// Collects plain per-branch inputs, builds the vertex and index arrays of all branches, then
// copies them into the node skins.
void CCageNode::WriteBranchSkins(const CageRefinement::Result& faces)
{
    std::vector<float> rootWinds(4 * m_vecBranches.size(), 0.0f);
    std::vector<CageBranchSkin*> skins(m_vecBranches.size());
    for (size_t b = 0; b < m_vecBranches.size(); ++b)
    {
        // These pointers lead into m_vecBranches, which must not grow or be reordered until the
        // skins are built.
        skins[b] = &m_vecBranches[b];
        // Branch b owns floats 4b to 4b + 3, so branch 2 starts at 8. A branch without a node
        // keeps zeros.
        if (const CSubDivNode* pBranch = m_vecBranches[b].pNode)
            std::copy(pBranch->m_afRootWind, pBranch->m_afRootWind + 4, &rootWinds[4 * b]);
    }
    BuildCageBranchSkins(faces, m_vecCageFacePatch, rootWinds, skins);

    // Hand-over, one branch per iteration.
    CNodeTreeModel* pModel = GetTreeModel();
    // The model's settings are read once here, ahead of the parallel loop, so all branches are
    // written with the same ones.
    NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    const bool bKeepQuads = pDraw != nullptr && pDraw->GetQuadSubdivision();
    const bool bDropSaved = pModel != nullptr && pModel->DropsSavedAmbientOcclusion();
    const long nRecords = static_cast<long>(m_vecBranches.size());
    CageBranchRecord* pRecords = m_vecBranches.data();
#pragma omp parallel for schedule(static)
    for (long r = 0; r < nRecords; ++r)
    {
        CageBranchRecord& record = pRecords[r];
        if (record.pNode == nullptr)
            continue;
        for (int s = 0; s < 2; ++s)
        {
            if (NodeSkin* pSkin = record.pNode->GetSubdivisionLevel(s))
                WriteCageSkin(record, s, bKeepQuads, bDropSaved, *pSkin);
        }
    }
}
