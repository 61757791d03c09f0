// Mesh leaves: a copy of a mesh asset per level of detail, sized and turned
// by the "Meshes:" orientation rules, with per-vertex wind, jitter, season
// and lighting values. Positions are relative to the leaf's anchor.
//
// Matrix axes are stored as three consecutive floats (X, Y, Z); M * v maps
// a mesh-space vector to world space. A world turn rotates every axis about
// a world axis; ZelMatrix3::RotateAxis and RotateX/Y/Z turn the matrix about
// its own axes.

#include "nodes/leaf/LeafNode.h"

#include "ZelMatrix3.h"
#include "assets/SMeshAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "node/PackedUnitVector.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const int kBuiltInLeafMeshId = -3;
const int kSeasonLightForce = 8;
const ZelVector3 kAxisZ(0.0f, 0.0f, 1.0f);
constexpr double kDegreesPerRadian = 57.29577951308232;

ZelMatrix3 Identity()
{
    ZelMatrix3 m;
    m.SetIdentity();
    return m;
}

// Degrees between two directions: 0 when either has no length.
float AngleBetween(const ZelVector3& a, const ZelVector3& b)
{
    const float fLengths = Length(a) * Length(b);
    if (fLengths == 0.0f)
        return 0.0f;
    const float c = Dot(a, b) / fLengths;
    if (c >= 1.0f)
        return 0.0f;
    if (c <= -1.0f)
        return 180.0f;
    return static_cast<float>(std::acos(static_cast<double>(c)) * kDegreesPerRadian);
}

// The rotation by fDegrees about the unit axis.
ZelMatrix3 RotationAbout(const ZelVector3& vAxis, float fDegrees)
{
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
    for (int i = 0; i < 3; ++i)
        M.SetColumn(i, r * M.Column(i));
}

ZelVector3 MirrorX(const ZelVector3& v, bool bMirror)
{
    return bMirror ? ZelVector3(-v.x, v.y, v.z) : v;
}

// The low 32 bits of the value truncated to 64 bits; NaN counts as 0 and
// values beyond the 64-bit range saturate.
uint32_t LowBits(double dValue)
{
    int64_t nWhole = 0;
    if (std::isnan(dValue))
        nWhole = 0;
    else if (dValue >= 9223372036854775807.0)
        nWhole = INT64_MAX;
    else if (dValue <= -9223372036854775808.0)
        nWhole = INT64_MIN;
    else
        nWhole = static_cast<int64_t>(dValue);
    return static_cast<uint32_t>(static_cast<uint64_t>(nWhole));
}

// What the mesh build reads of a vertex that it does not write stays at the
// vertex defaults, as for cards.
NodeSkinVertex BlankVertex()
{
    NodeSkinVertex vertex;
    vertex.m_fAmbientOcclusion = 0.0f;
    vertex.m_fWindNonBranchZ = 0.0f;
    return vertex;
}

// One lighting pass step: the vertex frame turned so that its normal leans
// towards vTarget by the factor's share of the angle between them.
template <typename Remap>
void LeanVertex(NodeSkinVertex& vertex, const ZelVector3& vTarget, float fFactor, const Remap& remap)
{
    const ZelVector3 vNormal = ZelVector3::Load(vertex.m_afNormal);
    const ZelVector3 vAxis = Cross(vNormal, vTarget);
    if (LengthSquared(vAxis) == 0.0f)
        return;
    const ZelMatrix3 r = RotationAbout(Normalised(vAxis), AngleBetween(vNormal, vTarget) * fFactor);
    remap(r * vNormal).Store(vertex.m_afNormal);
    (r * ZelVector3::Load(vertex.m_afTangent)).Store(vertex.m_afTangent);
    (r * ZelVector3::Load(vertex.m_afBinormal)).Store(vertex.m_afBinormal);
}
} // namespace

// --- set-up --------------------------------------------------------------------------------------

void CLeafNode::SetUpMeshLeaf(int nMeshId, ZelMatrix3& M, ZelVector3& vZRow, ZelVector3& vYRow, ZelVector3& vXRow)
{
    const bool bIgnoreSizeScalar = RecordBool(kIgnoreSizeScalar);
    const float fSigma = bIgnoreSizeScalar ? 1.0f : GetSizeScalar();
    const int nOrientation = RecordOption(kOrientation);
    const bool bFacing = nOrientation == kOrientationCameraFacing;
    SetLeafFlag(kFlagFacing, bFacing);

    float fSize = RecordFloat(kLeavesSize) * fSigma;
    if (nMeshId != kBuiltInLeafMeshId && RecordBool(kUseActualSize))
    {
        const SMeshAsset* pMesh = FindMesh(nMeshId);
        if (pMesh != nullptr && !pMesh->Lods[0].Vertices.empty())
        {
            fSize = bIgnoreSizeScalar ? fSize * pMesh->Lods[0].OrigScale : pMesh->Lods[0].OrigScale;
            fSize *= fSigma;
        }
    }
    m_fWidth = fSize;
    m_fHeight = fSize;
    ApplyGrowthScale();
    SetLeafFlag(kFlagFlipped, DecideFlip());

    M = m_matFrame;
    bool bUnifyFlip = false;
    if (RecordBool(kUnifyOrientation))
    {
        ZelMatrix3 unified = m_matFrame;
        const float fTurn = GetEditValue(&NodeEditRecord::m_pRotation) + m_fAngleStartPercent;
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
        if (fAlignment != 0.0f && AngleBetween(M.Column(1), kAxisZ) > 0.001f)
        {
            const ZelVector3 z = M.Column(2);
            const ZelVector3 vTarget = Normalised(Cross(Normalised(Cross(z, kAxisZ)), z));
            const float fTurn = AngleBetween(vTarget, M.Column(1)) * fAlignment * g;
            ZelMatrix3 m1 = M;
            m1.RotateAxis(kAxisZ, fTurn);
            ZelMatrix3 m2 = M;
            m2.RotateAxis(kAxisZ, -fTurn);
            M = AngleBetween(m2.Column(1), kAxisZ) < AngleBetween(m1.Column(1), kAxisZ) ? m2 : m1;
        }
        // Hang: the Z axis turns towards up.
        const float fHang = RecordFloat(kMeshesHang);
        const ZelVector3 z = M.Column(2);
        const float fGamma = AngleBetween(z, kAxisZ);
        if (fHang != 0.0f && fGamma > 0.001f)
            TurnInWorld(M, Cross(z, kAxisZ), fGamma * fHang * g);
    }
    if (bFacing)
        M = Identity();

    const float fHalfTurn = bUnifyFlip ? -180.0f : 180.0f;
    M.RotateX(RecordFloat(kMeshesUpRotation) * 180.0f);
    M.RotateZ(RecordFloat(kMeshesOutRotation) * fHalfTurn);
    M.RotateY(RecordFloat(kMeshesRightRotation) * fHalfTurn);

    if (nOrientation != kOrientationSkySensitive && !GetForceProperties().empty())
    {
        const ZelVector3 z0 = M.Column(2);
        const ZelVector3 vSum = Normalised(z0 + SumOrientationForces(M));
        const float fDelta = AngleBetween(z0, vSum);
        if (fDelta > 1e-7f)
        {
            TurnInWorld(M, Cross(z0, vSum), fDelta);
            M.Orthonormalize();
        }
    }

    vZRow = M.Column(2);
    vXRow = M.Column(0);
    vYRow = M.Column(1);
}

void CLeafNode::OrientSkySensitive(ZelMatrix3& M, const ZelVector3& vStart)
{
    const float g = GrowthOrientationWeight();

    // Away from the placement direction.
    const ZelVector3 vOut = m_matFrame.Column(2);
    const ZelVector3 w = -M.Column(1);
    const float fAngle = RecordFloat(kSensitivityAngle);
    if (fAngle != 0.0f)
        TurnInWorld(M, Cross(w, vOut), AngleBetween(vOut, w) * fAngle * g);

    // Rebuilt about its Y axis with X level.
    const ZelVector3 y = M.Column(1);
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
        TurnInWorld(M, Cross(vZ, vAway), AngleBetween(vZ, vAway) * fParent * g);
    }

    // Towards the sky.
    const float fSky = RecordFloat(kSensitivitySky);
    const ZelVector3 vZ = M.Column(2);
    const float fGamma = AngleBetween(vZ, kAxisZ);
    if (fSky != 0.0f && fGamma > 0.001f)
        TurnInWorld(M, Cross(vZ, kAxisZ), fGamma * fSky * g);

    // The forces pull the Y axis.
    if (GetForceProperties().empty())
        return;
    const ZelVector3 vY = M.Column(1);
    const ZelVector3 vPull = -Normalised(-vY + SumOrientationForces(M));
    const float fLengths = Length(vY) * Length(vPull);
    if (fLengths == 0.0f)
        return;
    const float c = Dot(vY, vPull) / fLengths;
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
    for (const NodeForceProperty& entry : GetForceProperties())
    {
        if (entry.m_pForce == nullptr || !IsForceActive(entry) || entry.m_pForce->GetForceType() == kSeasonLightForce)
            continue;
        ZelVector3 vOut;
        const ZelMatrix3 copy = M;
        entry.m_pForce->ApplyForce(ForceStrength(entry, 1.0f), m_vecPosition, copy, m_vecPosition, M, M.Column(2),
                                   vFrameOut, vOut);
        vSum += vOut;
    }
    return vSum;
}

float CLeafNode::GrowthOrientationWeight() const
{
    if (!HasLeafFlag(kFlagGrowing))
        return 1.0f;
    const float a = RecordFloat(kGrowthStartOrientation);
    return a + (1.0f - a) * RecordCurve(kGrowthStartOrientation, m_fGrowthOrientationScale);
}

void CLeafNode::ApplyGrowthScale()
{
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
        f = RecordFloat(kGrowthStartSize);
    }
    else if (RecordOption(kGrowthSyncWith) == kSyncParentStartAndEnd && pParent != nullptr &&
             m_pGenerator != nullptr && m_pGenerator->GetLevel() > 1)
    {
        f = pParent->GetSpineScale();
    }
    else
    {
        m_fGrowthLength = RecordFloat(kGrowthSpeedScale) * timeline.m_fLeafRate;
        const float l = static_cast<float>(m_uiGrowthFrames) * m_fGrowthLength;
        float o = m_fWidth > l ? l / m_fWidth : 1.0f;
        const float u = RecordFloat(kGrowthStartSize);
        const bool bCurve = RecordHasCurve(kGrowthStartSize);
        auto curve = [this](float x) { return RecordCurve(kGrowthStartSize, x); };
        if (u >= 1.0f)
        {
            f = 1.0f;
            m_fGrowthSizeSlope = bCurve ? (curve(1.0f) - curve(0.999f)) / 0.001f : 1.0f;
        }
        else
        {
            o = std::clamp(o, 0.0f, 1.0f);
            const float v = (o - u) / (1.0f - u);
            const float w = bCurve ? curve(v) : 1.0f;
            const float a = (w - u) / (1.0f - u);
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
        const float fOrientationLength = RecordFloat(kGrowthOrientationTime) * m_fWidth;
        m_fGrowthOrientationScale = std::clamp(fOrientationLength > l ? l / fOrientationLength : 1.0f, 0.0f, 1.0f);
    }
    if (f < 1.0f)
    {
        m_fWidth *= f;
        m_fHeight *= f;
    }
}

void CLeafNode::GetSeasonTiming(float& fChange, float& fLife, float& fStart) const
{
    fChange = std::fabs(RecordFloat(kSeasonChangeDuration));
    fLife = std::fabs(RecordFloat(kSeasonLifeDuration));
    const float fRootDistance = m_fPlacementScratch;
    fStart = fRootDistance > 0.0f ? RecordFloat(kSeasonStartDistance) * GetSizeScalar() / fRootDistance : 0.0f;
    if (GetForceProperties().empty())
        return;

    // Season light brings the change forward on the side it shines on.
    const ZelVector3 vAnchor = GetAnatomicalPoint(1.0f - RecordFloat(kSeasonAnatomicalSensitivity));
    const ZelVector3 u = Normalised(m_vecPosition - vAnchor);
    const ZelMatrix3 identity = Identity();
    float fLargest = 0.0f;
    bool bAny = false;
    for (const NodeForceProperty& entry : GetForceProperties())
    {
        if (entry.m_pForce == nullptr || !IsForceActive(entry) || entry.m_pForce->GetForceType() != kSeasonLightForce)
            continue;
        ZelVector3 vOut;
        entry.m_pForce->ApplyForce(ForceStrength(entry, 1.0f), m_vecPosition, identity, m_vecPosition, identity,
                                   kAxisZ, kAxisZ, vOut);
        const float fScore = (Dot(Normalised(vOut), u) + 1.0f) * 0.5f * Length(vOut) * fChange;
        fLargest = bAny ? std::max(fLargest, fScore) : fScore;
        bAny = true;
    }
    if (bAny)
        fStart = std::max(fStart - fLargest, 0.0f);
}

// --- one level -----------------------------------------------------------------------------------

void CLeafNode::BuildMeshLod(int nMeshId, LeafLod& lod, float t, const ZelMatrix3& M)
{
    auto markAbsent = [&lod]() {
        lod.uFlags = static_cast<uint8_t>(lod.uFlags | LeafLod::kFlagAbsent);
        lod.pSkin.reset();
    };
    if (IsAbsentAtLod(t))
    {
        markAbsent();
        return;
    }
    lod.uFlags = static_cast<uint8_t>(lod.uFlags & ~LeafLod::kFlagAbsent);
    if (!lod.pSkin)
        lod.pSkin = std::make_unique<NodeSkin>();
    float s = m_fWidth;

    CNodeTreeModel* pModel = GetTreeModel();
    const GrowthTimeline timeline = pModel != nullptr ? pModel->GetGrowthTimeline() : GrowthTimeline();
    const bool bSeason = timeline.m_bSeason;
    const float fTau = timeline.m_fSeasonPosition;
    float fChange = 0.0f;
    float fLife = 0.0f;
    float fSeasonStart = 0.0f;
    if (bSeason)
    {
        GetSeasonTiming(fChange, fLife, fSeasonStart);
        const float v = RecordFloat(kSeasonVisibility) + fTau;
        const float d = RecordCurve(kSeasonVisibility, v);
        const float e = RecordCurve(kSeasonVisibility, v - 0.001f);
        const float f = RecordCurve(kSeasonVisibility, v + 0.001f);
        const int nStyle = RecordOption(kSeasonVisibilityStyle);
        const bool bScales = (e <= f && (nStyle == kSeasonScale || nStyle == kSeasonScaleInPopOut)) ||
                             (e > f && (nStyle == kSeasonScale || nStyle == kSeasonPopInScaleOut));
        float fThreshold = 0.5f;
        if (bScales)
        {
            s *= d;
            fThreshold = 0.001f;
        }
        if (d < fThreshold || fSeasonStart + fChange + fLife < fTau)
        {
            markAbsent();
            return;
        }
    }

    const SMeshAsset* pMesh = FindMesh(nMeshId);
    if (pMesh == nullptr)
        return;

    // The mesh level: the "Level of Detail:Mesh index" curve picks it, the
    // coarsest while a degraded interaction asks for it; empty levels fall
    // back to finer ones.
    float a = 1.0f - RecordFloat(kLodMeshIndex) * RecordCurve(kLodMeshIndex, t);
    const ModelComputeState* pState = GetModelComputeState();
    if (pState != nullptr && pState->m_bDegradingInteractively && pState->m_bDegradationEnabled &&
        pState->m_bUseLowestLodMesh)
        a = 1.0f;
    int k = static_cast<int>(std::trunc(2.0f * a + 0.5f));
    constexpr int kCoarsest = SMeshAsset::kLodCount - 1;
    k = std::isnan(a) ? 0 : std::clamp(k, 0, kCoarsest);
    while (k > 0 && pMesh->Lods[k].Vertices.empty())
        --k;
    const SMeshLod& mesh = pMesh->Lods[k];

    const float fOcclusion = std::clamp(1.0f - RecordFloat(kAoDimming), 0.0f, 1.0f);
    float afWind[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (const CNode* pParent = GetParentNode())
    {
        int nLevel = 0;
        pParent->GetWindDataAt(afWind, m_fAbsoluteStartPercent, m_uiSeedId, nLevel);
    }

    NodeSkin& skin = *lod.pSkin;
    const uint32_t uiVertices = static_cast<uint32_t>(mesh.Vertices.size());
    const uint32_t uiIndices = static_cast<uint32_t>(mesh.Indices.size());
    if (!skin.ResizeVertices(uiVertices) || !skin.ResizeIndices(uiIndices))
    {
        lod.pSkin.reset();
        return;
    }
    std::copy(mesh.Indices.begin(), mesh.Indices.end(), skin.GetIndices());
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    // A quad list left allocated but empty would be drawn instead of the
    // triangles, so without quads it is freed.
    if (pDraw != nullptr && pDraw->GetQuadLeaves() && !mesh.QuadIndices.empty() &&
        skin.ResizeQuadIndices(static_cast<uint32_t>(mesh.QuadIndices.size())))
        std::copy(mesh.QuadIndices.begin(), mesh.QuadIndices.end(), skin.GetQuadIndices());
    else
        skin.ClearQuadIndices(true);
    const bool bFlipped = HasLeafFlag(kFlagFlipped);
    if (bFlipped)
        skin.FlipWinding();
    skin.SetAnchor(m_vecLeafPosition, !HasLeafFlag(kFlagFacing));

    const float fWindScalar = RecordFloat(kWindScalar);
    const float fPackedWind = PackUnitVector(M * ZelVector3(pMesh->WindX, pMesh->WindY, pMesh->WindZ));
    const float fPackedRipple = PackUnitVector(M * ZelVector3(pMesh->RippleDirX, pMesh->RippleDirY, pMesh->RippleDirZ));
    RandomStream leafStream(RandomStream::PointSeed(RecordFloat(kCardOffsetB), 0.0f, 0.0f));
    const float fLeafRandom = leafStream.Next() * 100.0f;
    const float fJitter = RecordFloat(kMeshesJitter) * m_fWidth;
    const float fOffsetA = RecordFloat(kCardOffsetA);
    const float fLift = m_fWidth * 0.001f;
    const bool bGrowthMotion = HasLeafFlag(kFlagGrowing) && m_fGrowthSizeScale < 1.0f;
    const float fGrowthSpeed = m_fGrowthSizeScale * m_fGrowthSizeSlope * m_fGrowthLength;

    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    ZelVector3 vSum;
    for (uint32_t i = 0; i < uiVertices; ++i)
    {
        const SMeshVertex& source = mesh.Vertices[i];
        const float fRadius = i < mesh.VertexRadii.size() ? mesh.VertexRadii[i] : 0.0f;
        const ZelVector3 p = MirrorX(source.Position, bFlipped);
        NodeSkinVertex vertex = BlankVertex();

        ZelVector3 vPosition = M * (s * p);
        if (Length(vPosition) < fLift)
            vPosition.z += fLift;
        const ZelVector3 vNormal = M * MirrorX(source.Normal, bFlipped);
        if (fJitter != 0.0f)
        {
            const double dKey = std::fabs(static_cast<double>(p.x + p.y + p.z)) * 1000.0 * fOffsetA;
            RandomStream jitterStream(LowBits(dKey));
            const float r = jitterStream.Next();
            vPosition += (2.0f * r - 1.0f) * fJitter * RecordCurve(kMeshesJitter, fRadius) * vNormal;
        }
        vPosition.Store(vertex.m_afPosition);
        vNormal.Store(vertex.m_afNormal);
        (M * MirrorX(source.Tangent, bFlipped)).Store(vertex.m_afTangent);
        (M * MirrorX(source.Binormal, bFlipped)).Store(vertex.m_afBinormal);
        vertex.m_afTexCoord[0] = source.TexCoords[0];
        vertex.m_afTexCoord[1] = source.TexCoords[1];
        vertex.m_afDetailTexCoord[0] = source.TexCoords2[0];
        vertex.m_afDetailTexCoord[1] = source.TexCoords2[1];
        std::copy(afWind, afWind + 4, vertex.m_afWindBranch);
        vertex.m_afBlendTexCoord[0] = leafStream.Next() * 100.0f;
        vertex.m_afBlendTexCoord[1] = fLeafRandom;
        vertex.m_afBlendTexCoord[2] = 1.0f;
        vertex.m_afBlendDetailTexCoord[0] = 0.0f;
        vertex.m_afBlendDetailTexCoord[1] = 0.0f;
        vertex.m_afWindNonBranch[0] = std::clamp(fWindScalar * RecordCurve(kWindScalar, fRadius), -10.0f, 10.0f);
        vertex.m_afWindNonBranch[1] = fPackedWind;
        vertex.m_fWindNonBranchZ = pMesh->RippleDirectionIsNormal ? PackUnitVector(vNormal) : fPackedRipple;
        if (bSeason)
        {
            const float fBegin = (1.0f - fRadius) * fChange + fSeasonStart;
            const float q = fChange > 0.0f ? std::clamp((fTau - fBegin) / fChange, 0.0f, 1.0f)
                                           : (fTau >= fBegin ? 1.0f : 0.0f);
            vertex.m_afDetailTexCoord[0] = RecordCurve(kSeasonChangeDuration, q);
            vertex.m_afDetailTexCoord[1] = -1000.0f;
        }
        pVertices[i] = vertex;

        NodeSkinVertexExtra extra;
        extra.m_afAmbientOcclusion[0] = 0.0f;
        extra.m_afAmbientOcclusion[1] = 0.0f;
        extra.m_afAmbientOcclusion[2] = 0.0f;
        extra.m_afAmbientOcclusion[3] = 1.0f + (fOcclusion - 1.0f) * RecordCurve(kAoDimming, fRadius);
        const ZelVector3 vMotion = bGrowthMotion ? Normalised(vPosition) * fGrowthSpeed : m_vecGrowthMotion;
        vMotion.Store(extra.m_afGrowthVelocity);
        extra.m_afUnwrappedUv[0] = source.LightmapTexCoords[0];
        extra.m_afUnwrappedUv[1] = source.LightmapTexCoords[1];
        pExtras[i] = extra;
        vSum += vPosition;
    }

    // Lighting: normals lean away from the leaf's start, from the lighting
    // anchor, and out from the leaf's centre.
    auto remap = [this](const ZelVector3& v) { return RemapNormal(v); };
    const bool bPerVertex = RecordBool(kPerVertexSmoothing);
    const float fLocal = RecordFloat(kLocalSmoothing);
    if (fLocal > 0.0f)
    {
        const ZelVector3 vFromStart = m_vecLeafPosition - m_vecPosition;
        if (bPerVertex)
        {
            for (uint32_t i = 0; i < uiVertices; ++i)
            {
                const ZelVector3 e = Normalised(vFromStart + ZelVector3::Load(pVertices[i].m_afPosition));
                if (LengthSquared(e) >= m_fWidth * 0.001f)
                    LeanVertex(pVertices[i], e, fLocal, remap);
            }
        }
        else if (LengthSquared(vFromStart) > m_fWidth * 0.001f)
        {
            const ZelVector3 e = Normalised(vFromStart);
            for (uint32_t i = 0; i < uiVertices; ++i)
                LeanVertex(pVertices[i], e, fLocal, remap);
        }
    }
    const float fGlobal = RecordFloat(kGlobalSmoothing);
    ZelVector3 vAnchor;
    if (fGlobal > 0.0f && GetLightingAnchor(vAnchor))
    {
        const ZelVector3 vFromAnchor = m_vecLeafPosition - vAnchor;
        if (bPerVertex)
        {
            for (uint32_t i = 0; i < uiVertices; ++i)
            {
                const ZelVector3 e = Normalised(vFromAnchor + ZelVector3::Load(pVertices[i].m_afPosition));
                if (LengthSquared(e) >= m_fWidth * 0.000001f)
                    LeanVertex(pVertices[i], e, fGlobal, remap);
            }
        }
        else
        {
            const ZelVector3 e = Normalised(vFromAnchor);
            if (LengthSquared(e) > m_fWidth * 0.001f)
            {
                for (uint32_t i = 0; i < uiVertices; ++i)
                    LeanVertex(pVertices[i], e, fGlobal, remap);
            }
        }
    }
    const float fPuffiness = RecordFloat(kPuffiness);
    if (fPuffiness > 0.0f && uiVertices > 0)
    {
        const ZelVector3 vCentre = vSum / static_cast<float>(uiVertices);
        for (uint32_t i = 0; i < uiVertices; ++i)
        {
            const ZelVector3 vPosition = ZelVector3::Load(pVertices[i].m_afPosition);
            if (vPosition.x != vCentre.x || vPosition.y != vCentre.y || vPosition.z != vCentre.z)
                LeanVertex(pVertices[i], Normalised(vPosition - vCentre), fPuffiness, remap);
        }
    }

    skin.ApplyAmbientOcclusion(false, pModel != nullptr && pModel->DropsSavedAmbientOcclusion());
    SetStateFlag(kStateHasSkin, true);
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
    const int32_t nEdit = RecordEditInt(kLeavesFlip);
    if (nEdit == 1)
        return true;
    if (nEdit == 0)
        return RecordBool(kLeavesFlip) && (m_uiSeedId % 2u) == 0u;
    return false;
}

int32_t CLeafNode::RecordOption(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetOptionIndex() : 0;
}

bool CLeafNode::RecordHasCurve(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr && (pRecord->GetCurve() != nullptr || pRecord->GetEditCurve() != nullptr);
}
