// The end of a subdivision branch: the node's side of its end patches.

#include "nodes/subdiv/SubDivNode.h"

#include "meshing/subdiv/BranchEndPatches.h"

float CSubDivNode::BuildEndPatches(const SubDivMeshSettings& settings)
{
    BranchEnd end{m_vecCapCenter, m_nInnerLipRowPatch, 0.0f};
    if (!::BuildEndPatches(settings, m_vecSpine, m_nLastRowPatch,
                           ControlSkin{m_vecPatches, m_vecPatchFaces, m_vecControlVertices}, end))
        return 0.0f;
    m_vecCapCenter = end.vCapCentre;
    m_nInnerLipRowPatch = end.nInnerLipRowPatch;
    return end.fRelaxWeight;
}
