// Mesh fronds: the mesh level a level asks for, each of its vertices placed
// between the two strip rows its height falls between, at its share of their
// arc length, and turned into the frame the strip has there.

#include "meshing/spine/FrondMeshes.h"

#include "assets/SMeshAsset.h"
#include "meshing/spine/TurnAboutAxis.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "node/RandomStream.h"
#include "node/TruncateToInt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int kMappingCenteredSurface = 0;

ZelVector3 Load(const float* p)
{
    return ZelVector3::Load(p);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

void LerpFloats(const float* pA, const float* pB, float t, float* pOut, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        pOut[i] = Lerp(pA[i], pB[i], t);
}

// The normalised blend of two packed unit vectors, packed again.
float LerpPacked(float fA, float fB, float t)
{
    return PackUnitVector(Normalised(Lerp(UnpackUnitVector(fA), UnpackUnitVector(fB), t)));
}

// A wind value that packs an integer part (thousandths) with a fraction:
// the integer parts blend, the fraction stays the lower sample's.
float LerpPackedWind(float fLower, float fUpper, float t)
{
    const float fLowerWhole = std::trunc(fLower);
    const float fBlend = Lerp(fLowerWhole / 1000.0f, std::trunc(fUpper) / 1000.0f, t);
    return std::trunc(fBlend * 1000.0f) + (fLower - fLowerWhole);
}

// The rows a mesh vertex at distance fTarget from the first row lies
// between; false when the walk fails.
bool FindRows(const std::vector<SpineVertex>& spine, int32_t nStart, int32_t nEnd, float fTarget, int32_t& nLower,
              int32_t& nUpper, float& u)
{
    if (nStart > nEnd)
        return false;
    const float fFirst = spine[static_cast<size_t>(nStart)].m_fDistance;
    nUpper = -1;
    for (int32_t i = nStart; i <= nEnd; ++i)
    {
        if (spine[static_cast<size_t>(i)].m_bFrondRowDropped)
            return false;
        if (i == nEnd || spine[static_cast<size_t>(i)].m_fDistance - fFirst >= fTarget)
        {
            nUpper = i;
            break;
        }
    }
    if (nUpper < 0)
        return false;
    nLower = nUpper - 1;
    if (nUpper == nStart)
    {
        nLower = nStart;
        nUpper = nEnd;
    }
    const float fLow = spine[static_cast<size_t>(nLower)].m_fDistance;
    const float fHigh = spine[static_cast<size_t>(nUpper)].m_fDistance;
    u = fHigh != fLow ? (fTarget + fFirst - fLow) / (fHigh - fLow) : 1.0f;
    if (!(u >= 0.0f))
        return false;
    if (spine[static_cast<size_t>(nLower)].m_nFrondVertexCount == 0)
    {
        if (spine[static_cast<size_t>(nUpper)].m_nFrondVertexCount == 0)
            return false;
        nLower = nUpper;
        u = 0.0f;
    }
    return spine[static_cast<size_t>(nUpper)].m_nFrondVertexCount > 0;
}
bool RowInStrip(const SpineVertex& row, const NodeSkin& strip)
{
    return row.m_nFrondFirstVertex >= 0 && row.m_nFrondVertexCount > 0 &&
           static_cast<uint32_t>(row.m_nFrondFirstVertex + row.m_nFrondVertexCount) <= strip.GetVertexCount();
}
} // namespace

void FrondMeshes::MeasureRows(const std::vector<SpineVertex>& spine, const NodeSkin& strip, std::vector<float>& lengths,
                              std::vector<float>& tables)
{
    lengths.assign(spine.size(), 0.0f);
    tables.assign(strip.GetVertexCount(), 0.0f);
    const NodeSkinVertex* pVertices = strip.GetVertices();
    for (size_t k = 0; k < spine.size(); ++k)
    {
        const SpineVertex& row = spine[k];
        const int32_t nFirst = row.m_nFrondFirstVertex;
        if (!RowInStrip(row, strip))
            continue;
        float* pTable = tables.data() + nFirst;
        for (int32_t j = 1; j < row.m_nFrondVertexCount; ++j)
            pTable[j] = pTable[j - 1] + Distance(Load(pVertices[nFirst + j].m_afPosition),
                                                 Load(pVertices[nFirst + j - 1].m_afPosition));
        lengths[k] = pTable[row.m_nFrondVertexCount - 1];
    }
}

void FrondMeshes::SampleRow(const SpineVertex& row, float fS, const NodeSkin& skin, float fRowLength,
                            const float* pTable, bool bLeafStyle, NodeSkinVertex& vertex, NodeSkinVertexExtra& extra,
                            ZelVector3& vSegment)
{
    const int32_t n = row.m_nFrondVertexCount;
    const NodeSkinVertex* pRow = skin.GetVertices() + row.m_nFrondFirstVertex;
    const NodeSkinVertexExtra* pRowExtras = skin.GetExtras() + row.m_nFrondFirstVertex;
    // A row of one vertex is that vertex, on no segment.
    if (n < 2)
    {
        vertex = pRow[0];
        extra.m_nBoneId = pRowExtras[0].m_nBoneId;
        vSegment = ZelVector3();
        return;
    }
    const float fTarget = fS * fRowLength;
    int32_t j = n - 2;
    for (int32_t i = 1; i < n; ++i)
    {
        if (pTable[i] > fTarget)
        {
            j = i - 1;
            break;
        }
    }
    const float fSpan = pTable[j + 1] - pTable[j];
    const float d = fSpan != 0.0f ? (fTarget - pTable[j]) / fSpan : 0.0f;
    const NodeSkinVertex& a = pRow[j];
    const NodeSkinVertex& b = pRow[j + 1];
    vertex = a;
    LerpFloats(a.m_afPosition, b.m_afPosition, d, vertex.m_afPosition, 3);
    LerpFloats(a.m_afNormal, b.m_afNormal, d, vertex.m_afNormal, 3);
    LerpFloats(a.m_afBinormal, b.m_afBinormal, d, vertex.m_afBinormal, 3);
    LerpFloats(a.m_afTangent, b.m_afTangent, d, vertex.m_afTangent, 3);
    LerpFloats(a.m_afWindBranch, b.m_afWindBranch, d, vertex.m_afWindBranch, 4);
    LerpFloats(a.m_afTexCoord, b.m_afTexCoord, d, vertex.m_afTexCoord, 2);
    if (bLeafStyle)
    {
        vertex.m_afWindNonBranch[0] = Lerp(a.m_afWindNonBranch[0], b.m_afWindNonBranch[0], d);
        vertex.m_afWindNonBranch[1] = a.m_afWindNonBranch[1];
        vertex.m_fWindNonBranchZ = LerpPacked(a.m_fWindNonBranchZ, b.m_fWindNonBranchZ, d);
    }
    else
    {
        vertex.m_afWindNonBranch[0] = LerpPacked(a.m_afWindNonBranch[0], b.m_afWindNonBranch[0], d);
        vertex.m_afWindNonBranch[1] = Lerp(a.m_afWindNonBranch[1], b.m_afWindNonBranch[1], d);
        vertex.m_fWindNonBranchZ = Lerp(a.m_fWindNonBranchZ, b.m_fWindNonBranchZ, d);
    }
    extra.m_nBoneId = pRowExtras[j].m_nBoneId;
    vSegment = Load(b.m_afPosition) - Load(a.m_afPosition);
}

FrondMeshes::Result FrondMeshes::Build(const SpineMeshSettings& settings, const FrondInput& input,
                                       const SMeshAsset& mesh, const std::vector<SpineVertex>& spine,
                                       const FrondLayout& layout, const NodeSkin& strip, NodeSkin& skin,
                                       std::vector<float>& percents)
{
    const SpineFrondSettings& frond = settings.m_fronds;
    const SMeshAsset* pMesh = &mesh;

    // The mesh level: "Level of Detail:Frond mesh index" picks it, the
    // coarsest while a degraded interaction asks for it; empty levels fall
    // back to finer ones.
    float a = 1.0f - frond.m_fLodMeshIndex * frond.m_lodMeshIndex.At(input.m_fLevel);
    if (frond.m_bLowestMeshLevel)
        a = 1.0f;
    constexpr int kCoarsest = SMeshAsset::kLodCount - 1;
    int c = std::min(std::max(TruncateToInt32(2.0f * a + 0.5f), 0), kCoarsest);
    while (c > 0 && pMesh->Lods[c].Vertices.empty())
        --c;
    const SMeshLod& level = pMesh->Lods[c];

    const bool bLeafStyle = frond.m_bLeafStyle;
    skin.SetAnchor(input.m_vAnchor, bLeafStyle);
    if (a > 1.0f)
    {
        skin.Reset();
        return Result::kStripDropped;
    }
    const int32_t nStart = layout.m_nFrondStart;
    const int32_t nEnd = layout.m_nFrondEnd;
    if (nStart < 0 || nEnd >= static_cast<int32_t>(spine.size()))
    {
        skin.Reset();
        return Result::kEmpty;
    }
    std::vector<float> lengths;
    std::vector<float> tables;
    MeasureRows(spine, strip, lengths, tables);

    const uint32_t n = static_cast<uint32_t>(level.Vertices.size());
    if (!skin.ResizeVertices(n) || !skin.ResizeIndices(static_cast<uint32_t>(level.Indices.size())))
    {
        skin.Reset();
        return Result::kEmpty;
    }
    percents.assign(n, 0.0f);
    const bool bMirrored = frond.m_bReverseContour;

    // Indices: a mirrored mesh turns its triangles; its quads keep their order.
    uint32_t* pIndices = skin.GetIndices();
    std::copy(level.Indices.begin(), level.Indices.end(), pIndices);
    if (bMirrored)
    {
        for (uint32_t i = 0; i + 2 < skin.GetIndexCount(); i += 3)
            std::swap(pIndices[i + 1], pIndices[i + 2]);
    }
    if (settings.m_bQuads && !level.QuadIndices.empty() &&
        skin.ResizeQuadIndices(static_cast<uint32_t>(level.QuadIndices.size())))
        std::copy(level.QuadIndices.begin(), level.QuadIndices.end(), skin.GetQuadIndices());
    else
        skin.ClearQuadIndices(true);

    // Settings.
    const float fBias = frond.m_fMeshNormalBias;
    const bool bSpineMode = frond.m_bMeshOffsetFromSpine;
    const float fZ = frond.m_fMeshZScale;
    const bool bInvert = frond.m_bInvert;
    const bool bLock = frond.m_bLockAspect;
    const float fRoll = -180.0f * frond.m_fRoll;
    const float fRipple = frond.m_fRippleScale;
    const float fWeight = frond.m_fWindWeight;
    const float L = spine[static_cast<size_t>(nEnd)].m_fDistance - spine[static_cast<size_t>(nStart)].m_fDistance;
    const float* pBox = level.Extents;
    const float* pRaw = level.OrigExtents;
    const float S = level.OrigScale;
    const float fBoxHeight = pBox[4] - pBox[1];
    const float kY = fBoxHeight != 0.0f ? 1.0f / fBoxHeight : 1.0f;
    const float fRawHeight = pRaw[4] - pRaw[1];
    float x0 = pRaw[0];
    float w = pRaw[3] - pRaw[0];
    if (frond.m_nMapping == kMappingCenteredSurface)
    {
        const float h = std::max(pRaw[3], std::fabs(pRaw[0]));
        x0 = -h;
        w = 2.0f * h;
    }
    const bool bGrowth = input.m_bGrowth && input.m_fPartLength > 0.0f;
    const float g = bGrowth ? input.m_fGrownLength / input.m_fPartLength : 1.0f;
    const float r = bGrowth ? frond.m_fGrowthValue : 0.1f;
    const float fSize = input.m_fSizeScalar;
    RandomStream stream(frond.m_uiWindSeed);
    const float fNodeRandom = 100.0f * stream.Next();
    const bool bNextDrops = input.m_bNextLevelDrops;
    const float fRippleDirection =
        PackUnitVector(input.m_mFrame * ZelVector3(pMesh->RippleDirX, pMesh->RippleDirY, pMesh->RippleDirZ));
    const ZelVector3 vStart = input.m_vAnchor;

    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    bool bFailed = false;
    for (uint32_t k = 0; k < n && !bFailed; ++k)
    {
        const SMeshVertex& source = level.Vertices[k];
        const float t =
            fRawHeight != 0.0f ? std::min(std::max((source.Position.y * S - pRaw[1]) / fRawHeight, 0.0f), 1.0f) : 0.0f;
        int32_t nLower = 0;
        int32_t nUpper = 0;
        float u = 0.0f;
        if (!FindRows(spine, nStart, nEnd, L * t, nLower, nUpper, u))
        {
            bFailed = true;
            break;
        }
        float s = w != 0.0f ? std::min(std::max((source.Position.x * S - x0) / w, 0.0f), 1.0f) : 0.5f;
        if (!bMirrored)
            s = 1.0f - s;

        const SpineVertex& lower = spine[static_cast<size_t>(nLower)];
        const SpineVertex& upper = spine[static_cast<size_t>(nUpper)];
        // Rows must still hold their vertices in the strip.
        if (!RowInStrip(lower, strip) || !RowInStrip(upper, strip))
        {
            bFailed = true;
            break;
        }
        NodeSkinVertex A;
        NodeSkinVertex B;
        NodeSkinVertexExtra extraA;
        NodeSkinVertexExtra extraB;
        ZelVector3 vSegmentA;
        ZelVector3 vSegment;
        SampleRow(upper, s, strip, lengths[static_cast<size_t>(nUpper)], tables.data() + upper.m_nFrondFirstVertex,
                  bLeafStyle, A, extraA, vSegmentA);
        SampleRow(lower, s, strip, lengths[static_cast<size_t>(nLower)], tables.data() + lower.m_nFrondFirstVertex,
                  bLeafStyle, B, extraB, vSegment);

        NodeSkinVertex& vertex = pVertices[k];
        NodeSkinVertexExtra& extra = pExtras[k];
        vertex.InitComplete();
        extra = NodeSkinVertexExtra();
        const ZelVector3 vA = Load(A.m_afPosition);
        const ZelVector3 vB = Load(B.m_afPosition);
        ZelVector3 vPosition = Lerp(vB, vA, u);
        const ZelVector3 vNormal = Normalised(Lerp(Load(B.m_afNormal), Load(A.m_afNormal), u));
        const ZelVector3 vBinormal = Normalised(Lerp(Load(B.m_afBinormal), Load(A.m_afBinormal), u));
        const ZelVector3 vTangent = Normalised(Lerp(Load(B.m_afTangent), Load(A.m_afTangent), u));
        vertex.m_afWindBranch[1] = Lerp(B.m_afWindBranch[1], A.m_afWindBranch[1], u);
        vertex.m_afWindBranch[3] = Lerp(B.m_afWindBranch[3], A.m_afWindBranch[3], u);
        vertex.m_afWindBranch[0] = LerpPackedWind(B.m_afWindBranch[0], A.m_afWindBranch[0], u);
        vertex.m_afWindBranch[2] = LerpPackedWind(B.m_afWindBranch[2], A.m_afWindBranch[2], u);
        extra.m_nBoneId = extraA.m_nBoneId;
        extra.m_afUnwrappedUv[0] = source.LightmapTexCoords[0];
        extra.m_afUnwrappedUv[1] = source.LightmapTexCoords[1];
        extra.m_afBaseUSpan[0] = extra.m_afBaseUSpan[1] = 0.0f;
        extra.m_afDetailUSpan[0] = extra.m_afDetailUSpan[1] = 0.0f;

        ZelVector3 vSpinePoint = Lerp(lower.m_vPosition, upper.m_vPosition, u);
        if (bLeafStyle)
        {
            vPosition -= vStart;
            vSpinePoint -= vStart;
            const float fRadius = k < level.VertexRadii.size() ? level.VertexRadii[k] : 0.0f;
            vertex.m_afWindNonBranch[0] = std::min(std::max(fWeight * frond.m_windWeight.At(fRadius), -10.0f), 10.0f);
            vertex.m_afWindNonBranch[1] = B.m_afWindNonBranch[1];
            vertex.m_fWindNonBranchZ = LerpPacked(B.m_fWindNonBranchZ, A.m_fWindNonBranchZ, u);
            vertex.m_afBlendTexCoord[0] = 100.0f * stream.Next();
            vertex.m_afBlendTexCoord[1] = fNodeRandom;
        }
        else
        {
            vertex.m_afWindNonBranch[0] = pMesh->RippleDirectionIsNormal
                                              ? LerpPacked(B.m_afWindNonBranch[0], A.m_afWindNonBranch[0], u)
                                              : fRippleDirection;
            float fAlong = Lerp(B.m_fWindNonBranchZ, A.m_fWindNonBranchZ, u);
            vertex.m_afWindNonBranch[1] = std::fabs(s - 0.5f) * 2.0f * fRipple * frond.m_rippleScale.At(fAlong);
            if (s < 0.5f)
                fAlong += 0.75f;
            vertex.m_fWindNonBranchZ = fAlong;
            vertex.m_afBlendTexCoord[0] = 0.0f;
            vertex.m_afBlendTexCoord[1] = 0.0f;
        }
        vertex.m_afBlendTexCoord[2] = 1.0f;

        // The frame the mesh's own directions and offset are read in.
        ZelVector3 ex;
        ZelVector3 ey;
        ZelVector3 ez;
        if (bSpineMode)
        {
            const ZelVector3 vLowerSide = lower.m_mFrame.Column(0);
            const ZelVector3 vUpperSide = upper.m_mFrame.Column(0);
            ZelVector3 r0 = vLowerSide;
            const float fBetween = AngleDegrees(vLowerSide, vUpperSide);
            if (fBetween >= 0.1f)
                r0 = TurnAboutAxis(r0, Normalised(Cross(vLowerSide, vUpperSide)), u * fBetween);
            r0 = TurnAboutAxis(r0, upper.m_mFrame.Column(2), fRoll * frond.m_roll.At(t));
            ez = -Normalised(r0);
            ex = Normalised(Cross(upper.m_mFrame.Column(2), ez));
            ey = -Normalised(Cross(ex, ez));
        }
        else
        {
            ez = Normalised(Cross(vSegment, vB - vA));
            ex = -Normalised(vSegment);
            ey = -Normalised(Cross(ez, vSegment));
        }
        const float fZScale = fZ * frond.m_meshZScale.At(t);
        if (bLock)
            vPosition += ez * (source.Position.z * L * kY * fZScale);
        else
            vPosition += ez * (source.Position.z * 2.0f * g * fZScale * fSize);

        vertex.m_afTexCoord[0] = source.TexCoords[0];
        vertex.m_afTexCoord[1] = source.TexCoords[1];
        vertex.m_afDetailTexCoord[0] = source.TexCoords2[0];
        vertex.m_afDetailTexCoord[1] = source.TexCoords2[1];
        Lerp(lower.m_vPosition, upper.m_vPosition, u).Store(extra.m_afAmbientOcclusion);
        extra.m_afAmbientOcclusion[3] = 0.0f;
        percents[k] = Lerp(lower.m_fPercent, upper.m_fPercent, u);
        if (bLeafStyle && vPosition == ZelVector3())
            vPosition.z += L * 1e-7f;
        vPosition.Store(vertex.m_afPosition);
        (bNextDrops ? vSpinePoint : vPosition).Store(vertex.m_afLodPosition);

        const float fMirror = bMirrored ? -1.0f : 1.0f;
        auto inFrame = [&](const ZelVector3& m) { return (m.x * fMirror) * ex + m.y * ey + m.z * ez; };
        const ZelVector3 vStripNormal = bInvert ? -vNormal : vNormal;
        Normalised(Lerp(vStripNormal, inFrame(source.Normal), fBias)).Store(vertex.m_afNormal);
        Normalised(Lerp(vBinormal, inFrame(source.Binormal), fBias)).Store(vertex.m_afBinormal);
        Normalised(Lerp(vTangent, inFrame(source.Tangent), fBias)).Store(vertex.m_afTangent);

        ZelVector3 vVelocity = Lerp(lower.m_vGrowthVelocity, upper.m_vGrowthVelocity, u);
        if (bGrowth && g < 1.0f)
            vVelocity += (vPosition - vSpinePoint) * (std::fabs(Lerp(B.m_afTexCoord[0], A.m_afTexCoord[0], u) - 0.5f) *
                                                      2.0f * input.m_fGrowthFactor * g * r);
        vVelocity.Store(extra.m_afGrowthVelocity);
    }

    return bFailed ? Result::kUnmapped : Result::kBuilt;
}
