// The node base's hand-drawn editing: fitting the control points to the
// drawn path, and re-deriving the path when the node's start frame moved.
#include "node/DefaultHandDrawnEditing.h"

#include "node/CNode.h"

#include "geometry/PolylineFitting.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/FrameMatrix.h"
#include "node/HandDrawnRecord.h"

namespace
{
// World points carried into the record's start frame.
std::vector<ZelVector3> IntoStartFrame(const HandDrawnRecord& record, const std::vector<ZelVector3>& points)
{
    // The start position is subtracted before the inverse start matrix is applied, so a point
    // lying on the start position lands on the origin. The record's start fields must therefore be
    // current before this runs.
    std::vector<ZelVector3> carried;
    carried.reserve(points.size());
    for (const ZelVector3& p : points)
    {
        carried.push_back(record.m_matStartInverse * (p - record.m_vecStartPos));
    }
    return carried;
}

// World and start-frame control points fitted to the path with one spacing
// and style; every point takes the style. Trunks (level-1 generators) leave
// their start straight up.
void FitControlPointsToPath(const CNode& node, HandDrawnRecord& record, float fSpacing, int nStyle)
{
    // The upward start goes only to the start-frame fit; the world fit passes false. For a level-1
    // generator the two control point lists are thus separate results, not one list carried into
    // another frame.
    const bool bStartUpward = node.m_pGenerator != nullptr && node.m_pGenerator->GetLevel() == 1;
    FitBezierToPolyline(record.m_vControlPoints, record.m_vPathPoints, fSpacing, nStyle, false);
    FitBezierToPolyline(record.m_vTransformedControlPoints, IntoStartFrame(record, record.m_vPathPoints), fSpacing,
                        nStyle, bStartUpward);
    // One style per start-frame point, which also drops styles set earlier on single points.
    record.m_vControlPointStyles.assign(record.m_vTransformedControlPoints.size(), nStyle);
}
} // namespace

void DefaultHandDrawnEditing::SetHandDrawnPoints(const std::vector<ZelVector3>& points, float fSpacing, int nStyle)
{
    if (!m_node.m_pHandDrawn)
        return;
    HandDrawnRecord& record = *m_node.m_pHandDrawn;
    const float fClassSpacing = GetControlPointSpacing();
    // The spacing is kept as a ratio to the class's spacing: with a class spacing of 2, a wanted 6
    // is stored as 3, and a rebuild gets 2 x 3 = 6 again. The test keeps a class spacing of 0 out
    // of the division.
    record.m_fControlPointScalar = fClassSpacing != 0.0f ? fSpacing / fClassSpacing : fSpacing;
    record.m_vPathPoints = points;
    // The spacing a later rebuild uses too, so that it finds the same points.
    FitControlPointsToPath(m_node, record, fClassSpacing * record.m_fControlPointScalar, nStyle);
    m_node.MarkDirty();
}

// Fits the control points again from the stored path. When the start frame has changed, the path
// itself is first sampled anew from the edited start-frame points, so the drawing follows the
// node.
void DefaultHandDrawnEditing::RebuildControlPoints()
{
    if (!m_node.m_pHandDrawn || m_node.m_pHandDrawn->m_vPathPoints.empty() || !m_node.m_pHandDrawn->m_bFrameKnown)
        return;
    HandDrawnRecord& record = *m_node.m_pHandDrawn;
    if (CNodeTreeModel* pModel = m_node.GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(&m_node, true);

    if (record.m_bFrameChanged)
    {
        const std::vector<ZelVector3>& transformed = record.m_vTransformedControlPoints;
        // Leaves m_bFrameChanged set, so a later rebuild tries the frame change again.
        if (transformed.size() < 2)
            return;
        const ZelMatrix3 R = MultiplyFrames(GetHandDrawnFrame(), m_node.m_matFrame);
        ZelVector3 P;
        ZelMatrix3 N;
        ZelMatrix3 startFrame;
        N.SetIdentity();
        startFrame.SetIdentity();
        float fBaseDistance = 0.0f;
        if (CNode* pParent = m_node.GetParentNode())
            pParent->ComputeChildFrame(m_node.m_fAbsoluteStartPercent, m_node.m_fAngleStartPercent, P, N, startFrame,
                                       fBaseDistance, nullptr, 0, m_node.m_pGenerator, false);

        // Offsets pair with points by index, so a list of another length is ignored.
        const bool bOffsets = record.m_vControlPointOffsets.size() == transformed.size();
        std::vector<ZelVector3> world;
        world.reserve(transformed.size());
        for (size_t i = 0; i < transformed.size(); ++i)
        {
            ZelVector3 t = transformed[i];
            if (bOffsets)
                t += record.m_vControlPointOffsets[i];
            world.push_back(R * t + P);
        }
        // The offsets are now part of the path; kept, they would be added a second time at the
        // next frame change.
        record.m_vControlPointOffsets.clear();
        // The old path's size is read before the path is overwritten, asking for as many points as
        // it had.
        SampleBezierPolyline(world, static_cast<int>(record.m_vPathPoints.size()), record.m_vPathPoints);
        // The new start must be in place before the fit below, which carries the path into the
        // start frame with it.
        record.m_vecStartPos = P;
        record.m_matStart = MultiplyFrames(GetHandDrawnFrame(), N);
        record.m_matStartInverse = InverseOrIdentity(record.m_matStart);
        record.m_bFrameChanged = false;
    }

    FitControlPointsToPath(m_node, record, GetControlPointSpacing() * record.m_fControlPointScalar,
                           GetControlPointStyle());
    m_node.MarkDirty();
}
