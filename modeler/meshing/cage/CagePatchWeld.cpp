/*
 * Turns the branches' separate patches into one quad mesh with shared vertices. CageWeld numbers
 * the vertices in order of creation and one sums entry is appended at each new vertex, so the same
 * index serves both lists. The positions stay inside the weld until the end, when they are swapped
 * into the mesh.
 */
#include "meshing/cage/CagePatchWeld.h"

#include "meshing/cage/CageWeld.h"
#include "meshing/subdiv/SkinPatch.h"

#include <algorithm>

namespace
{
bool IsZero(const float af[3])
{
    return af[0] == 0.0f && af[1] == 0.0f && af[2] == 0.0f;
}
} // namespace

float WeldCagePatches(const std::vector<const std::vector<SkinPatch>*>& branchPatches, CageControlMesh& mesh)
{
    mesh.faceVertices.clear();
    mesh.vertices.clear();
    mesh.faceBranch.clear();
    mesh.facePatch.clear();
    mesh.vertexSums.clear();

    size_t nPatches = 0;
    for (const std::vector<SkinPatch>* pPatches : branchPatches)
        nPatches += pPatches != nullptr ? pPatches->size() : 0;
    CageWeld weld;
    weld.Reserve(nPatches * 2);
    mesh.faceVertices.reserve(nPatches * 4);
    mesh.faceBranch.reserve(nPatches);
    mesh.facePatch.reserve(nPatches);
    mesh.vertexSums.reserve(nPatches * 2);

    float fLargest = 0.0f;
    for (size_t b = 0; b < branchPatches.size(); ++b)
    {
        if (branchPatches[b] == nullptr)
            continue;
        for (const SkinPatch& patch : *branchPatches[b])
        {
            if (patch.m_bActive == 0)
                continue;
            for (const SkinPatchCorner& corner : patch.m_aCorners)
            {
                bool bAdded = false;
                const uint32_t uiVertex = weld.FindOrAdd(ZelVector3::Load(corner.m_afPosition), bAdded);
                if (bAdded)
                {
                    mesh.vertexSums.emplace_back();
                    // The first corner sets the weight and later ones can only lower it, while the
                    // largest is not lowered again. Corners of 0.8 and then 0.3 leave the vertex
                    // at 0.3 and the largest at 0.8 or more, so a weight divided by the largest
                    // stays at or below 1.
                    mesh.vertexSums.back().m_fRelax = corner.m_fRelaxWeight;
                    fLargest = std::max(fLargest, corner.m_fRelaxWeight);
                }
                else
                    mesh.vertexSums[uiVertex].m_fRelax =
                        std::min(mesh.vertexSums[uiVertex].m_fRelax, corner.m_fRelaxWeight);
                CageVertexSums& sums = mesh.vertexSums[uiVertex];
                sums.m_vDisplacement += ZelVector3::Load(corner.m_afDisplacement);
                ++sums.m_nDisplacements;
                // Zero offsets are not counted, so they don't dilute the mean: offsets of 2 and 0
                // average to 2. Displacements count every corner, and 2 and 0 average to 1.
                if (!IsZero(corner.m_afAuxOffset))
                {
                    sums.m_vOffset += ZelVector3::Load(corner.m_afAuxOffset);
                    ++sums.m_nOffsets;
                }
                mesh.faceVertices.push_back(static_cast<int32_t>(uiVertex));
            }
            mesh.faceBranch.push_back(static_cast<uint32_t>(b));
            // The mesh keeps a pointer into the caller's list, which must therefore outlive it and
            // not reallocate.
            mesh.facePatch.push_back(&patch);
        }
    }
    mesh.vertices.swap(weld.GetPositions());
    return fLargest;
}
