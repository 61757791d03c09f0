// The branch surface's texture coordinates: V along the spine, U around the
// rings (with the detail clamp window and the path-length correction), the
// displacement image and the jaggedness, the seam, and the next-level
// positions and wind data of every ring vertex.

#include "meshing/spine/BranchTexCoords.h"

#include "node/AssetLibrary.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// When the U correction runs.
const int32_t kUCorrectionEarly = 1;
// Runs after displacement and jaggedness, so path lengths come from the final positions. The early
// run measures the rings as built, and the displacement image is then looked up with the corrected
// U. With other values U stays evenly spaced.
const int32_t kUCorrectionLate = 2;

ZelVector3 Position(const NodeSkinVertex& vertex)
{
    return ZelVector3::Load(vertex.m_afPosition);
}

// A U tile: rounded to whole repeats when locked; 0 becomes 1.
float UTile(const TexCoordSettings& settings, bool bLock, float fRadius, float fInverseSize)
{
    // The number of repeats grows with the square root of radius over size: radius 4, size 1 and a
    // tile of 1.5 give 3. An absolute tile ignores the radius.
    const float fScale = settings.uAbsolute ? 1.0f : std::sqrt(fInverseSize * fRadius);
    float fTile = fScale * settings.uTile;
    if (bLock)
        fTile = std::floor(fTile + 0.5f);
    // Callers rely on a result other than 0, as the detail clamp window divides by it. A locked
    // tile of 0.3 rounds to 0 and so becomes 1.
    return fTile == 0.0f ? 1.0f : fTile;
}

// V along the spine onto the points (base, its rest copy, detail): stepped
// by distance and stretched where the radius is large against the step, or
// absolute; a growing branch's base V pulled so its front keeps its place.
void AssignSpineV(const SpineMeshSettings& settings, const BranchTexCoordInput& input, std::vector<SpineVertex>& spine)
{
    const int nPart = input.m_nPart;
    const TexCoordSettings& base = settings.m_baseLayer;
    const TexCoordSettings& detail = settings.m_detailLayer;
    const bool bGrowth = input.m_bGrowth;
    float fForkFactor = 1.0f;
    if (nPart > 0)
    {
        // Thinner forks step faster in base V: a radius scale of 0.8 and a side scale of 0.5 give
        // 1 / 0.4 = 2.5. The detail V does not use this factor.
        const float fSide = settings.m_afForkSideRadiusScale[nPart - 1];
        fForkFactor = 1.0f / (settings.m_fForkRadiusScale * fSide);
    }
    // The base V that the growth front is pulled to: the value at the end of the full spine,
    // computed without stretch.
    float fTarget = 0.0f;
    if (bGrowth)
        fTarget =
            (base.vAbsolute ? settings.m_baseVTile.At(1.0f) * base.vTile : base.vTile * input.m_fSpineLength * 0.075f) +
            base.vOffset;
    // Declared outside the loop so that a point of radius 0, which would divide by zero, keeps the
    // previous point's stretch.
    float fStretch = 1.0f;
    float fLowest = FLT_MAX;
    float fHighest = -FLT_MAX;
    const SpineVertex* pMainEnd = nPart > 0 ? input.m_pSpineEnd : nullptr;
    for (size_t i = 0; i < spine.size(); ++i)
    {
        SpineVertex& point = spine[i];
        const float t = point.m_fPercent;
        float fPreviousBase = base.vOffset;
        float fPreviousDetail = detail.vOffset;
        // The step since the previous point. A spine's first point counts from distance 0, while a
        // fork's first point has step 0 and so takes over the V of the spine's end unchanged in
        // relative mode.
        float g = nPart == 0 ? point.m_fDistance : 0.0f;
        if (i > 0)
        {
            fPreviousBase = spine[i - 1].m_fTexV;
            fPreviousDetail = spine[i - 1].m_fDetailTexV;
            g = point.m_fDistance - spine[i - 1].m_fDistance;
        }
        else if (pMainEnd != nullptr)
        {
            fPreviousBase = pMainEnd->m_fTexV;
            fPreviousDetail = pMainEnd->m_fDetailTexV;
        }
        if (!base.vAbsolute || !detail.vAbsolute)
        {
            // With the curve at 1 the stretch is 1. Below that it grows as the radius shrinks
            // against the step: start radius 1, length 10, radius 1, step 2 and curve 0.5 give 0.1
            // / 0.5 * 0.5 + 1 = 1.1.
            const float b = g != 0.0f ? point.m_fRadius / g : 1.0f;
            if (b != 0.0f)
                fStretch = (input.m_fStartRadius / input.m_fSpineLength) / b * (1.0f - settings.m_baseVTile.At(t)) + 1.0f;
        }
        // Relative V adds to the previous point's value: a step of 2 with stretch, tile and fork
        // factor 1 adds 0.15. Absolute V depends on this point alone.
        const float fBaseV = base.vAbsolute ? settings.m_baseVTile.At(t) * t * base.vTile + base.vOffset
                                            : fPreviousBase + g * fStretch * base.vTile * 0.075f * fForkFactor;
        const float fDetailV = detail.vAbsolute ? detail.vTile * t + detail.vOffset
                                                : fPreviousDetail + g * fStretch * detail.vTile * 0.075f;
        point.m_fTexV = fBaseV;
        // Keeps the V from before the pull below, for displacement that must not slide along a
        // growing branch.
        point.m_fRestTexV = fBaseV;
        point.m_fDetailTexV = fDetailV;
        fLowest = std::min(fLowest, fBaseV);
        fHighest = std::max(fHighest, fBaseV);
    }
    // Done after the loop because the steps above chain from the unpulled V and the highest value
    // must be known. A flat V has no span to pull.
    if (bGrowth && fHighest > fLowest && settings.m_bPullTexture)
    {
        // The highest V lands on the target and the others keep their distance to it, divided by
        // the grown fraction. With target 4, highest 2 and fraction 0.5, V 2 becomes 4 and V 1
        // becomes 2.
        const float fFraction = input.m_fGrownFraction;
        for (SpineVertex& point : spine)
            point.m_fTexV = fTarget - (fHighest - point.m_fTexV) / fFraction;
    }
}

// The detail coordinates of the ring vertex at s (0..1 around), and the
// unclamped ones the detail source keeps.
struct DetailCoord
{
    float U = 0.0f;
    float V = 0.0f;
    float fUnclampedU = 0.0f;
    float fUnclampedV = 0.0f;
};

// Clamping maps the coordinate into the layer's window and holds it at the edges, while the
// unclamped pair runs on past them with the same slope.
DetailCoord DetailTexCoord(const TexCoordSettings& detail, float ud, float s, float fDetailV)
{
    DetailCoord coord;
    float V = fDetailV;
    coord.fUnclampedV = V;
    if (detail.vClamp)
    {
        // With a window from 0.25 to 0.75, a V of 1.5 is held at 0.75 while the unclamped value is
        // 1.0.
        const float fSpan = detail.clampTop - detail.clampBottom;
        coord.fUnclampedV = fSpan * V + detail.clampBottom;
        V = fSpan * std::min(std::max(V, 0.0f), 1.0f) + detail.clampBottom;
    }
    coord.V = V;
    if (detail.uClamp)
    {
        // The detail image sits once around the ring, in degrees.
        float o = detail.uOffset * 90.0f;
        if (o < 0.0f)
            o = 0.0f;
        else
        {
            // Brings the offset back into one turn: an offset of 5 is 450 degrees and becomes 90.
            while (o > 360.0f)
                o -= 360.0f;
        }
        // One tile's share of the circle. A window that would run past the seam is moved back to
        // end there: 4 tiles and a start of 300 degrees give 270 to 360.
        const float w = 360.0f / ud;
        float e = o + w;
        if (e > 360.0f)
        {
            e = 360.0f;
            o = 360.0f - w;
        }
        const float A = s * 360.0f;
        const float fSpan = detail.clampRight - detail.clampLeft;
        coord.fUnclampedU = (A - o) / w * fSpan + detail.clampLeft;
        // The angle is held inside the window before mapping, so vertices outside it repeat the
        // edge value. With a window from 90 to 270, the vertex at 180 lands halfway between left
        // and right, and the one at 0 gets the left edge.
        coord.U = (std::min(std::max(A, o), e) - o) / w * fSpan + detail.clampLeft;
    }
    else
    {
        // The twist uses V after its clamp, so U stops shifting where V is held.
        coord.U = ud * s + detail.uOffset + detail.twist * V;
        coord.fUnclampedU = coord.U;
    }
    return coord;
}

// Base and detail coordinates around one ring of n vertices.
void AssignRingTexCoords(const SpineMeshSettings& settings, const SpineVertex& point, float ub, float ud,
                         NodeSkinVertex* pRing, NodeSkinVertexExtra* pRingExtras, int32_t n)
{
    const TexCoordSettings& base = settings.m_baseLayer;
    const float fBaseV = point.m_fTexV;
    for (int32_t j = 0; j < n; ++j)
    {
        // Runs from 0 to exactly 1, so the two seam vertices share a position but lie a full tile
        // count apart in U. That is why the last vertex cannot simply reuse the first one's U.
        const float s = static_cast<float>(j) / static_cast<float>(n - 1);
        NodeSkinVertex& vertex = pRing[j];
        vertex.m_afTexCoord[0] = ub * s + base.uOffset + base.twist * fBaseV;
        vertex.m_afTexCoord[1] = fBaseV;
        const DetailCoord coord = DetailTexCoord(settings.m_detailLayer, ud, s, point.m_fDetailTexV);
        vertex.m_afDetailTexCoord[0] = coord.U;
        vertex.m_afDetailTexCoord[1] = coord.V;
        pRingExtras[j].m_afDetailSource[0] = coord.fUnclampedU;
        pRingExtras[j].m_afDetailSource[1] = coord.fUnclampedV;
    }
}

// The displacement image at (u, v); mid grey without assets.
struct DisplacementSampler
{
    const AssetLibrary* pAssets;
    int32_t nSource;
    int32_t nMaterial;

    float operator()(float u, float v) const
    {
        // Mid grey is the neutral value: Jag moves nothing for it, and Displace moves nothing
        // either unless a displacement offset is set.
        return pAssets != nullptr ? pAssets->SampleDisplacement(nSource, nMaterial, u, v) : 0.5f;
    }
};

// What the vertices of ring i share while they are shaped.
struct RingShaping
{
    // References and pointers into the caller's data, valid for the one loop pass in Build that
    // creates them.
    const SpineMeshSettings& settings;
    const BranchTexCoordInput& input;
    const DisplacementSampler& sample;
    const std::vector<SpineVertex>& spine;
    const NodeSkinVertex* pVertices; // every ring, for the previous one
    size_t i;
    bool bFirstWelded;
    bool bJagged;
    float fRadiusShape;
    // The farthest the jaggedness may move a vertex along the spine, before the jaggedness curve
    // scales it.
    float fJaggedLimit;
};

// The vertex at s moved out from its spine point by the displacement image.
void Displace(const RingShaping& ring, float s, NodeSkinVertex& vertex)
{
    // Scales the vertex's distance from its spine point and keeps its direction, so flares from
    // the ring step stay in the shape.
    const SpineMeshSettings& settings = ring.settings;
    const SpineVertex& point = ring.spine[ring.i];
    const bool bGrowth = ring.input.m_bGrowth;
    const float t = point.m_fPercent;
    const float a = settings.m_displacementAmount.At(t);
    // With the override the image is laid over the plain fractions around and along the branch.
    // Otherwise it follows the base layer's coordinates, with their tiling, twist and U
    // correction. The U offset is added, the V offset subtracted.
    float u = settings.m_fDisplacementUTile * s + settings.m_fDisplacementUOffset;
    float v = settings.m_fDisplacementVTile * t - settings.m_fDisplacementVOffset;
    if (!settings.m_bDisplacementOverride)
    {
        // A growing branch whose displacement is not animated reads the unpulled V, so the bumps
        // stay in place while the bark texture moves.
        const bool bRest = bGrowth && !settings.m_bAnimateDisplacement;
        u = settings.m_fDisplacementUTile * vertex.m_afTexCoord[0] + settings.m_fDisplacementUOffset;
        v = settings.m_fDisplacementVTile * (bRest ? point.m_fRestTexV : vertex.m_afTexCoord[1]) -
            settings.m_fDisplacementVOffset;
    }
    // As an example, a sample of 0.75 with offset 0, amount 1, curve 0.5 and growth scale 1 moves
    // a vertex at distance 2 to 2 * 1.125 = 2.25.
    const float x = ring.sample(u, v);
    const ZelVector3 vOut = Position(vertex) - point.m_vPosition;
    const float d = Length(vOut);
    // A vertex on its spine point has no direction to move in.
    if (!(d > 0.0f))
        return;
    const ZelVector3 e = vOut / d;
    float fMoved =
        d * (1.0f + (x - 0.5f + settings.m_fDisplacementOffset) * settings.m_fDisplacementAmount * a * point.m_fGrowthScale);
    const size_t nPoints = ring.spine.size();
    if (bGrowth && ring.i + 1 == nPoints && ring.i > 0)
    {
        // The growth front fades in from the previous ring.
        const SpineVertex& previous = ring.spine[ring.i - 1];
        // The previous ring may have another count, so the same fraction is interpolated there: s
        // = 0.375 on 5 vertices gives 1.5, halfway between vertices 1 and 2. The second index is
        // capped for s = 1.
        const int32_t nm = previous.m_nRingVertexCount;
        const float y = static_cast<float>(nm - 1) * s;
        const int32_t c = static_cast<int32_t>(y);
        const int32_t c1 = std::min(c + 1, nm - 1);
        const ZelVector3 vA = Position(ring.pVertices[previous.m_nFirstRingVertex + c]);
        const ZelVector3 vB = Position(ring.pVertices[previous.m_nFirstRingVertex + c1]);
        // Measured on the previous ring after its displacement, so rings must be shaped in spine
        // order. A growth scale of 0 gives this distance, 1 the vertex's own.
        const float fBack = Length(Lerp(vA, vB, y - static_cast<float>(c)) - previous.m_vPosition);
        fMoved = fBack + (fMoved - fBack) * point.m_fGrowthScale;
    }
    (point.m_vPosition + fMoved * e).Store(vertex.m_afPosition);
}

// The vertex at s moved along the spine by the jaggedness, its base V with it.
void Jag(const RingShaping& ring, float s, const ZelVector3& vAxis, NodeSkinVertex& vertex)
{
    const SpineMeshSettings& settings = ring.settings;
    const TexCoordSettings& base = settings.m_baseLayer;
    const SpineVertex& point = ring.spine[ring.i];
    const float t = point.m_fPercent;
    const float fJaggedTile = settings.m_fJaggednessTile;
    const float fDisplaceU = settings.m_fDisplacementUOffset;
    const float fDisplaceV = settings.m_fDisplacementVOffset;
    const float fDisplaceUTile = settings.m_fDisplacementUTile;
    const float fDisplaceVTile = settings.m_fDisplacementVTile;
    // The curve is applied after the clamp, so values up to 1 keep the move within the limit.
    // Sample 1, shape 1, jaggedness 4, limit 0.5 and curve 0.5 give 2, held at 0.5, then 0.25.
    const float mj = settings.m_jaggedness.At(t);
    float u = (fDisplaceUTile * s + fDisplaceU) * fJaggedTile;
    float v = (fDisplaceVTile * t - fDisplaceV) * fJaggedTile;
    if (!settings.m_bDisplacementOverride)
    {
        // Reads the vertex's present U and V, so this lookup has to come before V is changed
        // below.
        u = (fDisplaceUTile * vertex.m_afTexCoord[0] + fDisplaceU) * fJaggedTile;
        v = (fDisplaceVTile * vertex.m_afTexCoord[1] - fDisplaceV) * fJaggedTile;
    }
    const float x = ring.sample(u, v);
    const float X =
        std::min(std::max((x - 0.5f) * ring.fRadiusShape * settings.m_fJaggedness, -ring.fJaggedLimit), ring.fJaggedLimit) *
        mj;
    (Position(vertex) + X * vAxis).Store(vertex.m_afPosition);
    // V follows the move so the texture does not stretch. Absolute V scales with distance: a move
    // of 1 at distance 4 multiplies it by 1.25, and distance 0 is skipped because it would divide
    // by zero. Relative V adds the move at the same rate as the steps along the spine, without
    // stretch or fork factor.
    if (base.vAbsolute)
    {
        if (X != 0.0f && point.m_fDistance != 0.0f)
            vertex.m_afTexCoord[1] *= (X + point.m_fDistance) / point.m_fDistance;
    }
    else
        vertex.m_afTexCoord[1] += X * base.vTile * 0.075f;
}

// Displacement and jaggedness of ring i's n vertices, the seam vertex made
// equal to the first, next-level positions and wind data.
void ShapeRing(const RingShaping& ring, NodeSkinVertex* pRing, int32_t n)
{
    const SpineVertex& point = ring.spine[ring.i];
    const bool bDisplace = ring.settings.m_fDisplacementAmount != 0.0f && !ring.bFirstWelded;
    const bool bDropsNext = ring.input.m_bNextLevelDropsBranch;
    const ZelVector3 vAxis = ZelVector3::Load(point.m_mFrame.m_af + 6);
    // Vertex 0 is finished first, since the last vertex copies from it. Displacement comes before
    // jaggedness, which adds its move to the displaced position.
    for (int32_t j = 0; j < n; ++j)
    {
        const float s = static_cast<float>(j) / static_cast<float>(n - 1);
        NodeSkinVertex& vertex = pRing[j];
        if (bDisplace)
            Displace(ring, s, vertex);
        if (ring.bJagged)
            Jag(ring, s, vAxis, vertex);
        // The image can give different samples at the two seam vertices, for instance when the
        // tile is not a whole number, and that would open a gap. Position and both V values are
        // copied; U stays, as it ends the ring's span.
        if (j == n - 1)
        {
            for (int k = 0; k < 3; ++k)
                vertex.m_afPosition[k] = pRing[0].m_afPosition[k];
            vertex.m_afTexCoord[1] = pRing[0].m_afTexCoord[1];
            vertex.m_afDetailTexCoord[1] = pRing[0].m_afDetailTexCoord[1];
        }
        (bDropsNext ? point.m_vPosition : Position(vertex)).Store(vertex.m_afLodPosition);
        // Wind comes from the spine point, so a ring's vertices share the same values and the ring
        // moves as one.
        for (int k = 0; k < 4; ++k)
            vertex.m_afWindBranch[k] = point.m_afWind[k];
    }
}

// The ring's first and last U of both layers onto each of its vertices.
void StoreUSpans(const NodeSkinVertex* pRing, NodeSkinVertexExtra* pRingExtras, int32_t n)
{
    // Taken after the U correction has had its turn; that step leaves the end vertices alone, so
    // the spans match the final coordinates.
    const float afSpan[4] = {pRing[0].m_afTexCoord[0], pRing[n - 1].m_afTexCoord[0], pRing[0].m_afDetailTexCoord[0],
                             pRing[n - 1].m_afDetailTexCoord[0]};
    for (int32_t j = 0; j < n; ++j)
    {
        pRingExtras[j].m_afBaseUSpan[0] = afSpan[0];
        pRingExtras[j].m_afBaseUSpan[1] = afSpan[1];
        pRingExtras[j].m_afDetailUSpan[0] = afSpan[2];
        pRingExtras[j].m_afDetailUSpan[1] = afSpan[3];
    }
}
} // namespace

void BranchTexCoords::CorrectRingU(NodeSkinVertex* pRing, NodeSkinVertexExtra* pExtras, int32_t n, bool bDetailToo)
{
    // Fewer than three vertices means there is no inner one to move.
    if (n < 3)
        return;
    float fTotal = 0.0f;
    for (int32_t k = 0; k + 1 < n; ++k)
        fTotal += Distance(Position(pRing[k]), Position(pRing[k + 1]));
    // A ring shrunk to a point has no path to measure, so its even spacing stays and the division
    // below is avoided.
    if (!(fTotal > 0.0f))
        return;
    const float fBase0 = pRing[0].m_afTexCoord[0];
    const float fBaseSpan = pRing[n - 1].m_afTexCoord[0] - fBase0;
    const float fDetail0 = pRing[0].m_afDetailTexCoord[0];
    const float fDetailSpan = pRing[n - 1].m_afDetailTexCoord[0] - fDetail0;
    float fWalked = 0.0f;
    for (int32_t k = 1; k + 1 < n; ++k)
    {
        // The path up to vertex k sets its share of the U span. Edges of 1, 1 and 2 with U from 0
        // to 2 put the inner vertices at 0.5 and 1.0, so the longest edge gets the most texture.
        fWalked += Distance(Position(pRing[k - 1]), Position(pRing[k]));
        const float fShare = fWalked / fTotal;
        pRing[k].m_afTexCoord[0] = fBase0 + fBaseSpan * fShare;
        // Callers pass false for a clamped detail layer, whose U is held at the window edges and
        // must not be spread across the ring. The kept source is updated with U because the two
        // are equal when unclamped.
        if (bDetailToo)
        {
            pRing[k].m_afDetailTexCoord[0] = fDetail0 + fDetailSpan * fShare;
            pExtras[k].m_afDetailSource[0] = pRing[k].m_afDetailTexCoord[0];
        }
    }
}

// --- the texture step --------------------------------------------------------------------------------

void BranchTexCoords::Build(const SpineMeshSettings& settings, const BranchTexCoordInput& input,
                            std::vector<SpineVertex>& spine, NodeSkin& skin)
{
    if (spine.empty())
        return;
    const size_t nPoints = spine.size();
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    const TexCoordSettings& base = settings.m_baseLayer;
    const TexCoordSettings& detail = settings.m_detailLayer;
    const int32_t nCorrection = settings.m_nUCorrection;
    const float fSize = input.m_fSizeScalar;
    // A size of 0 gives 0 here, which makes a relative U tile 0 and so 1 in UTile.
    const float fInverseSize = fSize != 0.0f ? 1.0f / fSize : 0.0f;
    const bool bGrowth = input.m_bGrowth;

    // Must come before the rings, which read the points' final V values.
    AssignSpineV(settings, input, spine);

    const DisplacementSampler sample{settings.m_pAssets, settings.m_nDisplacementSource, input.m_nMaterial};
    for (size_t i = 0; i < nPoints; ++i)
    {
        const SpineVertex& point = spine[i];
        const int32_t n = point.m_nRingVertexCount;
        // Points whose rings could not be built have a count of 0, and the skin then has no
        // vertices to write.
        if (n <= 0)
            continue;
        NodeSkinVertex* pRing = pVertices + point.m_nFirstRingVertex;
        NodeSkinVertexExtra* pRingExtras = pExtras + point.m_nFirstRingVertex;
        // Base tiling follows the fully grown radius, so the bark does not retile while the branch
        // grows; detail tiling follows the start radius. Neither depends on the point, so U has
        // the same tile count along the whole part.
        const float ub = UTile(base, settings.m_bBaseULock, input.m_fGrowthRadius, fInverseSize);
        const float ud = UTile(detail, settings.m_bDetailULock, input.m_fStartRadius, fInverseSize);
        AssignRingTexCoords(settings, point, ub, ud, pRing, pRingExtras, n);
        if (nCorrection == kUCorrectionEarly)
            CorrectRingU(pRing, pRingExtras, n, !detail.uClamp);

        const bool bFirstWelded = input.m_bWelded && i == 0;
        const float fRadiusShape = settings.m_branchRadius.At(point.m_fPercent);
        // Growing branches get no jaggedness, and a ring where the radius curve is 0 gets none
        // either.
        const bool bJagged = !bGrowth && fRadiusShape * settings.m_fJaggedness != 0.0f && !bFirstWelded;
        float fJaggedLimit = 0.0f;
        // The first two rings keep a limit of 0, so jaggedness leaves them in place. Others may
        // move half the smaller gap to a neighbour: gaps of 2 and 1 give 0.5, so two rings moving
        // towards each other do not cross. The last ring has a neighbour on one side only.
        if (bJagged && i >= 2)
        {
            const float fBefore = point.m_fDistance - spine[i - 1].m_fDistance;
            const float fAfter = i + 1 < nPoints ? spine[i + 1].m_fDistance - point.m_fDistance : FLT_MAX;
            fJaggedLimit = 0.5f * std::min(fBefore, fAfter);
        }
        const RingShaping ring{settings, input,        sample,       spine,       pVertices,
                               i,        bFirstWelded, bJagged,      fRadiusShape, fJaggedLimit};
        ShapeRing(ring, pRing, n);
        if (nCorrection == kUCorrectionLate)
            CorrectRingU(pRing, pRingExtras, n, !detail.uClamp);
        // Last, because the late correction and the seam copy must be done before the spans are
        // recorded.
        StoreUSpans(pRing, pRingExtras, n);
    }
}
