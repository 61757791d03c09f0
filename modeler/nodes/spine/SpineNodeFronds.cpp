// The frond stage of one part at one level: the first frond as a strip of
// rows across the frond at its spine points, its index lists, then the
// further steps (normals, mesh fronds, copies, two-sided or inverted
// fronds); and the node's frond settings they share.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "assets/SMeshAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "node/TruncateToInt.h"
#include "nodes/spine/SpineFrondProperties.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using Frond = SpineFrondProperties;

float Clamp01(float f)
{
    return f > 0.0f ? std::min(f, 1.0f) : 0.0f; // NaN gives 0
}

// The number of fronds a part's storage holds: at least the first.
uint32_t Copies(const SpinePart& part)
{
    return static_cast<uint32_t>(std::max(part.m_nFrondCount, 1));
}

// The frond's height profile across its width, less its middle value.
void BuildContour(HostConsole& console, std::vector<float>& contour, int32_t N, bool bRightSide,
                  const NodePropertyRecord* pContour)
{
    contour.resize(static_cast<size_t>(N));
    for (int32_t i = 0; i < N; ++i)
    {
        const float s = static_cast<float>(i) / static_cast<float>(N - 1);
        float x = s;
        if (bRightSide)
            x = s < 0.5f ? 1.0f - 2.0f * s : (s - 0.5f) * 2.0f;
        contour[static_cast<size_t>(i)] = pContour != nullptr ? pContour->EvaluateProfile(console, x) : 1.0f;
    }
    const size_t m = static_cast<size_t>(N / 2);
    const float fMiddle = N % 2 == 1 ? contour[m] : (contour[m - 1] + contour[m]) * 0.5f;
    for (float& c : contour)
        c -= fMiddle;
}

// U of vertex j of a row from the arc lengths across it.
float MappedU(int nMapping, const std::vector<float>& arcs, int32_t j, int32_t N, float fPlanar)
{
    if (nMapping == Frond::kMappingPlanar)
        return fPlanar;
    const float S = arcs[static_cast<size_t>(N - 1)];
    const float s = arcs[static_cast<size_t>(j)];
    if (nMapping == Frond::kMappingSurface)
        return S != 0.0f ? s / S : fPlanar;
    // Centred: the middle of the row maps to 0.5 whatever its two halves measure.
    const int32_t m = N / 2;
    const float p = N % 2 == 1 ? arcs[static_cast<size_t>(m)]
                               : (arcs[static_cast<size_t>(m - 1)] + arcs[static_cast<size_t>(m)]) * 0.5f;
    const bool bFirstHalf = N % 2 == 1 ? j <= m : j < m;
    if (bFirstHalf)
        return p != 0.0f ? s / p * 0.5f : fPlanar;
    return S != p ? (s - p) / (S - p) * 0.5f + 0.5f : fPlanar;
}
} // namespace

// --- shared frond settings ---------------------------------------------------------------------

int32_t CSpineNode::GetFrondMeshRecordId() const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(kMaterialsFrond);
    return pRecord != nullptr ? pRecord->GetSecondIndex() : 0;
}

int32_t CSpineNode::ResolveFrondMeshId(int32_t nMeshId) const
{
    if (nMeshId != -2)
        return nMeshId;
    // A parent that names no frond mesh leaves the id to the lookup, which
    // finds nothing under -2.
    const CNode* pParent = GetParentNode();
    const int32_t nParent = pParent != nullptr ? pParent->GetSecondaryMaterialIndexOf(kMaterialsFrond) : 0;
    return nParent != 0 ? nParent : nMeshId;
}

const SMeshAsset* CSpineNode::FindFrondMesh(int32_t nMeshId) const
{
    if (nMeshId == 0)
        return nullptr;
    const CNodeTreeModel* pModel = GetTreeModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    return pAssets != nullptr ? pAssets->GetMesh(nMeshId) : nullptr;
}

int32_t CSpineNode::GetFrondFlipSetting() const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(Frond::kFlip);
    if (pRecord == nullptr)
        return 0;
    const int32_t nEdit = RecordEditInt(Frond::kFlip);
    return nEdit >= 1 && nEdit <= 4 ? nEdit - 1 : pRecord->GetValue().GetInt();
}

void CSpineNode::DecideFrondFlips(bool& bMirrorU, bool& bReverseContour, bool bReport) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(Frond::kFlip);
    const int32_t v = pRecord != nullptr ? pRecord->GetValue().GetInt() : 0;
    const bool bEven = m_uiSeedId % 2u == 0u;
    bMirrorU = (v == 1 || v == 3) && bEven;
    bReverseContour = (v == 2 || v == 3) && bEven;
    const int32_t nEdit = RecordEditInt(Frond::kFlip);
    if (nEdit >= 1 && nEdit <= 4)
    {
        bMirrorU = nEdit == 2 || nEdit == 4;
        bReverseContour = nEdit == 3 || nEdit == 4;
    }
    else if (nEdit != 0 && bReport)
        ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR - %s] Invalid flip setting (%d).\n", GetName(), nEdit);
}

RandomStream CSpineNode::MakeFrondWindStream() const
{
    // "Wind:Rotation" is unbounded: the product saturates instead of
    // overflowing, and a negative seed wraps as the other seeds do.
    const double dSeed = static_cast<double>(RecordFloat(kWindRotation)) * 2147483648.0 + static_cast<double>(m_uiSeedId);
    return RandomStream(static_cast<uint32_t>(TruncateToInt32(dSeed)));
}

float CSpineNode::GetTimelineGrowthValue() const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    return pModel != nullptr ? pModel->GetGrowthTimeline().m_fGrowthValue : GrowthTimeline().m_fGrowthValue;
}

// --- the stage ---------------------------------------------------------------------------------

void CSpineNode::ComputeFronds(SpineLod& lod, float fLevel, float, int nPart)
{
    SpinePart* pPart = lod.m_apParts[nPart].get();
    if (pPart == nullptr)
        return;
    if ((!IsBifurcated() && nPart != 0) || pPart->m_vSpine.empty() || (IsGrowthMode() && pPart->m_fFrondLength2 == 0.0f))
    {
        pPart->m_pFrondSkin.reset();
        pPart->m_pFrondMeshSkin.reset();
        return;
    }
    SetStateFlag(kStateHasSkin, true);
    m_nFrondMesh = 0;

    // Without a branch surface the fronds thin the spine out themselves.
    const SpinePart* pMain = lod.m_apParts[0].get();
    if (!RecordBool(kGeometryTypesBranch) || pMain == nullptr || !pMain->m_pBranchSkin ||
        pMain->m_pBranchSkin->GetIndexCount() == 0)
        OptimizeSpinePoints(lod, fLevel);

    BuildFrondStrip(lod, fLevel, nPart);
    if (!pPart->m_pFrondSkin || pPart->m_pFrondSkin->GetVertexCount() == 0)
    {
        pPart->m_pFrondMeshSkin.reset();
        return;
    }
    ComputeFrondNormals(lod, nPart);
    BuildFrondIndices(lod, nPart);
    const int32_t nMesh = GetFrondMeshRecordId();
    if (nMesh != 0)
        BuildMeshFronds(nMesh, lod, fLevel, nPart);
    else
        pPart->m_pFrondMeshSkin.reset();
    if (pPart->m_nFrondCount > 1)
        ReplicateFronds(lod, nPart);
    if (pPart->m_pFrondMeshSkin && pPart->m_pFrondMeshSkin->GetVertexCount() > 0)
        return;
    // A mesh that failed has taken the strip with it.
    NodeSkin* pSkin = pPart->m_pFrondSkin.get();
    if (pSkin == nullptr)
        return;
    if (RecordBool(Frond::kTwoSided))
        pSkin->MakeDoubleSided(GetHostServices());
    else if (RecordBool(Frond::kInvert))
        pSkin->Invert();
}

// --- the strip ---------------------------------------------------------------------------------

void CSpineNode::BuildFrondStrip(SpineLod& lod, float fLevel, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    const bool bLeafStyle = RecordBool(kLeafStyleFronds);
    const int32_t nMeshRecord = GetFrondMeshRecordId();

    // The mesh's aspect shapes a strip of locked aspect.
    float P = 0.25f;
    if (const SMeshAsset* pMesh = FindFrondMesh(ResolveFrondMeshId(nMeshRecord)))
    {
        const float* e = pMesh->Lods[0].OrigExtents;
        const float fHeight = e[4] - e[1];
        const float fAspect = (e[3] - e[0]) / fHeight;
        if (fHeight > 0.0f && e[3] >= e[0] && std::isfinite(fAspect))
            P = fAspect;
    }

    if (!part.m_pFrondSkin)
        part.m_pFrondSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *part.m_pFrondSkin;
    skin.SetAnchor(m_vecPosition, bLeafStyle);
    std::vector<SpineVertex>& spine = part.m_vSpine;
    const int32_t nPoints = static_cast<int32_t>(spine.size());
    const int32_t nStart = part.m_nFrondStart;
    const int32_t nEnd = part.m_nFrondEnd;
    if (spine.empty() || nStart < 0 || nStart >= nPoints || nStart >= nEnd || nEnd >= nPoints)
    {
        skin.Reset();
        return;
    }

    // Size.
    const float fSize = GetSizeScalar();
    const bool bLock = RecordBool(Frond::kLockAspect);
    const float fBase = bLock ? (spine[static_cast<size_t>(nEnd)].m_fDistance - spine[static_cast<size_t>(nStart)].m_fDistance) * P
                              : fSize;
    float W = RecordFloat(kFrondShapeWidth) * fBase * 0.5f;
    float H = bLock ? RecordFloat(Frond::kHeight) * P * part.m_fFrondLength : RecordFloat(Frond::kHeight) * fSize;
    if (nPart > 0)
    {
        const float s = (RecordFloat(kBifurcationRadiusScale) + m_afForkRadiusJitter[nPart - 1]) *
                        RecordFloat(nPart == 1 ? kBifurcationLeftRadiusScale : kBifurcationRightRadiusScale);
        W *= s;
        H *= s;
    }
    float g = 1.0f;
    float r = 0.1f;
    const bool bGrowth = IsGrowthMode();
    if (bGrowth && part.m_fLength > 0.0f)
    {
        g = part.m_fGrownLength / part.m_fLength;
        W *= g;
        r = GetTimelineGrowthValue();
    }
    lod.m_fFrondExtent = W;

    // Vertices across a row.
    const int32_t nStyle = RecordOption(kSegmentsStyle);
    float b = 0.0f;
    if (nStyle == 1 || nStyle == 3)
        b = static_cast<float>(RecordInt(Frond::kSegmentsFrondShape));
    else
        b = std::trunc(RecordFloat(Frond::kSegmentsFrondShape) * (fSize != 0.0f ? std::sqrt(H * H + W * W) / fSize : 0.0f) *
                       0.5f);
    float m = RecordFloat(kSegmentsMultiplier);
    if (const ModelComputeState* pState = GetModelComputeState())
    {
        if (pState->m_bDegradedMode)
            m *= pState->m_fDegradedSegmentsScalar;
        if (pState->IsDegrading())
            m *= pState->m_fInteractiveSegmentsScalar;
    }
    const float fRows = static_cast<float>(TruncateToInt32(b * m * RecordProfile(kLodSegmentMultiplier, fLevel))) + 1.0f;
    const int32_t N = std::max(TruncateToInt32(fRows * RecordProfile(Frond::kLodShapeSegments, fLevel)), 2);
    part.m_nFrondRowVertices = N;

    const uint64_t uiReserve = static_cast<uint64_t>(N) * static_cast<uint64_t>(nEnd - nStart + 1) * Copies(part);
    if (uiReserve > UINT32_MAX || !skin.ResizeVertices(static_cast<uint32_t>(uiReserve)))
    {
        skin.Reset();
        return;
    }
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();

    bool bMirrorU = false;
    bool bReverseContour = false;
    DecideFrondFlips(bMirrorU, bReverseContour, true);
    part.m_bFrondFlipped = bMirrorU;

    std::vector<float> contour;
    BuildContour(GetHostServices(), contour, N, RecordOption(Frond::kContourStyle) == Frond::kContourRightSide,
                 GetPropertyRecord(Frond::kContour));

    // Constants of the strip.
    float R = -180.0f * RecordFloat(Frond::kRoll);
    if ((m_uSpineFlags & kFlagOrientationFlipped) != 0)
        R = -R;
    const float T = 15.0f * RecordFloat(Frond::kSegmentsFrondOptimization);
    const float fAmount = RecordFloat(Frond::kDisplacementAmount);
    const float fOffset = RecordFloat(Frond::kDisplacementOffset);
    const float fUTile = RecordFloat(Frond::kDisplacementUTile);
    const float fUOffset = RecordFloat(Frond::kDisplacementUOffset);
    const float fVTile = RecordFloat(Frond::kDisplacementVTile);
    const float fVOffset = RecordFloat(Frond::kDisplacementVOffset);
    const NodePropertyRecord* pSource = GetPropertyRecord(Frond::kDisplacementSource);
    const int32_t nSource = pSource != nullptr ? pSource->GetEditedInt() : 0;
    const CNodeTreeModel* pModel = GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    const float fRipple = RecordFloat(Frond::kRippleScale);
    const float fWeight = RecordFloat(kWindWeight);
    const int32_t nMapping = RecordOption(Frond::kMapping);
    float fDirection = 0.0f;
    if (bLeafStyle)
    {
        const SpinePart* pMain = lod.m_apParts[0].get();
        if (pMain != nullptr && pMain->m_vSpine.size() >= 2)
            fDirection = PackUnitVector(Normalised(pMain->m_vSpine.back().m_vPosition - pMain->m_vSpine.front().m_vPosition));
        else
            fDirection = PackUnitVector(m_matFrame.Column(0));
    }
    RandomStream stream = MakeFrondWindStream();
    const float fNodeRandom = 100.0f * stream.Next();
    // Ripples grow with the whole spine, not with this level's part.
    float fMainGrowth = 1.0f;
    if (bGrowth && !m_vLods.empty() && m_vLods[0].m_apParts[0] && m_vLods[0].m_apParts[0]->m_fLength > 0.0f)
        fMainGrowth = m_vLods[0].m_apParts[0]->m_fGrownLength / m_vLods[0].m_apParts[0]->m_fLength;
    const bool bNextDrops = (m_uSpineFlags & kFlagNextLodFronds) != 0;
    const float fLift = W * 0.001f;
    const ZelVector3 vAnchor = skin.GetAnchor();

    std::vector<float> arcs(static_cast<size_t>(N), 0.0f);
    part.m_nFrondDroppedRows = 0;
    uint32_t c = 0;
    for (int32_t k = nStart; k <= nEnd; ++k)
    {
        SpineVertex& point = spine[static_cast<size_t>(k)];
        // A frond without length puts every row at its start.
        const float t = part.m_fFrondLength2 != 0.0f
                            ? Clamp01((point.m_fDistance - part.m_fFrondStartDistance) / part.m_fFrondLength2)
                            : 0.0f;

        // Rows of little bend go, never the ends, never under a mesh.
        if (k != nStart && k != nEnd && nMeshRecord == 0)
        {
            const float tau = std::max(T * RecordProfile(Frond::kSegmentsFrondOptimization, t), 0.0f);
            const float a =
                AngleDegrees(point.m_mFrame.Column(2), spine[static_cast<size_t>(k + 1)].m_mFrame.Column(2));
            if (tau > a)
            {
                ++part.m_nFrondDroppedRows;
                point.m_bFrondRowDropped = true;
                point.m_nFrondFirstVertex = -1;
                point.m_nFrondVertexCount = 0;
                skin.DropVertices(static_cast<uint32_t>(N));
                continue;
            }
        }
        point.m_bFrondRowDropped = false;
        point.m_nFrondFirstVertex = static_cast<int32_t>(c);
        point.m_nFrondVertexCount = N;

        const float hp = RecordProfile(Frond::kHeight, t);
        float wp = RecordProfile(kFrondShapeWidth, t);
        if (wp == 0.0f)
            wp = fLift;
        ZelMatrix3 F = point.m_mFrame;
        F.RotateZ(R * RecordProfile(Frond::kRoll, t) + 90.0f);
        const ZelVector3 vAcross = F.Column(0);
        const ZelVector3 vUp = F.Column(1);
        const float fAmountHere = fAmount * RecordProfile(Frond::kDisplacementAmount, t);
        const float fRippleHere = fRipple * RecordProfile(Frond::kRippleScale, t) * (bGrowth ? fMainGrowth : 1.0f);
        const float fWindExtra1 = std::min(std::max(fWeight * RecordProfile(kWindWeight, point.m_fPercent), -10.0f), 10.0f);

        const uint32_t uiRowStart = c;
        for (int32_t j = 0; j < N; ++j, ++c)
        {
            const int32_t i = bReverseContour ? N - 1 - j : j;
            const float u = static_cast<float>(j) / static_cast<float>(N - 1);
            const float U = bMirrorU ? u : 1.0f - u;
            const float d = pAssets != nullptr
                                ? pAssets->SampleDisplacement(nSource, m_nFrondMaterial, U * fUTile + fUOffset, t * fVTile - fVOffset)
                                : 0.5f;
            const float x = wp * W * (2.0f * u - 1.0f);
            const float y = (d - 0.5f + fOffset) * fAmountHere + hp * H * contour[static_cast<size_t>(i)];
            ZelVector3 vPosition = point.m_vPosition + x * vAcross + y * vUp;
            if (bLeafStyle && Distance(vPosition, vAnchor) < fLift)
                vPosition.z += fLift;

            NodeSkinVertex& vertex = pVertices[c];
            NodeSkinVertexExtra& extra = pExtras[c];
            vertex.InitComplete();
            extra = NodeSkinVertexExtra();
            vPosition.Store(vertex.m_afPosition);
            vertex.m_afTexCoord[0] = U;
            vertex.m_afTexCoord[1] = t;
            vertex.m_afDetailTexCoord[0] = 0.0f;
            (bNextDrops ? point.m_vPosition : vPosition).Store(vertex.m_afLodPosition);
            std::copy(point.m_afWind, point.m_afWind + 4, vertex.m_afWindBranch);
            if (bLeafStyle)
            {
                vertex.m_afWindNonBranch[0] = fWindExtra1;
                vertex.m_afWindNonBranch[1] = fDirection;
                vertex.m_afBlendTexCoord[0] = 100.0f * stream.Next();
                vertex.m_afBlendTexCoord[1] = fNodeRandom;
            }
            else
            {
                vertex.m_afWindNonBranch[1] = std::fabs(U - 0.5f) * 2.0f * fRippleHere;
                vertex.m_fWindNonBranchZ = t;
                vertex.m_afBlendTexCoord[0] = 0.0f;
                vertex.m_afBlendTexCoord[1] = 0.0f;
            }
            vertex.m_afBlendTexCoord[2] = 1.0f;

            // The row's spine point is the pivot of the frond size per level.
            point.m_vPosition.Store(extra.m_afAmbientOcclusion);
            extra.m_afAmbientOcclusion[3] = 0.0f;
            extra.m_afBaseUSpan[0] = 0.0f;
            extra.m_afBaseUSpan[1] = 1.0f;
            extra.m_afDetailUSpan[0] = 0.0f;
            extra.m_afDetailUSpan[1] = 1.0f;
            ZelVector3 vVelocity = point.m_vGrowthVelocity;
            if (bGrowth && g < 1.0f)
                vVelocity += (vPosition - point.m_vPosition) * (std::fabs(U * fUTile + fUOffset - 0.5f) * 2.0f *
                                                                  m_fGrowthFactor * g * r);
            vVelocity.Store(extra.m_afGrowthVelocity);

            if (j > 0)
                arcs[static_cast<size_t>(j)] = arcs[static_cast<size_t>(j - 1)] +
                                               Distance(vPosition, ZelVector3::Load(pVertices[c - 1].m_afPosition));
            m_computeBounds.GrowToContain(vPosition);
        }
        for (int32_t j = 0; j < N; ++j)
        {
            const float u = MappedU(nMapping, arcs, j, N, static_cast<float>(j) / static_cast<float>(N - 1));
            pVertices[uiRowStart + static_cast<uint32_t>(j)].m_afTexCoord[0] = bMirrorU ? u : 1.0f - u;
        }
    }
    skin.SetVertexCount(GetHostServices(), c * Copies(part));
}

// --- indices -----------------------------------------------------------------------------------

void CSpineNode::BuildFrondIndices(SpineLod& lod, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pFrondSkin)
        return;
    NodeSkin& skin = *part.m_pFrondSkin;
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    const int32_t N = part.m_nFrondRowVertices;
    const int32_t G = part.m_nFrondEnd - part.m_nFrondDroppedRows - part.m_nFrondStart;
    part.m_nFrondIndexCount = 6 * (N - 1) * G;
    const uint32_t uiCopies = Copies(part);
    skin.ResizeIndices(static_cast<uint32_t>(part.m_nFrondIndexCount) * uiCopies);

    // The kept rows in order: the first and last are never dropped.
    auto nextKept = [&](int32_t k) {
        int32_t k2 = k + 1;
        while (k2 < part.m_nFrondEnd && spine[static_cast<size_t>(k2)].m_bFrondRowDropped)
            ++k2;
        return k2;
    };
    uint32_t uiWrite = 0;
    for (int32_t k = part.m_nFrondStart; k < part.m_nFrondEnd; k = nextKept(k))
    {
        const uint32_t a = static_cast<uint32_t>(spine[static_cast<size_t>(k)].m_nFrondFirstVertex);
        const uint32_t b = static_cast<uint32_t>(spine[static_cast<size_t>(nextKept(k))].m_nFrondFirstVertex);
        skin.BeginStrip();
        for (uint32_t d = 0; d < static_cast<uint32_t>(N); ++d)
        {
            skin.AddStripIndex(a + d, uiWrite);
            skin.AddStripIndex(b + d, uiWrite);
        }
    }
    skin.SetIndexCount(GetHostServices(), uiWrite);

    CNodeTreeModel* pModel = GetTreeModel();
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    if (pDraw == nullptr || !pDraw->GetQuadLeaves() ||
        !skin.ResizeQuadIndices(static_cast<uint32_t>(G * (N - 1) * 4) * uiCopies))
    {
        skin.ClearQuadIndices(true);
        return;
    }
    uint32_t* pQuads = skin.GetQuadIndices();
    uint32_t q = 0;
    for (int32_t k = part.m_nFrondStart; k < part.m_nFrondEnd; k = nextKept(k))
    {
        const uint32_t a = static_cast<uint32_t>(spine[static_cast<size_t>(k)].m_nFrondFirstVertex);
        const uint32_t b = static_cast<uint32_t>(spine[static_cast<size_t>(nextKept(k))].m_nFrondFirstVertex);
        for (uint32_t d = 0; d + 1 < static_cast<uint32_t>(N); ++d)
        {
            pQuads[q++] = b + d;
            pQuads[q++] = b + d + 1;
            pQuads[q++] = a + d + 1;
            pQuads[q++] = a + d;
        }
    }
}
