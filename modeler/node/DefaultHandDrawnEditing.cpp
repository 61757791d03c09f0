// The node base's hand-drawn editing: the record, its path and target, the
// control-point edits (deleting and inserting knots with their handles), and
// switching the node to and from hand drawn.
#include "node/DefaultHandDrawnEditing.h"
#include "node/FrameMatrix.h"

#include "node/CNode.h"

#include "HostServices.h"
#include "ZelProperty.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"

namespace
{
// The control-point edits work index by index on the transformed points,
// offsets, styles and marks. A frame rebuild empties the offsets and a refit
// may change the count, so the companions are brought to the points' count
// first: missing offsets are zero, missing styles the class's style, missing
// marks unset.
void MatchCompanionArrays(HandDrawnRecord& record, int nStyle)
{
    const size_t n = record.m_vTransformedControlPoints.size();
    // Offsets of a different count are replaced as a whole, not padded, so after a mismatch all of
    // them are zero.
    if (record.m_vControlPointOffsets.size() != n)
        record.m_vControlPointOffsets.assign(n, ZelVector3());
    // Unlike the offsets, styles and marks keep their leading entries. With 4 styles and 7 points,
    // entries 4 to 6 get nStyle; with more styles than points the tail is cut.
    record.m_vControlPointStyles.resize(n, nStyle);
    record.m_vDeletionMarks.resize(n, false);
}
} // namespace

// Marks three neighbouring points, a knot with its handles, for DeleteMarkedControlPoints to erase
// later. Nothing moves here, so indices stay valid while several knots are marked one after
// another.
void DefaultHandDrawnEditing::MarkControlPointForDeletion(int nIndex)
{
    if (!m_node.m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_node.m_pHandDrawn;
    const int c = static_cast<int>(record.m_vTransformedControlPoints.size());
    if (c <= 2)
    {
        ZelPrintf(&m_node.GetHostServices(),
                  "<warning> The last two control points cannot be deleted (delete the node instead).\n");
        return;
    }
    // Marks of another count belong to an earlier set of points, so they are all dropped before
    // new ones are set.
    if (static_cast<int>(record.m_vDeletionMarks.size()) != c)
        record.m_vDeletionMarks.assign(static_cast<size_t>(c), false);
    if (nIndex < 0 || nIndex >= c)
        return;
    // The window of three is centred on the knot and shifted inward at the ends. With 7 points,
    // index 3 marks 2 to 4, index 0 marks 0 to 2 and index 6 marks 4 to 6. At least three points
    // exist by now, so the window fits.
    int nFirst = nIndex - 1;
    if (nIndex == 0)
        nFirst = 0;
    else if (nIndex == c - 1)
        nFirst = c - 3;
    for (int i = nFirst; i <= nFirst + 2; ++i)
        record.m_vDeletionMarks[static_cast<size_t>(i)] = true;
}

// Erases the marked points from the points, offsets, styles and marks in step, so that one index
// keeps naming the same point in all four arrays.
void DefaultHandDrawnEditing::DeleteMarkedControlPoints()
{
    if (!m_node.m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_node.m_pHandDrawn;
    if (CNodeTreeModel* pModel = m_node.GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(&m_node, true);

    // Marks for a count the points no longer have (a refit or an insertion
    // since the marking) point at other points: drop them.
    if (record.m_vDeletionMarks.size() != record.m_vTransformedControlPoints.size())
        record.m_vDeletionMarks.clear();
    // Marks dropped just above come back as unset here, so the loop below then erases nothing.
    MatchCompanionArrays(record, GetControlPointStyle());

    size_t i = 0;
    // After an erase the next point slides into index i, so i advances only past unmarked points.
    // With 7 points and marks on 2, 3 and 4, i stays at 2 for three erases and 4 points remain.
    while (i < record.m_vDeletionMarks.size())
    {
        if (!record.m_vDeletionMarks[i])
        {
            ++i;
            continue;
        }
        const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(i);
        record.m_vTransformedControlPoints.erase(record.m_vTransformedControlPoints.begin() + d);
        record.m_vControlPointOffsets.erase(record.m_vControlPointOffsets.begin() + d);
        record.m_vControlPointStyles.erase(record.m_vControlPointStyles.begin() + d);
        record.m_vDeletionMarks.erase(record.m_vDeletionMarks.begin() + d);
    }
    record.m_vDeletionMarks.clear();
    MarkDrawingDirty();
}

// Adds three points, a knot between its two handles, after the given knot: past the end of the
// path when no handles follow, otherwise inside the next segment.
void DefaultHandDrawnEditing::InsertControlPoints(int nKnot)
{
    if (!m_node.m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_node.m_pHandDrawn;
    if (CNodeTreeModel* pModel = m_node.GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(&m_node, true);

    // A request queued before the points changed may name a knot they no
    // longer have.
    const int n = static_cast<int>(record.m_vTransformedControlPoints.size());
    if (nKnot < 0 || nKnot >= n)
        return;
    MatchCompanionArrays(record, GetControlPointStyle());

    std::vector<ZelVector3>& points = record.m_vTransformedControlPoints;
    std::vector<ZelVector3>& offsets = record.m_vControlPointOffsets;
    // A point's edited position is its stored point plus its offset. New points are computed from
    // these sums, so their own offsets can start at zero.
    auto Q = [&](int k) { return points[static_cast<size_t>(k)] + offsets[static_cast<size_t>(k)]; };
    const float afSteps[3] = {0.2f, 0.5f, 0.8f};

    if (nKnot + 2 >= n)
    {
        // Beyond the last knot, along the direction of the last segment (none
        // when the knot is the first point).
        const ZelVector3 last = Q(nKnot);
        // Both positions are copied before the arrays grow. With the last knot at x = 10 and its
        // handle at x = 7, the direction is 3 and the new points land at 10.6, 11.5 and 12.4.
        const ZelVector3 direction = nKnot > 0 ? last - Q(nKnot - 1) : ZelVector3();
        points.insert(points.end(), 3, ZelVector3());
        offsets.insert(offsets.end(), 3, ZelVector3());
        record.m_vControlPointStyles.insert(record.m_vControlPointStyles.end(), 3, 0);
        record.m_vDeletionMarks.insert(record.m_vDeletionMarks.end(), 3, false);
        for (int k = 0; k < 3; ++k)
            points[static_cast<size_t>(nKnot + 1 + k)] = last + direction * afSteps[k];
    }
    else
    {
        // Between the knot's out-handle and the next in-handle.
        const ZelVector3 from = Q(nKnot + 1);
        const ZelVector3 to = Q(nKnot + 2);
        // The new points go between the two handles, so each old handle stays beside its own knot.
        // With 4 points and knot 0, they take indices 2 to 4, the new knot is 3, and the old
        // in-handle moves from 2 to 5.
        const std::ptrdiff_t at = nKnot + 2;
        points.insert(points.begin() + at, 3, ZelVector3());
        offsets.insert(offsets.begin() + at, 3, ZelVector3());
        record.m_vControlPointStyles.insert(record.m_vControlPointStyles.begin() + at, 3, 0);
        record.m_vDeletionMarks.insert(record.m_vDeletionMarks.begin() + at, 3, false);
        for (int k = 0; k < 3; ++k)
            points[static_cast<size_t>(nKnot + 2 + k)] = Lerp(from, to, afSteps[k]);
    }

    m_node.GetHostServices().RequestRecompute();
    MarkDrawingDirty();
}

// --- the record and its points ---------------------------------------------------------------------

bool DefaultHandDrawnEditing::GetHandDrawnRange(const ZelVector3&, float& fFrom, float& fTo, int& nPart,
                                                const ZelVector3&, const ZelVector3&, const ZelVector3&) const
{
    // The outputs are filled even though the answer is false, so a caller never reads them unset.
    fFrom = -1.0f;
    fTo = -1.0f;
    nPart = 0;
    return false;
}

// The identity is the neutral factor in the frame products of SetHandDrawn and SetHandDrawnFrame.
ZelMatrix3 DefaultHandDrawnEditing::GetHandDrawnFrame() const
{
    ZelMatrix3 identity;
    identity.SetIdentity();
    return identity;
}

// Switching on builds the record that the other methods here test for; switching off goes through
// LeaveHandDrawn. The record is filled completely before the node takes ownership of it.
void DefaultHandDrawnEditing::SetHandDrawn(bool bOn, const ZelVector3& vStart, const ZelMatrix3& matFrame,
                                           float fControlPointScalar, bool)
{
    if (!bOn)
    {
        LeaveHandDrawn();
        return;
    }
    // A node that is already hand drawn keeps its record and the edits in it; the new start, frame
    // and scalar are ignored.
    if (m_node.m_pHandDrawn)
        return;
    auto pRecord = std::make_unique<HandDrawnRecord>();
    pRecord->m_vecStartPos = vStart;
    pRecord->m_matStart = MultiplyFrames(GetHandDrawnFrame(), matFrame);
    pRecord->m_matStartInverse = pRecord->m_matStart;
    // Invert works in place, hence the copy first. A frame that cannot be inverted gets the
    // identity as its inverse.
    if (!pRecord->m_matStartInverse.Invert())
        pRecord->m_matStartInverse.SetIdentity();
    pRecord->m_fControlPointScalar = fControlPointScalar;
    const CNode* pParent = m_node.GetParentNode();
    // SetControlPointOffset divides by this size later; a node without a parent starts from 1.
    pRecord->m_fStartSizeScalar = pParent != nullptr ? pParent->GetSizeScalar() : 1.0f;
    m_node.m_pHandDrawn = std::move(pRecord);
}

void DefaultHandDrawnEditing::SetHandDrawnTarget(const ZelVector3& vPoint, float fValue, const ZelVector3& vDirection)
{
    if (!m_node.m_pHandDrawn)
        return;
    m_node.m_pHandDrawn->m_vecTargetPoint = vPoint;
    m_node.m_pHandDrawn->m_fTargetValue = fValue;
    m_node.m_pHandDrawn->m_vecTargetDirection = vDirection;
    m_node.m_pHandDrawn->m_bHasTarget = true;
}

// Replaces the caller's list with the path points. Without a record the list is left as it came,
// not emptied.
void DefaultHandDrawnEditing::GetHandDrawnPoints(std::vector<ZelVector3>& points) const
{
    if (m_node.m_pHandDrawn)
        points = m_node.m_pHandDrawn->m_vPathPoints;
}

void DefaultHandDrawnEditing::FinishHandDrawnConversion(std::vector<ZelVector3>&) const {}

void DefaultHandDrawnEditing::CreateControlPointObjects() {}

void DefaultHandDrawnEditing::ReleaseControlPointObjects() {}

// Stores the offset in the scale the node had when drawing started, by dividing out the size
// change since. With a size scalar of 3 now and 1.5 at the start, the ratio is 2, so an offset of
// 4 is stored as 2.
void DefaultHandDrawnEditing::SetControlPointOffset(int nIndex, const ZelVector3& vOffset)
{
    if (!m_node.m_pHandDrawn || nIndex < 0 ||
        static_cast<size_t>(nIndex) >= m_node.m_pHandDrawn->m_vControlPointOffsets.size())
        return;
    float fScale = m_node.GetSizeScalar();
    // A start size of zero is left out of the ratio to avoid the division.
    if (m_node.m_pHandDrawn->m_fStartSizeScalar != 0.0f)
        fScale /= m_node.m_pHandDrawn->m_fStartSizeScalar;
    // With a size of zero the factor stays zero, and the offset is stored as zero.
    if (fScale != 0.0f)
        fScale = 1.0f / fScale;
    m_node.m_pHandDrawn->m_vControlPointOffsets[static_cast<size_t>(nIndex)] = vOffset * fScale;
}

void DefaultHandDrawnEditing::SetControlPointStyle(int nIndex, int nStyle)
{
    if (!m_node.m_pHandDrawn || nIndex < 0 ||
        static_cast<size_t>(nIndex) >= m_node.m_pHandDrawn->m_vControlPointStyles.size())
        return;
    m_node.m_pHandDrawn->m_vControlPointStyles[static_cast<size_t>(nIndex)] = nStyle;
}

void DefaultHandDrawnEditing::MarkControlPointsChanged()
{
    if (m_node.m_pHandDrawn)
        m_node.m_pHandDrawn->m_bControlPointsChanged = true;
}

void DefaultHandDrawnEditing::MarkDrawingDirty()
{
    m_node.MarkDirty();
}

float DefaultHandDrawnEditing::GetHandDrawnPointSpacing() const
{
    return 1.0f;
}

int DefaultHandDrawnEditing::GetHandDrawnPointStyle() const
{
    return 1;
}

float DefaultHandDrawnEditing::GetControlPointSpacing() const
{
    return 1.0f;
}

// Both control-point edits use this value, through MatchCompanionArrays, for points that have no
// style yet.
int DefaultHandDrawnEditing::GetControlPointStyle() const
{
    return 1;
}

// Flags the frame as changed and hands out the record for editing. The node keeps ownership, and
// the result is null when it is not hand drawn.
HandDrawnRecord* DefaultHandDrawnEditing::TouchHandDrawn()
{
    if (m_node.m_pHandDrawn)
        m_node.m_pHandDrawn->m_bFrameChanged = true;
    return m_node.m_pHandDrawn.get();
}

void DefaultHandDrawnEditing::OnHandDrawnChanged(ZelVector3&, float&, ZelVector3&) const {}

bool DefaultHandDrawnEditing::LeaveHandDrawn()
{
    if (!m_node.m_pHandDrawn)
        return false;
    // The record goes first, so the node no longer counts as hand drawn by the time the model
    // removes its control points.
    m_node.m_pHandDrawn.reset();
    if (CNodeTreeModel* pModel = m_node.GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(&m_node, true);
    // The edit record and its forces property may both be absent, so each is checked before forces
    // are allowed again.
    if (m_node.Edits().GetNodeEdits() && m_node.Edits().GetNodeEdits()->m_pAllowForces != nullptr)
        m_node.Edits().GetNodeEdits()->m_pAllowForces->SetBool(true);
    return false;
}

// --- switching and strokes ---------------------------------------------------------------------------

void DefaultHandDrawnEditing::SetHandDrawnFrame(const ZelMatrix3& matFrame)
{
    if (!m_node.m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_node.m_pHandDrawn;
    // Start frame and inverse are replaced together so that they stay a pair; the start point and
    // start size keep the values SetHandDrawn gave them.
    record.m_matStart = MultiplyFrames(GetHandDrawnFrame(), matFrame);
    record.m_matStartInverse = record.m_matStart;
    if (!record.m_matStartInverse.Invert())
        record.m_matStartInverse.SetIdentity();
    record.m_bFrameKnown = true;
}

void DefaultHandDrawnEditing::SyncBeforeHandDrawnToggle()
{
    // The first record stands for the whole set: if it has no edit property, the edit properties
    // are created and then reset from the template. A node without records skips this and is only
    // updated.
    const NodePropertyRecord* pFirst = m_node.Records().GetPropertyRecord(0);
    if (pFirst != nullptr && pFirst->GetEditProperty() == nullptr)
    {
        m_node.Edits().CreateNodeEditProperties(m_node.GetPropertyTemplate());
        m_node.Edits().ResetEditProperties(m_node.GetPropertyTemplate());
    }
    m_node.UpdateProperties();
}

void DefaultHandDrawnEditing::EndHandDrawnStroke() {}
