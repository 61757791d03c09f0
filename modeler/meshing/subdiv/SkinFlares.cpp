// The flares of a subdivision branch: ridges running up from the base (or,
// with the internal style, grooves carved between them), summed into the
// control skin's displacement.

#include "meshing/subdiv/SkinFlares.h"

#include "node/RandomStream.h"
#include "meshing/FlareProfile.h"

namespace
{
const float kTwoPi = 6.2831855f;
} // namespace

std::vector<SkinFlare> PlaceSkinFlares(const SubDivFlareSettings& settings, const FlareCurves& curves)
{
    std::vector<SkinFlare> skinFlares;
    if (settings.m_placement.m_nCount <= 0)
        return skinFlares;
    // A stream made here from the flare seed keeps the placement independent of the random numbers
    // drawn for displacement.
    RandomStream stream(settings.m_uiSeed);
    std::vector<Flare> flares;
    PlaceFlareList(stream, curves, settings.m_placement, flares);

    skinFlares.resize(flares.size());
    for (size_t i = 0; i < flares.size(); ++i)
    {
        // The placed width is taken as the half width without halving, the height as the reach
        // along the branch and the length as the strength.
        SkinFlare& flare = skinFlares[i];
        flare.m_fAngle = flares[i].m_fAngle;
        flare.m_fHalfWidth = flares[i].m_fAngularWidth;
        flare.m_fExtent = flares[i].m_fHeight;
        flare.m_fAmount = flares[i].m_fLength;
    }
    return skinFlares;
}

float SumSkinFlares(const SubDivFlareSettings& settings, const std::vector<SkinFlare>& flares, float fAngle,
                    float fDistance, float fPinch, float fTwist)
{
    float fSum = 0.0f;
    for (const SkinFlare& flare : flares)
        fSum += EvaluateScaledCurveProperty(*settings.m_pConsole, flare, fAngle, fDistance, settings.m_across.m_pRecord,
                                            settings.m_along.m_pRecord, fPinch, fTwist);
    return fSum;
}

void CarveInternalFlares(const SubDivFlareSettings& settings, const std::vector<SkinFlare>& flares,
                         const std::vector<SpineVertex>& spine, float fMinimum, float fMaximum,
                         std::vector<SubDivPoint>& controlVertices, std::vector<SubDivPoint>& seamVertices)
{
    // The negated test also catches the inverted limits that stand when no flare sum was recorded,
    // and it keeps the range below from being zero.
    if (flares.empty() || !(fMinimum < fMaximum))
        return;
    const float fRange = fMaximum - fMinimum;
    for (size_t j = 0; j < spine.size(); ++j)
    {
        const SpineVertex& point = spine[j];
        const size_t K = static_cast<size_t>(point.m_nRingVertexCount);
        const float t = point.m_fPercent;
        const float fContribution = settings.m_contribution.At(t);
        for (size_t i = 0; i <= K; ++i)
        {
            // Step K is a full turn and belongs to the ring's seam vertex, which is stored in its
            // own list. The index needs every ring to have the same K.
            SubDivPoint& vertex = i < K ? controlVertices[j * K + i] : seamVertices[j];
            float* v = vertex.m_afValues;
            const float N = static_cast<float>(i) / static_cast<float>(K);
            const float T = SumSkinFlares(settings, flares, N * kTwoPi, point.m_fDistance, settings.m_fPinch,
                                          settings.m_fTwist * t);
            // A sum equal to fMaximum gives 0 and leaves the vertex alone; one equal to fMinimum
            // gives -1. With limits 0 and 2, a sum of 0.5 gives -0.75, so at radius 2 and
            // contribution 1 the vertex sinks by 1.5.
            const float F = (T - fMinimum) / fRange - 1.0f;
            const ZelVector3 vRadial = ZelVector3::Load(v + SubDivPoint::kRadial);
            // The carving is added to the displacement already stored, so the vertices must have
            // been written with their map displacement first.
            const ZelVector3 vDisplacement =
                ZelVector3::Load(v + SubDivPoint::kDisplacement) + vRadial * (F * point.m_fRadius * fContribution);
            vDisplacement.Store(v + SubDivPoint::kDisplacement);
        }
    }
}
