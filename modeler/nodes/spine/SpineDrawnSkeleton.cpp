// The skeleton of a hand-drawn spine, following the node's Bezier control
// points: control points in model space, the sampled curve, the frames of its
// segments, and the spine regrown along them under disturbance, jinks, forces
// and collisions.

#include "nodes/spine/SpineDrawnSkeleton.h"

#include "nodes/spine/SpineNode.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "geometry/PolylineFitting.h"
#include "node/CNodeForce.h"
#include "node/CNodeTreeModel.h"
#include "node/CollisionStep.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "node/FrameMatrix.h"
#include "nodes/DrawnPathSteps.h"
#include "nodes/FrameTurn.h"
#include "nodes/HandDrawnControlPoints.h"
#include "nodes/spine/SpineSkeletonGrowth.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cmath>

namespace
{
const ZelVector3 kAxisZ(0.0f, 0.0f, 1.0f);

// The matrix is taken by value, so the caller's frame stays unturned. ComputeFrames relies on this
// to try two turns of the same frame.
ZelMatrix3 TurnedAboutZ(ZelMatrix3 m, float fDegrees)
{
    m.RotateZ(fDegrees);
    return m;
}
} // namespace

SpineDrawnSkeleton::SpineDrawnSkeleton(CSpineNode& node)
    : m_node(node)
{
}

void SpineDrawnSkeleton::Build()
{
    // A curve needs two control points. With fewer the skeleton and the records stay as they are.
    if (!m_node.m_pHandDrawn || m_node.m_pHandDrawn->m_vTransformedControlPoints.size() < 2)
        return;
    HandDrawnRecord& source = *m_node.m_pHandDrawn;
    if (!m_node.m_pSpineHandDrawn)
        m_node.m_pSpineHandDrawn = std::make_unique<SpineHandDrawnRecord>();
    SpineHandDrawnRecord& record = *m_node.m_pSpineHandDrawn;
    const ZelMatrix3 placement = PlaceDrawnControlPoints(m_node, source, record);
    const size_t k = record.m_vControlPointPositions.size();

    // Only whole segments (3m + 1 points) are sampled; without one the curve
    // is the straight line from the first to the last control point.
    const int n = std::max(m_node.RecordValues().Int(CSpineNode::kSegmentsAccuracy), 2);
    // Each segment after the first point takes three more points. With 6 control points this gives
    // 4, so the last two are not sampled; with 3 it gives 1 and the straight line is used.
    const size_t nWhole = 3 * ((k - 1) / 3) + 1;
    std::vector<ZelVector3> samples;
    if (nWhole >= 4)
    {
        const std::vector<ZelVector3> control(record.m_vControlPointPositions.begin(),
                                              record.m_vControlPointPositions.begin() +
                                                  static_cast<std::ptrdiff_t>(nWhole));
        SampleBezierPolyline(control, n, samples);
    }
    else
    {
        samples.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            samples[static_cast<size_t>(i)] =
                Lerp(record.m_vControlPointPositions.front(), record.m_vControlPointPositions.back(),
                     PathFraction(static_cast<size_t>(i), static_cast<size_t>(n)));
        // The last sample is set to the control point itself, so rounding in the interpolation
        // cannot move the end of the line.
        samples.back() = record.m_vControlPointPositions.back();
    }
    // The returned length goes into both length fields of the shape below, so they describe the
    // drawn curve before growth bends it.
    const float fLength = ResamplePolyline(samples, record.m_vCurvePoints, n);
    m_node.m_shape.m_fSpineLength = fLength;
    m_node.m_shape.m_fLength = fLength;

    std::vector<ZelMatrix3> frames;
    // This has to come before Grow. It stores the first frame in the record, and both the growth
    // and the roll alignment start from that.
    ComputeFrames(placement, frames);

    // The turn from each segment's frame to the next one's.
    Grow(TurnsBetweenFrames(frames));
    if (!m_node.Flags().HasStateFlag(NodeFlags::kStateValidPosition))
        return; // removed by a collision or the mesh keep rule

    // Objects are requested when manipulators already exist or the node is selected, so an
    // unselected node without them gets none.
    if (!record.m_vManipulators.empty() || m_node.IsSelected())
        RequestControlPointObjects(m_node, record);
    source.m_bFrameKnown = true;
}

// Carries a frame along the curve, giving each segment one that points along it and turns as
// little as possible from the one before. There is one frame per point, though n points have only
// n - 1 segments.
void SpineDrawnSkeleton::ComputeFrames(const ZelMatrix3& matPlacement, std::vector<ZelMatrix3>& frames)
{
    const std::vector<ZelVector3>& curve = m_node.m_pSpineHandDrawn->m_vCurvePoints;
    const size_t n = curve.size();
    frames.assign(n, IdentityFrame());
    if (n < 2)
    {
        m_node.m_pSpineHandDrawn->m_matFirstFrame = n == 1 ? matPlacement : IdentityFrame();
        return;
    }

    ZelMatrix3 C = matPlacement;
    // A local copy, because the loop raises it to 1 after the first segment; the property itself
    // is not changed.
    float fAlignment = m_node.RecordValues().Float(CSpineNode::kSpineAlignment);
    const float fRoll0 = m_node.RecordValues().Profile(CSpineNode::kSpineRoll, 0.0f);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        ZelVector3 D = curve[i + 1] - curve[i];
        // A zero vector cannot be normalised. It stays zero and is caught by the length test
        // below.
        if (Length(D) != 0.0f)
            D = Normalised(D);
        const ZelVector3 vForward = C.Column(2);
        ZelMatrix3& frame = frames[i];
        // Directions that are parallel, or of which one is zero, give no usable cross product for
        // the side axis. Leaving the loop early also skips alignment and roll for this segment,
        // and C stays the reference for the next.
        if (Length(D) * Length(vForward) == 0.0f || AngleDegrees(D, vForward) < 0.001f)
        {
            frame = C; // a segment along the last one, or without length, keeps its frame
            continue;
        }
        // S is at right angles to both the old and the new direction, and U to S and D, so the
        // three form a full frame with D as the segment's direction.
        const ZelVector3 S = Normalised(Cross(D, vForward));
        const ZelVector3 U = Normalised(Cross(S, D));
        SetFrameRows(frame, U, S, D);

        // No half turns between neighbouring segments.
        if (i > 0 && AngleDegrees(U, frames[i - 1].Column(0)) > 90.0f)
            frame.RotateZ(180.0f);

        // Alignment turns the side axis towards Z across the segment (the
        // first segment), then towards the previous side axis.
        if (fAlignment != 0.0f && AngleDegrees(frame.Column(0), kAxisZ) > 0.001f)
        {
            ZelVector3 V = kAxisZ;
            // From the second segment on the turn is complete whatever the property says. An
            // alignment of 0.3 therefore softens only the turn of the first segment towards Z.
            if (i > 0)
            {
                V = frames[i - 1].Column(0);
                fAlignment = 1.0f;
            }
            // The double cross product leaves the part of V that lies across the segment, the only
            // direction a turn about D can reach.
            const ZelVector3 P = Normalised(Cross(Normalised(Cross(D, V)), D));
            const float fPhi = AngleDegrees(P, frame.Column(0));
            // The angle has no sign, so the turn is tried both ways and the result nearer to V is
            // kept. On a tie the positive turn stays.
            const ZelMatrix3 a = TurnedAboutZ(frame, fPhi * fAlignment);
            const ZelMatrix3 b = TurnedAboutZ(frame, -fPhi * fAlignment);
            frame = AngleDegrees(V, b.Column(0)) < AngleDegrees(V, a.Column(0)) ? b : a;
        }

        // The roll counts from the profile's value at the start: 0.7 against 0.5 turns the frame
        // by 1 degree. The first segment has no difference and so gets no roll.
        const float v = m_node.RecordValues().Profile(CSpineNode::kSpineRoll, PathFraction(i, n));
        frame.RotateZ((v - fRoll0) * 5.0f);
        C = frame;
    }
    // The last point starts no segment, so it repeats the frame before it and adds no turn of its
    // own.
    frames[n - 1] = frames[n - 2];
    m_node.m_pSpineHandDrawn->m_matFirstFrame = frames[0];
}

void SpineDrawnSkeleton::ComputeRollAlignment()
{
    // Leaving here keeps the target value that is already stored, and Grow then reads that one.
    if (!m_node.m_pHandDrawn || !m_node.m_pHandDrawn->m_bHasTarget || !m_node.m_pSpineHandDrawn)
        return;
    const ZelMatrix3& first = m_node.m_pSpineHandDrawn->m_matFirstFrame;
    const ZelVector3 vSide = Normalised(first.Column(0));
    const ZelVector3& vReference = m_node.m_pHandDrawn->m_vecTargetDirection;
    float fAngle = AngleDegrees(vSide, vReference);
    const ZelVector3 vAxis = Normalised(Cross(vSide, vReference));
    const ZelVector3 vForward = first.Column(2);
    // The angle between two vectors has no sign. It becomes negative when the axis between them
    // points against the spine, so 30 degrees turns into -30. Parallel vectors give no axis, and
    // the angle stays as it is.
    if (Length(vAxis) * Length(vForward) != 0.0f && AngleDegrees(vAxis, vForward) > 90.0f)
        fAngle = -fAngle;
    m_node.m_pHandDrawn->m_fTargetValue = fAngle;
}

// What the steps of a drawn spine's growth share.
struct SpineDrawnSkeleton::Walk
{
    // The two streams start from different seeds, such as 3 and 21. The same seed repeats the same
    // spine as long as the number and order of draws stay the same.
    explicit Walk(uint32_t uiSeed)
        : streamA(uiSeed)
        , streamB(7u * uiSeed)
    {
    }

    ZelVector3 vPosition;
    ZelMatrix3 M;  // the frame as it grows
    ZelMatrix3 M0; // the first frame, what the forces take as the start
    ZelVector3 vStartForward;
    float fTipRadius = 0.0f;
    float fDisturbance = 0.0f;
    float fJinkAmount = 0.0f;
    float fJinkFrequency = 0.0f;
    RandomStream streamA;
    RandomStream streamB;
    std::vector<char> hit; // per force: it was hit
    // Once set, later points skip forces and collisions, but the spine still follows the drawn
    // curve to its end.
    bool bStopped = false;
};

// Empties the parts but keeps their vectors for reuse. A cut of -1 means none, since 0 is a
// possible position on the spine.
void SpineDrawnSkeleton::ClearSkeleton()
{
    m_node.m_shape.m_nBifurcationIndex = -1;
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcationChosen, false);
    for (std::unique_ptr<std::vector<SpineVertex>>& pPart : m_node.m_shape.m_apSkeleton)
    {
        if (pPart)
            pPart->clear();
    }
    for (float& fCut : m_node.m_shape.m_afCutPercent)
        fCut = -1.0f;
}

// The walk goes point by point: store the position, turn by the forces, store the frame, bend, add
// the drawn turn, then step and test for collisions. There must be a turn for each curve point, as
// turns[j] is read for all of them.
void SpineDrawnSkeleton::Grow(const std::vector<ZelMatrix3>& turns)
{
    ClearSkeleton();
    const std::vector<ZelVector3>& curve = m_node.m_pSpineHandDrawn->m_vCurvePoints;
    const size_t n = curve.size();
    SpineSkeletonGrowth growth(m_node);
    // The start radius has to be set first, since the tip radius below and the radii in Collide
    // are multiples of it.
    m_node.m_shape.m_fStartRadius = growth.ComputeRadius();

    Walk walk(m_node.RecordValues().Seed(CSpineNode::kSpineDisturbanceSeed));
    walk.fTipRadius =
        std::max(m_node.RecordValues().Profile(CSpineNode::kBranchRadius, 1.0f) * m_node.m_shape.m_fStartRadius, 0.0f);
    walk.vPosition = m_node.m_vecPosition;
    walk.M = m_node.m_pSpineHandDrawn->m_matFirstFrame;
    walk.M0 = walk.M;
    if (m_node.RecordValues().Bool(CSpineNode::kSpinePerturbance))
    {
        walk.fDisturbance = m_node.RecordValues().Float(CSpineNode::kSpineDisturbance) * 45.0f;
        walk.fJinkAmount = m_node.RecordValues().Float(CSpineNode::kSpineJinkAmount) * 90.0f;
        walk.fJinkFrequency = m_node.RecordValues().Float(CSpineNode::kSpineJinkFrequency);
    }

    const std::vector<NodeForceProperty>& forces = m_node.Forces().GetForceProperties();
    growth.UpdateBuildFlags();
    const float fRoll = m_node.RecordValues().Float(CSpineNode::kSpineRoll);
    const float fRoll0 = m_node.RecordValues().Profile(CSpineNode::kSpineRoll, 0.0f);
    walk.hit.assign(forces.size(), 0);
    // This writes the target value that the next line reads, so the two must keep their order.
    ComputeRollAlignment();
    const float fRollAlignment = m_node.m_pHandDrawn ? m_node.m_pHandDrawn->m_fTargetValue : 0.0f;

    walk.vStartForward = walk.M.Column(2);
    if (!m_node.m_shape.m_apSkeleton[0])
        m_node.m_shape.m_apSkeleton[0] = std::make_unique<std::vector<SpineVertex>>();
    std::vector<SpineVertex>& part = *m_node.m_shape.m_apSkeleton[0];
    part.assign(n, SpineVertex());

    for (size_t j = 0; j < n; ++j)
    {
        const float u = PathFraction(j, n);
        part[j].m_vPosition = walk.vPosition;

        float fJink = 0.0f;
        // A number is drawn at each point even when jinks are off. The disturbance uses the same
        // stream, so skipping the draw would change the rest of the spine.
        if (walk.streamB.Next() < m_node.RecordValues().Profile(CSpineNode::kSpineJinkFrequency, u) * walk.fJinkFrequency)
            fJink = m_node.RecordValues().Profile(CSpineNode::kSpineJinkAmount, u) * walk.fJinkAmount;

        // The direction before the forces act. Both the turn by forces and the collision test
        // below start from it.
        const ZelVector3 D0 = walk.M.Column(2);
        if (!forces.empty() && !walk.bStopped)
            TurnByForces(walk, u, D0);
        // Only the stored frame carries the turn that keeps a converted
        // spine's side axis.
        part[j].m_mFrame = TurnedAboutZ(walk.M, fRollAlignment);

        // Disturbance and jinks: draws in the order A, B, A, B.
        const float c = m_node.RecordValues().Profile(CSpineNode::kSpineDisturbance, u);
        // The bend comes after the frame has been stored, so it shows in the next position and not
        // in this point's own frame.
        BendFrame(walk.M, walk.fDisturbance, c, fJink, walk.streamA, walk.streamB);

        // The drawn shape.
        walk.M = MultiplyFrames(turns[j], walk.M);
        // The last point has no successor on the curve. Its step is 0, so it is still tested for
        // collisions but does not move on.
        const float fStep = j + 1 < n ? Distance(curve[j], curve[j + 1]) : 0.0f;
        // The step has the curve's length but the grown frame's direction, so each bend shifts the
        // rest of the spine.
        ZelVector3 vNext = walk.vPosition + walk.M.Column(2) * fStep;
        if (!forces.empty() && !walk.bStopped && !Collide(walk, j, u, fStep, D0, vNext))
        {
            m_node.ResetSkeleton();
            return;
        }
        walk.vPosition = vNext;
    }

    // This needs the hits of the whole walk, so it can be decided only after the last point.
    if (!growth.KeptByMeshForces(walk.hit))
    {
        m_node.ResetSkeleton();
        return;
    }
    RollFrames(fRoll, fRoll0, part);
}

void SpineDrawnSkeleton::TurnByForces(Walk& walk, float u, const ZelVector3& D0) const
{
    // Each force sees the same unturned frame, and their changes are added to the old direction.
    // The frame turns once after the loop.
    ZelVector3 vSum = D0;
    for (const NodeForceProperty& entry : m_node.Forces().GetForceProperties())
    {
        if (entry.m_pForce == nullptr || !m_node.Forces().IsForceActive(entry))
            continue;
        ZelVector3 vChange;
        entry.m_pForce->ApplyForce(m_node.Forces().ForceStrength(entry, u), m_node.m_vecPosition, walk.M0,
                                   walk.vPosition, walk.M, walk.vStartForward, walk.vStartForward, vChange);
        vSum += vChange;
    }
    TurnFrameBetween(walk.M, D0, Normalised(vSum), 0.0001f);
}

// Returns false when the node is to be removed, and Grow then resets the skeleton. Otherwise vNext
// may have been moved and a stop or cut noted.
bool SpineDrawnSkeleton::Collide(Walk& walk, size_t j, float u, float fStep, const ZelVector3& D0, ZelVector3& vNext)
{
    const std::vector<NodeForceProperty>& forces = m_node.Forces().GetForceProperties();
    ZelVector3 vDirection = walk.M.Column(2);
    const float fRadius =
        std::max(m_node.RecordValues().Profile(CSpineNode::kBranchRadius, u) * m_node.m_shape.m_fStartRadius, 0.0f);
    const ZelVector3 vBefore = vDirection;
    // A drawn spine turns after every deflecting binding, and only a turn
    // that happened moves the next point.
    bool bTurned = false;
    CollisionStep step;
    for (size_t k = 0; k < forces.size(); ++k)
    {
        const NodeForceProperty& entry = forces[k];
        if (entry.m_pForce == nullptr || !m_node.Forces().IsForceActive(entry))
            continue;
        // The last argument is the way covered so far, taken as j steps of the present length:
        // step 0.5 at point 4 gives 2.
        const int nResult = entry.m_pForce->TestCollision(D0, walk.vPosition, vDirection, fStep, fRadius,
                                                          walk.fTipRadius, fStep * static_cast<float>(j));
        if (!step.Take(m_node.GetHostServices(), nResult, m_node.GetName()) || nResult == CNodeForce::kCollisionNone)
            continue;
        if (step.m_bRemoved)
            return false;
        // Recorded before the removal test and kept for the whole walk, as KeptByMeshForces judges
        // by these marks at the end.
        walk.hit[k] = 1;
        if (RemovesNodeOnHit(*entry.m_pForce))
            return false;
        if (nResult == CNodeForce::kCollisionDeflected && TurnFrameBetween(walk.M, vBefore, vDirection, 0.0001f))
            bTurned = true;
    }
    // A stop takes effect from the next point on; this point still makes its step.
    walk.bStopped = step.m_bStopped;
    if (bTurned)
        vNext = walk.vPosition + walk.M.Column(2) * fStep;
    if (step.m_bCut)
        m_node.m_shape.m_afCutPercent[0] = u; // a later cut wins
    return true;
}

void SpineDrawnSkeleton::RollFrames(float fRoll, float fRoll0, std::vector<SpineVertex>& part) const
{
    std::vector<float> rolls;
    // Without a roll, or with fewer than two points, the list stays empty, and the side axes are
    // still carried along the part.
    if (fRoll != 0.0f && part.size() > 1)
    {
        const size_t n = part.size();
        rolls.resize(n - 1);
        // The difference from the start value is scaled by the roll and 180: 0.75 against 0.25
        // with a roll of 0.5 gives 45. There is one entry per segment, so one fewer than points.
        for (size_t l = 0; l < rolls.size(); ++l)
            rolls[l] = (m_node.RecordValues().Profile(CSpineNode::kSpineRoll, PathFraction(l, n)) - fRoll0) * fRoll * 180.0f;
    }
    CarrySideAxes(part, rolls);
}
