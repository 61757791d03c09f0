// A spine node's hand-drawn editing: its start orientation and settings,
// switching it to and from hand drawn, the on-screen control points (made,
// numbered, placed, linked and released), and picking a spot on the spine in
// the view.

#include "nodes/spine/SpineHandDrawnEditing.h"

#include "nodes/spine/SpineNode.h"

#include "forces/CControlPoint.h"
#include "node/CNodeTreeModel.h"
#include "node/FrameMatrix.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeSkin.h"
#include "nodes/DrawnChildAngle.h"
#include "nodes/FindClosestSpinePoint.h"
#include "nodes/FrameTurn.h"
#include "nodes/HandDrawnControlPoints.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>

namespace
{
// Template indices of the hand-drawn settings.
const int kNewCurveFit = 171;
const int kNewControlPointStyle = 172;
const int kResampleCurveFitScalar = 173;
const int kResampleControlPointStyle = 174;
} // namespace

SpineHandDrawnEditing::SpineHandDrawnEditing(CSpineNode& node)
    : DefaultHandDrawnEditing(node)
    , m_node(node)
{
}

// --- start orientation and settings --------------------------------------------------------------

ZelMatrix3 SpineHandDrawnEditing::GetHandDrawnFrame() const
{
    // Both settings count in half turns: 0.5 gives 90 degrees and -1 gives -180. Each turn starts
    // from its own identity frame, so neither disturbs the other's axis. They meet only in the
    // product below, whose order matters because rotations do not commute.
    ZelMatrix3 start = IdentityFrame();
    start.RotateAxis(ZelVector3(-1.0f, 0.0f, 0.0f), m_node.RecordValues().Float(CSpineNode::kSpineStartAngle) * 180.0f);
    ZelMatrix3 roll = IdentityFrame();
    roll.RotateAxis(ZelVector3(0.0f, -1.0f, 0.0f), m_node.RecordValues().Float(CSpineNode::kSpineRoll) * 180.0f);
    return MultiplyFrames(roll, start);
}

float SpineHandDrawnEditing::GetHandDrawnPointSpacing() const
{
    return m_node.RecordValues().Float(kNewCurveFit);
}

int SpineHandDrawnEditing::GetHandDrawnPointStyle() const
{
    return m_node.RecordValues().Option(kNewControlPointStyle);
}

float SpineHandDrawnEditing::GetControlPointSpacing() const
{
    // A negative setting, say -0.5, reads as 0 here; the spacing for new curves above is returned
    // unclamped.
    return std::max(m_node.RecordValues().Float(kResampleCurveFitScalar), 0.0f);
}

int SpineHandDrawnEditing::GetControlPointStyle() const
{
    return m_node.RecordValues().Option(kResampleControlPointStyle);
}

// --- switching -----------------------------------------------------------------------------------

void SpineHandDrawnEditing::SetHandDrawn(bool bOn, const ZelVector3& vStart, const ZelMatrix3& matFrame,
                                         float fControlPointScalar, bool bKeep)
{
    // Edits are cleared before the base makes its record, and only on the way in; the way out puts
    // them back in LeaveHandDrawn.
    if (bOn)
        ClearEditsForHandDrawn(m_node, CSpineNode::kSpinePerturbance, CSpineNode::kSpineRoll, bKeep);
    DefaultHandDrawnEditing::SetHandDrawn(bOn, vStart, matFrame, fControlPointScalar, bKeep);
}

void SpineHandDrawnEditing::FinishHandDrawnConversion(std::vector<ZelVector3>& points) const
{
    // Points are appended, so whatever the caller already holds stays in front, and a node without
    // a skeleton adds none. Only part 0 is read: the forks of a bifurcated spine do not become
    // drawn points.
    if (!m_node.m_shape.m_apSkeleton[0])
        return;
    points.reserve(points.size() + m_node.m_shape.m_apSkeleton[0]->size());
    for (const SpineVertex& point : *m_node.m_shape.m_apSkeleton[0])
        points.push_back(point.m_vPosition);
}

void SpineHandDrawnEditing::OnHandDrawnChanged(ZelVector3&, float&, ZelVector3& vDirection) const
{
    // Each early return leaves vDirection as the caller passed it. The empty check on the spine
    // also guards the front() call below.
    if (m_node.m_mesh.m_vLods.empty() || !m_node.m_mesh.m_vLods[0].m_apParts[0])
        return;
    const SpinePart& part = *m_node.m_mesh.m_vLods[0].m_apParts[0];
    if (!part.m_pBranchSkin || part.m_pBranchSkin->GetVertexCount() == 0 || part.m_vSpine.empty())
        return;
    vDirection = part.m_vSpine.front().m_mFrame.Column(0);
}

bool SpineHandDrawnEditing::LeaveHandDrawn()
{
    // Must be read before the base call, which frees the record; afterwards the restore step could
    // no longer tell that the node had been hand drawn.
    const bool bWasHandDrawn = m_node.m_pHandDrawn != nullptr;
    // The node base frees its record and has the model drop the control
    // points (which deletes them through ReleaseControlPointObjects); a node
    // without a model deletes its own.
    DefaultHandDrawnEditing::LeaveHandDrawn();
    // The objects go before the record is reset, because the release finds them through that
    // record.
    ReleaseControlPointObjects();
    m_node.m_pSpineHandDrawn.reset();
    RestoreEditsAfterHandDrawn(m_node, CSpineNode::kSpinePerturbance, bWasHandDrawn);
    // The answer depends on the skeleton flag alone, not on whether the node was hand drawn on
    // entry.
    return (m_node.m_shape.m_uSpineFlags & SpineShape::kFlagSkeletonBuilt) == 0;
}

// --- control points and picking ------------------------------------------------------------------

void SpineHandDrawnEditing::CreateControlPointObjects()
{
    if (!m_node.m_pSpineHandDrawn)
        return;
    SpineHandDrawnRecord& record = *m_node.m_pSpineHandDrawn;
    // Cleared ahead of the next check, so a request that arrives for a deleted node, or one no
    // longer hand drawn, does not stay marked as queued.
    record.m_bControlPointsQueued = false;
    if (!m_node.m_pHandDrawn || m_node.Flags().IsNodeDeleted())
        return;
    HandDrawnRecord& source = *m_node.m_pHandDrawn;
    const ZelMatrix3 F = MultiplyFrames(GetHandDrawnFrame(), m_node.m_matFrame);
    // Markers scale by the growth in size since the curve was recorded: a size scalar of 3 against
    // a start of 2 gives 1.5. A recorded start of 0 skips the division and uses the current scalar
    // as it is.
    float fScale = m_node.GetSizeScalar();
    if (source.m_fStartSizeScalar != 0.0f)
        fScale /= source.m_fStartSizeScalar;
    // The markers follow the sunk spine.
    ZelVector3 vSink;
    // The sink direction comes from spine point 1, hence the test for more than one point; a
    // shorter or missing spine adds no sink.
    if (!m_node.m_mesh.m_vLods.empty() && m_node.m_mesh.m_vLods[0].m_apParts[0] &&
        m_node.m_mesh.m_vLods[0].m_apParts[0]->m_vSpine.size() > 1)
        vSink = m_node.m_mesh.m_vLods[0].m_apParts[0]->m_vSpine[1].m_mFrame.Column(2) * m_node.GetScaledSink();
    PlaceControlPointObjects(m_node, source, record, F, fScale, m_node.m_vecPosition, -vSink);
}

void SpineHandDrawnEditing::ReleaseControlPointObjects()
{
    DeleteControlPointObjects(m_node.m_pSpineHandDrawn.get());
}

bool SpineHandDrawnEditing::GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart,
                                              const ZelVector3& vAxisA, const ZelVector3& vAxisB,
                                              const ZelVector3& vView) const
{
    if (m_node.m_mesh.m_vLods.empty() || !m_node.m_mesh.m_vLods[0].m_apParts[0])
        return false;
    const SpineLod& lod = m_node.m_mesh.m_vLods[0];

    ZelVector3 vClosest;
    // The main part is searched first and is the answer unless a fork proves closer.
    float fPercent = -1.0f;
    FindClosestSpinePoint(vPoint, lod.m_apParts[0]->m_vSpine, vClosest, fPercent);
    nPart = 0;
    // Both forks must exist, since the loop below dereferences each of them without a further
    // check.
    if (m_node.m_shape.IsBifurcated() && lod.m_apParts[1] && lod.m_apParts[2])
    {
        ZelVector3 avClosest[3] = {vClosest, vClosest, vClosest};
        float afPercent[3] = {fPercent, -1.0f, -1.0f};
        for (int p = 1; p < SpineShape::kPartCount; ++p)
            FindClosestSpinePoint(vPoint, lod.m_apParts[p]->m_vSpine, avClosest[p], afPercent[p]);
        const float s0 = Distance(vPoint, avClosest[0]);
        const float s1 = Distance(vPoint, avClosest[1]);
        const float s2 = Distance(vPoint, avClosest[2]);
        // A fork has to be strictly closer than the main part to win. Distances of 5, 2, 3 pick
        // part 1, and 5, 3, 2 pick part 2, while 2, 2, 4 stay on part 0.
        if (s0 > s1 && s1 <= s2)
            nPart = 1;
        // A tie between the forks goes to the second.
        if (s0 > s2 && s1 >= s2)
            nPart = 2;
        vClosest = avClosest[nPart];
        fPercent = afPercent[nPart];
    }

    ZelVector3 vSpot;
    ZelMatrix3 G;
    ZelMatrix3 second;
    G.SetIdentity();
    second.SetIdentity();
    float fBaseDistance = 0.0f;
    // The second fork is side 1; the main part and the first fork both ask with side 0.
    const uint32_t uiSide = nPart == 2 ? 1u : 0u;
    // The placement query of this node answers for its own children; asking
    // it from a const pick leaves the node's state as it was.
    if (!m_node.ComputeChildFrame(fPercent, 0.0f, vSpot, G, second, fBaseDistance, nullptr, uiSide, m_node.m_pGenerator,
                                  false))
        return false;
    // Written only once the placement query has succeeded. nPart may already have changed when the
    // result is false, so the outputs count only on true.
    fFrom = fPercent;
    return DrawnChildAngle(vPoint, vClosest, G, vAxisA, vAxisB, vView, fTo);
}
