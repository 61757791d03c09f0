// The leaf's geometry per level of detail: the settings read once, the skin
// of each level through the card or mesh stages, then every vertex's
// level-of-detail position (LeafLodMotion).

#include "nodes/leaf/LeafNode.h"

#include "ZelDisplayObject.h"
#include "ZelMatrix3.h"
#include "meshing/ScopedMeshPhase.h"
#include "meshing/leaf/LeafLodMotion.h"
#include "node/Bone.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawQueries.h"
#include "nodes/leaf/LeafMeshSettingsReader.h"

#include <algorithm>

size_t CLeafNode::GetGeometryLodCount() const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    // The count is at least 1, so a tree without a model or with levels of detail off still builds
    // level 0.
    if (pModel == nullptr || !pModel->IsLodEnabled())
        return 1;
    return static_cast<size_t>(std::max(pModel->GetLodCount(), 1));
}

void CLeafNode::ComputeGeometry()
{
    ScopedMeshPhase phase(MeshPhase::kLeaves);
    // Cleared before the stages run; BuildMeshLod sets it again once a level has its skin.
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    // A degraded interaction without skin compute keeps the skins and bounds
    // of the last full compute.
    const ModelComputeState* pState = GetModelComputeState();
    if (pState != nullptr && pState->m_bDegradingInteractively && pState->m_bDegradationEnabled &&
        !pState->m_bInteractiveAllowSkinCompute)
        return;
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition))
    {
        UpdateBounds();
        return;
    }

    const size_t n = GetGeometryLodCount();
    // The array is rebuilt only when the level count changes. Otherwise the levels keep their
    // skins, and BuildMeshLod fills those again instead of allocating new ones.
    if (n != m_vecLods.size())
    {
        FreeLodSkins();
        m_vecLods.clear();
        m_vecLods.resize(n);
    }

    const LeafMeshSettings settings = ReadLeafMeshSettings(*this);
    if (GetLeafMeshId() == 0)
    {
        ZelVector3 vNormal;
        ZelVector3 vBinormal;
        ZelVector3 vTangent;
        SetUpCard(vNormal, vBinormal, vTangent);
        for (size_t i = 0; i < n; ++i)
            BuildCardLod(settings, m_vecLods[i], LeafLodMotion::LevelFraction(i, n), vNormal, vBinormal, vTangent);
    }
    else
    {
        // The set-up runs once, ahead of the loop, because the levels share its results: the
        // orientation, but also m_fWidth, the facing and flipped flags and the growth factors,
        // which BuildMeshLod reads from the node.
        const int nMesh = GetLeafMeshId();
        ZelMatrix3 orientation;
        orientation.SetIdentity();
        ZelVector3 vZRow;
        ZelVector3 vYRow;
        ZelVector3 vXRow;
        SetUpMeshLeaf(nMesh, orientation, vZRow, vYRow, vXRow);
        for (size_t i = 0; i < n; ++i)
            BuildMeshLod(settings, nMesh, m_vecLods[i], LeafLodMotion::LevelFraction(i, n), orientation);
    }
    // This needs the skins of all levels, and the facing flag that the set-up has just decided, so
    // it cannot move above the loops.
    LeafLodMotion(settings, HasLeafFlag(kFlagFacing)).Apply(m_vecLods);
    UpdateBounds();
}

void CLeafNode::FinishGeometry(int nLod, Bone* pRoot)
{
    const bool bSkipped = IsRemovedFromDrawing(*this) || IsHiddenWithGenerator(*this);
    if (!bSkipped && pRoot != nullptr && nLod >= 0 && static_cast<size_t>(nLod) < m_vecLods.size())
    {
        LeafLod& lod = m_vecLods[static_cast<size_t>(nLod)];
        if (lod.pSkin && (lod.uFlags & LeafLod::kFlagAbsent) == 0)
            lod.pSkin->SetBoneId(pRoot->m_nID);
    }
    // The children are visited even when this leaf is skipped or has no such level, as they decide
    // for themselves.
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (CNode* pNode = FromObject(pChild))
            pNode->FinishGeometry(nLod, pRoot);
    }
}
