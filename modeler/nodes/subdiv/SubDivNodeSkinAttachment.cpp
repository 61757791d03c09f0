// The parent side of a child branch that grows from a subdivision branch:
// the node's checks around cutting and closing the hole in its skin.

#include "nodes/subdiv/SubDivNode.h"

#include "meshing/subdiv/ChildSkinAttachment.h"

bool CSubDivNode::PlacesChildrenOnSkin(ZelVector3& vStart, float& fParentUTileCount, const ZelMatrix3& matStartFrame,
                                       float fRadius, float fUpperSpread, float fLowerSpread,
                                       std::vector<SubDivPoint>& baseRing, std::vector<int32_t>& coveredPatches)
{
    coveredPatches.clear();
    if (GetCage() == nullptr || m_bAttachFailed != 0)
        return false;
    fParentUTileCount = m_fUTileCount;
    const ControlSkin skin{m_vecPatches, m_vecPatchFaces, m_vecControlVertices};
    const ChildFootprint footprint{matStartFrame.Column(1), fRadius, fUpperSpread, fLowerSpread};
    return CutChildHole(skin, footprint, vStart, baseRing, coveredPatches);
}

void CSubDivNode::PrepareSkinPlacement(std::vector<int32_t>& patches)
{
    CloseChildHole(m_vecPatches, m_vecPatchFaces, patches);
}
