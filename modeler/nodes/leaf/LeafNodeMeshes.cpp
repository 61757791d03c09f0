// Mesh leaves: the size and the "Meshes:" orientation rules of a leaf that
// copies a mesh asset, and the season's timing; the copy per level of detail,
// the season's say on it and its lighting are LeafMeshCopy's and
// LeafLighting's.
//
// Matrix axes are stored as three consecutive floats (X, Y, Z); M * v maps
// a mesh-space vector to world space. A world turn rotates every axis about
// a world axis; ZelMatrix3::RotateAxis and RotateX/Y/Z turn the matrix about
// its own axes.

#include "nodes/leaf/LeafNode.h"

#include "ZelMatrix3.h"
#include "assets/SMeshAsset.h"
#include "meshing/leaf/DegreesBetween.h"
#include "meshing/leaf/LeafLighting.h"
#include "meshing/leaf/LeafLodKeep.h"
#include "meshing/leaf/LeafMeshCopy.h"
#include "node/AssetLibrary.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// This id stands for the mesh held by the tree model itself. FindMesh does not look it up in the
// asset library, and the actual-size rule leaves it out.
const int kBuiltInLeafMeshId = -3;
// Forces of this type are left out of SumOrientationForces and are the only ones GetSeasonTiming
// uses.
const int kSeasonLightForce = 8;
const ZelVector3 kAxisZ(0.0f, 0.0f, 1.0f);
constexpr double kDegreesPerRadian = 57.29577951308232;

ZelMatrix3 Identity()
{
    ZelMatrix3 m;
    m.SetIdentity();
    return m;
}

// The rotation by fDegrees about the unit axis.
ZelMatrix3 RotationAbout(const ZelVector3& vAxis, float fDegrees)
{
    // RotateAxis turns a matrix about its own axes. On the identity these are the world axes, so
    // the result can serve as a world rotation in TurnInWorld.
    ZelMatrix3 r = Identity();
    r.RotateAxis(vAxis, fDegrees);
    return r;
}

// Turns every axis of M about a world axis; an axis of no length (the two
// directions that made it are parallel) leaves M as it is.
void TurnInWorld(ZelMatrix3& M, const ZelVector3& vAxis, float fDegrees)
{
    if (LengthSquared(vAxis) == 0.0f)
        return;
    const ZelMatrix3 r = RotationAbout(Normalised(vAxis), fDegrees);
    // Each column depends only on its own old value, so M can be overwritten in place.
    for (int i = 0; i < 3; ++i)
        M.SetColumn(i, r * M.Column(i));
}
} // namespace

// --- set-up --------------------------------------------------------------------------------------

void CLeafNode::SetUpMeshLeaf(int nMeshId, ZelMatrix3& M, ZelVector3& vZRow, ZelVector3& vYRow, ZelVector3& vXRow)
{
    // The order of the stages matters: the size comes first, then the growth scale that shrinks it
    // and sets the orientation weight, then the turns that use this weight.
    const bool bIgnoreSizeScalar = RecordBool(kIgnoreSizeScalar);
    const float fSigma = bIgnoreSizeScalar ? 1.0f : GetSizeScalar();
    const int nOrientation = RecordOption(kOrientation);
    const bool bFacing = nOrientation == kOrientationCameraFacing;
    SetLeafFlag(kFlagFacing, bFacing);

    float fSize = RecordFloat(kLeavesSize) * fSigma;
    if (nMeshId != kBuiltInLeafMeshId && RecordBool(kUseActualSize))
    {
        // A mesh that is not found or has no vertices leaves the size from the property in force.
        const SMeshAsset* pMesh = FindMesh(nMeshId);
        if (pMesh != nullptr && !pMesh->Lods[0].Vertices.empty())
        {
            // With size 2, original scale 3 and scalar 0.5, ignoring the scalar gives 2 x 3 = 6,
            // as sigma is then 1. Otherwise the size property drops out and the result is 3 x 0.5
            // = 1.5.
            fSize = bIgnoreSizeScalar ? fSize * pMesh->Lods[0].OrigScale : pMesh->Lods[0].OrigScale;
            fSize *= fSigma;
        }
    }
    m_fWidth = fSize;
    m_fHeight = fSize;
    // Needs the full size in m_fWidth and multiplies it in place, so it must run exactly once
    // after the size is set. It also sets m_fGrowthOrientationScale, which GrowthOrientationWeight
    // reads below.
    ApplyGrowthScale();
    SetLeafFlag(kFlagFlipped, DecideFlip());

    M = m_matFrame;
    bool bUnifyFlip = false;
    if (RecordBool(kUnifyOrientation))
    {
        // The leaf's turn about its own Z axis is undone on a copy, a turn of 0.25 being 90
        // degrees. If the leaf's Y axis points against the X axis of that copy, the out and right
        // rotations below change sign.
        ZelMatrix3 unified = m_matFrame;
        const float fTurn = Edits().GetEditValue(&NodeEditRecord::m_pRotation) + m_fAngleStartPercent;
        unified.RotateAxis(kAxisZ, -fTurn * 360.0f);
        bUnifyFlip = Dot(M.Column(1), unified.Column(0)) < 0.0f;
    }

    const float g = GrowthOrientationWeight();
    if (!bFacing && nOrientation == kOrientationSkySensitive)
    {
        OrientSkySensitive(M, m_vecPosition);
    }
    else if (!bFacing)
    {
        // Alignment: of the two turns about the leaf's own Z axis, the one
        // that brings its Y axis closer to up.
        const float fAlignment = RecordFloat(kMeshesAlignment);
        // Within 0.001 degrees of up there is nothing left to align.
        if (fAlignment != 0.0f && DegreesBetween(M.Column(1), kAxisZ) > 0.001f)
        {
            const ZelVector3 z = M.Column(2);
            // The double cross product is the part of up that lies at right angles to Z, the
            // closest to up that Y can come by turning about Z.
            const ZelVector3 vTarget = Normalised(Cross(Normalised(Cross(z, kAxisZ)), z));
            // With 60 degrees to go, an alignment of 0.5 and full growth weight, the turn is 30
            // degrees.
            const float fTurn = DegreesBetween(vTarget, M.Column(1)) * fAlignment * g;
            // The angle does not say which way to turn, so both ways are built and compared.
            ZelMatrix3 m1 = M;
            m1.RotateAxis(kAxisZ, fTurn);
            ZelMatrix3 m2 = M;
            m2.RotateAxis(kAxisZ, -fTurn);
            M = DegreesBetween(m2.Column(1), kAxisZ) < DegreesBetween(m1.Column(1), kAxisZ) ? m2 : m1;
        }
        // Hang: the Z axis turns towards up.
        const float fHang = RecordFloat(kMeshesHang);
        const ZelVector3 z = M.Column(2);
        const float fGamma = DegreesBetween(z, kAxisZ);
        // When Z is already up, the cross product has no usable direction. Otherwise the hang is a
        // share of the angle: 90 degrees at 0.5 turns by 45.
        if (fHang != 0.0f && fGamma > 0.001f)
            TurnInWorld(M, Cross(z, kAxisZ), fGamma * fHang * g);
    }
    // A facing leaf drops its frame on the branch, so the rotations below start from the world
    // axes.
    if (bFacing)
        M = Identity();

    const float fHalfTurn = bUnifyFlip ? -180.0f : 180.0f;
    // Each rotation is about an axis the earlier ones have already moved, so changing their order
    // changes the result. A value of 0.5 is a quarter turn.
    M.RotateX(RecordFloat(kMeshesUpRotation) * 180.0f);
    M.RotateZ(RecordFloat(kMeshesOutRotation) * fHalfTurn);
    M.RotateY(RecordFloat(kMeshesRightRotation) * fHalfTurn);

    // Sky-sensitive leaves have already taken their forces in OrientSkySensitive, where these act
    // on the Y axis; a second pass would count them twice.
    if (nOrientation != kOrientationSkySensitive && !Forces().GetForceProperties().empty())
    {
        const ZelVector3 z0 = M.Column(2);
        // The forces add to a Z axis of length 1, so their strength against 1 sets how far the
        // leaf bends.
        const ZelVector3 vSum = Normalised(z0 + SumOrientationForces(M));
        const float fDelta = DegreesBetween(z0, vSum);
        if (fDelta > 1e-7f)
        {
            TurnInWorld(M, Cross(z0, vSum), fDelta);
            // Removes the rounding error the turns have built up, so the axes stay at right angles
            // and of length 1.
            M.Orthonormalize();
        }
    }

    vZRow = M.Column(2);
    vXRow = M.Column(0);
    vYRow = M.Column(1);
}

// Turns M in stages, each starting from the axes the one before left: away from the placement
// direction, level, away from the parent, towards the sky, then by the forces. The setting of a
// stage is a share of the angle still open, and the growth weight scales it further, so a young
// leaf turns less.
void CLeafNode::OrientSkySensitive(ZelMatrix3& M, const ZelVector3& vStart)
{
    const float g = GrowthOrientationWeight();

    // Away from the placement direction.
    const ZelVector3 vOut = m_matFrame.Column(2);
    // The negated Y axis is what turns towards the frame's Z axis. At an amount of 1 and full
    // weight, Y ends up pointing the opposite way.
    const ZelVector3 w = -M.Column(1);
    const float fAngle = RecordFloat(kSensitivityAngle);
    if (fAngle != 0.0f)
        TurnInWorld(M, Cross(w, vOut), DegreesBetween(vOut, w) * fAngle * g);

    // Rebuilt about its Y axis with X level.
    const ZelVector3 y = M.Column(1);
    // A cross product with up has no vertical part, which makes X level. Z, built from X and Y,
    // then never points below the horizon.
    const ZelVector3 x = Normalised(Cross(y, kAxisZ));
    const ZelVector3 z = Normalised(Cross(x, y));
    x.Store(M.m_af);
    y.Store(M.m_af + 3);
    z.Store(M.m_af + 6);

    // Away from a point back along the parent.
    const ZelVector3 vParent = GetAnatomicalPoint(1.0f - RecordFloat(kSensitivityParent));
    const ZelVector3 vAway = Normalised(vStart - vParent);
    const float fParent = RecordFloat(kSensitivityParentAmount);
    if (fParent != 0.0f)
    {
        const ZelVector3 vZ = M.Column(2);
        TurnInWorld(M, Cross(vZ, vAway), DegreesBetween(vZ, vAway) * fParent * g);
    }

    // Towards the sky.
    const float fSky = RecordFloat(kSensitivitySky);
    // Read again, because the parent stage may have moved the Z axis.
    const ZelVector3 vZ = M.Column(2);
    const float fGamma = DegreesBetween(vZ, kAxisZ);
    if (fSky != 0.0f && fGamma > 0.001f)
        TurnInWorld(M, Cross(vZ, kAxisZ), fGamma * fSky * g);

    // The forces pull the Y axis.
    if (Forces().GetForceProperties().empty())
        return;
    const ZelVector3 vY = M.Column(1);
    // The forces act on the negated Y axis, and the outer minus turns the result back into a
    // direction for Y.
    const ZelVector3 vPull = -Normalised(-vY + SumOrientationForces(M));
    const float fLengths = Length(vY) * Length(vPull);
    if (fLengths == 0.0f)
        return;
    const float c = Dot(vY, vPull) / fLengths;
    // Rounding can take the cosine slightly past 1, where acos has no answer. There is no angle
    // left to turn in that case.
    if (c >= 1.0f)
        return;
    float fEpsilon = 180.0f;
    if (c > -1.0f)
    {
        fEpsilon = static_cast<float>(std::acos(static_cast<double>(c)) * kDegreesPerRadian);
        if (fEpsilon <= 0.0001f)
            return;
    }
    TurnInWorld(M, Cross(vY, vPull), fEpsilon * g);
    M.Orthonormalize();
}

ZelVector3 CLeafNode::SumOrientationForces(const ZelMatrix3& M) const
{
    ZelVector3 vSum;
    const ZelVector3 vFrameOut = m_matFrame.Column(2);
    for (const NodeForceProperty& entry : Forces().GetForceProperties())
    {
        // Season light changes the timing of the season, not the direction of the leaf.
        if (entry.m_pForce == nullptr || !Forces().IsForceActive(entry) ||
            entry.m_pForce->GetForceType() == kSeasonLightForce)
            continue;
        // Made anew for each force, so one force's output cannot carry over into the next.
        ZelVector3 vOut;
        const ZelMatrix3 copy = M;
        entry.m_pForce->ApplyForce(Forces().ForceStrength(entry, 1.0f), m_vecPosition, copy, m_vecPosition, M,
                                   M.Column(2), vFrameOut, vOut);
        vSum += vOut;
    }
    return vSum;
}

float CLeafNode::GrowthOrientationWeight() const
{
    if (!HasLeafFlag(kFlagGrowing))
        return 1.0f;
    const float a = RecordFloat(kGrowthStartOrientation);
    // Runs from the start value to 1 as the curve rises: a start of 0.2 with the curve at 0.5
    // gives 0.2 + 0.8 x 0.5 = 0.6.
    return a + (1.0f - a) * RecordCurve(kGrowthStartOrientation, m_fGrowthOrientationScale);
}

void CLeafNode::ApplyGrowthScale()
{
    // Reset before the early return, so a leaf that does not grow keeps full orientation weight
    // and no values from an earlier compute.
    m_fGrowthOrientationScale = 1.0f;
    m_fGrowthSizeSlope = 0.0f;
    m_fGrowthLength = 0.0f;
    m_fGrowthSizeScale = 0.0f;

    const CNodeTreeModel* pModel = GetTreeModel();
    const GrowthTimeline timeline = pModel != nullptr ? pModel->GetGrowthTimeline() : GrowthTimeline();
    if (!HasLeafFlag(kFlagGrowing) || timeline.m_fLeafRate < 0.0f)
        return;

    float f = 1.0f;
    const CNode* pParent = GetParentNode();
    if (m_uiGrowthFrames == 0)
    {
        // Before its first frame of growth the leaf shows its start size.
        f = RecordFloat(kGrowthStartSize);
    }
    else if (RecordOption(kGrowthSyncWith) == kSyncParentStartAndEnd && pParent != nullptr &&
             m_pGenerator != nullptr && m_pGenerator->GetLevel() > 1)
    {
        // A leaf tied to both ends of its parent's growth follows the parent's scale and ignores
        // its own speed.
        f = pParent->GetSpineScale();
    }
    else
    {
        m_fGrowthLength = RecordFloat(kGrowthSpeedScale) * timeline.m_fLeafRate;
        const float l = static_cast<float>(m_uiGrowthFrames) * m_fGrowthLength;
        // The grown length as a share of the full width: 10 frames at 0.2 give 2, which is 0.25 of
        // a width of 8.
        float o = m_fWidth > l ? l / m_fWidth : 1.0f;
        const float u = RecordFloat(kGrowthStartSize);
        const bool bCurve = RecordHasCurve(kGrowthStartSize);
        auto curve = [this](float x) { return RecordCurve(kGrowthStartSize, x); };
        // A start size of 1 leaves nothing to grow and would make the divisor 1 - u below zero or
        // negative.
        if (u >= 1.0f)
        {
            f = 1.0f;
            m_fGrowthSizeSlope = bCurve ? (curve(1.0f) - curve(0.999f)) / 0.001f : 1.0f;
        }
        else
        {
            o = std::clamp(o, 0.0f, 1.0f);
            // Progress beyond the start size: with o at 0.6 and u at 0.2 it is 0.4 / 0.8 = 0.5. A
            // curve value of 0.5 there gives a size of 0.2 + 0.8 x 0.5 = 0.6.
            const float v = (o - u) / (1.0f - u);
            const float w = bCurve ? curve(v) : 1.0f;
            const float a = (w - u) / (1.0f - u);
            // The slope is a difference over a step of 0.001, taken backwards when a is above
            // 0.001, which keeps both samples above 0, and forwards otherwise.
            if (!bCurve)
                m_fGrowthSizeSlope = 1.0f;
            else if (a > 0.001f)
                m_fGrowthSizeSlope = (curve(a) - curve(a - 0.001f)) / 0.001f;
            else if (a < 0.999f)
                m_fGrowthSizeSlope = (curve(a + 0.001f) - curve(a)) / 0.001f;
            else
                m_fGrowthSizeSlope = 0.0f;
            f = std::clamp(u + (1.0f - u) * w, 0.0f, 1.0f);
        }
        m_fGrowthSizeScale = f;
        // Still uses the full width, as the shrinking comes last. With a time of 0.5 and a width
        // of 8 the orientation is complete at length 4, so length 2 gives 0.5.
        const float fOrientationLength = RecordFloat(kGrowthOrientationTime) * m_fWidth;
        m_fGrowthOrientationScale = std::clamp(fOrientationLength > l ? l / fOrientationLength : 1.0f, 0.0f, 1.0f);
    }
    // Growth only shrinks the leaf; a factor of 1 or more leaves the size alone.
    if (f < 1.0f)
    {
        m_fWidth *= f;
        m_fHeight *= f;
    }
}

void CLeafNode::GetSeasonTiming(float& fChange, float& fLife, float& fStart) const
{
    // Negative durations count by their size.
    fChange = std::fabs(RecordFloat(kSeasonChangeDuration));
    fLife = std::fabs(RecordFloat(kSeasonLifeDuration));
    const float fRootDistance = m_fPlacementScratch;
    // The start is a fraction of the leaf's distance from the root: a start distance of 3 on a
    // leaf 6 away gives 0.5 at scalar 1. A distance of zero gives 0 instead of a division by zero.
    fStart = fRootDistance > 0.0f ? RecordFloat(kSeasonStartDistance) * GetSizeScalar() / fRootDistance : 0.0f;
    if (Forces().GetForceProperties().empty())
        return;

    // Season light brings the change forward on the side it shines on.
    const ZelVector3 vAnchor = GetAnatomicalPoint(1.0f - RecordFloat(kSeasonAnatomicalSensitivity));
    const ZelVector3 u = Normalised(m_vecPosition - vAnchor);
    const ZelMatrix3 identity = Identity();
    float fLargest = 0.0f;
    bool bAny = false;
    for (const NodeForceProperty& entry : Forces().GetForceProperties())
    {
        if (entry.m_pForce == nullptr || !Forces().IsForceActive(entry) ||
            entry.m_pForce->GetForceType() != kSeasonLightForce)
            continue;
        ZelVector3 vOut;
        entry.m_pForce->ApplyForce(Forces().ForceStrength(entry, 1.0f), m_vecPosition, identity, m_vecPosition,
                                   identity, kAxisZ, kAxisZ, vOut);
        // The dot product is mapped from -1..1 to 0..1, so a force pointing from the anchor
        // towards the leaf counts fully and an opposite one not at all. At right angles, with
        // strength 1 and a change of 0.2, the score is 0.1.
        const float fScore = (Dot(Normalised(vOut), u) + 1.0f) * 0.5f * Length(vOut) * fChange;
        // The strongest light decides; the scores are not added up.
        fLargest = bAny ? std::max(fLargest, fScore) : fScore;
        bAny = true;
    }
    if (bAny)
        fStart = std::max(fStart - fLargest, 0.0f);
}

// --- one level -----------------------------------------------------------------------------------

void CLeafNode::BuildMeshLod(const LeafMeshSettings& settings, int nMeshId, LeafLod& lod, float t, const ZelMatrix3& M)
{
    // Flag and skin change together, so PresentSkin and FinishGeometry treat the level as not
    // there.
    auto markAbsent = [&lod]() {
        lod.uFlags = static_cast<uint8_t>(lod.uFlags | LeafLod::kFlagAbsent);
        lod.pSkin.reset();
    };
    if (LeafLodKeep::IsAbsent(settings, t))
    {
        markAbsent();
        return;
    }
    // A level that was absent in the last compute may be back, so the flag is cleared before the
    // skin is filled.
    lod.uFlags = static_cast<uint8_t>(lod.uFlags & ~LeafLod::kFlagAbsent);
    if (!lod.pSkin)
        lod.pSkin = std::make_unique<NodeSkin>();

    LeafMeshCopy::Input input;
    input.m_mOrientation = M;
    input.m_fScale = m_fWidth;
    input.m_fWidth = m_fWidth;
    const CNodeTreeModel* pModel = GetTreeModel();
    const GrowthTimeline timeline = pModel != nullptr ? pModel->GetGrowthTimeline() : GrowthTimeline();
    input.m_bSeason = timeline.m_bSeason;
    input.m_fSeasonPosition = timeline.m_fSeasonPosition;
    if (input.m_bSeason)
    {
        float fLife = 0.0f;
        GetSeasonTiming(input.m_fSeasonChange, fLife, input.m_fSeasonStart);
        // The season can remove a leaf that the level-of-detail test kept.
        if (!LeafMeshCopy::ApplySeason(settings, fLife, input))
        {
            markAbsent();
            return;
        }
    }

    const SMeshAsset* pMesh = FindMesh(nMeshId);
    if (pMesh == nullptr)
        return;

    if (const CNode* pParent = GetParentNode())
    {
        int nLevel = 0;
        pParent->GetWindDataAt(input.m_afWind, m_fAbsoluteStartPercent, m_uiSeedId, nLevel);
    }
    input.m_bFlipped = HasLeafFlag(kFlagFlipped);
    // Once the leaf has its full size it no longer counts as growing, even while the timeline
    // runs.
    input.m_bGrowing = HasLeafFlag(kFlagGrowing) && m_fGrowthSizeScale < 1.0f;
    // The three factors come from ApplyGrowthScale. They stay 0 where it returned early or took
    // the parent's scale, which makes the speed 0.
    input.m_fGrowthSpeed = m_fGrowthSizeScale * m_fGrowthSizeSlope * m_fGrowthLength;
    input.m_vGrowthMotion = m_vecGrowthMotion;

    NodeSkin& skin = *lod.pSkin;
    skin.SetAnchor(m_vecLeafPosition, !HasLeafFlag(kFlagFacing));
    LeafLighting::Input lighting;
    // Build also fills the position sum that Lean uses, so the lighting has to come after it. If
    // it fails, the level is left without a skin, though not marked absent.
    if (!LeafMeshCopy::Build(settings, input, *pMesh, LeafMeshCopy::PickLevel(settings, *pMesh, t), skin,
                             lighting.m_vPositionSum))
    {
        lod.pSkin.reset();
        return;
    }

    // Lighting: normals lean away from the leaf's start, from the lighting
    // anchor, and out from the leaf's centre.
    lighting.m_vFromStart = m_vecLeafPosition - m_vecPosition;
    lighting.m_fWidth = m_fWidth;
    ZelVector3 vAnchor;
    // The anchor search walks up the ancestors, so it runs only when smoothing will use it. A leaf
    // without an anchor leans without that part.
    if (settings.m_fGlobalSmoothing > 0.0f && GetLightingAnchor(vAnchor))
    {
        lighting.m_bAnchor = true;
        lighting.m_vFromAnchor = m_vecLeafPosition - vAnchor;
    }
    LeafLighting::Lean(settings, lighting, skin.GetVertices(), skin.GetVertexCount());

    skin.ApplyAmbientOcclusion(false, settings.m_bDropSavedOcclusion, true);
    // One finished level is enough to set the flag for the whole node.
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
}

// --- helpers -------------------------------------------------------------------------------------

const SMeshAsset* CLeafNode::FindMesh(int nMeshId) const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    if (pModel == nullptr)
        return nullptr;
    if (nMeshId == kBuiltInLeafMeshId)
        return pModel->GetBuiltInLeafMesh();
    AssetLibrary* pAssets = pModel->GetAssetLibrary();
    return pAssets != nullptr ? pAssets->GetMesh(nMeshId) : nullptr;
}

bool CLeafNode::DecideFlip() const
{
    // An edit of 1 forces the flip and 0 leaves it to the property, which flips even seeds: 6
    // flips, 7 does not. Other values never flip. As the choice rests on the seed, it stays the
    // same from one compute to the next.
    const int32_t nEdit = RecordEditInt(kLeavesFlip);
    if (nEdit == 1)
        return true;
    if (nEdit == 0)
        return RecordBool(kLeavesFlip) && (m_uiSeedId % 2u) == 0u;
    return false;
}

int32_t CLeafNode::RecordOption(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    // A missing record reads the same as option 0, so callers cannot tell the two apart.
    return pRecord != nullptr ? pRecord->GetOptionIndex() : 0;
}

bool CLeafNode::RecordHasCurve(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    // A curve from the node's edit counts as much as one on the record itself.
    return pRecord != nullptr && (pRecord->GetCurve() != nullptr || pRecord->GetEditCurve() != nullptr);
}
