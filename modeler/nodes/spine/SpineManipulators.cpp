// The spine's handles in node-editing mode: rings for the rotation around
// the parent, the start angle and the roll, arrows for the position along the
// parent, the length and the strength of each force.

#include "nodes/spine/SpineManipulators.h"

#include "nodes/spine/SpineNode.h"

#include "CSplineProperty.h"
#include "node/CNodeForce.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"
#include "node/NodeSkin.h"
#include "nodes/FrameTurn.h"
#include "nodes/ManipulatorHandle.h"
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

// Only bit 0 counts: modes 1 and 3 show the handles, modes 0 and 2 do not.
bool ShowsManipulators(int nMode)
{
    return (nMode & 1) != 0;
}
} // namespace

SpineManipulators::SpineManipulators(CSpineNode& node)
    : DefaultNodeManipulators(node)
    , m_node(node)
{
}

void SpineManipulators::AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                        float fModelExtent)
{
    // Needs a level-0 part with at least one spine point, the node's edits and a position edit.
    const std::vector<SpineLod>& lods = m_node.m_mesh.m_vLods;
    const bool bSpine = !lods.empty() && lods[0].m_apParts[0] && !lods[0].m_apParts[0]->m_vSpine.empty();
    if (!bSpine || !m_node.Edits().GetNodeEdits() || m_node.Edits().GetNodeEdits()->m_pPosition == nullptr)
    {
        // A negative value tells FillManipulators that the node has no records, so a later refresh
        // writes nothing for it.
        m_node.m_nManipulatorCount = -1;
        return;
    }
    DefaultNodeManipulators::AddManipulators(records, nMode, fHandleScale, fModelExtent);
    // Appends the records that FillManipulators will write. With two forces that is 5 + 2 = 7, so
    // a handle added to or taken from its list needs the same change in kFixedRecords.
    if (ShowsManipulators(nMode))
        records.resize(records.size() + kFixedRecords + m_node.Forces().GetForceProperties().size());
    FillManipulators(records, nMode, fHandleScale, fModelExtent);
}

// The list keeps its length here. Only the records appended by AddManipulators are written again,
// and only while the stale flag is set.
void SpineManipulators::RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                            float fModelExtent)
{
    if (m_node.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale))
        FillManipulators(records, nMode, fHandleScale, fModelExtent);
}

void SpineManipulators::FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                         float fModelExtent)
{
    // Read as the index of the node's first record in the shared list, in spite of the field's
    // name.
    const int32_t nFirst = m_node.m_nManipulatorCount;
    if (!ShowsManipulators(nMode) || nFirst < 0 || static_cast<size_t>(nFirst) >= records.size() ||
        m_node.m_mesh.m_vLods.empty() || !m_node.Edits().GetNodeEdits())
        return;
    const SpineLod& lod = m_node.m_mesh.m_vLods[0];
    if (!lod.m_apParts[0])
        return;
    const SpinePart& part = *lod.m_apParts[0];

    // Sized by the branch's thickness, the fronds' extent or the spine's
    // length, within 2 % and 5 % of the model.
    float b = part.m_pBranchSkin && !part.m_vSpine.empty() ? 3.0f * part.m_vSpine.front().m_fRadius : 0.0f;
    // Fronds can only enlarge the handle: the larger of the branch's and the fronds' size wins.
    if (part.m_pFrondSkin || part.m_pFrondMeshSkin)
        b = std::max(b, 0.5f * lod.m_fFrondExtent);
    // Reached when there is neither a branch thickness nor a frond extent to go by.
    if (b == 0.0f)
        b = 0.05f * m_node.m_shape.m_fSpineLength;
    // For a model extent of 100 the size stays between 2 and 5: a front radius of 0.5 gives 1.5
    // and is raised to 2, a radius of 3 gives 9 and is cut to 5.
    const float fSize = std::min(kMaximumShare * fModelExtent, std::max(kMinimumShare * fModelExtent, b));
    // The handle scale comes after the clamp, so the drawn size may leave that range.
    const float d = fHandleScale * fSize;

    const ZelVector3& p = m_node.m_vecPosition;
    const ZelMatrix3& frame = m_node.m_matFrame;
    // The length and roll handles follow the spine's second point; a spine with one point uses
    // that point, an empty one the node's own frame.
    ZelMatrix3 second = frame;
    if (part.m_vSpine.size() > 1)
        second = part.m_vSpine[1].m_mFrame;
    else if (!part.m_vSpine.empty())
        second = part.m_vSpine.front().m_mFrame;
    const CNode* pParent = m_node.GetParentNode();
    // Any length style but 0 makes the length arrow edit the percent property, with a factor of 10
    // in place of 1.
    const bool bPercentLength = m_node.RecordValues().Option(CSpineNode::kSpineLengthStyle) != 0;
    const NodeEditRecord& edits = *m_node.Edits().GetNodeEdits();

    // The order here is the order of the records. Rings are centred on the node's position, while
    // the two arrows start one handle size away from it along the third column of their frame. A
    // hand-drawn spine's roll ring uses the node's frame turned about X, not the second point's.
    std::vector<ManipulatorHandle> handles = {
        {1, frame, p, edits.m_pRotation, 500.0f, d, true, 1},
        {0, RotatedY(frame, -90.0f), p, EditPropertyOf(m_node, CSpineNode::kSpineStartAngle), 500.0f, d, true, 1},
        {2, frame, p + d * frame.Column(2), edits.m_pPosition, pParent != nullptr ? pParent->GetLength() : 1.0f, d,
         false, 0},
        {2, second, p + d * second.Column(2),
         EditPropertyOf(m_node, bPercentLength ? CSpineNode::kSpineLengthPercent : CSpineNode::kSpineLength),
         bPercentLength ? 10.0f : 1.0f, d, false, 0},
        {0, m_node.m_pHandDrawn ? RotatedX(frame, 90.0f) : second, p, EditPropertyOf(m_node, CSpineNode::kSpineRoll),
         500.0f, d, true, 1},
    };
    // One frame serves the arrows of all forces: they lie along the X axis, whatever the node's
    // own frame is.
    ZelMatrix3 forceFrame;
    forceFrame.SetIdentity();
    forceFrame.RotateY(90.0f);
    for (const NodeForceProperty& entry : m_node.Forces().GetForceProperties())
    {
        // An arrow twice the force's icon long, its middle at the force.
        const float fDrawn = entry.m_pForce != nullptr ? entry.m_pForce->GetDrawnSize() : 1.0f;
        // An entry without a force still gets a handle, with size 1 and a default position, so
        // that the handles match the record count from AddManipulators. A force at x = 10 with a
        // drawn size of 3 gets an arrow from 7 to 13.
        const ZelVector3 vForce = entry.m_pForce != nullptr ? entry.m_pForce->GetForcePosition() : ZelVector3();
        handles.push_back({2, forceFrame, vForce - fDrawn * ZelVector3(1.0f, 0.0f, 0.0f), entry.m_pProperty, 10.0f,
                           2.0f * fDrawn, false, 0});
    }

    // The stale flag is cleared only after a successful write; otherwise the next refresh tries
    // again.
    if (WriteManipulatorHandles(m_node, records, static_cast<size_t>(nFirst), handles.data(), handles.size(),
                                ZelVector3()))
        m_node.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, false);
}
