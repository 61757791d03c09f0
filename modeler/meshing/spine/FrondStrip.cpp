// The frond strip: the rows of the first frond at its spine points, sized by
// the frond's width and height, shaped by its contour and displacement, and
// mapped across by arc length.

#include "meshing/spine/FrondStrip.h"

#include "HostConsole.h"
#include "ZelBox.h"
#include "assets/SMeshAsset.h"
#include "node/AssetLibrary.h"
#include "node/NodeSkin.h"
#include "node/RandomStream.h"
#include "node/TruncateToInt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int kMappingSurface = 1;
constexpr int kMappingPlanar = 2;

float Clamp01(float f)
{
    return f > 0.0f ? std::min(f, 1.0f) : 0.0f; // NaN gives 0
}

// The frond's height profile across its width, less its middle value.
void BuildContour(std::vector<float>& contour, int32_t N, bool bRightSide, const MeshCurve& profile)
{
    contour.resize(static_cast<size_t>(N));
    for (int32_t i = 0; i < N; ++i)
    {
        const float s = static_cast<float>(i) / static_cast<float>(N - 1);
        float x = s;
        if (bRightSide)
            x = s < 0.5f ? 1.0f - 2.0f * s : (s - 0.5f) * 2.0f;
        contour[static_cast<size_t>(i)] = profile.At(x);
    }
    const size_t m = static_cast<size_t>(N / 2);
    const float fMiddle = N % 2 == 1 ? contour[m] : (contour[m - 1] + contour[m]) * 0.5f;
    for (float& c : contour)
        c -= fMiddle;
}

// U of vertex j of a row from the arc lengths across it.
float MappedU(int nMapping, const std::vector<float>& arcs, int32_t j, int32_t N, float fPlanar)
{
    if (nMapping == kMappingPlanar)
        return fPlanar;
    const float S = arcs[static_cast<size_t>(N - 1)];
    const float s = arcs[static_cast<size_t>(j)];
    if (nMapping == kMappingSurface)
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

void ClearRows(std::vector<SpineVertex>& spine)
{
    for (SpineVertex& point : spine)
    {
        point.m_bFrondRowDropped = false;
        point.m_nFrondFirstVertex = -1;
        point.m_nFrondVertexCount = 0;
    }
}
} // namespace

bool FrondStrip::Build(const SpineMeshSettings& settings, const FrondInput& input, std::vector<SpineVertex>& spine,
                       FrondLayout& layout, NodeSkin& skin, ZelBox& bounds, float& fExtent)
{
    const SpineFrondSettings& frond = settings.m_fronds;
    const bool bLeafStyle = frond.m_bLeafStyle;
    const int32_t nMeshRecord = frond.m_nMeshRecord;
    const int nPart = input.m_nPart;
    const float fLevel = input.m_fLevel;

    // The mesh's aspect shapes a strip of locked aspect.
    float P = 0.25f;
    if (const SMeshAsset* pMesh = input.m_pMesh)
    {
        const float* e = pMesh->Lods[0].OrigExtents;
        const float fHeight = e[4] - e[1];
        const float fAspect = (e[3] - e[0]) / fHeight;
        if (fHeight > 0.0f && e[3] >= e[0] && std::isfinite(fAspect))
            P = fAspect;
    }

    skin.SetAnchor(input.m_vAnchor, bLeafStyle);
    const int32_t nPoints = static_cast<int32_t>(spine.size());
    const int32_t nStart = layout.m_nFrondStart;
    const int32_t nEnd = layout.m_nFrondEnd;
    if (spine.empty() || nStart < 0 || nStart >= nPoints || nStart >= nEnd || nEnd >= nPoints)
    {
        skin.Reset();
        return true;
    }

    // Size.
    const float fSize = input.m_fSizeScalar;
    const bool bLock = frond.m_bLockAspect;
    const float fBase =
        bLock ? (spine[static_cast<size_t>(nEnd)].m_fDistance - spine[static_cast<size_t>(nStart)].m_fDistance) * P
              : fSize;
    float W = frond.m_fWidth * fBase * 0.5f;
    float H = bLock ? frond.m_fHeight * P * layout.m_fFrondLength : frond.m_fHeight * fSize;
    if (nPart > 0)
    {
        const float s =
            (settings.m_fForkRadiusScale + input.m_fForkRadiusJitter) * settings.m_afForkSideRadiusScale[nPart - 1];
        W *= s;
        H *= s;
    }
    float g = 1.0f;
    float r = 0.1f;
    const bool bGrowth = input.m_bGrowth;
    if (bGrowth && input.m_fPartLength > 0.0f)
    {
        g = input.m_fGrownLength / input.m_fPartLength;
        W *= g;
        r = frond.m_fGrowthValue;
    }
    fExtent = W;

    // Vertices across a row.
    const int32_t nStyle = settings.m_nSegmentsStyle;
    float b = 0.0f;
    if (nStyle == 1 || nStyle == 3)
        b = static_cast<float>(frond.m_nShapeSegments);
    else
        b = std::trunc(frond.m_fShapeSegments * (fSize != 0.0f ? std::sqrt(H * H + W * W) / fSize : 0.0f) * 0.5f);
    const float m = settings.m_fSegmentsMultiplier;
    const float fRows = static_cast<float>(TruncateToInt32(b * m * settings.m_lodSegmentMultiplier.At(fLevel))) + 1.0f;
    const int32_t N = std::max(TruncateToInt32(fRows * frond.m_lodShapeSegments.At(fLevel)), 2);
    layout.m_nFrondRowVertices = N;

    // Counted wide: a huge segment setting or frond count overflows 32 bits,
    // and rows address their first vertex in 31.
    const uint32_t uiCopies = static_cast<uint32_t>(std::max(layout.m_nFrondCount, 1));
    const uint64_t uiReserve = static_cast<uint64_t>(N) * static_cast<uint64_t>(nEnd - nStart + 1) * uiCopies;
    if (uiReserve > INT32_MAX || !skin.ResizeVertices(static_cast<uint32_t>(uiReserve)))
    {
        ClearRows(spine);
        layout.m_nFrondRowVertices = 0;
        layout.m_nFrondDroppedRows = 0;
        skin.Reset();
        return false;
    }
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();

    const bool bMirrorU = frond.m_bMirrorU;
    const bool bReverseContour = frond.m_bReverseContour;
    layout.m_bFrondFlipped = bMirrorU;

    std::vector<float> contour;
    BuildContour(contour, N, frond.m_bContourRightSide, frond.m_contour);

    // Constants of the strip.
    float R = -180.0f * frond.m_fRoll;
    if (input.m_bOrientationFlipped)
        R = -R;
    const float T = 15.0f * frond.m_fOptimization;
    const float fAmount = frond.m_fDisplacementAmount;
    const float fOffset = frond.m_fDisplacementOffset;
    const float fUTile = frond.m_fDisplacementUTile;
    const float fUOffset = frond.m_fDisplacementUOffset;
    const float fVTile = frond.m_fDisplacementVTile;
    const float fVOffset = frond.m_fDisplacementVOffset;
    const int32_t nSource = frond.m_nDisplacementSource;
    const AssetLibrary* pAssets = settings.m_pAssets;
    const float fRipple = frond.m_fRippleScale;
    const float fWeight = frond.m_fWindWeight;
    const int32_t nMapping = frond.m_nMapping;
    const float fDirection = bLeafStyle ? input.m_fLeafDirection : 0.0f;
    RandomStream stream(frond.m_uiWindSeed);
    const float fNodeRandom = 100.0f * stream.Next();
    const float fMainGrowth = bGrowth ? input.m_fMainGrowth : 1.0f;
    const bool bNextDrops = input.m_bNextLevelDrops;
    const float fLift = W * 0.001f;
    const ZelVector3 vAnchor = skin.GetAnchor();

    std::vector<float> arcs(static_cast<size_t>(N), 0.0f);
    layout.m_nFrondDroppedRows = 0;
    uint32_t c = 0;
    for (int32_t k = nStart; k <= nEnd; ++k)
    {
        SpineVertex& point = spine[static_cast<size_t>(k)];
        // A frond without length puts every row at its start.
        const float t = layout.m_fFrondLength2 != 0.0f
                            ? Clamp01((point.m_fDistance - layout.m_fFrondStartDistance) / layout.m_fFrondLength2)
                            : 0.0f;

        // Rows of little bend go, never the ends, never under a mesh.
        if (k != nStart && k != nEnd && nMeshRecord == 0)
        {
            const float tau = std::max(T * frond.m_optimization.At(t), 0.0f);
            const float a =
                AngleDegrees(point.m_mFrame.Column(2), spine[static_cast<size_t>(k + 1)].m_mFrame.Column(2));
            if (tau > a)
            {
                ++layout.m_nFrondDroppedRows;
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

        const float hp = frond.m_height.At(t);
        float wp = frond.m_width.At(t);
        if (wp == 0.0f)
            wp = fLift;
        ZelMatrix3 F = point.m_mFrame;
        F.RotateZ(R * frond.m_roll.At(t) + 90.0f);
        const ZelVector3 vAcross = F.Column(0);
        const ZelVector3 vUp = F.Column(1);
        const float fAmountHere = fAmount * frond.m_displacementAmount.At(t);
        const float fRippleHere = fRipple * frond.m_rippleScale.At(t) * (bGrowth ? fMainGrowth : 1.0f);
        const float fWindExtra1 = std::min(std::max(fWeight * frond.m_windWeight.At(point.m_fPercent), -10.0f), 10.0f);

        const uint32_t uiRowStart = c;
        for (int32_t j = 0; j < N; ++j, ++c)
        {
            const int32_t i = bReverseContour ? N - 1 - j : j;
            const float u = static_cast<float>(j) / static_cast<float>(N - 1);
            const float U = bMirrorU ? u : 1.0f - u;
            const float d = pAssets != nullptr
                                ? pAssets->SampleDisplacement(nSource, input.m_nMaterial, U * fUTile + fUOffset,
                                                              t * fVTile - fVOffset)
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
                vVelocity += (vPosition - point.m_vPosition) *
                             (std::fabs(U * fUTile + fUOffset - 0.5f) * 2.0f * input.m_fGrowthFactor * g * r);
            vVelocity.Store(extra.m_afGrowthVelocity);

            if (j > 0)
                arcs[static_cast<size_t>(j)] = arcs[static_cast<size_t>(j - 1)] +
                                               Distance(vPosition, ZelVector3::Load(pVertices[c - 1].m_afPosition));
            bounds.GrowToContain(vPosition);
        }
        for (int32_t j = 0; j < N; ++j)
        {
            const float u = MappedU(nMapping, arcs, j, N, static_cast<float>(j) / static_cast<float>(N - 1));
            pVertices[uiRowStart + static_cast<uint32_t>(j)].m_afTexCoord[0] = bMirrorU ? u : 1.0f - u;
        }
    }
    skin.SetVertexCount(*settings.m_pConsole, c * uiCopies);
    return true;
}
