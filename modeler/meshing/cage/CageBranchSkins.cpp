/*
 * Turns a cage's quads into separate vertex and index lists for each branch and surface, then
 * hands one such surface to a node skin. Corner records lead from a quad to its branch and control
 * patch. Normals and directions are summed over the welded cage vertices before the split, so
 * branches that share a vertex also share its frame on the same surface. The lists must be built
 * before a surface is written, because the writing only reads them.
 */
#include "meshing/cage/CageBranchSkins.h"

#include "meshing/cage/CageCornerRecords.h"
#include "meshing/subdiv/SkinPatch.h"
#include "node/NodeSkin.h"
#include "node/TruncateToInt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The integer a channel carries (stored as a float, maybe a little off
// after refinement).
size_t ChannelIndex(float f)
{
    // Adding 0.5 before truncating brings 6.9998 back to 7. Negative values become 0, so the cast
    // to size_t cannot wrap.
    return static_cast<size_t>(std::max(TruncateToInt32(static_cast<double>(f) + 0.5), 0));
}

ZelVector3 Normalized(const ZelVector3& v)
{
    // A zero vector is returned as it is, which avoids a division by 0 for a quad without area or
    // for sums that cancel out.
    const float fLength2 = LengthSquared(v);
    return fLength2 != 0.0f ? v / std::sqrt(fLength2) : v;
}

// Per vertex: the normal of surfaces 0 and 1, then their tangent sums.
struct FrameSums
{
    ZelVector3 m_av[4];
};
} // namespace

// Works in three passes, because a vertex's frame is complete only when every usable quad around
// it has added its share; the skin vertices copy the finished frames.
void BuildCageBranchSkins(const CageRefinement::Result& faces, const std::vector<const SkinPatch*>& facePatch,
                          const std::vector<float>& rootWinds, const std::vector<CageBranchSkin*>& skins)
{
    const int C = CageRefinement::kChannels;
    const std::vector<int32_t>& faceVertices = faces.m_vFaceVertices;
    const std::vector<float>& faceVarying = faces.m_vFaceVarying;
    const size_t nVertices = faces.GetVertexCount();
    const float* pPositions = faces.m_vPositions.data();
    // The shorter of the two lists sets the count, so neither is read past its end.
    const size_t nQuads = std::min(faceVertices.size() / 4, faceVarying.size() / (4 * static_cast<size_t>(C)));
    auto position = [&](int32_t i) { return ZelVector3::Load(pPositions + 3 * static_cast<size_t>(i)); };
    // The control patch a record came from, or null for a record that names none.
    auto patchOf = [&](const float* pRecord) -> const SkinPatch* {
        const size_t nQuad = ChannelIndex(pRecord[kCageQuad]);
        return nQuad < facePatch.size() ? facePatch[nQuad] : nullptr;
    };
    // Any surface number other than 1 counts as the branch surface, which keeps the result a valid
    // index into the pairs.
    auto surfaceOf = [](const SkinPatch& patch) { return patch.m_iSurface == 1 ? 1 : 0; };
    // Every corner's vertex, control quad and branch exist.
    auto isUsable = [&](size_t q) {
        // The first and third passes both ask this, so they skip the same quads and no skipped
        // quad leaves a trace in the frames.
        for (size_t c = 4 * q; c < 4 * q + 4; ++c)
        {
            const int32_t i = faceVertices[c];
            if (i < 0 || static_cast<size_t>(i) >= nVertices)
                return false;
            const float* pRecord = &faceVarying[c * static_cast<size_t>(C)];
            const size_t nBranch = ChannelIndex(pRecord[kCageBranch]);
            if (patchOf(pRecord) == nullptr || nBranch >= skins.size() || skins[nBranch] == nullptr)
                return false;
        }
        return true;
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
        const ZelVector3 vDiagonal02 = position(i[0]) - position(i[2]);
        const ZelVector3 vDiagonal13 = position(i[1]) - position(i[3]);
        // Made unit length before it is added, so a small quad counts as much as a large one.
        const ZelVector3 vNormal = Normalized(Cross(vDiagonal02, vDiagonal13));
        const float t0 = F[kCageRing], t1 = F[C + kCageRing], t2 = F[2 * C + kCageRing], t3 = F[3 * C + kCageRing];
        // With ring values 1, 1, 0, 0 at the corners this is (p1 - p3) - (p0 - p2) = (p1 - p0) +
        // (p2 - p3), the sum of the two edges that run along the rings. It is not normalised here,
        // so longer edges weigh more in the vertex's mean.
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
    // Each iteration writes only its own vertex's sums, so the threads need no lock.
    FrameSums* pSums = sums.data();
#pragma omp parallel for schedule(static)
    for (long v = 0; v < nCount; ++v)
    {
        for (ZelVector3& vSum : pSums[v].m_av)
            vSum = Normalized(vSum);
    }

    // 3. One skin vertex per distinct corner of each branch surface.
    for (CageBranchSkin* pSkin : skins)
    {
        if (pSkin == nullptr)
            continue;
        for (int s = 0; s < 2; ++s)
        {
            // The lookup is emptied together with the vertices, since what it stores are positions
            // in that list.
            pSkin->aVertexIndex[s].Clear();
            pSkin->aVertices[s].clear();
            pSkin->aBoneIds[s].clear();
            pSkin->aIndices[s].clear();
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
            const size_t nBranch = ChannelIndex(F[kCageBranch]);
            CageBranchSkin& branch = *skins[nBranch];
            const SkinPatch& patch = *patchOf(F);
            const int s = surfaceOf(patch);

            NodeSkinVertex vertex;
            // Set here, as the branches' own rings set them: the weld below
            // compares every float.
            vertex.m_fAmbientOcclusion = 1.0f;
            vertex.m_fWindNonBranchZ = 0.0f;
            const ZelVector3 vPosition = position(i);
            vPosition.Store(vertex.m_afPosition);
            vPosition.Store(vertex.m_afLodPosition);
            const ZelVector3& vNormal = sums[static_cast<size_t>(i)].m_av[s];
            const ZelVector3& vDirection = sums[static_cast<size_t>(i)].m_av[2 + s];
            vNormal.Store(vertex.m_afNormal);
            Cross(vDirection, vNormal).Store(vertex.m_afTangent);
            Normalized(vDirection).Store(vertex.m_afBinormal);
            std::memcpy(vertex.m_afTexCoord, F + kCageBaseU, 2 * sizeof(float));
            std::memcpy(vertex.m_afDetailTexCoord, F + kCageDetailU, 2 * sizeof(float));
            // Takes three channels at once: blend U, blend V and the blend weight, which the
            // corner record stores side by side.
            std::memcpy(vertex.m_afBlendTexCoord, F + kCageBlendU, 3 * sizeof(float));
            // The refined pair in the integer part, the branch's root wind in
            // the fraction.
            const float afZero[4] = {};
            // A branch without four full values in rootWinds gets zeros.
            const float* afRoot = 4 * nBranch + 4 <= rootWinds.size() ? &rootWinds[4 * nBranch] : afZero;
            // A refined value of 0.2537 gives 253.7, truncated to 253; a root wind of 0.25 then
            // makes it 253.25.
            vertex.m_afWindBranch[0] = static_cast<float>(TruncateToInt32(1000.0f * F[kCageWindX])) + afRoot[0];
            vertex.m_afWindBranch[1] = afRoot[1];
            vertex.m_afWindBranch[2] = static_cast<float>(TruncateToInt32(1000.0f * F[kCageWindZ])) + afRoot[2];
            vertex.m_afWindBranch[3] = afRoot[3];

            // The search stays within this branch and surface. Corners at one position that differ
            // in a texture coordinate remain separate vertices, so texture seams survive.
            uint32_t uiIndex = branch.aVertexIndex[s].Find(vertex, branch.aVertices[s]);
            if (uiIndex == SkinVertexIndex::kNone)
            {
                uiIndex = static_cast<uint32_t>(branch.aVertices[s].size());
                branch.aVertices[s].push_back(vertex);
                branch.aVertexIndex[s].Add(uiIndex, branch.aVertices[s]);
                // Refined ring values lie between the rings, so 0.5 divides them: 0.75 takes
                // corner 1, 0.25 corner 2. The bone is set by the corner that first adds the
                // vertex; later matches leave it alone.
                const SkinPatchCorner& boneCorner = patch.m_aCorners[F[kCageRing] >= 0.5f ? 1 : 2];
                branch.aBoneIds[s].push_back(static_cast<int32_t>(boneCorner.m_uiBoneId));
            }
            branch.aIndices[s].push_back(uiIndex);
        }
    }
}

void WriteCageSkin(const CageBranchSkin& branch, int s, bool bKeepQuads, bool bDropSaved, NodeSkin& skin)
{
    if (branch.aIndices[s].empty())
    {
        skin.Reset();
        return;
    }
    const uint32_t uiVertices = static_cast<uint32_t>(branch.aVertices[s].size());
    skin.SetVertices(branch.aVertices[s].data(), uiVertices);
    if (skin.GetVertexCount() != uiVertices)
        return; // out of memory: reported by the skin
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (uint32_t v = 0; v < uiVertices; ++v)
    {
        pExtras[v].ResetKeepingUnwrappedUv();
        pExtras[v].m_nBoneId = branch.aBoneIds[s][v];
    }
    skin.SetQuads(branch.aIndices[s].data(), static_cast<uint32_t>(branch.aIndices[s].size()), bKeepQuads);
    // Comes after the vertices and quads, because a held bake returns only to a surface of the
    // same shape.
    skin.ApplyAmbientOcclusion(true, bDropSaved, true);
}
