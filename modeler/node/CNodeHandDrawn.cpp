// CNode: control-point edits of hand-drawn nodes (deleting and inserting
// knots with their handles).
#include "node/CNode.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/HandDrawnRecord.h"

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
    if (record.m_vControlPointOffsets.size() != n)
        record.m_vControlPointOffsets.assign(n, ZelVector3());
    record.m_vControlPointStyles.resize(n, nStyle);
    record.m_vDeletionMarks.resize(n, false);
}
} // namespace

void CNode::MarkControlPointForDeletion(int nIndex)
{
    if (!m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_pHandDrawn;
    const int c = static_cast<int>(record.m_vTransformedControlPoints.size());
    if (c <= 2)
    {
        ZelPrintf(&GetHostServices(),
                  "<warning> The last two control points cannot be deleted (delete the node instead).\n");
        return;
    }
    if (static_cast<int>(record.m_vDeletionMarks.size()) != c)
        record.m_vDeletionMarks.assign(static_cast<size_t>(c), false);
    if (nIndex < 0 || nIndex >= c)
        return;
    int nFirst = nIndex - 1;
    if (nIndex == 0)
        nFirst = 0;
    else if (nIndex == c - 1)
        nFirst = c - 3;
    for (int i = nFirst; i <= nFirst + 2; ++i)
        record.m_vDeletionMarks[static_cast<size_t>(i)] = true;
}

void CNode::DeleteMarkedControlPoints()
{
    if (!m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_pHandDrawn;
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(this, true);

    // Marks for a count the points no longer have (a refit or an insertion
    // since the marking) point at other points: drop them.
    if (record.m_vDeletionMarks.size() != record.m_vTransformedControlPoints.size())
        record.m_vDeletionMarks.clear();
    MatchCompanionArrays(record, GetControlPointStyle());

    size_t i = 0;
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

void CNode::InsertControlPoints(int nKnot)
{
    if (!m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_pHandDrawn;
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(this, true);

    // A request queued before the points changed may name a knot they no
    // longer have.
    const int n = static_cast<int>(record.m_vTransformedControlPoints.size());
    if (nKnot < 0 || nKnot >= n)
        return;
    MatchCompanionArrays(record, GetControlPointStyle());

    std::vector<ZelVector3>& points = record.m_vTransformedControlPoints;
    std::vector<ZelVector3>& offsets = record.m_vControlPointOffsets;
    auto Q = [&](int k) { return points[static_cast<size_t>(k)] + offsets[static_cast<size_t>(k)]; };
    const float afSteps[3] = {0.2f, 0.5f, 0.8f};

    if (nKnot + 2 >= n)
    {
        // Beyond the last knot, along the direction of the last segment (none
        // when the knot is the first point).
        const ZelVector3 last = Q(nKnot);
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
        const std::ptrdiff_t at = nKnot + 2;
        points.insert(points.begin() + at, 3, ZelVector3());
        offsets.insert(offsets.begin() + at, 3, ZelVector3());
        record.m_vControlPointStyles.insert(record.m_vControlPointStyles.begin() + at, 3, 0);
        record.m_vDeletionMarks.insert(record.m_vDeletionMarks.begin() + at, 3, false);
        for (int k = 0; k < 3; ++k)
            points[static_cast<size_t>(nKnot + 2 + k)] = Lerp(from, to, afSteps[k]);
    }

    GetHostServices().RequestRecompute();
    MarkDrawingDirty();
}

// --- switching and strokes ---------------------------------------------------------------------------

void CNode::SetHandDrawnFrame(const ZelMatrix3& matFrame)
{
    if (!m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_pHandDrawn;
    record.m_matStart = MultiplyFrames(GetHandDrawnFrame(), matFrame);
    record.m_matStartInverse = record.m_matStart;
    if (!record.m_matStartInverse.Invert())
        record.m_matStartInverse.SetIdentity();
    record.m_bFrameKnown = true;
}

void CNode::SyncBeforeHandDrawnToggle()
{
    const NodePropertyRecord* pFirst = GetPropertyRecord(0);
    if (pFirst != nullptr && pFirst->GetEditProperty() == nullptr)
    {
        CreateNodeEditProperties(GetPropertyTemplate());
        ResetEditProperties(GetPropertyTemplate());
    }
    UpdateProperties();
}

void CNode::EndHandDrawnStroke() {}

// --- leaving hand drawn --------------------------------------------------------------------------

void CNode::RestoreForceFlags()
{
    const ZelDisplayObject* pGenerator = m_pGenerator != nullptr ? m_pGenerator->AsDisplayObject() : nullptr;
    if (pGenerator == nullptr)
        return;
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pProperty == nullptr)
            continue;
        const auto* pSource =
            dynamic_cast<const CSplineProperty*>(pGenerator->FindProperty(entry.m_pProperty->GetFullName().c_str()));
        if (pSource != nullptr)
            entry.m_pProperty->SetCurveEnabled(pSource->IsCurveEnabled());
    }
}
