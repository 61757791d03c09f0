// The zone's skeleton step: the zone frame and centre from where the parent
// placed the node, the disc outline or the mesh skins, and the bounds.
//
// A frame's three axes are its rows x, y and z in model space; up is +Z.

#include "nodes/zone/ZoneNode.h"

#include "ZelBox.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/GroundDiscGuide.h"
#include "nodes/zone/ZoneFrameRotation.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
const float kTwoPi = 6.2831855f;
const float kRadiusShare = 0.85f; // parents answer 0.85 x their radius
// In degrees. A frame closer to up than this counts as upright, since the cross products used for
// turning have almost no length there.
const float kMinimumAngle = 0.001f;
const ZelVector3 kUp(0.0f, 0.0f, 1.0f);

// The frame turned about its own z axis until its y axis points as far up
// as the fraction allows, trying both directions of turn.
void Align(ZelMatrix3& frame, float fAlignment)
{
    // Written as a negated greater-than so that an angle that is not a number also leaves the
    // frame alone.
    if (fAlignment == 0.0f || !(AngleDegrees(frame.Column(1), kUp) > kMinimumAngle))
        return;
    const ZelVector3 n = frame.Column(2);
    // a is level and square to n; b is then the direction in the frame's xy plane that lies
    // nearest to up. With n along +X, a is -Y and b is +Z.
    const ZelVector3 a = Normalised(Cross(n, kUp));
    const ZelVector3 b = Normalised(Cross(a, n));
    if (LengthSquared(b) == 0.0f)
        return;
    // The angle does not say which side b lies on. For 60 degrees and a fraction of 0.5, turns of
    // +30 and -30 are compared; a tie keeps the positive one.
    const float fTurn = AngleDegrees(b, frame.Column(1)) * fAlignment;
    ZelMatrix3 positive = frame;
    positive.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), fTurn);
    ZelMatrix3 negative = frame;
    negative.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), -fTurn);
    frame = AngleDegrees(negative.Column(1), kUp) < AngleDegrees(positive.Column(1), kUp) ? negative : positive;
}

// The frame's z axis turned toward up by the fraction.
void Hang(ZelMatrix3& frame, float fHang)
{
    const float fAngle = AngleDegrees(frame.Column(2), kUp);
    if (fHang == 0.0f || !(fAngle > kMinimumAngle))
        return;
    // k is square to both z and up, so a turn about it carries z straight toward up. A z axis 90
    // degrees away with a fraction of 0.5 ends 45 degrees from up.
    const ZelVector3 k = Normalised(Cross(frame.Column(2), kUp));
    if (LengthSquared(k) == 0.0f)
        return;
    RotateFrameInModelSpace(frame, k, fAngle * fHang);
}

// Works down the tree by recursion. A child that is not a CNode is skipped together with whatever
// hangs below it.
void ClearCullState(CNode* pNode)
{
    pNode->ResetCullState(false);
    for (ZelDisplayObject* pChild : pNode->GetChildren())
    {
        if (auto* pChildNode = CNode::FromObject(pChild))
            ClearCullState(pChildNode);
    }
}
} // namespace

// The order matters: the mesh skins and the outline both read the frame and centre, so the frame
// comes first, and the bounds come last because they read the skins or the radius. The bounds are
// set on the failed path too.
void CZoneNode::ComputeSkeleton()
{
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    if (!PrepareCompute(nullptr, nullptr))
    {
        // Cleared again after PrepareCompute, so that UpdateZoneBounds finds no valid position and
        // sets the empty box.
        Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
        m_vSkins.clear();
    }
    else
    {
        ComputeZoneFrame();
        // Cleared before the choice; BuildMeshSkins sets it again, so after the outline branch it
        // stays off.
        SetZoneFlag(kFlagMeshActive, false);
        if (RecordBool(kMeshesEnable))
        {
            BuildMeshSkins();
        }
        else
        {
            m_vSkins.clear();
            BuildOutline();
        }
        ClearCullState(this);
    }
    UpdateZoneBounds();
}

void CZoneNode::ComputeZoneFrame()
{
    ZelMatrix3& frame = m_matFrame;
    // At the origin the centre is read straight from the node's X, Y and Z edits, and the angle,
    // distance, orientation and sink are not applied.
    if (RecordBool(kPlaceAtOrigin))
    {
        m_vecCenter =
            ZelVector3(Edits().GetEditValue(&NodeEditRecord::m_pX), Edits().GetEditValue(&NodeEditRecord::m_pY),
                       Edits().GetEditValue(&NodeEditRecord::m_pZ));
        frame.SetIdentity();
        m_matFrameBeforeOrientation.SetIdentity();
        return;
    }
    m_vecUpAxis = frame.Column(2);
    // Copied before the turn by the angle, so it keeps the frame as it was on entry.
    m_matFrameBeforeOrientation = frame;

    // The record counts in half turns: 0.5 gives 90 degrees. The three rotations further down use
    // the same scale.
    frame.RotateAxis(ZelVector3(1.0f, 0.0f, 0.0f), RecordFloat(kAngle) * 180.0f);

    // The distance runs from the minimum to the maximum along the curves.
    const float u = m_fRelativeStartPercent;
    const NodePropertyRecord* pMax = Records().GetPropertyRecord(kMaxDistance);
    const float fMaxCurve = RecordCurve(kMaxDistance, u);
    const float fMinCurve = RecordCurve(kMinDistance, u);
    // The curve scales the raw value only and the edit value is added whole: raw 10, curve 0.5 and
    // edit value 2 give 7. The minimum is scaled as one value.
    float fMax = pMax != nullptr ? pMax->GetRawFloat() * fMaxCurve + pMax->GetEditValue().GetFloat() : 0.0f;
    const float fMin = RecordFloat(kMinDistance) * fMinCurve;
    // Keeps the span from going negative when the curves cross; the distance then rests at the
    // minimum.
    if (fMax < fMin)
        fMax = fMin;
    // The exponent bends the fraction before it is spread over the range. Distance 0.5, exponent
    // 2, minimum 1 and maximum 5 give 0.25 * 4 + 1 = 2, before the size scalar.
    m_fDistance = (std::pow(RecordFloat(kDistance), RecordFloat(kExponent)) * (fMax - fMin) + fMin) * GetSizeScalar();
    // Counted from the parent's surface where the parent has one.
    if (m_fParentRadius >= 0.0f)
        m_fDistance = m_fParentRadius / kRadiusShare + m_fDistance;
    // Placed before the orientation steps, so those turn the zone on the spot without moving its
    // centre.
    m_vecCenter = m_vecPosition + m_fDistance * frame.Column(2);

    Align(frame, RecordFloat(kAlignment));
    Hang(frame, RecordFloat(kHang));
    frame.RotateX(RecordFloat(kOutRotation) * 180.0f);
    frame.RotateZ(RecordFloat(kUpRotation) * 180.0f);
    frame.RotateY(RecordFloat(kRightRotation) * 180.0f);

    const float fRadius = RecordFloat(kRadius);
    const float r = fRadius > kMinimumRadius ? fRadius : kMinimumRadius;
    m_fArea = r * r * kTwoPi * GetSizeScalar();
    m_fRadius = r * GetSizeScalar();

    // The sink follows the final z axis, so it has to come after all the rotations.
    m_vecCenter -= GetScaledSink() * frame.Column(2);
}

void CZoneNode::BuildOutline()
{
    const int nSegments = GroundDiscGuide::SegmentCount(m_fRadius);
    if (nSegments == 0)
    {
        m_skinOutline.Reset();
        return;
    }
    const uint32_t n = static_cast<uint32_t>(nSegments);
    // n + 1 rim vertices plus the centre, and two indices for each of n + 1 lines. Eight segments
    // need 10 vertices and 18 indices.
    if (!m_skinOutline.ResizeVertices(n + 2) || !m_skinOutline.ResizeIndices(2 * n + 2))
    {
        m_skinOutline.Reset();
        return;
    }
    m_skinOutline.SetAnchor(ZelVector3(), false);
    const ZelVector3 x = m_matFrame.Column(0);
    const ZelVector3 y = m_matFrame.Column(1);
    NodeSkinVertex* pVertices = m_skinOutline.GetVertices();
    NodeSkinVertexExtra* pExtras = m_skinOutline.GetExtras();
    for (uint32_t i = 0; i < n + 2; ++i)
    {
        // Clears the fields that are not written below; only the position is filled in.
        std::memset(static_cast<void*>(&pVertices[i]), 0, sizeof(NodeSkinVertex));
        std::memset(static_cast<void*>(&pExtras[i]), 0, sizeof(NodeSkinVertexExtra));
        ZelVector3 vPoint = m_vecCenter;
        // Vertex n falls on vertex 0 again after a full turn, while vertex n + 1 skips this and
        // stays at the centre.
        if (i <= n)
        {
            const float fTurn = static_cast<float>(i) / static_cast<float>(n) * kTwoPi;
            vPoint += m_fRadius * std::cos(fTurn) * x + m_fRadius * std::sin(fTurn) * y;
        }
        vPoint.Store(pVertices[i].m_afPosition);
    }
    // The circle as line pairs, then one radius from the centre.
    uint32_t* pIndices = m_skinOutline.GetIndices();
    // The last pair ends at vertex n, the repeat of vertex 0, so the circle closes without
    // wrapping the index.
    for (uint32_t i = 0; i < n; ++i)
    {
        pIndices[2 * i] = i;
        pIndices[2 * i + 1] = i + 1;
    }
    pIndices[2 * n] = n + 1;
    pIndices[2 * n + 1] = 0;
}

void CZoneNode::UpdateZoneBounds()
{
    // Inverted on purpose: the first point added sets both corners. It is passed on unchanged when
    // the position is not valid or an active mesh has no skins.
    ZelBox box(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
    if (Flags().HasStateFlag(NodeFlags::kStateValidPosition))
    {
        if (IsMeshActive())
        {
            if (!m_vSkins.empty())
                m_vSkins[0].ExpandBounds(box);
        }
        else
        {
            // A cube of this half size holds the disc however the frame is tilted, so the axes are
            // not needed.
            const ZelVector3 vHalf(m_fRadius, m_fRadius, m_fRadius);
            box = ZelBox(m_vecCenter.x - vHalf.x, m_vecCenter.y - vHalf.y, m_vecCenter.z - vHalf.z,
                         m_vecCenter.x + vHalf.x, m_vecCenter.y + vHalf.y, m_vecCenter.z + vHalf.z);
        }
    }
    SetBounds(box);
}
