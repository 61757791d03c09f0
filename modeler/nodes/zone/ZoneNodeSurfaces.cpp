// The zone's mesh skins, one per level of detail (ZoneMeshCopy builds them),
// and the hooks that hand their surfaces to the rest of the modeler: the
// surface test, geometry copies, the ambient-occlusion bake and the lightmap
// passes. Asset usage and the mesh collections are in ZoneNodeAssets.cpp.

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
#include "node/NodePropertyRecord.h"
#include "node/UnwrapSettings.h"
#include "nodes/zone/ZoneMeshSettingsReader.h"

#include <algorithm>
#include <cfloat>

namespace
{
// A zone's mesh is one piece of the lightmap layout per level.
const unsigned kLightmapPiece = 0;

void MakeEmptySkins(std::vector<NodeSkin>& skins, size_t nCount)
{
    skins.clear();
    skins.resize(nCount);
}

AssetLibrary* LibraryOf(const CNode& node)
{
    CNodeTreeModel* pModel = node.GetTreeModel();
    return pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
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
        SetStateFlag(kStateHasSkin, true);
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

bool CZoneNode::ContributesGeometry(int nLod) const
{
    const NodeSkin* pSkin = MeshSkin(nLod);
    return pSkin != nullptr && IsActiveInTree() && RecordBool(kIncludeInModel) && pSkin->GetVertexCount() > 0;
}

bool CZoneNode::PassesSelection(int nFlag) const
{
    if (nFlag == 0 || IsSelected())
        return true;
    const ZelDisplayObject* pGenerator = m_pGenerator != nullptr ? m_pGenerator->AsDisplayObject() : nullptr;
    return pGenerator != nullptr && pGenerator->IsSelected();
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

// --- ambient occlusion ---------------------------------------------------------------------------

void CZoneNode::GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions, std::vector<float>& normals,
                                        std::vector<uint8_t>& twoSided)
{
    CNode::GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
    if ((nMask & 8) == 0 || !ContributesGeometry(nLod))
        return;
    const NodeSkin& skin = *MeshSkin(nLod);
    const AssetLibrary* pAssets = LibraryOf(*this);
    const uint8_t uiTwoSided = pAssets == nullptr || pAssets->MaterialShowsBackFaces(GetZoneMaterialId()) ? 1 : 0;
    const ZelVector3& vAnchor = skin.GetAnchor();
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const uint32_t n = skin.GetVertexCount();
    positions.reserve(positions.size() + 3 * static_cast<size_t>(n));
    normals.reserve(normals.size() + 3 * static_cast<size_t>(n));
    twoSided.reserve(twoSided.size() + n);
    for (uint32_t i = 0; i < n; ++i)
    {
        const ZelVector3 vPosition = ZelVector3::Load(pVertices[i].m_afPosition) + vAnchor;
        positions.insert(positions.end(), {vPosition.x, vPosition.y, vPosition.z});
        normals.insert(normals.end(), pVertices[i].m_afNormal, pVertices[i].m_afNormal + 3);
        twoSided.push_back(uiTwoSided);
    }
}

void CZoneNode::ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex)
{
    CNode::ApplyOcclusion(nLod, nMask, results, nIndex);
    if ((nMask & 8) == 0 || !ContributesGeometry(nLod))
        return;
    NodeSkin& skin = *MeshSkin(nLod);
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    const uint32_t n = skin.GetVertexCount();
    // Samples are never read past the list.
    for (uint32_t i = 0; i < n && nIndex + 4 <= results.size(); ++i, nIndex += 4)
        std::copy(results.begin() + static_cast<std::ptrdiff_t>(nIndex),
                  results.begin() + static_cast<std::ptrdiff_t>(nIndex + 4), pExtras[i].m_afAmbientOcclusion);
}

void CZoneNode::GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const
{
    fOffset = RecordFloat(kAoOffset);
    fContrast = RecordFloat(kAoContrast);
    fMinimum = RecordFloat(kAoMin);
    fMaximum = RecordFloat(kAoMax);
}

// --- lightmap passes -----------------------------------------------------------------------------

NodeSkin* CZoneNode::LightmapSkin(int nLod, int nFlag)
{
    NodeSkin* pSkin = MeshSkin(nLod);
    return pSkin != nullptr && PassesSelection(nFlag) && IsActiveInTree() && pSkin->GetIndexCount() > 0 ? pSkin
                                                                                                        : nullptr;
}

int CZoneNode::GetLightmapMode() const
{
    const UnwrapSettings& settings = GetUnwrapSettings();
    return RecordBool(kApplyWind) ? settings.m_nBranchMode : settings.m_nMeshMode;
}

void CZoneNode::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    if (NodeSkin* pSkin = LightmapSkin(nLod, nFlag))
    {
        pSkin->BackupTexCoords();
        float afSettings[4];
        GetOcclusionParameters(afSettings[0], afSettings[1], afSettings[2], afSettings[3]);
        GatherLightmapPart(GetLightmapMode(), layout, this, pSkin, kLightmapPiece,
                           static_cast<unsigned>(GetZoneMaterialId()), afSettings, 0, RecordFloat(kLightmapScale));
    }
    CNode::RemapTexCoordsForLightmap(nLod, nFlag, layout);
}

void CZoneNode::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                   std::vector<uint32_t>& indexTable, int nReserved, bool bFinal)
{
    if (NodeSkin* pSkin = LightmapSkin(nLod, nFlag))
    {
        ApplyLightmapLayout(GetHostServices(), GetLightmapMode(), layout, this, pSkin, kLightmapPiece,
                            static_cast<unsigned>(GetZoneMaterialId()), nullptr);
        if (nLod == 0 || !bFinal)
            pSkin->GatherUnwrappedUvs(coordinates, nullptr);
    }
    CNode::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved, bFinal);
}

void CZoneNode::RestoreTexCoords(int nLod)
{
    if (nLod >= 0 && static_cast<size_t>(nLod) < m_vSkins.size())
        m_vSkins[static_cast<size_t>(nLod)].RestoreTexCoords();
    CNode::RestoreTexCoords(nLod);
}

void CZoneNode::ApplyUnwrappedUvs(int nLod)
{
    for (NodeSkin& skin : m_vSkins)
        skin.ApplyUnwrappedUvs();
    CNode::ApplyUnwrappedUvs(nLod);
}

void CZoneNode::ResetLightmapScalar()
{
    ClearRecordEdit(kLightmapScale);
    CNode::ResetLightmapScalar();
}
