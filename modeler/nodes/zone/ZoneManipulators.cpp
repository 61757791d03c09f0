// The zone's handles in node-editing mode: three rotations and three offsets
// (mode 1), or its place on the parent, tilt, distance, size and a line to
// the centre (mode 2).

#include "nodes/zone/ZoneManipulators.h"

#include "nodes/zone/ZoneNode.h"

#include "HostServices.h"
#include "assets/SMeshAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorSlot.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>

namespace
{
const int kHandleCounts[3] = {0, 7, 6};

ZelMatrix3 RotatedX(ZelMatrix3 frame, float fDegrees)
{
    frame.RotateX(fDegrees);
    return frame;
}

ZelMatrix3 RotatedY(ZelMatrix3 frame, float fDegrees)
{
    frame.RotateY(fDegrees);
    return frame;
}

// What one handle is: kind, frame, offset along the frame's axis (-1 for
// none), the dragged property, range and whether it sets its active byte.
struct Handle
{
    int nKind;
    ZelMatrix3 frame;
    int nAxis;
    ZelProperty* pProperty;
    float fRange;
    bool bSetActive;
    uint8_t uiActive;
};
} // namespace

ZoneManipulators::ZoneManipulators(CZoneNode& node)
    : DefaultNodeManipulators(node)
    , m_node(node)
{
}

void ZoneManipulators::AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                       float fTreeSize)
{
    if ((m_node.IsMeshActive() && m_node.m_vSkins.empty()) || !m_node.m_pNodeEdits)
    {
        m_node.m_nManipulatorCount = -1;
        return;
    }
    DefaultNodeManipulators::AddManipulators(records, nMode, fHandleScale, fTreeSize);
    const int nCount = kHandleCounts[((nMode % 3) + 3) % 3];
    records.resize(records.size() + static_cast<size_t>(nCount));
    FillManipulators(records, nMode, fHandleScale, fTreeSize);
}

float ZoneManipulators::GetHandleSize() const
{
    if (!m_node.IsMeshActive())
        return m_node.m_fRadius;
    CNodeTreeModel* pModel = m_node.GetTreeModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    const SMeshAsset* pMesh = pAssets != nullptr ? pAssets->GetMesh(m_node.GetZoneMeshId()) : nullptr;
    if (pMesh == nullptr)
        return 5.0f;
    const float fSize = m_node.RecordBool(CZoneNode::kUseActualSize) ? pMesh->Lods[0].OrigScale
                                                                     : m_node.RecordFloat(CZoneNode::kMeshesSize);
    return m_node.GetSizeScalar() * fSize * 0.5f;
}

void ZoneManipulators::FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                        float fTreeSize)
{
    const int nMode3 = ((nMode % 3) + 3) % 3;
    if (nMode3 == 0 || m_node.m_nManipulatorCount < 0 || !m_node.m_pNodeEdits)
        return;

    // Where the zone hangs on its parent.
    ZelVector3 vAttachment;
    ZelMatrix3 attachmentFrame = m_node.m_matFrame;
    CNode* pParent = m_node.GetParentNode();
    if (pParent != nullptr && pParent->GetLength() > 0.0f)
    {
        const float fStart = std::min(
            std::max(m_node.GetEditValue(&NodeEditRecord::m_pPosition) + m_node.m_fAbsoluteStartPercent, 0.0f), 1.0f);
        const float fAngle = m_node.GetEditValue(&NodeEditRecord::m_pRotation) + m_node.m_fAngleStartPercent;
        ZelMatrix3 startFrame;
        float fBaseDistance = 0.0f;
        if (!pParent->ComputeChildFrame(fStart, fAngle, vAttachment, attachmentFrame, startFrame, fBaseDistance,
                                        nullptr, m_node.m_uiSeedId, m_node.m_pGenerator, true))
        {
            vAttachment = m_node.m_vecCenter;
            attachmentFrame = m_node.m_matFrame;
        }
    }
    const float m = fHandleScale * std::min(std::max(GetHandleSize(), 0.01f * fTreeSize), 0.1f * fTreeSize);

    const NodeEditRecord& edits = *m_node.m_pNodeEdits;
    std::vector<Handle> handles;
    // Room first: the optimiser warns of a null copy target when a list is
    // assigned to a vector that never allocated.
    handles.reserve(7);
    if (nMode3 == 1)
    {
        const ZelMatrix3 turnedY = RotatedY(attachmentFrame, 90.0f);
        const ZelMatrix3 turnedX = RotatedX(attachmentFrame, -90.0f);
        handles = {{1, turnedY, -1, m_node.EditOf(CZoneNode::kOutRotation), 500.0f, true, 1},
                   {0, turnedX, -1, m_node.EditOf(CZoneNode::kRightRotation), 500.0f, true, 1},
                   {0, attachmentFrame, -1, m_node.EditOf(CZoneNode::kUpRotation), 500.0f, true, 1},
                   {2, turnedY, 0, edits.m_pX, 1.0f, true, 0},
                   {2, turnedX, 1, edits.m_pY, 1.0f, true, 0},
                   {2, attachmentFrame, 2, edits.m_pZ, 1.0f, true, 0},
                   {2, RotatedX(attachmentFrame, 180.0f), 2, m_node.EditOf(CZoneNode::kMeshesSize), 10.0f, false, 0}};
    }
    else
    {
        // The distance handle points from the attachment to the centre.
        ZelMatrix3 towardCentre = m_node.m_matFrame;
        const ZelVector3 vToCentre = m_node.m_vecCenter - vAttachment;
        const ZelVector3 vZ = m_node.m_matFrame.Column(2);
        if (LengthSquared(vZ) > 0.0f && LengthSquared(vToCentre) > 0.0f)
            towardCentre.RotateAxis(Normalised(Cross(vZ, vToCentre)), AngleDegrees(vZ, vToCentre));
        const float fParentLength = pParent != nullptr ? pParent->GetLength() : 1.0f;
        handles = {{1, attachmentFrame, -1, edits.m_pRotation, 500.0f, true, 1},
                   {0, RotatedY(attachmentFrame, -90.0f), -1, m_node.EditOf(CZoneNode::kAngle), -500.0f, true, 1},
                   {2, attachmentFrame, 2, edits.m_pPosition, fParentLength, false, 0},
                   {2, towardCentre, 2, m_node.EditOf(CZoneNode::kDistance), 1.0f, true, 0},
                   {2, RotatedX(attachmentFrame, 180.0f), 2, m_node.EditOf(CZoneNode::kMeshesSize), 10.0f, true, 0},
                   {3, attachmentFrame, -1, nullptr, 1.0f, true, 0}};
    }

    for (size_t i = 0; i < handles.size(); ++i)
    {
        const size_t nIndex = static_cast<size_t>(m_node.m_nManipulatorCount) + i;
        NodeManipulatorRecord* pSlot = NodeManipulatorSlot(m_node.GetHostServices(), records, nIndex, m_node.GetName());
        if (pSlot == nullptr)
            return;
        const Handle& handle = handles[i];
        NodeManipulatorRecord& record = *pSlot;
        record.m_nKind = handle.nKind;
        record.m_pNode = &m_node;
        record.m_pProperty = handle.pProperty;
        record.m_matFrame = handle.frame;
        record.m_vPosition =
            handle.nAxis >= 0 ? vAttachment + m * handle.frame.Column(handle.nAxis) : vAttachment;
        record.m_fScale = m;
        record.m_fRange = handle.fRange;
        if (handle.bSetActive)
            record.m_uiActive = handle.uiActive;
        if (handle.nKind == 3)
        {
            record.m_vTarget = m_node.m_vecCenter;
            record.m_fScale = Distance(vAttachment, m_node.m_vecCenter);
        }
    }
}
