// Hand-drawn subdivision branches: the skeleton that follows the Bezier
// control points: control points in model space, the sampled curve, its
// frames and the skeleton regrown along their turns under disturbance, jinks
// and forces.

#include "nodes/subdiv/SubDivNode.h"

#include "ZelProperty.h"
#include "geometry/PolylineFitting.h"
#include "node/CNodeForce.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "node/FrameMatrix.h"
#include "nodes/DrawnPathSteps.h"
#include "nodes/FrameTurn.h"
#include "nodes/HandDrawnControlPoints.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kMinTurnDegrees = 0.0001f;
const float kRadiansToDegrees = 57.2958f;

// The control polygon the curve is sampled over: whole segments as drawn; a
// trailing partial segment (or a polygon of 2 or 3 points) becomes a straight
// segment to the last point, so that no sample reads past it.
std::vector<ZelVector3> WholeSegments(const std::vector<ZelVector3>& points)
{
    const size_t m = points.size();
    const size_t nWhole = m >= 4 ? 3 * ((m - 1) / 3) + 1 : 1;
    std::vector<ZelVector3> control(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(nWhole));
    if (nWhole != m)
    {
        const ZelVector3 vFrom = control.back();
        control.push_back(vFrom);
        control.push_back(points.back());
        control.push_back(points.back());
    }
    return control;
}
} // namespace

// --- the skeleton ----------------------------------------------------------------------------------

void CSubDivNode::BuildHandDrawnSpine()
{
    if (!m_pHandDrawn || m_pHandDrawn->m_vTransformedControlPoints.size() < 2)
        return;
    HandDrawnRecord& source = *m_pHandDrawn;
    if (!m_pDrawnPath)
        m_pDrawnPath = std::make_unique<SpineHandDrawnRecord>();
    SpineHandDrawnRecord& path = *m_pDrawnPath;
    const ZelMatrix3 R0 = PlaceDrawnControlPoints(*this, source, path);

    const int n = std::max(RecordInt(kSegmentsAccuracy), 2);
    std::vector<ZelVector3> samples;
    SampleBezierPolyline(WholeSegments(path.m_vControlPointPositions), n, samples);
    m_fLength = ResamplePolyline(samples, path.m_vCurvePoints, n);

    // Path frames, each carried on from the one before.
    const std::vector<ZelVector3>& curve = path.m_vCurvePoints;
    std::vector<ZelMatrix3> frames(curve.size(), R0);
    ZelMatrix3 previous = R0;
    for (size_t j = 0; j + 1 < curve.size(); ++j)
    {
        const ZelVector3 d = Normalised(curve[j + 1] - curve[j]);
        const ZelVector3 p = previous.Column(2);
        const float fLengths = Length(p) * Length(d);
        const float c = fLengths != 0.0f ? Dot(p, d) / fLengths : 1.0f;
        ZelMatrix3& frame = frames[j];
        if (fLengths == 0.0f || c >= 1.0f || (c > -1.0f && std::acos(c) * kRadiansToDegrees < 0.001f))
        {
            frame = previous;
        }
        else
        {
            const ZelVector3 Y = Normalised(Cross(d, p));
            const ZelVector3 X = Normalised(Cross(Y, d));
            SetFrameRows(frame, X, Y, d);
            // No half turns between neighbouring frames.
            if (j > 0)
            {
                const ZelVector3 vPreviousX = frames[j - 1].Column(0);
                const float fX = Length(X) * Length(vPreviousX);
                const float cx = fX != 0.0f ? Dot(X, vPreviousX) / fX : 1.0f;
                if (cx <= -1.0f || std::acos(std::min(cx, 1.0f)) * kRadiansToDegrees > 90.0f)
                    frame.RotateZ(180.0f);
            }
        }
        previous = frame;
    }
    if (frames.size() >= 2)
        frames.back() = frames[frames.size() - 2];
    path.m_matFirstFrame = frames.empty() ? IdentityFrame() : frames.front();

    GrowSpineAlongPath(TurnsBetweenFrames(frames));

    if (!path.m_vManipulators.empty() || IsSelected())
        RequestControlPointObjects(*this, path);
    source.m_bFrameKnown = true;
}

void CSubDivNode::GrowSpineAlongPath(const std::vector<ZelMatrix3>& turns)
{
    const std::vector<ZelVector3>& curve = m_pDrawnPath->m_vCurvePoints;
    const size_t N = curve.size();
    m_fRadius = ComputeBaseRadius();
    ZelVector3 vPosition = m_vecPosition;
    ZelMatrix3 F = m_pDrawnPath->m_matFirstFrame;
    const ZelMatrix3 F0 = F;

    float fDisturbance = RecordFloat(kPerturbanceDisturbance) * 45.0f;
    const uint32_t uiSeed = RecordSeed(kPerturbanceSeed);
    RandomStream streamA(uiSeed);
    RandomStream streamB(7u * uiSeed); // wraps as 32-bit
    float fJinkAmount = RecordFloat(kPerturbanceJinkAmount) * 90.0f;
    float fJinkFrequency = RecordFloat(kPerturbanceJinkFrequency);
    if (!RecordBool(kPerturbanceEnabled))
    {
        fDisturbance = 0.0f;
        fJinkAmount = 0.0f;
        fJinkFrequency = 0.0f;
    }
    const float fRoll = RecordFloat(kSpineRoll);
    const float fRoll0 = RecordProfile(kSpineRoll, 0.0f);

    const ZelVector3 S0 = m_matFrame.Column(2);
    const ZelVector3 D0 = F.Column(2);
    const std::vector<NodeForceProperty>& forces = Forces().GetForceProperties();
    m_vecSkeleton.assign(N, SpineVertex());
    for (size_t i = 0; i < N; ++i)
    {
        const float u = PathFraction(i, N);
        SpineVertex& point = m_vecSkeleton[i];
        point.m_vPosition = vPosition;

        float fJink = 0.0f;
        if (RecordProfile(kPerturbanceJinkFrequency, u) * fJinkFrequency > streamB.Next())
            fJink = RecordProfile(kPerturbanceJinkAmount, u) * fJinkAmount;

        if (!forces.empty())
        {
            const ZelVector3 p = F.Column(2);
            ZelVector3 d = p;
            for (const NodeForceProperty& entry : forces)
            {
                if (entry.m_pForce == nullptr || !Forces().IsForceActive(entry))
                    continue;
                ZelVector3 vChange;
                entry.m_pForce->ApplyForce(Forces().ForceStrength(entry, u), m_vecPosition, F0, vPosition, F, D0, S0,
                                           vChange);
                d += vChange;
            }
            TurnFrameBetween(F, p, Normalised(d), kMinTurnDegrees);
        }
        point.m_mFrame = F;

        // Disturbance and jinks: draws in the order A, B, A, B.
        const float fBend = RecordProfile(kPerturbanceDisturbance, u);
        BendFrame(F, fDisturbance, fBend, fJink, streamA, streamB);

        // The drawn bend, in the frame's own coordinates.
        F = MultiplyFrames(i < turns.size() ? turns[i] : IdentityFrame(), F);
        if (i + 1 < N)
            vPosition += F.Column(2) * Distance(curve[i + 1], curve[i]);
    }

    // The frames along the grown points, each side axis carried on from the
    // point before.
    std::vector<float> rolls;
    if (fRoll != 0.0f && m_vecSkeleton.size() > 1)
    {
        rolls.resize(m_vecSkeleton.size() - 1);
        for (size_t i = 0; i < rolls.size(); ++i)
            rolls[i] = (RecordProfile(kSpineRoll, PathFraction(i, N)) - fRoll0) * fRoll * 180.0f;
    }
    CarrySideAxes(m_vecSkeleton, rolls);
}
