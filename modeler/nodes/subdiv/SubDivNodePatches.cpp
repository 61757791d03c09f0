// The quad patches of a subdivision branch's control skin: the node's side
// of the body, junction and end patches (meshing/subdiv/SkinBody,
// SkinJunction, BranchEndPatches) and of the detail V from the top; the
// branch then queues itself with its cage.

#include "nodes/subdiv/SubDivNode.h"

#include "nodes/cage/CageNode.h"
#include "meshing/subdiv/DetailVFromTop.h"
#include "meshing/subdiv/SkinBody.h"
#include "meshing/subdiv/SkinJunction.h"
#include "meshing/subdiv/SkinPatchCornerFill.h"

#include <algorithm>

void CSubDivNode::BuildSkinPatches(const SubDivMeshSettings& settings)
{
    CCageNode* pCage = FindCage();
    if (pCage == nullptr)
        return;
    // A refused branch keeps no junction slots: it has no junction.
    const SkinBodyInput input{m_vecSpine, m_vecControlVertices, m_vecSeamVertices,
                              m_bAttachFailed == 0 ? m_vecBaseRing.size() : 0};
    SkinBody body;
    if (!BuildSkinBody(input, m_vecPatches, m_vecPatchFaces, body))
        return;
    m_nLastRowPatch = body.nLastRowPatch;
    RootWindOf(m_vecSpine[0].m_afWind, m_afRootWind);

    if (body.nJunctionSlots > 0)
    {
        float afFirstWindPair[2];
        WindPairOf(m_vecSpine[0].m_afWind, afFirstWindPair);
        const JunctionInput junction{m_vecSpine,
                                     m_vecBaseRing,
                                     m_vecBaseRingDisplacement,
                                     settings.m_detailLayer,
                                     JunctionTexCoords{m_fJunctionBaseV, m_fJunctionDetailV},
                                     m_fParentUTileCount,
                                     settings.m_fTexturePull,
                                     {afFirstWindPair[0], afFirstWindPair[1]}};
        BuildJunctionPatches(junction, ControlSkin{m_vecPatches, m_vecPatchFaces, m_vecControlVertices});
    }
    BuildEndPatches(settings);
    if (settings.m_bDetailFromTop)
        MeasureDetailVFromTop(settings.m_detailLayer, m_fSpineLength,
                              static_cast<size_t>(std::max(m_vecSpine[0].m_nRingVertexCount, 0)), m_nInnerLipRowPatch,
                              m_vecPatches);
    if (!m_vecPatches.empty() && m_bAttachFailed == 0)
        pCage->RegisterBranch(this);
}
