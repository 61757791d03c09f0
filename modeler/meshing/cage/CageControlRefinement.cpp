/*
 * Screens a cage's control quads and refines them only if every one can join the mesh. Accepted
 * quads enter their directed edges in a set against which later quads are tested, so the quad
 * order decides which of two conflicting quads is rejected. A single rejection stops the
 * refinement, but the scan still runs to the end to name all the branches concerned.
 */
#include "meshing/cage/CageControlRefinement.h"

#include "meshing/cage/CageCornerRecords.h"
#include "meshing/subdiv/SkinPatch.h"

#include <algorithm>
#include <unordered_set>

namespace
{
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
        // The key holds the start vertex in the upper 32 bits and the end vertex in the lower.
        // Neighbours wound the same way cross a shared edge as 3 to 7 and 7 to 3, two different
        // keys; a third face there must repeat one.
        const uint64_t uiFrom = static_cast<uint32_t>(pQuad[k]);
        const uint64_t uiTo = static_cast<uint32_t>(pQuad[(k + 1) % 4]);
        if (edges.count((uiFrom << 32) | uiTo) != 0)
            return true;
    }
    return false;
}
} // namespace

CageRefineOutcome RefineControlMesh(const CageControlMesh& mesh, int nLevel, CageRefinement::Result& result,
                                    std::vector<uint32_t>& rejectedBranches)
{
    const size_t nQuads = std::min({mesh.faceVertices.size() / 4, mesh.faceBranch.size(), mesh.facePatch.size()});
    // Accepted quads in order, with their corners' records.
    std::unordered_set<uint64_t> edges;
    edges.reserve(nQuads * 4);
    std::vector<int32_t> faceVertices;
    std::vector<float> records;
    faceVertices.reserve(nQuads * 4);
    records.reserve(nQuads * 4 * CageRefinement::kChannels);
    bool bRejected = false;
    for (size_t q = 0; q < nQuads; ++q)
    {
        const int32_t* pQuad = &mesh.faceVertices[4 * q];
        if (mesh.facePatch[q] == nullptr || IsRejected(pQuad, mesh.vertices.size(), edges))
        {
            // The list is added to, not cleared first. A rejected quad enters no edges, so it
            // cannot cause a later one to be rejected.
            rejectedBranches.push_back(mesh.faceBranch[q]);
            bRejected = true;
            continue;
        }
        for (int k = 0; k < 4; ++k)
        {
            const uint64_t uiFrom = static_cast<uint32_t>(pQuad[k]);
            edges.insert((uiFrom << 32) | static_cast<uint32_t>(pQuad[(k + 1) % 4]));
            faceVertices.push_back(pQuad[k]);
        }
        AppendCageCornerRecords(*mesh.facePatch[q], mesh.faceBranch[q], q, records);
    }
    if (bRejected)
        return CageRefineOutcome::kRejected;
    if (!CageRefinement::Refine(mesh.vertices, faceVertices, records, nLevel, result))
        return CageRefineOutcome::kFailed;
    return CageRefineOutcome::kRefined;
}
