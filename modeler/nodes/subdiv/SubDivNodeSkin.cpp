// The control skin of a subdivision branch: the node's side of its skin
// spine and rings (meshing/subdiv/SkinSpine, SkinRings).

#include "nodes/subdiv/SubDivNode.h"

#include "ZelBox.h"
#include "meshing/subdiv/SkinRings.h"
#include "meshing/subdiv/SkinSpine.h"

// Leaves the spine empty, so BuildControlSkin returns at once until BuildSkinSpine has run again.
void CSubDivNode::ResetSkin()
{
    m_vecSpine.clear();
    m_sBranchSkin.Reset();
    m_sCapSkin.Reset();
    m_vecPatches.clear();
    m_vecPatchFaces.clear();
    SetBounds(ZelBox());
}

// Has to run before BuildControlSkin, which works on the spine built here. With an empty skeleton
// it returns early and leaves the spine and m_fSpineLength as they were.
void CSubDivNode::BuildSkinSpine(const SubDivMeshSettings& settings)
{
    if (m_vecSkeleton.empty())
        return;
    const CNode* pParent = GetParentNode();
    SkinSpinePlacement placement;
    placement.fLength = m_fLength;
    placement.fParentRadius = m_fParentRadius;
    placement.bOutOfParentSkin = pParent != nullptr && pParent->GetKindTraits().m_bSubdivisionBranch;
    // The leading :: is needed: inside this method the plain name would find the method itself,
    // not the free function.
    m_fSpineLength = ::BuildSkinSpine(m_vecSkeleton, PlaceSkinSpineRings(settings, placement), m_vecSpine);
    // Writes wind values into the points of m_vecSpine, so it has to follow the spine build.
    ComputeWindData();
}

void CSubDivNode::BuildControlSkin(const SubDivMeshSettings& settings)
{
    if (GetCage() == nullptr || m_vecSpine.empty())
        return;
    // Runs first because the input below takes in m_vecFlares.
    BuildFlares(settings);
    const SkinRingsInput input{settings,  m_vecBaseRing,        m_vecFlares,
                               m_fRadius, m_bAttachFailed != 0, m_pHandDrawn != nullptr};
    SkinRings rings{m_vecControlVertices,
                    m_vecSeamVertices,
                    m_vecBaseRingDisplacement,
                    m_fUTileCount,
                    m_fDetailUTileCount,
                    JunctionTexCoords{m_fJunctionBaseV, m_fJunctionDetailV},
                    ZelBox()};
    BuildSkinRings(input, m_vecSpine, rings);
    // The tile counts and junction coordinates go in with the node's present values and are stored
    // back afterwards; PlacesChildrenOnSkin passes m_fUTileCount on to child branches.
    m_fUTileCount = rings.fUTileCount;
    m_fDetailUTileCount = rings.fDetailUTileCount;
    m_fJunctionBaseV = rings.junction.fBaseV;
    m_fJunctionDetailV = rings.junction.fDetailV;
    SetBounds(rings.bounds);
}
