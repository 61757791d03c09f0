// The zone's handles in node-editing mode: three rotations and three offsets
// (mode 1), or its place on the parent, tilt, distance, size and a line to
// the centre (mode 2).

#include "nodes/zone/ZoneManipulators.h"

#include "nodes/zone/ZoneNode.h"

#include "assets/SMeshAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/EditedPlacement.h"
#include "nodes/ManipulatorHandle.h"

#include <algorithm>

namespace
{
// Handles are made in two steps: AddManipulators appends as many records as this table gives for
// the mode modulo 3, and FillManipulators computes the placement and writes them, which can be
// repeated on the same records. Both share m_nManipulatorCount, which serves as the index of the
// zone's first record; -1 means no handles and stops the filling. The counts must equal the
// lengths of the lists built in FillManipulators, 7 and 6.
const int kHandleCounts[3] = {0, 7, 6};
} // namespace

ZoneManipulators::ZoneManipulators(CZoneNode& node)
    : DefaultNodeManipulators(node)
    , m_node(node)
{
}

void ZoneManipulators::AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                       float fTreeSize)
{
    if ((m_node.IsMeshActive() && m_node.m_vSkins.empty()) || !m_node.Edits().GetNodeEdits())
    {
        m_node.m_nManipulatorCount = -1;
        return;
    }
    // Has to run before the records are appended and filled, since the filling reads
    // m_nManipulatorCount as its start.
    DefaultNodeManipulators::AddManipulators(records, nMode, fHandleScale, fTreeSize);
    // The remainder keeps the sign in C++, so 3 is added before the second one: mode -1 gives -1,
    // then 2, and mode 4 gives 1. The index stays within the table.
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
    // Half the scaled size, to compare with the disc's radius: size 10 with a scalar of 1 gives 5.
    return m_node.GetSizeScalar() * fSize * 0.5f;
}

void ZoneManipulators::FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                        float fTreeSize)
{
    // The same reduction as in AddManipulators; a different one would write another number of
    // handles than were appended.
    const int nMode3 = ((nMode % 3) + 3) % 3;
    // Repeats the test for node edits because this method can be called on its own and
    // dereferences them below.
    if (nMode3 == 0 || m_node.m_nManipulatorCount < 0 || !m_node.Edits().GetNodeEdits())
        return;

    // Where the zone hangs on its parent.
    ZelVector3 vAttachment;
    ZelMatrix3 attachmentFrame;
    // With the centre as fallback vToCentre becomes zero, so the distance handle keeps the zone's
    // own frame and the line gets length 0.
    if (!PlaceByEdits(m_node, vAttachment, attachmentFrame))
        vAttachment = m_node.m_vecCenter;
    const CNode* pParent = m_node.GetParentNode();
    // For a tree size of 100 and a handle scale of 1, a zone size of 0.5 is raised to 1, 4 stays 4
    // and 30 is cut to 10, so handles remain usable on tiny and huge zones.
    const float m = fHandleScale * std::min(std::max(GetHandleSize(), 0.01f * fTreeSize), 0.1f * fTreeSize);

    const NodeEditRecord& edits = *m_node.Edits().GetNodeEdits();
    const ZelVector3& a = vAttachment;
    // Gives the size handle its own direction, apart from the handle on the third column of the
    // unturned frame.
    const ZelMatrix3 flipped = RotatedX(attachmentFrame, 180.0f);
    std::vector<ManipulatorHandle> handles;
    // Room first: the optimiser warns of a null copy target when a list is
    // assigned to a vector that never allocated.
    handles.reserve(7);
    if (nMode3 == 1)
    {
        const ZelMatrix3 turnedY = RotatedY(attachmentFrame, 90.0f);
        const ZelMatrix3 turnedX = RotatedX(attachmentFrame, -90.0f);
        // Rotation handles sit on the attachment itself; the others are moved out by m along a
        // column of their frame so that they don't overlap there.
        handles = {{1, turnedY, a, m_node.EditOf(CZoneNode::kOutRotation), 500.0f, m, true, 1},
                   {0, turnedX, a, m_node.EditOf(CZoneNode::kRightRotation), 500.0f, m, true, 1},
                   {0, attachmentFrame, a, m_node.EditOf(CZoneNode::kUpRotation), 500.0f, m, true, 1},
                   {2, turnedY, a + m * turnedY.Column(0), edits.m_pX, 1.0f, m, true, 0},
                   {2, turnedX, a + m * turnedX.Column(1), edits.m_pY, 1.0f, m, true, 0},
                   {2, attachmentFrame, a + m * attachmentFrame.Column(2), edits.m_pZ, 1.0f, m, true, 0},
                   {2, flipped, a + m * flipped.Column(2), m_node.EditOf(CZoneNode::kMeshesSize), 10.0f, m, false, 0}};
    }
    else
    {
        // The distance handle points from the attachment to the centre.
        ZelMatrix3 towardCentre = m_node.m_matFrame;
        const ZelVector3 vToCentre = m_node.m_vecCenter - vAttachment;
        const ZelVector3 vZ = m_node.m_matFrame.Column(2);
        // A zero vector has no direction to turn from or to. With Z (0,0,1) and the centre at
        // (2,0,0) from the attachment, the axis is (0,1,0) and the angle 90 degrees.
        if (LengthSquared(vZ) > 0.0f && LengthSquared(vToCentre) > 0.0f)
            towardCentre.RotateAxis(Normalised(Cross(vZ, vToCentre)), AngleDegrees(vZ, vToCentre));
        // Handed to the position handle, where the other offsets carry constants; 1 stands in when
        // there is no parent.
        const float fParentLength = pParent != nullptr ? pParent->GetLength() : 1.0f;
        const ZelMatrix3 turnedY = RotatedY(attachmentFrame, -90.0f);
        // The last entry, the line, edits no property, hence the null, and takes the real distance
        // to the centre as its size instead of m.
        handles = {
            {1, attachmentFrame, a, edits.m_pRotation, 500.0f, m, true, 1},
            {0, turnedY, a, m_node.EditOf(CZoneNode::kAngle), -500.0f, m, true, 1},
            {2, attachmentFrame, a + m * attachmentFrame.Column(2), edits.m_pPosition, fParentLength, m, false, 0},
            {2, towardCentre, a + m * towardCentre.Column(2), m_node.EditOf(CZoneNode::kDistance), 1.0f, m, true, 0},
            {2, flipped, a + m * flipped.Column(2), m_node.EditOf(CZoneNode::kMeshesSize), 10.0f, m, true, 0},
            {3, attachmentFrame, a, nullptr, 1.0f, Distance(vAttachment, m_node.m_vecCenter), true, 0}};
    }

    // The cast holds because a negative start has already returned above.
    WriteManipulatorHandles(m_node, records, static_cast<size_t>(m_node.m_nManipulatorCount), handles.data(),
                            handles.size(), m_node.m_vecCenter);
}
