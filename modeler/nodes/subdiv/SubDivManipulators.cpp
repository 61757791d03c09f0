// The handles of a subdivision branch in node-editing mode: rings for the
// rotation around the parent and the start angle, arrows for the position
// along the parent, the length (or, drawn by hand, the radius) and the
// strength of each force.

#include "nodes/subdiv/SubDivManipulators.h"

#include "nodes/subdiv/SubDivNode.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "node/CNodeForce.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"
#include "node/NodeManipulatorSlot.h"
#include "node/NodePropertyRecord.h"
#include "nodes/FrameTurn.h"

#include <algorithm>

namespace
{
// Records besides one per force: rotation, start angle, position, length.
const size_t kFixedRecords = 4;

// The handles are sized by the branch, held between these shares of the
// tree's size (the upper one wins).
const float kMinimumShare = 0.02f;
const float kMaximumShare = 0.05f;

bool ShowsManipulators(int nMode)
{
    return (nMode & 1) != 0;
}
} // namespace

SubDivManipulators::SubDivManipulators(CSubDivNode& node)
    : DefaultNodeManipulators(node)
    , m_node(node)
{
}

void SubDivManipulators::AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                         float fModelExtent)
{
    if (!m_node.m_pNodeEdits || m_node.m_pNodeEdits->m_pPosition == nullptr)
    {
        m_node.m_nManipulatorCount = -1;
        return;
    }
    DefaultNodeManipulators::AddManipulators(records, nMode, fHandleScale, fModelExtent);
    if (ShowsManipulators(nMode))
        records.resize(records.size() + kFixedRecords + m_node.m_vForceProperties.size());
    FillManipulators(records, nMode, fHandleScale, fModelExtent);
}

void SubDivManipulators::RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                             float fModelExtent)
{
    if (m_node.HasNodeFlag(CNode::kNodeManipulatorsStale))
        FillManipulators(records, nMode, fHandleScale, fModelExtent);
}

void SubDivManipulators::FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                          float fModelExtent)
{
    const uint32_t e = static_cast<uint32_t>(m_node.m_nManipulatorCount);
    if (!ShowsManipulators(nMode) || e >= static_cast<uint32_t>(records.size()) || !m_node.m_pNodeEdits)
        return;

    float b = !m_node.m_vecSpine.empty() ? 3.0f * m_node.m_vecSpine.front().m_fRadius : 0.0f;
    if (b == 0.0f)
        b = 0.05f * m_node.m_fLength;
    b = std::min(kMaximumShare * fModelExtent, std::max(kMinimumShare * fModelExtent, b));
    const float fSize = b * fHandleScale;
    // A branch without two skin-spine points shows its handles at its start.
    const bool bSpine = m_node.m_vecSpine.size() > 1;
    const ZelVector3 o = bSpine ? m_node.m_vecSpine.front().m_vPosition : m_node.m_vecPosition;
    const ZelMatrix3 second = bSpine ? m_node.m_vecSpine[1].m_mFrame : m_node.m_matFrame;

    auto editOf = [this](int nIndex) -> ZelProperty* {
        const NodePropertyRecord* pRecord = m_node.GetPropertyRecord(nIndex);
        return pRecord != nullptr ? pRecord->GetEditProperty() : nullptr;
    };
    auto fill = [this, fSize](NodeManipulatorRecord& record, int nKind, const ZelMatrix3& frame,
                              const ZelVector3& vAt, ZelProperty* pProperty, float fRange) {
        record.m_nKind = nKind;
        record.m_pNode = &m_node;
        record.m_pProperty = pProperty;
        record.m_matFrame = frame;
        record.m_vPosition = vAt;
        record.m_fScale = fSize;
        record.m_fRange = fRange;
    };

    // The first record is in the list (checked above); each later one is
    // looked up with the tag its warning ends in.
    HostConsole& console = m_node.GetHostServices();
    NodeManipulatorRecord& rotation = records[e];
    fill(rotation, 1, m_node.m_matFrame, o, m_node.m_pNodeEdits->m_pRotation, 500.0f);
    rotation.m_uiActive = 1;

    NodeManipulatorRecord* pSlot = NodeManipulatorSlot(console, records, e + 1, m_node.GetName(), 2);
    if (pSlot == nullptr)
        return;
    ZelMatrix3 startFrame = m_node.m_matFrame;
    startFrame.RotateY(-90.0f);
    fill(*pSlot, 0, startFrame, o, editOf(CSubDivNode::kSpineStartAngle), 500.0f);
    pSlot->m_uiActive = 1;

    if ((pSlot = NodeManipulatorSlot(console, records, e + 2, m_node.GetName(), 3)) == nullptr)
        return;
    const CNode* pParent = m_node.GetParentNode();
    fill(*pSlot, 2, m_node.m_matFrame, o + m_node.m_matFrame.Column(2) * fSize, m_node.m_pNodeEdits->m_pPosition,
         pParent != nullptr ? pParent->GetLength() : 1.0f);

    if ((pSlot = NodeManipulatorSlot(console, records, e + 3, m_node.GetName(), 4)) == nullptr)
        return;
    // A drawn branch has its length from the drawing: the handle sets its
    // thickness instead.
    int nProperty = CSubDivNode::kSpineLength;
    float fRange = 1.0f;
    if (m_node.m_pHandDrawn)
    {
        const bool bAbsolute = m_node.RecordOption(CSubDivNode::kRadiusStyle) == CSubDivNode::kRadiusStyleAbsolute;
        nProperty = bAbsolute ? CSubDivNode::kAbsoluteRadius : CSubDivNode::kRelativeRadius;
        fRange = bAbsolute ? 1.0f : 4.0f;
    }
    else if (m_node.RecordOption(CSubDivNode::kSpineLengthStyle) != 0)
    {
        nProperty = CSubDivNode::kSpineLengthPercent;
        fRange = 4.0f;
    }
    fill(*pSlot, 2, second, o + second.Column(2) * fSize, editOf(nProperty), fRange);

    ZelMatrix3 forceFrame;
    forceFrame.SetIdentity();
    forceFrame.RotateY(90.0f);
    for (size_t j = 0; j < m_node.m_vForceProperties.size(); ++j)
    {
        if ((pSlot = NodeManipulatorSlot(console, records, e + kFixedRecords + j, m_node.GetName(), 7)) == nullptr)
            return;
        const NodeForceProperty& entry = m_node.m_vForceProperties[j];
        // An arrow twice the force's icon long, its middle at the force.
        const float w = 2.0f * (entry.m_pForce != nullptr ? entry.m_pForce->GetDrawnSize() : 1.0f);
        const ZelVector3 vForce = entry.m_pForce != nullptr ? entry.m_pForce->GetForcePosition() : ZelVector3();
        fill(*pSlot, 2, forceFrame, vForce - ZelVector3(0.5f * w, 0.0f, 0.0f), entry.m_pProperty, 10.0f);
        pSlot->m_fScale = w;
    }
    m_node.SetNodeFlag(CNode::kNodeManipulatorsStale, false);
}
