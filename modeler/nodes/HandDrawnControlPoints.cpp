/*
 * Turns a drawn curve into on-screen points in two stages that share the record.
 * PlaceDrawnControlPoints computes the model-space positions, and PlaceControlPointObjects then
 * creates or reuses one object per position, linking them when they are new.
 * RequestControlPointObjects decides whether the objects are made now or queued, because making
 * them changes lists in the tree model. The last two functions adjust the node's edits when it
 * enters or leaves drawing.
 */
#include "nodes/HandDrawnControlPoints.h"

#include "ZelFormat.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "forces/CControlPoint.h"
#include "node/CNode.h"
#include "node/FrameMatrix.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/HandDrawnRecord.h"
#include "node/LevelTeam.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/SpineHandDrawnRecord.h"

#include <omp.h>

#include <algorithm>

void LinkControlPointChain(std::vector<CControlPoint*>& points)
{
    const int k = static_cast<int>(points.size());
    // Gives null for an index outside the chain, so the cases below can reach past either end.
    auto at = [&points, k](int j) -> CControlPoint* { return j >= 0 && j < k ? points[static_cast<size_t>(j)] : nullptr; };
    for (int i = 0; i < k; ++i)
    {
        CControlPoint* pPoint = points[static_cast<size_t>(i)];
        if (pPoint == nullptr)
            continue;
        const bool bLast = i == k - 1;
        // The position alone decides the role. With 7 points, 0, 3 and 6 are knots; handle 4 links
        // to knot 3 and has knots 0 and 6 as neighbours, while handle 5 links to knot 6 and has
        // knot 3 before it and nothing after.
        switch (i % 3)
        {
        case 0:
            pPoint->SetKind(CControlPoint::kPoint);
            pPoint->SetLinks(i > 0 ? at(i - 1) : nullptr, bLast ? nullptr : at(i + 1));
            pPoint->SetNeighbours(i > 0 ? at(i - 3) : nullptr, bLast ? nullptr : at(i + 3));
            break;
        case 1:
            pPoint->SetKind(CControlPoint::kOutHandle);
            pPoint->SetLinks(at(i - 1), nullptr);
            pPoint->SetNeighbours(i >= 4 ? at(i - 4) : nullptr, at(i + 2));
            break;
        default:
            pPoint->SetKind(CControlPoint::kInHandle);
            pPoint->SetLinks(nullptr, bLast ? nullptr : at(i + 1));
            pPoint->SetNeighbours(at(i - 2), i < k - 2 ? at(i + 4) : nullptr);
            break;
        }
    }
}

void PlaceControlPointObjects(CNode& owner, HandDrawnRecord& source, SpineHandDrawnRecord& record,
                              const ZelMatrix3& matBase, float fScale, const ZelVector3& vStart,
                              const ZelVector3& vDrawOffset)
{
    // The record's positions set the count. The two lists have to agree before the loop below
    // indexes both with the same i.
    const size_t k = record.m_vControlPointPositions.size();
    // A refit since the last build changed the points: the next build
    // places them.
    if (source.m_vTransformedControlPoints.size() != k)
        return;

    CNodeTreeModel* pModel = owner.GetTreeModel();
    // Equal counts keep the existing objects and their links, and only place them again.
    const bool bRebuild = k != record.m_vManipulators.size();
    if (bRebuild)
    {
        // Objects of the old count still present go first, out of the
        // model's list too, so that none is leaked or left dangling.
        const bool bStale = std::any_of(record.m_vManipulators.begin(), record.m_vManipulators.end(),
                                        [](const CControlPoint* pPoint) { return pPoint != nullptr; });
        if (bStale)
        {
            if (pModel != nullptr)
                pModel->GetControlPointModel().RemoveControlPoints(&owner, true);
            owner.GetHandDrawnEditing().ReleaseControlPointObjects();
        }
        record.m_vManipulators.assign(k, nullptr);
        if (source.m_vControlPointOffsets.size() != k)
            source.m_vControlPointOffsets.assign(k, ZelVector3());
    }
    // Unlike the offsets, the styles are resized rather than reset: existing entries survive and
    // added ones start as corners.
    if (source.m_vControlPointStyles.size() != k)
        source.m_vControlPointStyles.resize(k, CControlPoint::kCorner);

    for (size_t i = 0; i < k; ++i)
    {
        CControlPoint* pPoint = bRebuild ? new CControlPoint() : record.m_vManipulators[i];
        if (pPoint == nullptr)
            continue;
        // The base leaves out the point's own offset; the stored position passed to Place beside
        // it already includes it.
        const ZelVector3 vBase = (matBase * source.m_vTransformedControlPoints[i]) * fScale + vStart;
        // The owner first: the placement's own move is then not taken for a drag.
        pPoint->SetNode(&owner);
        pPoint->SetIndex(static_cast<int>(i));
        pPoint->SetName(ZelFormat("cp.%d", static_cast<int>(i)).c_str());
        pPoint->Place(source.m_vTransformedControlPoints[i], record.m_vControlPointPositions[i], vBase);
        pPoint->SetStyle(source.m_vControlPointStyles[i]);
        pPoint->SetFrames(source.m_matStart, record.m_matStartFrame);
        pPoint->SetDrawOffset(vDrawOffset);
        if (bRebuild)
        {
            record.m_vManipulators[i] = pPoint;
            if (pModel != nullptr)
                pModel->GetControlPointModel().AddControlPoint(pPoint);
        }
    }
    // Linking waits until the loop has filled the whole list, since a point refers to others that
    // come after it.
    if (bRebuild)
        LinkControlPointChain(record.m_vManipulators);
}

void DeleteControlPointObjects(SpineHandDrawnRecord* pRecord)
{
    if (pRecord == nullptr)
        return;
    // Deleting a null entry does nothing. The model's list is not touched here, so the objects
    // must be taken out of it separately, as PlaceControlPointObjects does through
    // RemoveControlPoints.
    for (CControlPoint* pPoint : pRecord->m_vManipulators)
        delete pPoint;
    pRecord->m_vManipulators.clear();
}

void RequestControlPointObjects(CNode& owner, SpineHandDrawnRecord& record)
{
    // Other nodes compute beside this one: the model's lists are shared.
    if (!omp_in_parallel() && !LevelTeam::IsSharingLoop())
    {
        owner.GetHandDrawnEditing().CreateControlPointObjects();
        return;
    }
    CNodeTreeModel* pModel = owner.GetTreeModel();
    if (pModel != nullptr && !record.m_bControlPointsQueued)
    {
        // The flag keeps repeated builds from queueing the same node again. Without a model the
        // request is dropped and the flag stays clear.
        record.m_bControlPointsQueued = true;
        pModel->GetControlPointModel().QueueControlPointUpdate(&owner);
    }
}

ZelMatrix3 PlaceDrawnControlPoints(CNode& node, const HandDrawnRecord& source, SpineHandDrawnRecord& record)
{
    ZelMatrix3 placement;
    placement.SetIdentity();
    if (CNode* pParent = node.GetParentNode())
    {
        ZelVector3 vPlace;
        ZelMatrix3 frame;
        frame.SetIdentity();
        ZelMatrix3 second;
        second.SetIdentity();
        float fBaseDistance = 0.0f;
        // The parent writes into a local frame, so a failed call leaves the placement at the
        // identity.
        if (pParent->ComputeChildFrame(node.m_fAbsoluteStartPercent, node.m_fAngleStartPercent, vPlace, frame, second,
                                       fBaseDistance, nullptr, node.m_uiSeedId, node.m_pGenerator, false))
            placement = frame;
    }

    const ZelMatrix3 start = MultiplyFrames(node.GetHandDrawnEditing().GetHandDrawnFrame(), node.m_matFrame);
    record.m_matStartFrame = start;

    float fScale = node.GetSizeScalar();
    // A node drawn at size scalar 2 and now at 3 is scaled by 1.5. A stored scalar of 0 would
    // divide by zero, so the current one is then used alone.
    if (source.m_fStartSizeScalar != 0.0f)
        fScale /= source.m_fStartSizeScalar;

    const std::vector<ZelVector3>& transformed = source.m_vTransformedControlPoints;
    const size_t k = transformed.size();
    const bool bOffsets = source.m_vControlPointOffsets.size() == k;
    record.m_vControlPointPositions.resize(k);
    for (size_t i = 0; i < k; ++i)
    {
        ZelVector3 c = transformed[i];
        if (bOffsets)
            c += source.m_vControlPointOffsets[i];
        // With an identity start frame, scale 2 and node position (5, 0, 0), the point (1, 0, 0)
        // with offset (0, 0, 1) lands at (7, 0, 2): the offset is turned and scaled along with the
        // point.
        record.m_vControlPointPositions[i] = (start * c) * fScale + node.m_vecPosition;
    }
    return placement;
}

void ClearEditsForHandDrawn(CNode& node, int nPerturbance, int nRoll, bool bKeep)
{
    // The perturbance edit's value that forces it off ("False").
    const int kEditFalse = 2;
    auto editOf = [&node](int nIndex) -> ZelProperty* {
        const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
        return pRecord != nullptr ? pRecord->GetEditProperty() : nullptr;
    };
    // bKeep covers only the perturbance and the forces; the roll, rotation and position edits
    // below are zeroed either way.
    if (!bKeep)
    {
        if (ZelProperty* pPerturbance = editOf(nPerturbance))
            pPerturbance->SetInt(kEditFalse);
        node.Edits().DisallowForces();
    }
    if (ZelProperty* pRoll = editOf(nRoll))
        pRoll->SetFloat(0.0f);
    if (node.Edits().GetNodeEdits())
    {
        for (ZelProperty* pEdit : {node.Edits().GetNodeEdits()->m_pRotation, node.Edits().GetNodeEdits()->m_pPosition})
        {
            if (pEdit != nullptr)
                pEdit->SetFloat(0.0f);
        }
    }
}

void RestoreEditsAfterHandDrawn(CNode& node, int nPerturbance, bool bWasHandDrawn)
{
    HostActivity& activity = node.GetHostServices();
    const bool bReplaying = activity.IsActiveViewBusy() || activity.IsApplyingUndo();
    // A node that was not drawn before is left alone, so its own perturbance edit is not
    // overwritten.
    if (!bWasHandDrawn || bReplaying)
        return;
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nPerturbance);
    if (ZelProperty* pPerturbance = pRecord != nullptr ? pRecord->GetEditProperty() : nullptr)
        pPerturbance->SetInt(0);
    // Only the perturbance and the forces come back; the roll, rotation and position edits zeroed
    // on entry stay at 0.
    node.Forces().RestoreForceFlags();
}
