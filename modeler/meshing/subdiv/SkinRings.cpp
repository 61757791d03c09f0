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

float Sample(const AssetLibrary* pAssets, int nSource, int nMaterial, float fU, float fV)
{
    return pAssets != nullptr ? pAssets->SampleDisplacement(nSource, nMaterial, fU, fV) : 0.5f;
}

// The clamped detail U: one texture window of 360 / count degrees around
// the ring, starting at "U offset" x 90 degrees.
class DetailUWindow
{
public:
    DetailUWindow(const TexCoordSettings& detail, float fCount)
        : m_fLeft(detail.clampLeft)
        , m_fWidth(detail.clampRight - detail.clampLeft)
    {
        float fStart = detail.uOffset * 90.0f;
        if (fStart > 360.0f)
        {
            // Reduced into (0, 360].
            fStart = std::fmod(fStart, 360.0f);
            if (fStart == 0.0f)
                fStart = 360.0f;
        }
        if (!(fStart >= 0.0f))
            fStart = 0.0f;
        m_fExtent = fCount != 0.0f ? 360.0f / fCount : 0.0f;
        float fEnd = fStart + m_fExtent;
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
        const float fAngle = std::min(std::max(N * 360.0f, m_fStart), m_fEnd);
        if (m_fExtent == 0.0f)
            return m_fLeft;
        return (fAngle - m_fStart) / m_fExtent * m_fWidth + m_fLeft;
    }

private:
    float m_fLeft;
    float m_fWidth;
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
    float m_fExtent = 0.0f;
};
} // namespace

void BuildSkinRings(const SkinRingsInput& input, std::vector<SpineVertex>& spine, SkinRings& rings)
{
    if (spine.empty())
        return;
    const SubDivMeshSettings& settings = input.settings;
    const std::vector<SubDivPoint>& baseRing = input.baseRing;
    const std::vector<SkinFlare>& flares = input.flares;
    const size_t nRings = spine.size();
    const bool bBaseRing = !baseRing.empty();

    // Ring size: an even number of distinct vertices, or as many as the base
    // ring has.
    int64_t nRingSize = input.bAttachFailed ? 5 : static_cast<int64_t>(settings.m_nRadialSegments) + 1;
    if (nRingSize % 2 == 0)
        nRingSize += 1;
    nRingSize = std::max<int64_t>(nRingSize, 3); // a radial count edited below 2
    if (bBaseRing)
        nRingSize = static_cast<int64_t>(baseRing.size()) + 1;
    const size_t K = static_cast<size_t>(nRingSize - 1);
    const int32_t nRingCount = static_cast<int32_t>(K);
    std::vector<SubDivPoint>& controlVertices = rings.controlVertices;
    std::vector<SubDivPoint>& seamVertices = rings.seamVertices;
    controlVertices.resize(K * nRings);
    const float fRingRoll = bBaseRing && input.bHandDrawn ? 90.0f : 0.0f;

    const TexCoordSettings& base = settings.m_baseLayer;
    const TexCoordSettings& detail = settings.m_detailLayer;
    const float fSize = settings.m_fSizeScalar;
    const float fBaseRadius = input.fBaseRadius;
    // Relative U counts grow with the square root of the radius.
    const float g = std::sqrt(fSize != 0.0f ? fBaseRadius / fSize : 0.0f);
    rings.fUTileCount = std::floor((base.uAbsolute ? base.uTile : g * base.uTile) + 0.5f);
    if (rings.fUTileCount == 0.0f)
        rings.fUTileCount = 1.0f;
    rings.fDetailUTileCount = detail.uAbsolute ? detail.uTile : g * detail.uTile;
    if (!detail.uClamp)
        rings.fDetailUTileCount = std::floor(rings.fDetailUTileCount + 0.5f);
    if (rings.fDetailUTileCount == 0.0f)
        rings.fDetailUTileCount = 1.0f;
    const float fUTileCount = rings.fUTileCount;
    const float fDetailUTileCount = rings.fDetailUTileCount;

    // Radius and texture V of every ring.
    for (SpineVertex& point : spine)
    {
        const float t = point.m_fPercent;
        point.m_nFirstRingVertex = 0;
        point.m_nRingVertexCount = nRingCount;
        const float r = std::max(settings.m_radius.At(t) * fBaseRadius, 0.0f);
        point.m_fRadius = r;
        point.m_fFullRadius = r;
        const float fBaseV = base.vAbsolute ? settings.m_baseVTile.At(t) * t * base.vTile
                                            : base.vTile * point.m_fDistance * kSubDivVPerLength;
        point.m_fTexV = fBaseV + base.vOffset;
        const float fDetailV =
            detail.vAbsolute ? detail.vTile * t : detail.vTile * point.m_fDistance * kSubDivVPerLength;
        point.m_fDetailTexV = fDetailV + detail.vOffset;
    }
    if (bBaseRing)
        rings.junction = ComputeJunctionTexCoords(spine, baseRing, settings.m_fTextureDensity, detail);

    const float fAmount = settings.m_fDisplacementAmount;
    const float fOffset = settings.m_fDisplacementOffset;
    const float fUOffset = settings.m_fDisplacementUOffset;
    const float fVOffset = settings.m_fDisplacementVOffset;
    const float fUTile = settings.m_fDisplacementUTile;
    const float fVTile = settings.m_fDisplacementVTile;
    const bool bOverrideMapping = settings.m_bDisplacementOverride;
    const int nSource = settings.m_nDisplacementSource;
    const int nMaterial = settings.m_nBranchMaterial;
    const float fRelaxScale = settings.m_fRelaxScale;
    const float fSqueeze = settings.m_fSqueeze;
    const float fDampening = settings.m_fSqueezeDampening;
    const AssetLibrary* pAssets = settings.m_pAssets;
    const SubDivFlareSettings& flareSettings = settings.m_flares;
    const float fPinch = flareSettings.m_fPinch;
    const float fTwist = flareSettings.m_fTwist;
    const bool bInternalFlares = flareSettings.m_bInternal;
    float fFlareMax = -FLT_MAX;
    float fFlareMin = FLT_MAX;
    seamVertices.resize(nRings);

    // The ring angles are the same on every ring.
    std::vector<float> ringCos(K + 1);
    std::vector<float> ringSin(K + 1);
    for (size_t i = 0; i <= K; ++i)
    {
        const float fRadians = (static_cast<float>(i) / static_cast<float>(K) * 360.0f + fRingRoll) * kDegreesToRadians;
        ringCos[i] = std::cos(fRadians);
        ringSin[i] = std::sin(fRadians);
    }
    const DetailUWindow window(detail, fDetailUTileCount);

    // The stream restarts from the first vertex's sample, so the same skin
    // gives the same draws.
    RandomStream displacementStream(0);
    ZelBox bounds;
    for (size_t j = 0; j < nRings; ++j)
    {
        SpineVertex& point = spine[j];
        point.m_nFirstRingVertex = static_cast<int32_t>(j * K);
        point.m_nRingVertexCount = nRingCount;
        const float t = point.m_fPercent;
        const float r = point.m_fRadius;
        const ZelVector3 vCentre = point.m_vPosition;
        const ZelVector3 vX = ZelVector3::Load(point.m_mFrame.m_af);
        const ZelVector3 vY = ZelVector3::Load(point.m_mFrame.m_af + 3);
        const float fRingAmount = settings.m_displacementAmount.At(t);
        const float fDetailV = detail.ClampedV(point.m_fDetailTexV);
        const float fScatter = 2.0f * settings.m_fDirectionOffset * settings.m_directionOffset.At(t);
        // A horizontal branch is squeezed fully, a vertical one by 1 - dampening.
        float fSqueezeWeight = 0.0f;
        if (fSqueeze > 0.0f)
        {
            const float fUp = std::fabs(point.m_mFrame.m_af[8]);
            fSqueezeWeight =
                fSqueeze * settings.m_squeeze.At(t) * (1.0f - fUp * fDampening * settings.m_squeezeDampening.At(t));
        }
        const float fRelax = (bBaseRing ? r : r * std::sqrt(t)) * settings.m_relaxScale.At(t) * fRelaxScale;
        const float fFlareWeight = flares.empty() ? 0.0f : flareSettings.m_contribution.At(t);

        for (size_t i = 0; i <= K; ++i)
        {
            SubDivPoint& vertex = i < K ? controlVertices[j * K + i] : seamVertices[j];
            vertex.InitDefault();
            float* v = vertex.m_afValues;
            const float N = static_cast<float>(i) / static_cast<float>(K);

            ZelVector3 vPoint = vCentre + (vX * ringCos[i] + vY * ringSin[i]) * r;
            const ZelVector3 vRadial = Normalised(vPoint - vCentre);
            vRadial.Store(v + SubDivPoint::kRadial);
            v[SubDivPoint::kReserved] = 0.0f;
            for (int w = 0; w < 4; ++w)
                v[SubDivPoint::kWind + w] = point.m_afWind[w];
            if (fSqueeze > 0.0f)
            {
                vPoint.x += (vCentre.x - vPoint.x) * fSqueezeWeight;
                vPoint.y += (vCentre.y - vPoint.y) * fSqueezeWeight;
            }
            vPoint.Store(v + SubDivPoint::kPosition);

            const float fBaseU = N * fUTileCount + base.uOffset + base.twist * point.m_fTexV;
            v[SubDivPoint::kBaseTexCoord] = fBaseU;
            v[SubDivPoint::kBaseTexCoord + 1] = point.m_fTexV;
            v[SubDivPoint::kDetailTexCoord] =
                detail.uClamp ? window.At(N) : N * fDetailUTileCount + detail.uOffset + detail.twist * fDetailV;
            v[SubDivPoint::kDetailTexCoord + 1] = fDetailV;

            const float s = bOverrideMapping ? N : fBaseU;
            const float q = bOverrideMapping ? t : point.m_fTexV;
            const float X = Sample(pAssets, nSource, nMaterial, fUTile * s + fUOffset, fVTile * q - fVOffset);
            if (j == 0 && i == 0)
                displacementStream = RandomStream(RandomStream::SeedFromValue(X * 100000.0f, 0));
            const float rx = displacementStream.Next();
            const float ry = displacementStream.Next();
            const float rz = displacementStream.Next();
            const ZelVector3 vScatter((2.0f * rx - 1.0f) * fScatter, (2.0f * ry - 1.0f) * fScatter,
                                      (2.0f * rz - 1.0f) * fScatter);
            const ZelVector3 vDirection = Normalised(vRadial + vScatter);
            const float fDisplace = (X - 0.5f + fOffset) * fAmount * fRingAmount * r;
            ZelVector3 vDisplacement = vDirection * fDisplace;
            if (!flares.empty())
            {
                const float fFlares =
                    SumSkinFlares(flareSettings, flares, N * kTwoPi, point.m_fDistance, fPinch, fTwist * t) *
                    fFlareWeight;
                if (bInternalFlares)
                {
                    fFlareMax = std::max(fFlareMax, fFlares);
                    fFlareMin = std::min(fFlareMin, fFlares);
                }
                else
                {
                    vDisplacement += vRadial * (fFlares * r);
                }
            }
            vDisplacement.Store(v + SubDivPoint::kDisplacement);

            v[SubDivPoint::kRelaxWeight] = fRelax;
            bounds.GrowToContain(vPoint);
        }
    }
    rings.bounds = bounds;
    if (bInternalFlares)
        CarveInternalFlares(flareSettings, flares, spine, fFlareMin, fFlareMax, controlVertices, seamVertices);

    // The base ring's displacement: map only, along the first ring's radials.
    std::vector<ZelVector3>& baseRingDisplacement = rings.baseRingDisplacement;
    if (!bBaseRing)
    {
        baseRingDisplacement.clear();
        return;
    }
    baseRingDisplacement.resize(K);
    const float fFirstAmount = settings.m_displacementAmount.At(0.0f);
    const float fFirstRadius = spine[0].m_fRadius;
    const float fSecondT = spine[nRings > 1 ? 1 : 0].m_fPercent;
    for (size_t i = 0; i < K; ++i)
    {
        const float* c = controlVertices[i].m_afValues;
        const float s =
            bOverrideMapping ? static_cast<float>(i) / static_cast<float>(K) : c[SubDivPoint::kBaseTexCoord];
        const float q = bOverrideMapping ? -fSecondT : rings.junction.fBaseV;
        const float X = Sample(pAssets, nSource, nMaterial, fUTile * s + fUOffset, fVTile * q - fVOffset);
        const ZelVector3 vRadial = ZelVector3::Load(c + SubDivPoint::kRadial);
        baseRingDisplacement[i] = vRadial * ((X - 0.5f + fOffset) * fAmount * fFirstAmount * fFirstRadius);
    }
}
