// The spine's handles in node-editing mode: rings for the rotation around
// the parent, the start angle and the roll, arrows for the position along the
// parent, the length and the strength of each force; and the base frame of
// the spine.

#include "nodes/spine/SpineNode.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "node/CNodeForce.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorSlot.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "nodes/FrameTurn.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>

namespace
{
// Records besides one per force: rotation, start angle, position, length,
// roll.
const int kFixedRecords = 5;

// The handles are sized by the node, held between these shares of the
// model's extent.
const float kMinimumShare = 0.02f;
const float kMaximumShare = 0.05f;

bool ShowsManipulators(int nMode)
{
    return (nMode & 1) != 0;
}

ZelMatrix3 Turned(ZelMatrix3 frame, int nAxis, float fDegrees)
{
    if (nAxis == 0)
        frame.RotateX(fDegrees);
    else
        frame.RotateY(fDegrees);
    return frame;
}

// One record: kind, frame, position, property, divisor, ring.
struct Handle
{
    int nKind;
    ZelMatrix3 frame;
    ZelVector3 vPosition;
    ZelProperty* pProperty;
    float fDivisor;
    bool bRing;
    float fSize;
};
} // namespace

void CSpineNode::SetManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                 float fModelExtent)
{
    const bool bSpine = !m_vLods.empty() && m_vLods[0].m_apParts[0] && !m_vLods[0].m_apParts[0]->m_vSpine.empty();
    if (!bSpine || !m_pNodeEdits || m_pNodeEdits->m_pPosition == nullptr)
    {
        m_nManipulatorCount = -1;
        return;
    }
    CNode::SetManipulators(records, nMode, fHandleScale, fModelExtent);
    if (ShowsManipulators(nMode))
        records.resize(records.size() + kFixedRecords + m_vForceProperties.size());
    FillNodeManipulators(records, nMode, fHandleScale, fModelExtent);
}

void CSpineNode::UpdateManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                    float fModelExtent)
{
    if (HasNodeFlag(kNodeManipulatorsStale))
        FillNodeManipulators(records, nMode, fHandleScale, fModelExtent);
}

void CSpineNode::FillNodeManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                      float fModelExtent)
{
    if (!ShowsManipulators(nMode) || m_nManipulatorCount < 0 ||
        static_cast<size_t>(m_nManipulatorCount) >= records.size() || m_vLods.empty() || !m_pNodeEdits)
        return;
    const SpineLod& lod = m_vLods[0];
    if (!lod.m_apParts[0])
        return;
    const SpinePart& part = *lod.m_apParts[0];

    // Sized by the branch's thickness, the fronds' extent or the spine's
    // length, within 2 % and 5 % of the model.
    float b = part.m_pBranchSkin && !part.m_vSpine.empty() ? 3.0f * part.m_vSpine.front().m_fRadius : 0.0f;
    if (part.m_pFrondSkin || part.m_pFrondMeshSkin)
        b = std::max(b, 0.5f * lod.m_fFrondExtent);
    if (b == 0.0f)
        b = 0.05f * m_fSpineLength;
    const float fSize = std::min(kMaximumShare * fModelExtent, std::max(kMinimumShare * fModelExtent, b));
    const float d = fHandleScale * fSize;

    auto editOf = [this](int nIndex) -> ZelProperty* {
        const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
        return pRecord != nullptr ? pRecord->GetEditProperty() : nullptr;
    };
    const ZelVector3& p = m_vecPosition;
    ZelMatrix3 second = m_matFrame;
    if (part.m_vSpine.size() > 1)
        second = part.m_vSpine[1].m_mFrame;
    else if (!part.m_vSpine.empty())
        second = part.m_vSpine.front().m_mFrame;
    const CNode* pParent = GetParentNode();
    const bool bPercentLength = Records().Option(kSpineLengthStyle) != 0;

    std::vector<Handle> handles = {
        {1, m_matFrame, p, m_pNodeEdits->m_pRotation, 500.0f, true, d},
        {0, Turned(m_matFrame, 1, -90.0f), p, editOf(kSpineStartAngle), 500.0f, true, d},
        {2, m_matFrame, p + d * m_matFrame.Column(2), m_pNodeEdits->m_pPosition,
         pParent != nullptr ? pParent->GetLength() : 1.0f, false, d},
        {2, second, p + d * second.Column(2), editOf(bPercentLength ? kSpineLengthPercent : kSpineLength),
         bPercentLength ? 10.0f : 1.0f, false, d},
        {0, m_pHandDrawn ? Turned(m_matFrame, 0, 90.0f) : second, p, editOf(kSpineRoll), 500.0f, true, d},
    };
    ZelMatrix3 forceFrame;
    forceFrame.SetIdentity();
    forceFrame.RotateY(90.0f);
    for (const NodeForceProperty& entry : m_vForceProperties)
    {
        // An arrow twice the force's icon long, its middle at the force.
        const float fDrawn = entry.m_pForce != nullptr ? entry.m_pForce->GetDrawnSize() : 1.0f;
        const ZelVector3 vForce = entry.m_pForce != nullptr ? entry.m_pForce->GetForcePosition() : ZelVector3();
        handles.push_back({2, forceFrame, vForce - fDrawn * ZelVector3(1.0f, 0.0f, 0.0f),
                           entry.m_pProperty, 10.0f, false, 2.0f * fDrawn});
    }

    for (size_t i = 0; i < handles.size(); ++i)
    {
        const size_t nIndex = static_cast<size_t>(m_nManipulatorCount) + i;
        NodeManipulatorRecord* pSlot = NodeManipulatorSlot(GetHostServices(), records, nIndex, GetName());
        if (pSlot == nullptr)
            return;
        const Handle& handle = handles[i];
        NodeManipulatorRecord& record = *pSlot;
        record.m_nKind = handle.nKind;
        record.m_pNode = this;
        record.m_pProperty = handle.pProperty;
        record.m_matFrame = handle.frame;
        record.m_vPosition = handle.vPosition;
        record.m_fScale = handle.fSize;
        record.m_fRange = handle.fDivisor;
        if (handle.bRing)
            record.m_uiActive = 1;
    }
    SetNodeFlag(kNodeManipulatorsStale, false);
}

void CSpineNode::GetBaseFrame(ZelVector3& vPosition, ZelMatrix3& matFrame) const
{
    if (m_vLods.empty() || !m_vLods[0].m_apParts[0] || m_vLods[0].m_apParts[0]->m_vSpine.empty())
        return;
    const std::vector<SpineVertex>& spine = m_vLods[0].m_apParts[0]->m_vSpine;
    const SpineVertex& point = spine[std::min<size_t>(1, spine.size() - 1)];
    vPosition = point.m_vPosition;
    matFrame = point.m_mFrame;
}
