// The handles of a subdivision branch in node-editing mode: rings for the
// rotation around the parent and the start angle, arrows for the position
// along the parent, the length (or, drawn by hand, the radius) and the
// strength of each force.

#include "nodes/subdiv/SubDivManipulators.h"

#include "nodes/subdiv/SubDivNode.h"

#include "CSplineProperty.h"
#include "node/CNodeForce.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"
#include "nodes/FrameTurn.h"
#include "nodes/ManipulatorHandle.h"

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
    if (!m_node.Edits().GetNodeEdits() || m_node.Edits().GetNodeEdits()->m_pPosition == nullptr)
    {
        m_node.m_nManipulatorCount = -1;
        return;
    }
    DefaultNodeManipulators::AddManipulators(records, nMode, fHandleScale, fModelExtent);
    if (ShowsManipulators(nMode))
        records.resize(records.size() + kFixedRecords + m_node.Forces().GetForceProperties().size());
    FillManipulators(records, nMode, fHandleScale, fModelExtent);
}

void SubDivManipulators::RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                             float fModelExtent)
{
    if (m_node.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale))
        FillManipulators(records, nMode, fHandleScale, fModelExtent);
}

void SubDivManipulators::FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                          float fModelExtent)
{
    const uint32_t e = static_cast<uint32_t>(m_node.m_nManipulatorCount);
    if (!ShowsManipulators(nMode) || e >= static_cast<uint32_t>(records.size()) || !m_node.Edits().GetNodeEdits())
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
    const ZelMatrix3& frame = m_node.m_matFrame;
    const CNode* pParent = m_node.GetParentNode();
    std::vector<ManipulatorHandle> handles = {
        {1, frame, o, m_node.Edits().GetNodeEdits()->m_pRotation, 500.0f, fSize, true, 1},
        {0, RotatedY(frame, -90.0f), o, EditPropertyOf(m_node, CSubDivNode::kSpineStartAngle), 500.0f, fSize, true, 1},
        {2, frame, o + frame.Column(2) * fSize, m_node.Edits().GetNodeEdits()->m_pPosition,
         pParent != nullptr ? pParent->GetLength() : 1.0f, fSize, false, 0},
        {2, second, o + second.Column(2) * fSize, EditPropertyOf(m_node, nProperty), fRange, fSize, false, 0},
    };
    // The tag each record's warning ends in: the fixed ones by place, 7 for
    // the forces (the first record is in the list, checked above).
    std::vector<int> tags = {1, 2, 3, 4};

    ZelMatrix3 forceFrame;
    forceFrame.SetIdentity();
    forceFrame.RotateY(90.0f);
    for (const NodeForceProperty& entry : m_node.Forces().GetForceProperties())
    {
        // An arrow twice the force's icon long, its middle at the force.
        const float w = 2.0f * (entry.m_pForce != nullptr ? entry.m_pForce->GetDrawnSize() : 1.0f);
        const ZelVector3 vForce = entry.m_pForce != nullptr ? entry.m_pForce->GetForcePosition() : ZelVector3();
        handles.push_back(
            {2, forceFrame, vForce - ZelVector3(0.5f * w, 0.0f, 0.0f), entry.m_pProperty, 10.0f, w, false, 0});
        tags.push_back(7);
    }
    if (WriteManipulatorHandles(m_node, records, e, handles.data(), handles.size(), ZelVector3(), tags.data()))
        m_node.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, false);
}
