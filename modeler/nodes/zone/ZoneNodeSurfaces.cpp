// The zone's mesh skins, one per level of detail (ZoneMeshCopy builds them),
// and the hooks that hand their surfaces to the rest of the modeler: the
// surface test and geometry copies. The mesh collections are in
// ZoneNodeAssets.cpp.

#include "nodes/zone/ZoneNode.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "ZelBezierSpline.h"
#include "ZelDisplayObject.h"
#include "assets/SMeshAsset.h"
#include "meshing/zone/ZoneMeshCopy.h"
#include "node/AssetLibrary.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/LightmapParts.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodePropertyRecord.h"
#include "node/UnwrapSettings.h"
#include "nodes/zone/ZoneMeshSettingsReader.h"

#include <algorithm>
#include <cfloat>

namespace
{
void MakeEmptySkins(std::vector<NodeSkin>& skins, size_t nCount)
{
    skins.clear();
    skins.resize(nCount);
}

} // namespace

// --- building the skins --------------------------------------------------------------------------

void CZoneNode::BuildMeshSkins()
{
    CNodeTreeModel* pModel = GetTreeModel();
    const int nLevels = (pModel != nullptr && pModel->IsLodEnabled()) ? std::max(1, pModel->GetLodCount()) : 1;
    const size_t nCount = static_cast<size_t>(nLevels);
    if (m_vSkins.size() != nCount)
        MakeEmptySkins(m_vSkins, nCount);
    SetZoneFlag(kFlagMeshActive, true);

    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    const int nMeshId = GetZoneMeshId();
    const SMeshAsset* pMesh = pAssets != nullptr ? pAssets->GetMesh(nMeshId) : nullptr;
    if (pMesh == nullptr)
    {
        m_vCandidates.clear();
        m_mapMaskCandidates.clear();
        MakeEmptySkins(m_vSkins, nCount);
        return;
    }
    const bool bCollection = pAssets->IsMeshCollection(nMeshId);
    SetZoneFlag(kFlagMeshIsCollection, bCollection);

    const ZoneMeshSettings settings = ReadZoneMeshSettings(*this);
    ZoneMeshCopy::Input input;
    input.m_mFrame = m_matFrame;
    input.m_vCentre = m_vecCenter;
    input.m_bCollection = bCollection;
    if (const CNode* pParent = GetParentNode())
    {
        int nWindLevel = 0;
        pParent->GetWindDataAt(input.m_afWind, m_fAbsoluteStartPercent, m_uiSeedId, nWindLevel);
    }

    ZoneMeshCopy::BuildLevels(settings, input, *pMesh, m_vSkins, m_fMinHeight, m_fMaxHeight);
    BuildCandidates();
    if (RecordBool(kIncludeInModel))
        Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
}

NodeSkin* CZoneNode::MeshSkin(int nLod)
{
    if (!IsMeshActive() || nLod < 0 || static_cast<size_t>(nLod) >= m_vSkins.size())
        return nullptr;
    return &m_vSkins[static_cast<size_t>(nLod)];
}

const NodeSkin* CZoneNode::MeshSkin(int nLod) const
{
    return const_cast<CZoneNode*>(this)->MeshSkin(nLod);
}

bool CZoneNode::PassesSelection(int nFlag) const
{
    return nFlag == 0 || IsSelectedWithGenerator(*this);
}

// --- queries -------------------------------------------------------------------------------------

bool CZoneNode::HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float, NodeSkinVertex& hit,
                               NodeSkinVertexExtra& hitExtra, uint32_t, float fSize, PlacementContext*, int&)
{
    const NodeSkin* pSkin = MeshSkin(0);
    if (pSkin == nullptr)
        return false;
    float fDistance = 0.0f;
    if (!pSkin->RayCast(vOrigin, vDirection, hit, hitExtra, fDistance, FLT_MAX, 0, true, false, 1.0f))
        return false;
    // The caller's size bounds how far a child may reach for the surface.
    return fDistance <= 20.0f * fSize;
}

bool CZoneNode::CreateMeshAssetGeometry(int nCategory, int, std::vector<NodeSkinVertex>& vertices,
                                        std::vector<uint32_t>& indices, int&, bool) const
{
    // The zone's meshes are one piece whatever category they draw in: it
    // answers at category 0 only, so a gathering over every category takes
    // them once.
    if (nCategory != 0 || !RecordBool(kMeshesEnable) || m_vSkins.empty())
        return false;
    m_vSkins[0].CopyVerticesOut(vertices, indices);
    return true;
}

void CZoneNode::ResetLightmapScalar()
{
    Edits().ClearRecordEdit(kLightmapScale);
    CNode::ResetLightmapScalar();
}
