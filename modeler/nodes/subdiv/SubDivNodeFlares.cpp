// The flares of a subdivision branch: the node's side, which finds the
// generator's flare dimensions (meshing/subdiv/SkinFlares places them).

#include "nodes/subdiv/SubDivNode.h"

#include "meshing/subdiv/SkinFlares.h"

void CSubDivNode::BuildFlares(const SubDivMeshSettings& settings)
{
    m_vecFlares.clear();
    if (settings.m_flares.m_placement.m_nCount == 0)
        return;
    FlareCurves curves;
    if (!FindFlareCurves(GetGenerator(), kFlaresLength, kFlaresWidth, kFlaresHeight, GetName(), curves))
        return;
    m_vecFlares = PlaceSkinFlares(settings.m_flares, curves);
}
