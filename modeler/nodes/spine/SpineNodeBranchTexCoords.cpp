// The node's side of the branch surface's texture step.

#include "nodes/spine/SpineNode.h"

#include "meshing/spine/BranchTexCoords.h"
#include "meshing/spine/SpinePart.h"

// Collects what the texture step needs from the node and hands it over with the part's spine and
// skin; a part without a skin is skipped. It reads the welding flag, so WeldBranch must have
// settled that first.
void CSpineNode::BuildBranchTexCoords(SpineLod& lod, const SpineMeshSettings& settings, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pBranchSkin)
        return;
    BranchTexCoordInput input;
    input.m_nPart = nPart;
    input.m_bGrowth = IsGrowthMode();
    input.m_bWelded = (m_uSpineFlags & kFlagWelding) != 0;
    input.m_bNextLevelDropsBranch = (m_uSpineFlags & kFlagNextLodBranch) != 0;
    input.m_fStartRadius = m_fStartRadius;
    input.m_fGrowthRadius = m_fGrowthRadius;
    input.m_fSpineLength = m_fSpineLength;
    input.m_fSizeScalar = GetSizeScalar();
    const SpinePart* pFirst = m_vLods.empty() ? nullptr : m_vLods[0].m_apParts[0].get();
    // Level 0's main part gives the grown fraction for every level: 3 grown of length 4 gives
    // 0.75. A zero length keeps the default instead of dividing.
    if (pFirst != nullptr && pFirst->m_fLength > 0.0f)
        input.m_fGrownFraction = pFirst->m_fGrownLength / pFirst->m_fLength;
    const SpinePart* pMain = lod.m_apParts[0].get();
    if (nPart > 0 && pMain != nullptr && !pMain->m_vSpine.empty())
        input.m_pSpineEnd = &pMain->m_vSpine.back();
    input.m_nMaterial = m_nBranchMaterial;
    BranchTexCoords::Build(settings, input, part.m_vSpine, *part.m_pBranchSkin);
}
