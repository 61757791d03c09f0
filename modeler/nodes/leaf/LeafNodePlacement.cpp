// The leaf's skeleton: one anchor and one frame on its parent, found by
// welding the leaf onto the parent's surface or by placing it at a distance
// along the frame's out axis. No random numbers are drawn here; leaves differ
// by the values their generator gave them.

#include "nodes/leaf/LeafNode.h"

#include "HostServices.h"
#include "ZelMatrix3.h"
#include "meshing/ScopedMeshPhase.h"
#include "node/CNodeTreeModel.h"
#include "node/CachePrefetch.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"

#include <cmath>
#include <cstdint>

namespace
{
// The parent's radius answer is 0.85 of its radius: children sit that deep.
const float kRadiusShare = 0.85f;

// The frame whose axes are the hit's tangent, binormal and normal.
ZelMatrix3 SurfaceFrame(const NodeSkinVertex& hit)
{
    ZelMatrix3 frame;
    for (int i = 0; i < 3; ++i)
    {
        frame.m_af[i] = hit.m_afTangent[i];
        frame.m_af[3 + i] = hit.m_afBinormal[i];
        frame.m_af[6 + i] = hit.m_afNormal[i];
    }
    frame.Orthonormalize();
    return frame;
}
} // namespace

void CLeafNode::ComputeSkeleton()
{
    ScopedMeshPhase phase(MeshPhase::kSkeleton);
    // The geometry that follows rewrites every level's skin in place.
    for (const LeafLod& lod : m_vecLods)
    {
        if (NodeSkin* pSkin = lod.pSkin.get())
        {
            PrefetchBytes<true>(pSkin->GetVertices(), pSkin->GetVertexCount() * sizeof(NodeSkinVertex));
            PrefetchBytes<true>(pSkin->GetExtras(), pSkin->GetVertexCount() * sizeof(NodeSkinVertexExtra));
        }
    }
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    const bool bWeld = RecordBool(kWeld);
    SetLeafFlag(kFlagWelded, bWeld);
    if (bWeld && !m_pWeldRecord)
        m_pWeldRecord = std::make_unique<PlacementContext>();

    if (!PrepareCompute(m_pWeldRecord.get(), nullptr))
    {
        FreeLodSkins();
        UpdateBounds();
        return;
    }
    // Growth: a leaf whose start lies ahead of the timeline and that starts
    // at size 0 is not born yet.
    const CNodeTreeModel* pModel = GetTreeModel();
    const uint32_t uiFrame = pModel != nullptr ? pModel->GetGrowthTimeline().m_uiCurrentFrame : 0u;
    if (HasLeafFlag(kFlagGrowing) && uiFrame < static_cast<uint32_t>(m_iPlacementCount) &&
        RecordFloat(kGrowthStartSize) <= 0.0f)
    {
        Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
        FreeLodSkins();
        UpdateBounds();
        return;
    }
    PlaceLeaf();
    UpdateBounds();
}

void CLeafNode::PlaceLeaf()
{
    m_matFrame.RotateAxis(ZelVector3(1.0f, 0.0f, 0.0f), RecordFloat(kPlacementAngle) * 180.0f);
    const ZelVector3 vOut = m_matFrame.Column(2);

    CNode* pParent = GetParentNode();
    if (HasLeafFlag(kFlagWelded) && pParent != nullptr)
    {
        const float fSize = RecordFloat(kLeavesSize);
        const ZelVector3 vOrigin = m_vecPosition + fSize * vOut;
        const ZelVector3 vDirection = Normalised(m_vecPosition - vOrigin);
        NodeSkinVertex hit;
        NodeSkinVertexExtra hitExtra;
        int nIgnored = 0;
        if (pParent->HitTestSurface(vOrigin, vDirection, 0.0f, hit, hitExtra, m_uiSeedId, fSize,
                                    m_pWeldRecord.get(), nIgnored))
        {
            m_vecLeafPosition = ZelVector3::Load(hit.m_afPosition);
            m_vecPlacementNormal = vOut;
            const float fAdhesion = RecordFloat(kSurfaceAdhesion);
            if (fAdhesion != 0.0f)
            {
                const ZelMatrix3 target = SurfaceFrame(hit);
                if (fAdhesion == 1.0f)
                {
                    m_matFrame = target;
                }
                else
                {
                    for (int i = 0; i < 9; ++i)
                        m_matFrame.m_af[i] += (target.m_af[i] - m_matFrame.m_af[i]) * fAdhesion;
                    m_matFrame.Orthonormalize();
                }
            }
            // A welded leaf sits where it hit: a pending collision offset is
            // dropped, not applied.
            m_vecLeafPosition -= GetScaledSink() * m_matFrame.Column(2);
            m_vecComputedPosition = m_vecLeafPosition;
            m_vecCollisionOffset = ZelVector3();
            SetLeafFlag(kFlagWelded, true);
            return;
        }
    }

    SetLeafFlag(kFlagWelded, false);
    m_vecPlacementNormal = vOut;
    const float p = m_fRelativeStartPercent;
    const NodePropertyRecord* pMax = Records().GetPropertyRecord(kMaxDistance);
    float fMax = 0.0f;
    if (pMax != nullptr)
        fMax = pMax->GetRawFloat() * pMax->EvaluateProfile(GetHostServices(), p) + pMax->GetEditValue().GetFloat();
    const float fMin = RecordFloat(kMinDistance) * RecordCurve(kMinDistance, p);
    fMax = std::fmax(fMax, fMin);
    float fDistance = RecordFloat(kDistance);
    if (fDistance < 0.0f)
        fDistance = 0.0f;
    // powf(0, 0) is 1: distance 0 with exponent 0 sits at the maximum.
    const float fWeight = std::pow(fDistance, RecordFloat(kExponent));
    float fOffset = GetSizeScalar() * ((fMax - fMin) * fWeight + fMin);
    // Measured from the parent's surface: add its full radius.
    if (m_fParentRadius >= 0.0f)
        fOffset += m_fParentRadius / kRadiusShare;

    m_vecLeafPosition = m_vecPosition + fOffset * vOut;
    m_vecLeafPosition -= GetScaledSink() * vOut;
    m_vecComputedPosition = m_vecLeafPosition;
    m_vecLeafPosition += m_vecCollisionOffset;
    m_vecCollisionOffset = ZelVector3();
}
