// The control skin of a subdivision branch: one ring of control vertices
// around each skin-spine point with texture coordinates, map displacement,
// flares and relax weights, and the displacement of the base ring where the
// branch meets its parent's skin.

#include "meshing/subdiv/SkinRings.h"

#include "node/AssetLibrary.h"
#include "node/RandomStream.h"
#include "meshing/subdiv/SkinFlares.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace
{
const float kDegreesToRadians = 0.017453292f;
const float kTwoPi = 6.2831855f;

// Without an asset library the map reads 0.5, the value at which the displacement formulas give
// nothing beyond the displacement offset.
float Sample(const AssetLibrary* pAssets, int nSource, int nMaterial, float fU, float fV)
{
    return pAssets != nullptr ? pAssets->SampleDisplacement(nSource, nMaterial, fU, fV) : 0.5f;
}

// The clamped detail U: one texture window of 360 / count degrees around
// the ring, starting at "U offset" x 90 degrees.
class DetailUWindow
{
public:
    // Works out the window in degrees once per skin. A U offset of 1 and a count of 4 give a start
    // of 90, a width of 90 and an end of 180.
    DetailUWindow(const TexCoordSettings& detail, float fCount)
        : m_fLeft(detail.clampLeft)
        , m_fWidth(detail.clampRight - detail.clampLeft)
    {
        float fStart = detail.uOffset * 90.0f;
        if (fStart > 360.0f)
        {
            // Reduced into (0, 360].
            fStart = std::fmod(fStart, 360.0f);
            // A whole number of turns becomes 360 rather than 0, so a start of 720 puts the window
            // at the end of the ring, while 450 becomes 90.
            if (fStart == 0.0f)
                fStart = 360.0f;
        }
        // Written as a negated test so that NaN, like a negative start, ends up as 0.
        if (!(fStart >= 0.0f))
            fStart = 0.0f;
        m_fExtent = fCount != 0.0f ? 360.0f / fCount : 0.0f;
        float fEnd = fStart + m_fExtent;
        // A window running past the full turn is slid back to end at 360: a start of 300 with a
        // width of 90 becomes 270 to 360. With a count below 1 the window is wider than the ring
        // and its start goes negative.
        if (fEnd > 360.0f)
        {
            fEnd = 360.0f;
            fStart = 360.0f - m_fExtent;
        }
        m_fStart = fStart;
        m_fEnd = fEnd;
    }

    // U at the ring fraction N.
    float At(float N) const
    {
        // Angles before the window take its left edge and angles after it the right edge, so the
        // border texels are stretched over the rest of the ring.
        const float fAngle = std::min(std::max(N * 360.0f, m_fStart), m_fEnd);
        if (m_fExtent == 0.0f)
            return m_fLeft;
        // With a window from 90 to 180 degrees and clamp edges 0 and 1, the fraction 0.375 is 135
        // degrees and gives 0.5.
        return (fAngle - m_fStart) / m_fExtent * m_fWidth + m_fLeft;
    }

private:
    float m_fLeft;
    float m_fWidth;
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
    float m_fExtent = 0.0f;
};

// Ring size: an even number of distinct vertices, or as many as the base
// ring has.
size_t RingVertexCount(const SkinRingsInput& input)
{
    // The size counts the closing vertex, which is taken off again on return. Both 7 and 8 radial
    // segments end at a size of 9 and give 8 vertices; a failed attachment gives 4.
    int64_t nRingSize = input.bAttachFailed ? 5 : static_cast<int64_t>(input.settings.m_nRadialSegments) + 1;
    if (nRingSize % 2 == 0)
        nRingSize += 1;
    nRingSize = std::max<int64_t>(nRingSize, 3); // a radial count edited below 2
    // A base ring overrides everything above, even with an odd count, because the junction joins
    // ring 0 to it vertex by vertex.
    if (!input.baseRing.empty())
        nRingSize = static_cast<int64_t>(input.baseRing.size()) + 1;
    return static_cast<size_t>(nRingSize - 1);
}

// The U repeats around a ring; relative counts grow with the square root of
// the radius.
void CountUTiles(const SubDivMeshSettings& settings, float fBaseRadius, SkinRings& rings)
{
    const TexCoordSettings& base = settings.m_baseLayer;
    const TexCoordSettings& detail = settings.m_detailLayer;
    const float fSize = settings.m_fSizeScalar;
    // A size scalar of 0 gives a factor of 0, which the checks below turn into one repeat for
    // relative layers. A radius of 4 at size 1 doubles a relative tile count.
    const float g = std::sqrt(fSize != 0.0f ? fBaseRadius / fSize : 0.0f);
    // The count is rounded to whole repeats so that the texture meets itself at the seam.
    rings.fUTileCount = std::floor((base.uAbsolute ? base.uTile : g * base.uTile) + 0.5f);
    if (rings.fUTileCount == 0.0f)
        rings.fUTileCount = 1.0f;
    rings.fDetailUTileCount = detail.uAbsolute ? detail.uTile : g * detail.uTile;
    // A clamped detail layer keeps its fraction, since there the count only sets the width of the
    // window.
    if (!detail.uClamp)
        rings.fDetailUTileCount = std::floor(rings.fDetailUTileCount + 0.5f);
    if (rings.fDetailUTileCount == 0.0f)
        rings.fDetailUTileCount = 1.0f;
}

// Radius and texture V of every ring.
void AssignRadiusAndV(const SubDivMeshSettings& settings, int32_t nRingCount, float fBaseRadius,
                      std::vector<SpineVertex>& spine)
{
    const TexCoordSettings& base = settings.m_baseLayer;
    const TexCoordSettings& detail = settings.m_detailLayer;
    for (SpineVertex& point : spine)
    {
        const float t = point.m_fPercent;
        // A placeholder: the real start index is set when the ring's vertices are written.
        point.m_nFirstRingVertex = 0;
        point.m_nRingVertexCount = nRingCount;
        // A radius curve below zero gives a ring of radius 0, not one turned inside out.
        const float r = std::max(settings.m_radius.At(t) * fBaseRadius, 0.0f);
        point.m_fRadius = r;
        point.m_fFullRadius = r;
        // An absolute layer follows the fraction along the branch and its tile curve, a relative
        // one the distance. With the scale of 0.075, a tile of 2 at distance 10 gives 1.5.
        const float fBaseV = base.vAbsolute ? settings.m_baseVTile.At(t) * t * base.vTile
                                            : base.vTile * point.m_fDistance * kSubDivVPerLength;
        point.m_fTexV = fBaseV + base.vOffset;
        const float fDetailV =
            detail.vAbsolute ? detail.vTile * t : detail.vTile * point.m_fDistance * kSubDivVPerLength;
        point.m_fDetailTexV = fDetailV + detail.vOffset;
    }
}

// The map displacement at (s, q) in the branch's texture space.
float SampleMap(const SubDivMeshSettings& settings, float s, float q)
{
    const float fU = settings.m_fDisplacementUTile * s + settings.m_fDisplacementUOffset;
    const float fV = settings.m_fDisplacementVTile * q - settings.m_fDisplacementVOffset;
    return Sample(settings.m_pAssets, settings.m_nDisplacementSource, settings.m_nBranchMaterial, fU, fV);
}

// What every ring shares while its vertices are written.
struct RingWriter
{
    // The window takes the detail repeat count from rings, so the repeats must have been counted
    // before a writer is made.
    RingWriter(const SkinRingsInput& skinInput, size_t nK, const SkinRings& rings)
        : input(skinInput)
        , settings(skinInput.settings)
        , K(nK)
        , fUTileCount(rings.fUTileCount)
        , fDetailUTileCount(rings.fDetailUTileCount)
        , window(skinInput.settings.m_detailLayer, rings.fDetailUTileCount)
        , ringCos(nK + 1)
        , ringSin(nK + 1)
    {
        // The ring angles are the same on every ring.
        const float fRingRoll = !input.baseRing.empty() && input.bHandDrawn ? 90.0f : 0.0f;
        for (size_t i = 0; i <= K; ++i)
        {
            // The roll turns the vertices but not the ring fraction used for U, so the texture
            // turns along with them. Entry K repeats the first angle one turn later for the seam
            // vertex.
            const float fRadians =
                (static_cast<float>(i) / static_cast<float>(K) * 360.0f + fRingRoll) * kDegreesToRadians;
            ringCos[i] = std::cos(fRadians);
            ringSin[i] = std::sin(fRadians);
        }
    }

    const SkinRingsInput& input;
    const SubDivMeshSettings& settings;
    size_t K;
    float fUTileCount;
    float fDetailUTileCount;
    DetailUWindow window;
    std::vector<float> ringCos;
    std::vector<float> ringSin;
    // The stream restarts from the first vertex's sample, so the same skin
    // gives the same draws.
    RandomStream displacementStream{0};
    // The limits start inverted so that the first sum replaces both. If none is recorded they stay
    // inverted, and the carving step does nothing.
    float fFlareMax = -FLT_MAX;
    float fFlareMin = FLT_MAX;
    ZelBox bounds;
};

// What the vertices of one ring share.
struct RingPoint
{
    float fAmount; // the displacement curve here
    float fDetailV;
    float fScatter;
    float fSqueezeWeight;
    float fRelax;
    float fFlareWeight;
};

RingPoint MeasureRing(const RingWriter& writer, const SpineVertex& point)
{
    const SubDivMeshSettings& settings = writer.settings;
    const float t = point.m_fPercent;
    const float r = point.m_fRadius;
    RingPoint ring;
    ring.fAmount = settings.m_displacementAmount.At(t);
    // Only this copy is clamped; the spine keeps the unclamped V, from which the junction takes
    // its slope.
    ring.fDetailV = settings.m_detailLayer.ClampedV(point.m_fDetailTexV);
    ring.fScatter = 2.0f * settings.m_fDirectionOffset * settings.m_directionOffset.At(t);
    // A horizontal branch is squeezed fully, a vertical one by 1 - dampening.
    ring.fSqueezeWeight = 0.0f;
    if (settings.m_fSqueeze > 0.0f)
    {
        const float fUp = std::fabs(point.m_mFrame.m_af[8]);
        // With squeeze 0.8, dampening 0.25 and both curves at 1, a fully upright frame gives 0.8 x
        // 0.75 = 0.6, and one with fUp = 0 gives 0.8.
        ring.fSqueezeWeight = settings.m_fSqueeze * settings.m_squeeze.At(t) *
                              (1.0f - fUp * settings.m_fSqueezeDampening * settings.m_squeezeDampening.At(t));
    }
    // Without a base ring the weight grows from 0 at the start of the branch, reaching half the
    // radius at a quarter of the way; with one, it follows the full radius from ring 0 on. Both
    // are then scaled by the relax settings.
    ring.fRelax =
        (!writer.input.baseRing.empty() ? r : r * std::sqrt(t)) * settings.m_relaxScale.At(t) * settings.m_fRelaxScale;
    ring.fFlareWeight = writer.input.flares.empty() ? 0.0f : settings.m_flares.m_contribution.At(t);
    return ring;
}

// Vertex i of the ring around point (ring j; i == K the seam vertex).
void WriteRingVertex(RingWriter& writer, const SpineVertex& point, const RingPoint& ring, size_t j, size_t i,
                     SubDivPoint& vertex)
{
    const SubDivMeshSettings& settings = writer.settings;
    const TexCoordSettings& base = settings.m_baseLayer;
    const TexCoordSettings& detail = settings.m_detailLayer;
    const SubDivFlareSettings& flareSettings = settings.m_flares;
    const std::vector<SkinFlare>& flares = writer.input.flares;
    const float t = point.m_fPercent;
    const float r = point.m_fRadius;
    const ZelVector3 vCentre = point.m_vPosition;
    const ZelVector3 vX = ZelVector3::Load(point.m_mFrame.m_af);
    const ZelVector3 vY = ZelVector3::Load(point.m_mFrame.m_af + 3);
    vertex.InitDefault();
    float* v = vertex.m_afValues;
    const float N = static_cast<float>(i) / static_cast<float>(writer.K);

    ZelVector3 vPoint = vCentre + (vX * writer.ringCos[i] + vY * writer.ringSin[i]) * r;
    // Taken before the squeeze, so displacement and flares push away from the round ring rather
    // than from the flattened one.
    const ZelVector3 vRadial = Normalised(vPoint - vCentre);
    vRadial.Store(v + SubDivPoint::kRadial);
    v[SubDivPoint::kReserved] = 0.0f;
    for (int w = 0; w < 4; ++w)
        v[SubDivPoint::kWind + w] = point.m_afWind[w];
    if (settings.m_fSqueeze > 0.0f)
    {
        // Only x and y move towards the centre; the height of the vertex stays as it was.
        vPoint.x += (vCentre.x - vPoint.x) * ring.fSqueezeWeight;
        vPoint.y += (vCentre.y - vPoint.y) * ring.fSqueezeWeight;
    }
    vPoint.Store(v + SubDivPoint::kPosition);

    // The seam vertex has N = 1 and so ends a whole number of repeats after vertex 0: with 3
    // repeats and K = 6, U runs 0, 0.5 and so on to 2.5, and the seam gets 3, before offset and
    // twist.
    const float fBaseU = N * writer.fUTileCount + base.uOffset + base.twist * point.m_fTexV;
    v[SubDivPoint::kBaseTexCoord] = fBaseU;
    v[SubDivPoint::kBaseTexCoord + 1] = point.m_fTexV;
    v[SubDivPoint::kDetailTexCoord] = detail.uClamp ? writer.window.At(N)
                                                    : N * writer.fDetailUTileCount + detail.uOffset +
                                                          detail.twist * ring.fDetailV;
    v[SubDivPoint::kDetailTexCoord + 1] = ring.fDetailV;

    const bool bOverrideMapping = settings.m_bDisplacementOverride;
    // With the override the map is laid out by ring fraction and branch fraction, so the texture's
    // repeats, offset and twist don't shift it.
    const float X = SampleMap(settings, bOverrideMapping ? N : fBaseU, bOverrideMapping ? t : point.m_fTexV);
    // The seed depends on the first sample, so this has to come after the sampling and before the
    // first draw.
    if (j == 0 && i == 0)
        writer.displacementStream = RandomStream(RandomStream::SeedFromValue(X * 100000.0f, 0));
    // Three numbers are drawn for every vertex, the seam included, even when the scatter is 0.
    // Changing the scatter therefore doesn't change which draws a vertex gets.
    const float rx = writer.displacementStream.Next();
    const float ry = writer.displacementStream.Next();
    const float rz = writer.displacementStream.Next();
    const float fScatter = ring.fScatter;
    // A draw of 0 becomes -fScatter, 0.5 becomes 0 and 1 becomes fScatter.
    const ZelVector3 vScatter((2.0f * rx - 1.0f) * fScatter, (2.0f * ry - 1.0f) * fScatter,
                              (2.0f * rz - 1.0f) * fScatter);
    const ZelVector3 vDirection = Normalised(vRadial + vScatter);
    // A sample of 0.5 is neutral and darker ones push inwards. A sample of 0.75 with no offset,
    // amount 2, curve value 1 and radius 0.5 moves the vertex out by 0.25.
    const float fDisplace = (X - 0.5f + settings.m_fDisplacementOffset) * settings.m_fDisplacementAmount * ring.fAmount * r;
    ZelVector3 vDisplacement = vDirection * fDisplace;
    if (!flares.empty())
    {
        const float fFlares = SumSkinFlares(flareSettings, flares, N * kTwoPi, point.m_fDistance, flareSettings.m_fPinch,
                                            flareSettings.m_fTwist * t) *
                              ring.fFlareWeight;
        if (flareSettings.m_bInternal)
        {
            // The internal style needs the limits over the whole branch before a groove's depth is
            // known, so here the sum is only recorded.
            writer.fFlareMax = std::max(writer.fFlareMax, fFlares);
            writer.fFlareMin = std::min(writer.fFlareMin, fFlares);
        }
        else
        {
            // External flares follow the plain radial, not the scattered direction, so the ridges
            // stay regular under a rough map.
            vDisplacement += vRadial * (fFlares * r);
        }
    }
    vDisplacement.Store(v + SubDivPoint::kDisplacement);

    v[SubDivPoint::kRelaxWeight] = ring.fRelax;
    // The box takes in the squeezed position without its displacement.
    writer.bounds.GrowToContain(vPoint);
}

// The base ring's displacement: map only, along the first ring's radials.
void DisplaceBaseRing(const SubDivMeshSettings& settings, const std::vector<SpineVertex>& spine, size_t K,
                      SkinRings& rings)
{
    std::vector<ZelVector3>& baseRingDisplacement = rings.baseRingDisplacement;
    // One entry per base-ring vertex, since K equals the base ring's size here. The U and radials
    // come from ring 0, which must have been written already.
    baseRingDisplacement.resize(K);
    const bool bOverrideMapping = settings.m_bDisplacementOverride;
    const float fFirstAmount = settings.m_displacementAmount.At(0.0f);
    const float fFirstRadius = spine[0].m_fRadius;
    const float fSecondT = spine[spine.size() > 1 ? 1 : 0].m_fPercent;
    for (size_t i = 0; i < K; ++i)
    {
        const float* c = rings.controlVertices[i].m_afValues;
        const float s =
            bOverrideMapping ? static_cast<float>(i) / static_cast<float>(K) : c[SubDivPoint::kBaseTexCoord];
        // The base ring lies below the start of the branch, so the override mirrors ring 1's
        // fraction: a ring 1 at 0.1 samples at -0.1. Otherwise the V continued down to the
        // junction is used.
        const float q = bOverrideMapping ? -fSecondT : rings.junction.fBaseV;
        const float X = SampleMap(settings, s, q);
        const ZelVector3 vRadial = ZelVector3::Load(c + SubDivPoint::kRadial);
        baseRingDisplacement[i] = vRadial * ((X - 0.5f + settings.m_fDisplacementOffset) *
                                             settings.m_fDisplacementAmount * fFirstAmount * fFirstRadius);
    }
}
} // namespace

// Repeats, radii and V come first, then the junction, the vertices, the carving and the base
// ring's displacement, as each step reads what earlier ones stored. An empty spine leaves the
// result untouched.
void BuildSkinRings(const SkinRingsInput& input, std::vector<SpineVertex>& spine, SkinRings& rings)
{
    if (spine.empty())
        return;
    const SubDivMeshSettings& settings = input.settings;
    const size_t nRings = spine.size();
    const bool bBaseRing = !input.baseRing.empty();
    const size_t K = RingVertexCount(input);
    const int32_t nRingCount = static_cast<int32_t>(K);
    std::vector<SubDivPoint>& controlVertices = rings.controlVertices;
    std::vector<SubDivPoint>& seamVertices = rings.seamVertices;
    // Holds K vertices per ring; the seam vertices are kept apart so that faces can wrap to the
    // ring's first vertex.
    controlVertices.resize(K * nRings);

    CountUTiles(settings, input.fBaseRadius, rings);
    AssignRadiusAndV(settings, nRingCount, input.fBaseRadius, spine);
    // Uses the V of rings 0 and 1, so every ring needs its V before the first vertex is written.
    if (bBaseRing)
        rings.junction =
            ComputeJunctionTexCoords(spine, input.baseRing, settings.m_fTextureDensity, settings.m_detailLayer);
    seamVertices.resize(nRings);

    RingWriter writer(input, K, rings);
    for (size_t j = 0; j < nRings; ++j)
    {
        SpineVertex& point = spine[j];
        point.m_nFirstRingVertex = static_cast<int32_t>(j * K);
        point.m_nRingVertexCount = nRingCount;
        const RingPoint ring = MeasureRing(writer, point);
        for (size_t i = 0; i <= K; ++i)
            WriteRingVertex(writer, point, ring, j, i, i < K ? controlVertices[j * K + i] : seamVertices[j]);
    }
    rings.bounds = writer.bounds;
    // Runs after the last ring because the limits must cover all of them.
    if (settings.m_flares.m_bInternal)
        CarveInternalFlares(settings.m_flares, input.flares, spine, writer.fFlareMin, writer.fFlareMax,
                            controlVertices, seamVertices);

    if (!bBaseRing)
    {
        // Clears what a reused result may still hold, so no old displacement is left for a branch
        // without a base ring.
        rings.baseRingDisplacement.clear();
        return;
    }
    DisplaceBaseRing(settings, spine, K, rings);
}
