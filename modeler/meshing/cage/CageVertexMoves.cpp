/*
 * Shifts the welded vertices in place, in an order that matters: offsets first, so that relaxing
 * smooths the shifted shape, and displacements last, so that relaxing doesn't flatten them. The
 * relax weights in the sums are overwritten with factors on the way, so a second call on the same
 * mesh would not start from the weights. Each parallel loop writes only to its own vertex's entry.
 */
#include "meshing/cage/CageVertexMoves.h"

#include <algorithm>

namespace
{
const int kRelaxIterations = 10;

// A quad naming a vertex the mesh lacks adds no neighbours.
bool IsInRange(const int32_t* pQuad, long nVertices)
{
    for (int k = 0; k < 4; ++k)
    {
        if (pQuad[k] < 0 || pQuad[k] >= nVertices)
            return false;
    }
    return true;
}
} // namespace

void MoveCageVertices(const CageMeshSettings& settings, float fLargestRelaxWeight, CageControlMesh& mesh)
{
    // Only vertices with sums move (the weld makes one per vertex).
    const long n = static_cast<long>(std::min(mesh.vertices.size(), mesh.vertexSums.size()));
    ZelVector3* pPositions = mesh.vertices.data();
    CageVertexSums* pSums = mesh.vertexSums.data();

#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i)
    {
        // Vertices without a counted offset are skipped, which also avoids dividing by zero.
        if (pSums[i].m_nOffsets > 0)
            pPositions[i] += pSums[i].m_vOffset / static_cast<float>(pSums[i].m_nOffsets);
    }

    if (fLargestRelaxWeight > 0.0f)
    {
        // With a largest weight of 0.6, a weight of 0.3 reads the profile at 0.5. When the largest
        // is 0 the division is skipped and the raw weights serve as factors.
        for (long i = 0; i < n; ++i)
            pSums[i].m_fRelax = settings.m_relaxProfile.At(pSums[i].m_fRelax / fLargestRelaxWeight);
    }

    const float fRelax = settings.m_fRelax;
    if (fRelax > 0.0f && n > 0)
    {
        // Neighbour sets as sorted, unique (vertex, neighbour) pairs.
        const size_t nQuads = mesh.faceVertices.size() / 4;
        std::vector<uint64_t> pairs;
        pairs.reserve(nQuads * 8);
        for (size_t q = 0; q < nQuads; ++q)
        {
            const int32_t* p = &mesh.faceVertices[4 * q];
            if (!IsInRange(p, n))
                continue;
            for (int k = 0; k < 4; ++k)
            {
                // Each corner is paired with the next and the previous one, not the diagonal: in
                // quad 5, 6, 9, 8 vertex 5 gets 6 and 8. The vertex sits in the high half, so
                // sorting groups the pairs by vertex.
                const uint64_t uiVertex = static_cast<uint32_t>(p[k]);
                pairs.push_back((uiVertex << 32) | static_cast<uint32_t>(p[(k + 1) % 4]));
                pairs.push_back((uiVertex << 32) | static_cast<uint32_t>(p[(k + 3) % 4]));
            }
        }
        std::sort(pairs.begin(), pairs.end());
        // An edge shared by two quads yields its pairs twice; without this such neighbours would
        // weigh double in the mean.
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        std::vector<uint32_t> first(static_cast<size_t>(n) + 1, 0);
        for (uint64_t uiPair : pairs)
            ++first[static_cast<size_t>(uiPair >> 32) + 1];
        // Running sums turn the counts into start positions: counts of 2 and 3 give 0, 2, 5, so
        // vertex 1 owns pairs 2 to 4.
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
                // A vertex without neighbours averages to itself and so stays put.
                pAverages[i] = uiCount > 0 ? vSum / static_cast<float>(uiCount) : pPositions[i];
            }
#pragma omp parallel for schedule(static)
            // A strength of 0.5 and a factor of 0.5 move the vertex a quarter of the way to its
            // mean.
            for (long i = 0; i < n; ++i)
                pPositions[i] += (pAverages[i] - pPositions[i]) * (fRelax * pSums[i].m_fRelax);
        }
    }

#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i)
        pPositions[i] += pSums[i].m_vDisplacement / static_cast<float>(std::max(pSums[i].m_nDisplacements, 1));
}
