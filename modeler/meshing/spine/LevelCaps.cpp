/*
 * Runs the cap decision and then the cap build over one level's parts. Decide settles which parts
 * hold a cap, and Build works on those that also have a branch skin, so Decide comes first.
 */
#include "meshing/spine/LevelCaps.h"

#include "meshing/spine/Cap.h"
#include "meshing/spine/CapSetup.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "node/NodeSkin.h"

void LevelCaps::Decide(const SpineMeshSettings& settings, CapSetupInput input, SpineLod& lod, int nParts)
{
    // Taken from part 0 before the loop because forks add it: a main length of 10 and a fork of 4
    // give a texture length of 14.
    const float fMainLength = lod.m_apParts[0] ? lod.m_apParts[0]->m_fLength : 0.0f;
    for (int p = 0; p < nParts; ++p)
    {
        if (!lod.m_apParts[p])
            continue;
        SpinePart& part = *lod.m_apParts[p];
        input.m_nPart = p;
        input.m_fTextureLength = part.m_fLength + (p > 0 ? fMainLength : 0.0f);
        CapSetup::Decide(settings, input, part.m_vSpine, part.m_pBranchSkin.get(), part.m_pCap);
    }
}

void LevelCaps::Build(const CapBuildInput& input, const ZelVector3& vAnchor, SpineLod& lod, int nParts, ZelBox& bounds)
{
    for (int p = 0; p < nParts; ++p)
    {
        SpinePart* pPart = lod.m_apParts[p].get();
        if (pPart == nullptr || !pPart->m_pCap || !pPart->m_pBranchSkin)
            continue;
        pPart->m_pCap->Build(*pPart->m_pBranchSkin, input);
        NodeSkin& skin = pPart->m_pCap->m_sSkin;
        skin.ExpandBounds(bounds);
        skin.SetAnchor(vAnchor, false);
    }
}
