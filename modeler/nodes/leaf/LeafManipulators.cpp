// The leaf's handles in node-editing mode: its place on the parent, its
// placement angle and distance and its size (mode 1), or its three mesh
// rotations, its X, Y and Z offsets and its size (mode 2). Under a zone the
// two modes swap, so a zone's handles and its leaves' handles come together.

#include "nodes/leaf/LeafManipulators.h"

#include "nodes/leaf/LeafNode.h"

#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"
#include "nodes/EditedPlacement.h"
#include "nodes/ManipulatorHandle.h"

#include <algorithm>

namespace
{
const int kHandleCounts[3] = {0, 6, 7};
} // namespace

LeafManipulators::LeafManipulators(CLeafNode& node)
    : DefaultNodeManipulators(node)
    , m_node(node)
{
}

int LeafManipulators::GetHandleMode(int nMode) const
{
    int nMode3 = ((nMode % 3) + 3) % 3;
    const CNode* pParent = m_node.GetParentNode();
    if (nMode3 != 0 && pParent != nullptr && pParent->GetKindTraits().m_bZone)
        nMode3 = 3 - nMode3;
    return nMode3;
}

void LeafManipulators::AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                       float fTreeSize)
{
    if (m_node.m_vecLods.empty() || !m_node.Edits().GetNodeEdits())
    {
        m_node.m_nManipulatorCount = -1;
        return;
    }
    DefaultNodeManipulators::AddManipulators(records, nMode, fHandleScale, fTreeSize);
    records.resize(records.size() + static_cast<size_t>(kHandleCounts[GetHandleMode(nMode)]));
    FillManipulators(records, nMode, fHandleScale, fTreeSize);
}

void LeafManipulators::RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                           float fTreeSize)
{
    FillManipulators(records, nMode, fHandleScale, fTreeSize);
}

void LeafManipulators::FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                        float fTreeSize)
{
    const int nMode3 = GetHandleMode(nMode);
    const int h = m_node.m_nManipulatorCount;
    if (nMode3 == 0 || h < 0 || static_cast<size_t>(h) >= records.size() || !m_node.Edits().GetNodeEdits())
        return;

    // Where the leaf hangs on its parent.
    ZelMatrix3 frame;
    ZelVector3 vBase;
    if (!PlaceByEdits(m_node, vBase, frame))
        vBase = m_node.m_vecLeafPosition;
    const CNode* pParent = m_node.GetParentNode();
    // Sized by the tree, but a small leaf keeps small handles.
    const float fOffset = std::min(0.1f * fTreeSize, std::max(0.01f * fTreeSize, 0.25f * m_node.m_fWidth));
    const float s = fHandleScale * fOffset;
    const NodeEditRecord& edits = *m_node.Edits().GetNodeEdits();
    const ZelMatrix3 flipped = RotatedX(frame, 180.0f);

    std::vector<ManipulatorHandle> handles;
    // Room first: the optimiser warns of a null copy target when a list is
    // assigned to a vector that never allocated.
    handles.reserve(7);
    if (nMode3 == 1)
    {
        // The distance handle points from the base point to the leaf.
        ZelMatrix3 towardLeaf = m_node.m_matFrame;
        const ZelVector3 vZ = m_node.m_matFrame.Column(2);
        const ZelVector3 vToLeaf = m_node.m_vecLeafPosition - vBase;
        if (LengthSquared(vZ) > 0.0f && LengthSquared(vToLeaf) > 0.0f)
            towardLeaf.RotateAxis(Normalised(Cross(vZ, vToLeaf)), AngleDegrees(vZ, vToLeaf));
        const float fParentLength = pParent != nullptr ? pParent->GetLength() : 1.0f;
        handles = {
            {1, frame, vBase, edits.m_pRotation, 500.0f, s, true, 1},
            {0, RotatedY(frame, -90.0f), vBase, m_node.EditOf(CLeafNode::kPlacementAngle), -500.0f, s, true, 1},
            {2, frame, vBase + s * frame.Column(2), edits.m_pPosition, fParentLength, s, false, 0},
            {2, towardLeaf, vBase + s * towardLeaf.Column(2), m_node.EditOf(CLeafNode::kDistance), 1.0f, s, false, 0},
            {2, flipped, vBase + s * flipped.Column(2), m_node.EditOf(CLeafNode::kLeavesSize), 10.0f, s, false, 0},
            {3, frame, vBase, nullptr, 1.0f, Distance(vBase, m_node.m_vecLeafPosition), false, 0}};
    }
    else
    {
        const ZelVector3& p = m_node.m_vecLeafPosition;
        const ZelMatrix3 turnedY = RotatedY(frame, 90.0f);
        const ZelMatrix3 turnedX = RotatedX(frame, -90.0f);
        handles = {{1, turnedY, p, m_node.EditOf(CLeafNode::kMeshesUpRotation), 500.0f, s, true, 1},
                   {0, turnedX, p, m_node.EditOf(CLeafNode::kMeshesRightRotation), 500.0f, s, true, 1},
                   {0, frame, p, m_node.EditOf(CLeafNode::kMeshesOutRotation), 500.0f, s, true, 1},
                   {2, turnedY, p + s * frame.Column(0), edits.m_pX, 1.0f, s, true, 0},
                   {2, turnedX, p + s * frame.Column(1), edits.m_pY, 1.0f, s, true, 0},
                   {2, frame, p + s * frame.Column(2), edits.m_pZ, 1.0f, s, true, 0},
                   {2, flipped, p + s * flipped.Column(2), m_node.EditOf(CLeafNode::kLeavesSize), 10.0f, s, false, 0}};
    }

    WriteManipulatorHandles(m_node, records, static_cast<size_t>(h), handles.data(), handles.size(),
                            m_node.m_vecLeafPosition);
}
