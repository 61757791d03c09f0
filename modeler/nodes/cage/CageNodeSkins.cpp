// The branch skins a cage writes from its welded or refined quads: per
// vertex and surface a normal and a tangent sum, one skin vertex per
// distinct corner of each branch surface, and the quads.

#include "nodes/cage/CageNode.h"

#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "node/TruncateToInt.h"
#include "meshing/subdiv/SkinPatch.h"
#include "nodes/subdiv/SubDivNode.h"

#include <algorithm>
#include <cstring>

namespace
{
// Channels of a face-varying record.
enum Channel
{
    kBranch = 0,
    kQuad = 1,
    kRing = 2,
    kBaseU = 3,
    kDetailU = 5,
    // Blend U, V and weight (7, 8, 9) must stay adjacent, because BuildBranchSkins copies all
    // three with one memcpy.
    kBlendU = 7,
    kBlendWeight = 9,
    kWindX = 10,
    kWindZ = 11
};

// The integer a channel carries (stored as a float, maybe a little off
// after refinement).
size_t ChannelIndex(float f)
{
    // Adding a half before truncating rounds to the nearest index: 2.9999 becomes 3.4999 and gives
    // 3. Negative values give 0, so the result can't wrap to a huge size_t.
    return static_cast<size_t>(std::max(TruncateToInt32(static_cast<double>(f) + 0.5), 0));
}

// A zero vector comes back unchanged instead of being divided by zero, so a degenerate quad adds
// nothing to a normal sum.
ZelVector3 Normalized(const ZelVector3& v)
{
    const float fLength2 = LengthSquared(v);
    return fLength2 != 0.0f ? v / std::sqrt(fLength2) : v;
}

// Per vertex: the normal of surfaces 0 and 1, then their tangent sums.
struct FrameSums
{
    ZelVector3 m_av[4];
};
} // namespace

// Lays the unrefined control mesh out as the refinement does its result, with one record of
// kChannels floats per quad corner, so that both go through BuildBranchSkins.
void CCageNode::BuildSkinsFromCage()
{
    const size_t nQuads = m_vecCageFaceVertices.size() / 4;
    std::vector<float> records(nQuads * 4 * CageRefinement::kChannels);
    for (size_t q = 0; q < nQuads; ++q)
    {
        const SkinPatch& patch = *m_vecCageFacePatch[q];
        for (int k = 0; k < 4; ++k)
        {
            const SkinPatchCorner& corner = patch.m_aCorners[k];
            // Corner k of quad q has record 4q + k: corner 1 of quad 2 is record 9.
            float* p = &records[(4 * q + static_cast<size_t>(k)) * CageRefinement::kChannels];
            p[kBranch] = static_cast<float>(m_vecCageFaceBranch[q]);
            p[kQuad] = static_cast<float>(q);
            // Corners 0 and 1 lie on one edge of the patch and 2 and 3 on the opposite one.
            // BuildBranchSkins takes both the tangent direction and the bone from this value.
            p[kRing] = k < 2 ? 1.0f : 0.0f;
            std::memcpy(p + kBaseU, corner.m_afBaseTexCoord, 2 * sizeof(float));
            std::memcpy(p + kDetailU, corner.m_afDetailTexCoord, 2 * sizeof(float));
            std::memcpy(p + kBlendU, corner.m_afBlendTexCoord, 2 * sizeof(float));
            p[kBlendWeight] = corner.m_fBlendWeight;
            std::memcpy(p + kWindX, corner.m_afWindPair, 2 * sizeof(float));
        }
    }
    std::vector<float> positions(m_vecCageVertices.size() * 3);
    for (size_t i = 0; i < m_vecCageVertices.size(); ++i)
        m_vecCageVertices[i].Store(&positions[3 * i]);
    BuildBranchSkins(positions.data(), m_vecCageVertices.size(), records, m_vecCageFaceVertices);
}

// The refined records still name their control quad, so m_vecCageFacePatch must hold the same
// control mesh that was refined.
void CCageNode::BuildSkinsFromRefinement()
{
    BuildBranchSkins(m_sRefinement.m_vPositions.data(), m_sRefinement.GetVertexCount(), m_sRefinement.m_vFaceVarying,
                     m_sRefinement.m_vFaceVertices);
}

// Frames are summed over the whole mesh before any skin vertex is written. Branches that meet at a
// welded vertex therefore get the same normal there for the same surface, and no seam shows in the
// shading.
void CCageNode::BuildBranchSkins(const float* pPositions, size_t nVertices, const std::vector<float>& faceVarying,
                                 const std::vector<int32_t>& faceVertices)
{
    const int C = CageRefinement::kChannels;
    // The shorter array sets the count, and an incomplete last quad is dropped: 10 vertex indices
    // give 2 quads.
    const size_t nQuads = std::min(faceVertices.size() / 4, faceVarying.size() / (4 * static_cast<size_t>(C)));
    auto position = [&](int32_t i) { return ZelVector3::Load(pPositions + 3 * static_cast<size_t>(i)); };
    // The control patch a record came from, or null for a record that names none.
    auto patchOf = [&](const float* pRecord) -> const SkinPatch* {
        const size_t nQuad = ChannelIndex(pRecord[kQuad]);
        return nQuad < m_vecCageFacePatch.size() ? m_vecCageFacePatch[nQuad] : nullptr;
    };
    // Any surface number but 1 counts as 0, which keeps the index inside the two-slot arrays.
    auto surfaceOf = [](const SkinPatch& patch) { return patch.m_iSurface == 1 ? 1 : 0; };
    // One bad corner index drops the whole quad. Patch and branch are looked up from the first
    // corner only, so the four corners of a quad must carry the same quad and branch numbers.
    auto isUsable = [&](size_t q) {
        for (int k = 0; k < 4; ++k)
        {
            const int32_t i = faceVertices[4 * q + static_cast<size_t>(k)];
            if (i < 0 || static_cast<size_t>(i) >= nVertices)
                return false;
        }
        const float* pRecord = &faceVarying[4 * q * static_cast<size_t>(C)];
        return patchOf(pRecord) != nullptr && ChannelIndex(pRecord[kBranch]) < m_vecBranches.size();
    };

    // 1. Frame sums.
    std::vector<FrameSums> sums(nVertices);
    for (size_t q = 0; q < nQuads; ++q)
    {
        if (!isUsable(q))
            continue;
        const int32_t* i = &faceVertices[4 * q];
        const float* F = &faceVarying[4 * q * static_cast<size_t>(C)];
        const int s = surfaceOf(*patchOf(F));
        // The cross product of the diagonals gives a normal even for a quad that isn't flat. For
        // the unit square (0,0), (1,0), (1,1), (0,1) it is (0,0,2), normalised to (0,0,1), so each
        // quad counts equally whatever its area.
        const ZelVector3 vDiagonal02 = position(i[0]) - position(i[2]);
        const ZelVector3 vDiagonal13 = position(i[1]) - position(i[3]);
        const ZelVector3 vNormal = Normalized(Cross(vDiagonal02, vDiagonal13));
        const float t0 = F[kRing], t1 = F[C + kRing], t2 = F[2 * C + kRing], t3 = F[3 * C + kRing];
        // With ring values 1,1,0,0 this is (p1 - p0) + (p2 - p3), the direction along the ring. A
        // quad that starts one corner later has 1,0,0,1 and gives (p0 - p3) + (p1 - p2), which is
        // again along the ring, so the corner order after refinement doesn't matter. Unlike the
        // normal it keeps its length, so larger quads weigh more.
        const ZelVector3 vDirection = (t0 - t2) * vDiagonal13 - (t1 - t3) * vDiagonal02;
        for (int k = 0; k < 4; ++k)
        {
            FrameSums& vertex = sums[static_cast<size_t>(i[k])];
            vertex.m_av[s] += vNormal;
            vertex.m_av[2 + s] += vDirection;
        }
    }

    // 2. Normalise.
    const long nCount = static_cast<long>(nVertices);
    // Each iteration changes only its own vertex, so this loop can run in parallel. The summing
    // above can't do so in this form, as neighbouring quads add to the same vertices.
    FrameSums* pSums = sums.data();
#pragma omp parallel for schedule(static)
    for (long v = 0; v < nCount; ++v)
    {
        for (ZelVector3& vSum : pSums[v].m_av)
            vSum = Normalized(vSum);
    }

    // 3. One skin vertex per distinct corner of each branch surface.
    for (CageBranchRecord& record : m_vecBranches)
    {
        // The vertex index refers to positions in aVertices, so the two have to be emptied
        // together, along with the bone list that runs parallel to the vertices.
        for (int s = 0; s < 2; ++s)
        {
            record.aVertexCount[s] = 0;
            record.aVertexIndex[s].Clear();
            record.aVertices[s].clear();
            record.aBoneIds[s].clear();
            record.aIndices[s].clear();
        }
    }
    for (size_t q = 0; q < nQuads; ++q)
    {
        if (!isUsable(q))
            continue;
        for (size_t c = 4 * q; c < 4 * q + 4; ++c)
        {
            const int32_t i = faceVertices[c];
            const float* F = &faceVarying[c * static_cast<size_t>(C)];
            CageBranchRecord& record = m_vecBranches[ChannelIndex(F[kBranch])];
            const SkinPatch& patch = *patchOf(F);
            const int s = surfaceOf(patch);

            NodeSkinVertex vertex;
            const ZelVector3 vPosition = position(i);
            vPosition.Store(vertex.m_afPosition);
            vPosition.Store(vertex.m_afLodPosition);
            const ZelVector3& vNormal = sums[static_cast<size_t>(i)].m_av[s];
            const ZelVector3& vDirection = sums[static_cast<size_t>(i)].m_av[2 + s];
            vNormal.Store(vertex.m_afNormal);
            // Direction (1,0,0) with normal (0,0,1) gives tangent (0,-1,0) and binormal (1,0,0).
            // The binormal isn't made perpendicular to the normal, so the tangent is shorter than
            // 1 where the two lean towards each other.
            Cross(vDirection, vNormal).Store(vertex.m_afTangent);
            Normalized(vDirection).Store(vertex.m_afBinormal);
            std::memcpy(vertex.m_afTexCoord, F + kBaseU, 2 * sizeof(float));
            std::memcpy(vertex.m_afDetailTexCoord, F + kDetailU, 2 * sizeof(float));
            std::memcpy(vertex.m_afBlendTexCoord, F + kBlendU, 3 * sizeof(float));
            // The refined pair in the integer part, the branch's root wind in
            // the fraction.
            const float* afRoot = record.pNode != nullptr ? record.pNode->m_afRootWind : nullptr;
            const float afZero[4] = {};
            if (afRoot == nullptr)
                afRoot = afZero;
            // Truncating before the root value is added keeps the two apart: a refined 0.125 and a
            // root value of 0.5 give 125.5. This holds while the root value is at least 0 and
            // below 1.
            vertex.m_afWindBranch[0] =
                static_cast<float>(TruncateToInt32(1000.0f * F[kWindX])) + afRoot[0];
            vertex.m_afWindBranch[1] = afRoot[1];
            vertex.m_afWindBranch[2] =
                static_cast<float>(TruncateToInt32(1000.0f * F[kWindZ])) + afRoot[2];
            vertex.m_afWindBranch[3] = afRoot[3];

            // The bone number is not part of NodeSkinVertex, so corners that match an earlier
            // vertex share the bone of the corner that created it.
            uint32_t uiIndex = record.aVertexIndex[s].Find(vertex, record.aVertices[s]);
            if (uiIndex == SkinVertexIndex::kNone)
            {
                uiIndex = record.aVertexCount[s]++;
                // The vertex is appended before it is indexed, because Add receives only its
                // number and the array.
                record.aVertices[s].push_back(vertex);
                record.aVertexIndex[s].Add(uiIndex, record.aVertices[s]);
                // The control corner on the nearer side of the patch supplies the bone: ring 0.75
                // takes corner 1, ring 0.25 takes corner 2. Bone numbers are picked this way
                // because they can't be blended.
                const SkinPatchCorner& boneCorner = patch.m_aCorners[F[kRing] >= 0.5f ? 1 : 2];
                record.aBoneIds[s].push_back(static_cast<int32_t>(boneCorner.m_uiBoneId));
            }
            record.aIndices[s].push_back(uiIndex);
        }
    }

    // 4. Hand-over, one branch per iteration.
    CNodeTreeModel* pModel = GetTreeModel();
    NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    const bool bKeepQuads = pDraw != nullptr && pDraw->GetQuadSubdivision();
    const long nRecords = static_cast<long>(m_vecBranches.size());
    CageBranchRecord* pRecords = m_vecBranches.data();
#pragma omp parallel for schedule(static)
    // An iteration writes only the skins of its own branch, which requires that no node is queued
    // twice.
    for (long r = 0; r < nRecords; ++r)
    {
        CageBranchRecord& record = pRecords[r];
        if (record.pNode == nullptr)
            continue;
        for (int s = 0; s < 2; ++s)
        {
            NodeSkin* pSkin = record.pNode->GetSubdivisionLevel(s);
            if (pSkin == nullptr)
                continue;
            // A surface without quads is reset, or the skin would go on showing the geometry of an
            // earlier build.
            if (record.aIndices[s].empty())
            {
                pSkin->Reset();
                continue;
            }
            const uint32_t uiVertices = static_cast<uint32_t>(record.aVertices[s].size());
            pSkin->SetVertices(record.aVertices[s].data(), uiVertices);
            if (pSkin->GetVertexCount() != uiVertices)
                continue; // out of memory: reported by the skin
            NodeSkinVertexExtra* pExtras = pSkin->GetExtras();
            for (uint32_t v = 0; v < uiVertices; ++v)
            {
                // The reset comes first so that it can't undo the bone number.
                pExtras[v].ResetKeepingUnwrappedUv();
                pExtras[v].m_nBoneId = record.aBoneIds[s][v];
            }
            pSkin->SetQuads(record.aIndices[s].data(), static_cast<uint32_t>(record.aIndices[s].size()), bKeepQuads);
            pSkin->ApplyAmbientOcclusion(true, true);
        }
    }
}
