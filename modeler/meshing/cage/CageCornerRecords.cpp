/*
 * Writes the per-corner channel records that travel with a cage's quads, and lays out an unrefined
 * control mesh in the form of a refinement result. Code that reads refined faces can thus read the
 * control mesh too.
 */
#include "meshing/cage/CageCornerRecords.h"

#include "meshing/subdiv/SkinPatch.h"

#include <algorithm>

void AppendCageCornerRecords(const SkinPatch& patch, uint32_t uiBranch, size_t nQuad, std::vector<float>& records)
{
    for (int k = 0; k < 4; ++k)
    {
        const SkinPatchCorner& corner = patch.m_aCorners[k];
        // The order here must match the channel offsets used by the readers. Corners 0 and 1 get
        // ring value 1, corners 2 and 3 get 0.
        const float afRecord[CageRefinement::kChannels] = {
            static_cast<float>(uiBranch), static_cast<float>(nQuad),   k < 2 ? 1.0f : 0.0f,
            corner.m_afBaseTexCoord[0],   corner.m_afBaseTexCoord[1],  corner.m_afDetailTexCoord[0],
            corner.m_afDetailTexCoord[1], corner.m_afBlendTexCoord[0], corner.m_afBlendTexCoord[1],
            corner.m_fBlendWeight,        corner.m_afWindPair[0],      corner.m_afWindPair[1]};
        records.insert(records.end(), afRecord, afRecord + CageRefinement::kChannels);
    }
}

CageRefinement::Result ControlMeshFaces(const CageControlMesh& mesh)
{
    const size_t nQuads = std::min({mesh.faceVertices.size() / 4, mesh.faceBranch.size(), mesh.facePatch.size()});
    CageRefinement::Result faces;
    faces.m_vPositions.resize(mesh.vertices.size() * 3);
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        mesh.vertices[i].Store(&faces.m_vPositions[3 * i]);
    faces.m_vFaceVertices.reserve(nQuads * 4);
    faces.m_vFaceVarying.reserve(nQuads * 4 * CageRefinement::kChannels);
    for (size_t q = 0; q < nQuads; ++q)
    {
        // Skipping adds to neither list, so corners and records stay in step. Records keep the
        // original quad number: if quad 2 is skipped, quad 3 still names entry 3 of facePatch.
        if (mesh.facePatch[q] == nullptr)
            continue;
        faces.m_vFaceVertices.insert(faces.m_vFaceVertices.end(), &mesh.faceVertices[4 * q],
                                     &mesh.faceVertices[4 * q] + 4);
        AppendCageCornerRecords(*mesh.facePatch[q], mesh.faceBranch[q], q, faces.m_vFaceVarying);
    }
    return faces;
}
