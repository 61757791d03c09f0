/*
 * Adds a node's edits to its generated start values and asks the parent for the resulting frame.
 */
#include "nodes/EditedPlacement.h"

#include "node/CNode.h"
#include "node/NodeEditRecord.h"

#include <algorithm>

bool PlaceByEdits(CNode& node, ZelVector3& vPosition, ZelMatrix3& frame)
{
    frame = node.m_matFrame;
    CNode* pParent = node.GetParentNode();
    if (pParent == nullptr || !(pParent->GetLength() > 0.0f))
        return true;
    // The sum is kept on the parent: a start of 0.9 with an edit of 0.3 gives 1, not 1.2.
    const float fStart = std::min(
        std::max(node.Edits().GetEditValue(&NodeEditRecord::m_pPosition) + node.m_fAbsoluteStartPercent, 0.0f), 1.0f);
    const float fAngle = node.Edits().GetEditValue(&NodeEditRecord::m_pRotation) + node.m_fAngleStartPercent;
    ZelMatrix3 startFrame;
    float fBaseDistance = 0.0f;
    if (pParent->ComputeChildFrame(fStart, fAngle, vPosition, frame, startFrame, fBaseDistance, nullptr,
                                   node.m_uiSeedId, node.m_pGenerator, true))
        return true;
    // The failed call had the frame by reference, so it is set again.
    frame = node.m_matFrame;
    return false;
}
