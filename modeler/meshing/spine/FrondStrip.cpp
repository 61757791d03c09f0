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
// Build turns a range of spine points into the vertex rows of one frond. It sizes the strip,
// settles the vertex count of a row and reserves room for all copies, then walks the points: a row
// is either dropped for bending too little, or written by WriteRow and given its final U by
// MappedU. StripShape carries the values the rows share, and arcs is scratch that WriteRow fills
// and MappedU reads for the same row. Kept rows are packed without gaps, so a kept point stores
// the index of its first vertex.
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
        // N is at least 2 (RowVertexCount sees to it), so the divisor is never 0.
        const float s = static_cast<float>(i) / static_cast<float>(N - 1);
        float x = s;
        // The profile is read from 1 down to 0 and back up, which makes both halves alike: for N =
        // 5, x runs 1, 0.5, 0, 0.5, 1.
        if (bRightSide)
            x = s < 0.5f ? 1.0f - 2.0f * s : (s - 0.5f) * 2.0f;
        contour[static_cast<size_t>(i)] = profile.At(x);
    }
    // An even row has no middle vertex, so the two beside the centre are averaged. Taking the
    // middle off keeps the centre of the row on the spine when height is added along the up axis.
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
    // The last arc length is the whole width, so the row must be complete before this is called. A
    // row of zero width falls back to the even spacing in fPlanar.
    const float S = arcs[static_cast<size_t>(N - 1)];
    const float s = arcs[static_cast<size_t>(j)];
    if (nMapping == kMappingSurface)
        return S != 0.0f ? s / S : fPlanar;
    // Centred: the middle of the row maps to 0.5 whatever its two halves measure.
    const int32_t m = N / 2;
    // With arcs 0, 1, 4 the middle p is 1, so the vertices map to 0, 0.5 and 1, where the surface
    // mapping would give 0, 0.25 and 1. For an even count p lies halfway between the two middle
    // vertices.
    const float p = N % 2 == 1 ? arcs[static_cast<size_t>(m)]
                               : (arcs[static_cast<size_t>(m - 1)] + arcs[static_cast<size_t>(m)]) * 0.5f;
    const bool bFirstHalf = N % 2 == 1 ? j <= m : j < m;
    if (bFirstHalf)
        return p != 0.0f ? s / p * 0.5f : fPlanar;
    return S != p ? (s - p) / (S - p) * 0.5f + 0.5f : fPlanar;
}

// Covers the whole spine and not just the frond range, so that after a failed build no point still
// addresses a row in the emptied skin.
void ClearRows(std::vector<SpineVertex>& spine)
{
    for (SpineVertex& point : spine)
    {
        point.m_bFrondRowDropped = false;
        point.m_nFrondFirstVertex = -1;
        point.m_nFrondVertexCount = 0;
    }
}

// The mesh's aspect, which shapes a strip of locked aspect.
float MeshAspect(const SMeshAsset* pMesh)
{
    float P = 0.25f;
    if (pMesh != nullptr)
    {
        const float* e = pMesh->Lods[0].OrigExtents;
        const float fHeight = e[4] - e[1];
        // The division comes before the height test; a zero height gives infinity or NaN here, and
        // the test below then keeps the default of 0.25. Extents 3 wide and 6 high give 0.5.
        const float fAspect = (e[3] - e[0]) / fHeight;
        if (fHeight > 0.0f && e[3] >= e[0] && std::isfinite(fAspect))
            P = fAspect;
    }
    return P;
}

// What every row of the strip shares.
struct StripShape
{
    float W = 0.0f; // half width
    float H = 0.0f; // height
    float g = 1.0f; // the grown share
    // Replaced by the growth value together with g, and read only while g is below 1, so this
    // default does not reach a vertex.
    float r = 0.1f;
    int32_t N = 2;  // vertices across a row
    float R = 0.0f; // roll, degrees
    float fLift = 0.0f;
    float fDirection = 0.0f;
    float fNodeRandom = 0.0f;
    float fMainGrowth = 1.0f;
    ZelVector3 vAnchor;
};

// Width and height from the settings, the fork side and the growth.
void SizeStrip(const SpineMeshSettings& settings, const FrondInput& input, const std::vector<SpineVertex>& spine,
               const FrondLayout& layout, StripShape& shape)
{
    // Indexes the spine with the frond range, so Build must have checked that range first.
    const SpineFrondSettings& frond = settings.m_fronds;
    const float P = MeshAspect(input.m_pMesh);
    const float fSize = input.m_fSizeScalar;
    const bool bLock = frond.m_bLockAspect;
    // With a locked aspect the width follows the distance between the range's end points and the
    // size scalar plays no part; otherwise the size scalar is the base.
    const float fBase = bLock ? (spine[static_cast<size_t>(layout.m_nFrondEnd)].m_fDistance -
                                 spine[static_cast<size_t>(layout.m_nFrondStart)].m_fDistance) *
                                    P
                              : fSize;
    // Halved because rows reach this far to both sides of the spine: a width of 0.5 on a base of 4
    // gives a half width of 1.
    float W = frond.m_fWidth * fBase * 0.5f;
    float H = bLock ? frond.m_fHeight * P * layout.m_fFrondLength : frond.m_fHeight * fSize;
    const int nPart = input.m_nPart;
    // Parts above 0 are the fork sides, whose scales start at index 0, hence the nPart - 1 below.
    if (nPart > 0)
    {
        const float s =
            (settings.m_fForkRadiusScale + input.m_fForkRadiusJitter) * settings.m_afForkSideRadiusScale[nPart - 1];
        W *= s;
        H *= s;
    }
    if (input.m_bGrowth && input.m_fPartLength > 0.0f)
    {
        // Growth narrows the strip but leaves its height alone: 3 grown of a length of 4 turns a
        // half width of 1 into 0.75.
        shape.g = input.m_fGrownLength / input.m_fPartLength;
        W *= shape.g;
        shape.r = frond.m_fGrowthValue;
    }
    shape.W = W;
    shape.H = H;
}

// Vertices across a row, from the segment settings and the level.
int32_t RowVertexCount(const SpineMeshSettings& settings, const FrondInput& input, float W, float H)
{
    const SpineFrondSettings& frond = settings.m_fronds;
    const float fSize = input.m_fSizeScalar;
    const int32_t nStyle = settings.m_nSegmentsStyle;
    float b = 0.0f;
    // Styles 1 and 3 take the fixed count. The others scale with the diagonal of half width and
    // height relative to the part's size: W 4, H 3, size 2 and 4 segments give 4 * 2.5 * 0.5 = 5.
    if (nStyle == 1 || nStyle == 3)
        b = static_cast<float>(frond.m_nShapeSegments);
    else
        b = std::trunc(frond.m_fShapeSegments * (fSize != 0.0f ? std::sqrt(H * H + W * W) / fSize : 0.0f) * 0.5f);
    const float m = settings.m_fSegmentsMultiplier;
    const float fLevel = input.m_fLevel;
    // Segments are truncated before the one extra vertex is added: 5 segments at a level
    // multiplier of 0.5 become 2, so 3 vertices.
    const float fRows = static_cast<float>(TruncateToInt32(b * m * settings.m_lodSegmentMultiplier.At(fLevel))) + 1.0f;
    // The shape curve then thins the vertices themselves; 3 at 0.5 truncates to 1 and is raised to
    // 2, the least that spans a width and keeps N - 1 usable as a divisor.
    return std::max(TruncateToInt32(fRows * frond.m_lodShapeSegments.At(fLevel)), 2);
}

// Whether the row at spine point k bends too little to keep (never the
// ends, never under a mesh).
bool BendsTooLittle(const SpineFrondSettings& frond, const FrondLayout& layout, const std::vector<SpineVertex>& spine,
                    int32_t k, float t)
{
    // Leaving out the end row also keeps the k + 1 below inside the spine.
    if (k == layout.m_nFrondStart || k == layout.m_nFrondEnd || frond.m_nMeshRecord != 0)
        return false;
    // An optimization of 0.5 with a curve value of 1 gives 7.5 degrees: a frame axis turning 5
    // degrees to the next point loses the row, 10 keeps it. At 0 nothing is dropped, as the
    // comparison is strict.
    const float tau = std::max(15.0f * frond.m_fOptimization * frond.m_optimization.At(t), 0.0f);
    const float a =
        AngleDegrees(spine[static_cast<size_t>(k)].m_mFrame.Column(2), spine[static_cast<size_t>(k + 1)].m_mFrame.Column(2));
    return tau > a;
}

// The N vertices of the row at point (t along the frond); arcs gets the arc
// length across the row at each vertex.
void WriteRow(const SpineMeshSettings& settings, const FrondInput& input, const StripShape& shape,
              const std::vector<float>& contour, const SpineVertex& point, float t, RandomStream& stream,
              NodeSkinVertex* pRow, NodeSkinVertexExtra* pRowExtras, std::vector<float>& arcs, ZelBox& bounds)
{
    const SpineFrondSettings& frond = settings.m_fronds;
    const AssetLibrary* pAssets = settings.m_pAssets;
    const int32_t N = shape.N;
    const bool bLeafStyle = frond.m_bLeafStyle;
    const bool bGrowth = input.m_bGrowth;
    const float fUTile = frond.m_fDisplacementUTile;
    const float fUOffset = frond.m_fDisplacementUOffset;
    const float hp = frond.m_height.At(t);
    float wp = frond.m_width.At(t);
    // A zero on the width curve would put all vertices of the row on one line along the up axis,
    // leaving no width to map.
    if (wp == 0.0f)
        wp = shape.fLift;
    ZelMatrix3 F = point.m_mFrame;
    // The quarter turn is added after the roll curve, so it holds even where the curve is 0.
    F.RotateZ(shape.R * frond.m_roll.At(t) + 90.0f);
    const ZelVector3 vAcross = F.Column(0);
    const ZelVector3 vUp = F.Column(1);
    const float fAmountHere = frond.m_fDisplacementAmount * frond.m_displacementAmount.At(t);
    const float fRippleHere = frond.m_fRippleScale * frond.m_rippleScale.At(t) * (bGrowth ? shape.fMainGrowth : 1.0f);
    const float fWindExtra1 =
        std::min(std::max(frond.m_fWindWeight * frond.m_windWeight.At(point.m_fPercent), -10.0f), 10.0f);

    for (int32_t j = 0; j < N; ++j)
    {
        const int32_t i = frond.m_bReverseContour ? N - 1 - j : j;
        const float u = static_cast<float>(j) / static_cast<float>(N - 1);
        const float U = frond.m_bMirrorU ? u : 1.0f - u;
        // Without a library the sample is 0.5, which cancels the 0.5 taken off below and leaves
        // only the displacement offset.
        const float d = pAssets != nullptr
                            ? pAssets->SampleDisplacement(frond.m_nDisplacementSource, input.m_nMaterial,
                                                          U * fUTile + fUOffset,
                                                          t * frond.m_fDisplacementVTile - frond.m_fDisplacementVOffset)
                            : 0.5f;
        // Runs from minus to plus the half width; with N = 3 the middle vertex sits at 0.
        const float x = wp * shape.W * (2.0f * u - 1.0f);
        const float y =
            (d - 0.5f + frond.m_fDisplacementOffset) * fAmountHere + hp * shape.H * contour[static_cast<size_t>(i)];
        ZelVector3 vPosition = point.m_vPosition + x * vAcross + y * vUp;
        if (bLeafStyle && Distance(vPosition, shape.vAnchor) < shape.fLift)
            vPosition.z += shape.fLift;

        NodeSkinVertex& vertex = pRow[j];
        NodeSkinVertexExtra& extra = pRowExtras[j];
        vertex.InitComplete();
        extra = NodeSkinVertexExtra();
        vPosition.Store(vertex.m_afPosition);
        vertex.m_afTexCoord[0] = U;
        vertex.m_afTexCoord[1] = t;
        vertex.m_afDetailTexCoord[0] = 0.0f;
        (input.m_bNextLevelDrops ? point.m_vPosition : vPosition).Store(vertex.m_afLodPosition);
        std::copy(point.m_afWind, point.m_afWind + 4, vertex.m_afWindBranch);
        if (bLeafStyle)
        {
            vertex.m_afWindNonBranch[0] = fWindExtra1;
            vertex.m_afWindNonBranch[1] = shape.fDirection;
            // One draw per vertex, in row order. Adding, removing or reordering draws changes the
            // values of all later vertices; dropped rows draw nothing.
            vertex.m_afBlendTexCoord[0] = 100.0f * stream.Next();
            vertex.m_afBlendTexCoord[1] = shape.fNodeRandom;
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
        // While the frond still grows, vertices also move away from their spine point. The factor
        // is 0 where the tiled U is 0.5 and, with a tile of 1 and no offset, 1 at both edges.
        if (bGrowth && shape.g < 1.0f)
            vVelocity += (vPosition - point.m_vPosition) *
                         (std::fabs(U * fUTile + fUOffset - 0.5f) * 2.0f * input.m_fGrowthFactor * shape.g * shape.r);
        vVelocity.Store(extra.m_afGrowthVelocity);

        // Entry 0 is never written and keeps the 0 Build gave it, which lets one array serve all
        // rows.
        if (j > 0)
            arcs[static_cast<size_t>(j)] =
                arcs[static_cast<size_t>(j - 1)] + Distance(vPosition, ZelVector3::Load(pRow[j - 1].m_afPosition));
        bounds.GrowToContain(vPosition);
    }
}
} // namespace

bool FrondStrip::Build(const SpineMeshSettings& settings, const FrondInput& input, std::vector<SpineVertex>& spine,
                       FrondLayout& layout, NodeSkin& skin, ZelBox& bounds, float& fExtent)
{
    const SpineFrondSettings& frond = settings.m_fronds;
    // Must precede the GetAnchor below, which feeds the leaf style's distance test.
    skin.SetAnchor(input.m_vAnchor, frond.m_bLeafStyle);
    const int32_t nPoints = static_cast<int32_t>(spine.size());
    const int32_t nStart = layout.m_nFrondStart;
    const int32_t nEnd = layout.m_nFrondEnd;
    // A part without a frond is no failure, hence true; fExtent keeps the caller's value. Past
    // this test there are at least two rows.
    if (spine.empty() || nStart < 0 || nStart >= nPoints || nStart >= nEnd || nEnd >= nPoints)
    {
        skin.Reset();
        return true;
    }

    StripShape shape;
    SizeStrip(settings, input, spine, layout, shape);
    fExtent = shape.W;
    const int32_t N = RowVertexCount(settings, input, shape.W, shape.H);
    shape.N = N;
    layout.m_nFrondRowVertices = N;

    // Counted wide: a huge segment setting or frond count overflows 32 bits,
    // and rows address their first vertex in 31.
    const uint32_t uiCopies = static_cast<uint32_t>(std::max(layout.m_nFrondCount, 1));
    // Counts rows before any is dropped: 5 vertices, 11 rows and 3 copies reserve 165.
    const uint64_t uiReserve = static_cast<uint64_t>(N) * static_cast<uint64_t>(nEnd - nStart + 1) * uiCopies;
    if (uiReserve > INT32_MAX || !skin.ResizeVertices(static_cast<uint32_t>(uiReserve)))
    {
        ClearRows(spine);
        layout.m_nFrondRowVertices = 0;
        layout.m_nFrondDroppedRows = 0;
        skin.Reset();
        return false;
    }
    // The loop goes on writing through these pointers after DropVertices, so that call must not
    // move the arrays.
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    layout.m_bFrondFlipped = frond.m_bMirrorU;

    std::vector<float> contour;
    BuildContour(contour, N, frond.m_bContourRightSide, frond.m_contour);

    shape.R = -180.0f * frond.m_fRoll;
    if (input.m_bOrientationFlipped)
        shape.R = -shape.R;
    shape.fDirection = frond.m_bLeafStyle ? input.m_fLeafDirection : 0.0f;
    RandomStream stream(frond.m_uiWindSeed);
    // Takes the first draw in either style, ahead of the per-vertex ones.
    shape.fNodeRandom = 100.0f * stream.Next();
    shape.fMainGrowth = input.m_bGrowth ? input.m_fMainGrowth : 1.0f;
    shape.fLift = shape.W * 0.001f;
    shape.vAnchor = skin.GetAnchor();

    std::vector<float> arcs(static_cast<size_t>(N), 0.0f);
    layout.m_nFrondDroppedRows = 0;
    // Advances only for kept rows: with N = 5 and the third row dropped, the rows start at 0, 5
    // and then 10.
    uint32_t c = 0;
    for (int32_t k = nStart; k <= nEnd; ++k)
    {
        SpineVertex& point = spine[static_cast<size_t>(k)];
        // A frond without length puts every row at its start.
        const float t = layout.m_fFrondLength2 != 0.0f
                            ? Clamp01((point.m_fDistance - layout.m_fFrondStartDistance) / layout.m_fFrondLength2)
                            : 0.0f;
        if (BendsTooLittle(frond, layout, spine, k, t))
        {
            ++layout.m_nFrondDroppedRows;
            point.m_bFrondRowDropped = true;
            point.m_nFrondFirstVertex = -1;
            point.m_nFrondVertexCount = 0;
            skin.DropVertices(static_cast<uint32_t>(N));
            continue;
        }
        point.m_bFrondRowDropped = false;
        point.m_nFrondFirstVertex = static_cast<int32_t>(c);
        point.m_nFrondVertexCount = N;
        WriteRow(settings, input, shape, contour, point, t, stream, pVertices + c, pExtras + c, arcs, bounds);
        // A second pass, since the row's full arc length is known only once its last vertex is
        // placed. It replaces the evenly spaced U that WriteRow stored, with the same mirroring.
        for (int32_t j = 0; j < N; ++j)
        {
            const float u = MappedU(frond.m_nMapping, arcs, j, N, static_cast<float>(j) / static_cast<float>(N - 1));
            pVertices[c + static_cast<uint32_t>(j)].m_afTexCoord[0] = frond.m_bMirrorU ? u : 1.0f - u;
        }
        c += static_cast<uint32_t>(N);
    }
    // Only the first c vertices are written here; the rest of the count is the copies' room, sized
    // by kept rows alone.
    skin.SetVertexCount(*settings.m_pConsole, c * uiCopies);
    return true;
}
