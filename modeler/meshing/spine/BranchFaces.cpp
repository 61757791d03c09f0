/*
 * Finishes the branch surface of a level's parts, one part at a time: normals from the spine's
 * rings, then the triangle list, then the quads if the settings ask for them. Parts without a
 * branch skin are passed over.
 */
#include "meshing/spine/BranchFaces.h"

#include "meshing/spine/BranchIndices.h"
#include "meshing/spine/BranchRings.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "node/NodeSkin.h"

void BranchFaces::Build(const SpineMeshSettings& settings, SpineLod& lod, int nParts, HostConsole& console)
{
    const bool bQuads = settings.m_bQuads;
    for (int p = 0; p < nParts; ++p)
    {
        SpinePart* pPart = lod.m_apParts[p].get();
        if (pPart == nullptr || !pPart->m_pBranchSkin)
            continue;
        NodeSkin& skin = *pPart->m_pBranchSkin;
        BranchRings::BuildNormals(settings, pPart->m_vSpine, skin);
        if (!bQuads)
            skin.ClearQuadIndices(true);
        // The cap's border ring follows the end ring in the skin.
        const bool bBorder = pPart->m_pCap && pPart->m_pCap->m_fBorder != 0.0f;
        // This also writes to the spine points, storing where each band's triangles begin.
        BranchIndices::Build(pPart->m_vSpine, bBorder, skin, console);
        if (bQuads)
            BranchIndices::BuildQuads(pPart->m_vSpine, bBorder, skin);
    }
}
