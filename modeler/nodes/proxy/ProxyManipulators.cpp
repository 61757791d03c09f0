// The proxy's handles in node-editing mode (odd modes only): its up
// rotation, its X, Y and Z offsets and its size.

#include "nodes/proxy/ProxyManipulators.h"

#include "nodes/proxy/ProxyNode.h"

#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"
#include "nodes/EditedPlacement.h"
#include "nodes/ManipulatorHandle.h"

#include <algorithm>

namespace
{
// Both the room made in AddManipulators and the length of the handle table, so the two cannot
// drift apart.
const size_t kHandleCount = 5;

bool IsOddMode(int nMode)
{
    return (nMode & 1) != 0;
}
} // namespace

ProxyManipulators::ProxyManipulators(CProxyNode& node)
    : DefaultNodeManipulators(node)
    , m_node(node)
{
}

void ProxyManipulators::AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                        float fTreeSize)
{
    if (!m_node.Edits().GetNodeEdits() || m_node.Edits().GetNodeEdits()->m_pPosition == nullptr)
    {
        // A start index of -1 marks a proxy without handles; FillManipulators returns early on it,
        // so a later refresh writes nothing.
        m_node.m_nManipulatorCount = -1;
        return;
    }
    DefaultNodeManipulators::AddManipulators(records, nMode, fHandleScale, fTreeSize);
    // The records must exist before the fill, which writes into the vector in place and gives up
    // if its start index lies outside it.
    if (IsOddMode(nMode))
        records.resize(records.size() + kHandleCount);
    FillManipulators(records, nMode, fHandleScale, fTreeSize);
}

void ProxyManipulators::RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                            float fTreeSize)
{
    // Rewrites existing records only and does not resize the vector, so AddManipulators has to
    // have run on it first.
    if (m_node.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale))
        FillManipulators(records, nMode, fHandleScale, fTreeSize);
}

void ProxyManipulators::FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                         float fTreeSize)
{
    const int h = m_node.m_nManipulatorCount;
    // An early return leaves the stale flag as it was, so the refresh is tried again on the next
    // call.
    if (!IsOddMode(nMode) || h < 0 || static_cast<size_t>(h) >= records.size() || !m_node.Edits().GetNodeEdits())
        return;

    // The frame where the proxy hangs on its parent; the handles sit at the
    // proxy's own position.
    ZelVector3 vOnParent;
    ZelMatrix3 frame;
    PlaceByEdits(m_node, vOnParent, frame);
    // Sized by the tree, but no larger than the proxy's own sphere allows.
    const float fOffset = std::min(0.05f * fTreeSize, std::max(0.05f * m_node.m_fCullingRadius, 0.02f * fTreeSize));
    // fOffset stays between 2% and 5% of the tree size. For a tree of 100, a radius of 60 gives
    // min(5, max(3, 2)) = 3, and a radius of 10 gives min(5, max(0.5, 2)) = 2.
    const float s = fHandleScale * fOffset;
    const ZelVector3& p = m_node.m_vecPosition;

    const ZelMatrix3 turnedY = RotatedY(frame, 90.0f);
    const ZelMatrix3 turnedX = RotatedX(frame, -90.0f);
    const ZelMatrix3 slanted = RotatedY(RotatedX(frame, 45.0f), 45.0f);

    const NodeEditRecord& edits = *m_node.Edits().GetNodeEdits();
    // Row order fixes which record each handle gets, counted from h. The rotation handle sits on
    // the proxy itself, the other four at distance s from it along frame axes, so they do not
    // cover one another.
    const ManipulatorHandle handles[kHandleCount] = {
        {1, frame, p, EditPropertyOf(m_node, CProxyNode::kUpRotation), 500.0f, s, true, 1},
        {2, turnedY, p + s * frame.Column(0), edits.m_pX, 1.0f, s, true, 0},
        {2, turnedX, p + s * frame.Column(1), edits.m_pY, 1.0f, s, true, 0},
        {2, frame, p + s * frame.Column(2), edits.m_pZ, 1.0f, s, true, 0},
        {2, slanted, p + s * slanted.Column(2), edits.m_pSize, 100.0f, s, false, 0},
    };
    // The stale flag is cleared only after a successful write; otherwise the next refresh tries
    // again.
    if (WriteManipulatorHandles(m_node, records, static_cast<size_t>(h), handles, kHandleCount, ZelVector3()))
        m_node.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, false);
}
