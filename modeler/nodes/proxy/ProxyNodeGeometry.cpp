// The proxy's compute: the skeleton turns the frame the parent gave by the
// three rotations and sinks the start; the geometry step has the spike,
// billboard cross or mesh built (ProxySkinForms), then the bounds and the
// culling sphere.
//
// A frame's three axes are its rows X, Y and Z; the proxy stands along Z.

#include "nodes/proxy/ProxyNode.h"

#include "ZelBox.h"
#include "assets/SMeshAsset.h"
#include "meshing/proxy/ProxySkinForms.h"
#include "node/AssetLibrary.h"
#include "node/FrameMatrix.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"

#include <algorithm>

namespace
{
const float kDegreesPerTurn = 360.0f;

// The largest distance from the point to a corner of the box.
float FarthestCorner(const ZelBox& box, const ZelVector3& vPoint)
{
    float fLargest = 0.0f;
    for (int c = 0; c < 8; ++c)
    {
        const ZelVector3 vCorner((c & 1) != 0 ? box.m_vMax.x : box.m_vMin.x, (c & 2) != 0 ? box.m_vMax.y : box.m_vMin.y,
                                 (c & 4) != 0 ? box.m_vMax.z : box.m_vMin.z);
        fLargest = std::max(fLargest, Distance(vPoint, vCorner));
    }
    return fLargest;
}
} // namespace

void CProxyNode::ComputeSkeleton()
{
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    if (!PrepareCompute(nullptr, nullptr))
    {
        Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
        m_skin.Reset();
    }
    else
    {
        // R turns the frame about its own axes: R x F.
        ZelMatrix3 turn;
        turn.SetIdentity();
        turn.RotateZ(kDegreesPerTurn * RecordFloat(kUpRotation));
        turn.RotateY(kDegreesPerTurn * RecordFloat(kOutRotation));
        turn.RotateX(kDegreesPerTurn * RecordFloat(kRightRotation));
        m_matFrame = MultiplyFrames(turn, m_matFrame);
        m_vecPosition = m_vecPosition - GetScaledSink() * m_matFrame.Column(2);
        Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    }
    // The skin still holds the last geometry; the geometry step rebuilds it.
    ZelBox box;
    m_skin.ExpandBounds(box);
    SetBounds(box);
}

void CProxyNode::ComputeGeometry()
{
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    // A degraded interaction without skin compute keeps the last skin.
    const ModelComputeState* pState = GetModelComputeState();
    if (pState != nullptr && pState->m_bDegradingInteractively && pState->m_bDegradationEnabled &&
        !pState->m_bInteractiveAllowSkinCompute)
        return;
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition))
    {
        m_fCullingRadius = 0.0f;
        ZelBox box;
        m_skin.ExpandBounds(box);
        SetBounds(box);
        return;
    }

    m_uiProxyFlags = static_cast<uint8_t>(m_uiProxyFlags & ~kFlagMeshForm);
    const float fSize = GetSizeScalar();
    m_fSpikeHeight = fSize * RecordFloat(kSpikeHeight);
    m_fSpikeRadius = RecordFloat(kSpikeRadius) * fSize;
    const int nMeshId = GetProxyMeshId();

    CNodeTreeModel* pModel = GetTreeModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    const SMeshAsset* pMesh = nMeshId != 0 && pAssets != nullptr ? pAssets->GetMesh(nMeshId) : nullptr;
    const bool bSpikesForDegradation =
        pState != nullptr && pState->m_bDrawProxiesAsSpikes && pState->m_bDegradingInteractively;
    if (nMeshId != 0 && bSpikesForDegradation)
    {
        // The spike keeps the mesh's apparent height.
        if (pMesh != nullptr)
        {
            const SMeshLod& lod = pMesh->Lods[0];
            m_fSpikeHeight = fSize * (lod.Extents[3] - lod.Extents[0]) * lod.OrigScale;
        }
        ProxySkinForms::BuildSpike(m_skin, m_vecPosition, m_matFrame, m_fSpikeRadius, m_fSpikeHeight);
    }
    else if (ProxySkinForms::BuildAssetForm(m_skin, m_vecPosition, m_matFrame, fSize, m_fSpikeRadius, pMesh,
                                            m_fSpikeHeight))
    {
        m_uiProxyFlags = static_cast<uint8_t>(m_uiProxyFlags | kFlagMeshForm);
    }

    ZelBox box;
    m_skin.ExpandBounds(box);
    if (!box.IsValid())
        box = ZelBox(m_vecPosition.x, m_vecPosition.y, m_vecPosition.z, m_vecPosition.x, m_vecPosition.y,
                     m_vecPosition.z);
    m_fCollisionGlobalScale = RecordFloat(kGlobalScale);
    m_fCullingRadius = nMeshId != 0 ? FarthestCorner(box, m_vecPosition) * m_fCollisionGlobalScale
                                    : m_fCollisionGlobalScale * m_fSpikeRadius;
    m_fCullingWeight = RecordFloat(kWeightScale);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
    SetBounds(box);
}

bool CProxyNode::ComputeChildFrame(float, float, ZelVector3&, ZelMatrix3&, ZelMatrix3&, float&, PlacementContext*,
                                   uint32_t, CNodeGenerator*, bool)
{
    return false;
}
