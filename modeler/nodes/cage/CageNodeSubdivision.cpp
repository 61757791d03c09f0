// The cage's subdivision: the queued branches' patches welded into one quad
// control mesh, moved by their offsets, relaxed and displaced, then refined
// by Catmull-Clark subdivision into the branches' skins.

#include "nodes/cage/CageNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodePropertyRecord.h"
#include "meshing/cage/CageWeld.h"
#include "meshing/subdiv/SkinPatch.h"
#include "nodes/subdiv/SubDivNode.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace
{
const int kRelaxIterations = 10;

bool IsZero(const float af[3])
{
    return af[0] == 0.0f && af[1] == 0.0f && af[2] == 0.0f;
}

// Rank of every node of the subtree in depth-first child-list order.
void RankSubtree(const CNode& node, std::unordered_map<const CNode*, size_t>& ranks)
{
    for (ZelDisplayObject* pChild : node.GetChildren())
    {
        if (const CNode* pNode = dynamic_cast<const CNode*>(pChild))
        {
            ranks.emplace(pNode, ranks.size());
            RankSubtree(*pNode, ranks);
        }
    }
}

// A quad whose edges cannot join the faces accepted before it: a missing or
// repeated vertex, or a directed edge that exists already (an edge used
// twice in one direction, or by a third face).
bool IsRejected(const int32_t* pQuad, size_t nVertices, const std::unordered_set<uint64_t>& edges)
{
    for (int k = 0; k < 4; ++k)
    {
        if (pQuad[k] < 0 || static_cast<size_t>(pQuad[k]) >= nVertices)
            return true;
        for (int j = 0; j < k; ++j)
        {
            if (pQuad[j] == pQuad[k])
                return true;
        }
    }
    for (int k = 0; k < 4; ++k)
    {
        const uint64_t uiFrom = static_cast<uint32_t>(pQuad[k]);
        const uint64_t uiTo = static_cast<uint32_t>(pQuad[(k + 1) % 4]);
        if (edges.count((uiFrom << 32) | uiTo) != 0)
            return true;
    }
    return false;
}
} // namespace

void CCageNode::FinishGeometry(int nLod, Bone* pRoot)
{
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (CNode* pNode = dynamic_cast<CNode*>(pChild))
            pNode->FinishGeometry(nLod, pRoot);
    }
    if (m_bSubdivisionPending)
        Subdivide(false);
}

void CCageNode::Subdivide(bool bWeldOnly)
{
    if (m_vecBranches.empty())
        return;
    const NodePropertyRecord* pLevel = GetPropertyRecord(kSubdivisionLevel);
    int nLevel = pLevel != nullptr ? pLevel->GetInt() : 0;
    const ModelComputeState* pState = GetModelComputeState();
    HostServices& host = GetHostServices();
    if (pState != nullptr && pState->m_bDegradingInteractively && host.IsInteractiveDrag())
        nLevel = 0;
    nLevel = std::max(nLevel, 0);

    m_bSubdivisionPending = false;
    m_sRefinement = CageRefinement::Result();
    SortBranchesIntoTreeOrder();
    const float fLargestRelaxWeight = WeldPatches();
    MoveCageVertices(fLargestRelaxWeight);
    if (bWeldOnly)
        return;
    if (nLevel == 0)
        BuildSkinsFromCage();
    else
        RefineCage(nLevel);
}

void CCageNode::SortBranchesIntoTreeOrder()
{
    // Branches queue themselves from the compute's workers in any order.
    std::unordered_map<const CNode*, size_t> ranks;
    ranks.reserve(m_vecBranches.size() * 2);
    RankSubtree(*this, ranks);
    auto rankOf = [&](const CageBranchRecord& record) {
        const auto it = ranks.find(record.pNode);
        return it != ranks.end() ? it->second : ranks.size();
    };
    std::stable_sort(m_vecBranches.begin(), m_vecBranches.end(),
                     [&](const CageBranchRecord& a, const CageBranchRecord& b) { return rankOf(a) < rankOf(b); });
}

float CCageNode::WeldPatches()
{
    m_vecCageFaceVertices.clear();
    m_vecCageVertices.clear();
    m_vecCageFaceBranch.clear();
    m_vecCageFacePatch.clear();
    m_vecVertexSums.clear();

    size_t nPatches = 0;
    for (const CageBranchRecord& record : m_vecBranches)
        nPatches += record.pNode != nullptr ? record.pNode->m_vecPatches.size() : 0;
    CageWeld weld;
    weld.Reserve(nPatches * 2);
    m_vecCageFaceVertices.reserve(nPatches * 4);
    m_vecCageFaceBranch.reserve(nPatches);
    m_vecCageFacePatch.reserve(nPatches);
    m_vecVertexSums.reserve(nPatches * 2);

    float fLargest = 0.0f;
    for (size_t b = 0; b < m_vecBranches.size(); ++b)
    {
        CSubDivNode* pBranch = m_vecBranches[b].pNode;
        if (pBranch == nullptr)
            continue;
        for (SkinPatch& patch : pBranch->m_vecPatches)
        {
            if (patch.m_bActive == 0)
                continue;
            for (const SkinPatchCorner& corner : patch.m_aCorners)
            {
                bool bAdded = false;
                const uint32_t uiVertex = weld.FindOrAdd(ZelVector3::Load(corner.m_afPosition), bAdded);
                if (bAdded)
                {
                    m_vecVertexSums.emplace_back();
                    m_vecVertexSums.back().m_fRelax = corner.m_fRelaxWeight;
                    fLargest = std::max(fLargest, corner.m_fRelaxWeight);
                }
                else
                    m_vecVertexSums[uiVertex].m_fRelax =
                        std::min(m_vecVertexSums[uiVertex].m_fRelax, corner.m_fRelaxWeight);
                VertexSums& sums = m_vecVertexSums[uiVertex];
                sums.m_vDisplacement += ZelVector3::Load(corner.m_afDisplacement);
                ++sums.m_nDisplacements;
                if (!IsZero(corner.m_afAuxOffset))
                {
                    sums.m_vOffset += ZelVector3::Load(corner.m_afAuxOffset);
                    ++sums.m_nOffsets;
                }
                m_vecCageFaceVertices.push_back(static_cast<int32_t>(uiVertex));
            }
            m_vecCageFaceBranch.push_back(static_cast<uint32_t>(b));
            m_vecCageFacePatch.push_back(&patch);
        }
    }
    m_vecCageVertices.swap(weld.GetPositions());
    return fLargest;
}

void CCageNode::MoveCageVertices(float fLargestRelaxWeight)
{
    const long n = static_cast<long>(m_vecCageVertices.size());
    ZelVector3* pPositions = m_vecCageVertices.data();
    VertexSums* pSums = m_vecVertexSums.data();

#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i)
    {
        if (pSums[i].m_nOffsets > 0)
            pPositions[i] += pSums[i].m_vOffset / static_cast<float>(pSums[i].m_nOffsets);
    }

    const NodePropertyRecord* pRelax = GetPropertyRecord(kSubdivisionRelax);
    if (fLargestRelaxWeight > 0.0f && pRelax != nullptr)
    {
        for (long i = 0; i < n; ++i)
            pSums[i].m_fRelax = pRelax->EvaluateProfile(GetHostServices(), pSums[i].m_fRelax / fLargestRelaxWeight);
    }

    const float fRelax = pRelax != nullptr ? pRelax->GetFloat() : 0.0f;
    if (fRelax > 0.0f && n > 0)
    {
        // Neighbour sets as sorted, unique (vertex, neighbour) pairs.
        const size_t nQuads = m_vecCageFaceVertices.size() / 4;
        std::vector<uint64_t> pairs;
        pairs.reserve(nQuads * 8);
        for (size_t q = 0; q < nQuads; ++q)
        {
            const int32_t* p = &m_vecCageFaceVertices[4 * q];
            for (int k = 0; k < 4; ++k)
            {
                const uint64_t uiVertex = static_cast<uint32_t>(p[k]);
                pairs.push_back((uiVertex << 32) | static_cast<uint32_t>(p[(k + 1) % 4]));
                pairs.push_back((uiVertex << 32) | static_cast<uint32_t>(p[(k + 3) % 4]));
            }
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        std::vector<uint32_t> first(static_cast<size_t>(n) + 1, 0);
        for (uint64_t uiPair : pairs)
            ++first[static_cast<size_t>(uiPair >> 32) + 1];
        for (size_t i = 1; i < first.size(); ++i)
            first[i] += first[i - 1];
        const uint64_t* pPairs = pairs.data();
        const uint32_t* pFirst = first.data();

        std::vector<ZelVector3> averages(static_cast<size_t>(n));
        ZelVector3* pAverages = averages.data();
        for (int nIteration = 0; nIteration < kRelaxIterations; ++nIteration)
        {
            // Every average from the positions as they stand, then every move.
#pragma omp parallel for schedule(static)
            for (long i = 0; i < n; ++i)
            {
                ZelVector3 vSum;
                const uint32_t uiEnd = pFirst[i + 1];
                for (uint32_t j = pFirst[i]; j < uiEnd; ++j)
                    vSum += pPositions[static_cast<uint32_t>(pPairs[j])];
                const uint32_t uiCount = uiEnd - pFirst[i];
                pAverages[i] = uiCount > 0 ? vSum / static_cast<float>(uiCount) : pPositions[i];
            }
#pragma omp parallel for schedule(static)
            for (long i = 0; i < n; ++i)
                pPositions[i] += (pAverages[i] - pPositions[i]) * (fRelax * pSums[i].m_fRelax);
        }
    }

#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i)
        pPositions[i] += pSums[i].m_vDisplacement / static_cast<float>(std::max(pSums[i].m_nDisplacements, 1));
}

void CCageNode::RefineCage(int nLevel)
{
    const size_t nQuads = m_vecCageFaceVertices.size() / 4;
    try
    {
        // Accepted quads in order, with their corners' face-varying records.
        std::unordered_set<uint64_t> edges;
        edges.reserve(nQuads * 4);
        std::vector<int32_t> faceVertices;
        std::vector<float> records;
        faceVertices.reserve(nQuads * 4);
        records.reserve(nQuads * 4 * CageRefinement::kChannels);
        bool bRejected = false;
        for (size_t q = 0; q < nQuads; ++q)
        {
            const int32_t* pQuad = &m_vecCageFaceVertices[4 * q];
            if (IsRejected(pQuad, m_vecCageVertices.size(), edges))
            {
                if (CSubDivNode* pBranch = m_vecBranches[m_vecCageFaceBranch[q]].pNode)
                    pBranch->m_bNonManifold = 1;
                bRejected = true;
                continue;
            }
            for (int k = 0; k < 4; ++k)
            {
                const uint64_t uiFrom = static_cast<uint32_t>(pQuad[k]);
                edges.insert((uiFrom << 32) | static_cast<uint32_t>(pQuad[(k + 1) % 4]));
                faceVertices.push_back(pQuad[k]);
            }
            const SkinPatch& patch = *m_vecCageFacePatch[q];
            for (int k = 0; k < 4; ++k)
            {
                const SkinPatchCorner& corner = patch.m_aCorners[k];
                const float afRecord[CageRefinement::kChannels] = {
                    static_cast<float>(m_vecCageFaceBranch[q]),
                    static_cast<float>(q),
                    k < 2 ? 1.0f : 0.0f,
                    corner.m_afBaseTexCoord[0],
                    corner.m_afBaseTexCoord[1],
                    corner.m_afDetailTexCoord[0],
                    corner.m_afDetailTexCoord[1],
                    corner.m_afBlendTexCoord[0],
                    corner.m_afBlendTexCoord[1],
                    corner.m_fBlendWeight,
                    corner.m_afWindPair[0],
                    corner.m_afWindPair[1]};
                records.insert(records.end(), afRecord, afRecord + CageRefinement::kChannels);
            }
        }
        if (bRejected)
        {
            BuildSkinsFromCage();
            return;
        }
        if (!CageRefinement::Refine(m_vecCageVertices, faceVertices, records, nLevel, m_sRefinement))
            throw std::bad_alloc();
        BuildSkinsFromRefinement();
    }
    catch (const std::exception&)
    {
        m_sRefinement = CageRefinement::Result();
        ZelPrintf(&GetHostServices(), "<error>Subdivision exception encountered, displaying cage instead.\n");
        BuildSkinsFromCage();
    }
}
