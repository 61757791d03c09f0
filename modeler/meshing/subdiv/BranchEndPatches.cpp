// The end of a subdivision branch: the last ring displaced into a rim, lip
// rows rising from it to the border ring, cap rings and the centre quads.

#include "meshing/subdiv/BranchEndPatches.h"

#include "node/AssetLibrary.h"
#include "meshing/subdiv/SkinPatchCornerFill.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
const float kTwoPi = 6.2831855f;
const float kDegreesToRadians = 0.017453292f;

const ZelVector3 kAxisZ(0.0f, 0.0f, 1.0f);

// v at unit length, or the fallback (a unit vector) when v has no direction.
ZelVector3 DirectionOr(const ZelVector3& v, const ZelVector3& fallback)
{
    const ZelVector3 u = Normalised(v);
    return LengthSquared(u) > 0.0f ? u : fallback;
}

// A unit vector across the axis (across Z when the axis is zero).
ZelVector3 AnyPerpendicular(const ZelVector3& vAxis)
{
    const ZelVector3 vFrom = std::fabs(vAxis.x) < 0.9f ? ZelVector3(1.0f, 0.0f, 0.0f) : ZelVector3(0.0f, 1.0f, 0.0f);
    return DirectionOr(Cross(vAxis, vFrom), ZelVector3(1.0f, 0.0f, 0.0f));
}

// One entry of a lip ring.
struct LipEntry
{
    ZelVector3 vPosition;
    float fDistance = 0.0f;
    ZelVector3 vNormal;
    ZelVector3 vSmoothed;
    float fAngle = 0.0f;
};

// The end patches' cap texture: polar coordinates around the cap centre.
struct CapMapping
{
    float fCoverage;
    float fAngle; // radians

    void At(float t, float g, float afUv[2]) const
    {
        afUv[0] = (std::cos(t + fAngle) * fCoverage * (1.0f - g) + 1.0f) * 0.5f;
        afUv[1] = (std::sin(t + fAngle) * fCoverage * (1.0f - g) + 1.0f) * 0.5f;
    }
};

// Tangent, displacement, base and detail U, blend data, zeros and wind pair.
void CopyRimAttributes(const SkinPatchCorner& rim, SkinPatchCorner& corner)
{
    std::copy(rim.m_afTangent, rim.m_afTangent + 3, corner.m_afTangent);
    std::copy(rim.m_afDisplacement, rim.m_afDisplacement + 3, corner.m_afDisplacement);
    corner.m_afBaseTexCoord[0] = rim.m_afBaseTexCoord[0];
    corner.m_afDetailTexCoord[0] = rim.m_afDetailTexCoord[0];
    std::copy(rim.m_afBlendTexCoord, rim.m_afBlendTexCoord + 2, corner.m_afBlendTexCoord);
    corner.m_fBlendWeight = rim.m_fBlendWeight;
    std::copy(rim.m_afZero, rim.m_afZero + 2, corner.m_afZero);
    std::copy(rim.m_afWindPair, rim.m_afWindPair + 2, corner.m_afWindPair);
}

void CopyWindPair(const SkinPatchCorner& rim, SkinPatchCorner& corner)
{
    corner.m_afWindPair[0] = rim.m_afWindPair[0];
    corner.m_afWindPair[1] = rim.m_afWindPair[1];
}

SkinPatch& AppendPatch(std::vector<SkinPatch>& patches, std::vector<SubDivFace>& faces, int32_t iSurface)
{
    patches.emplace_back();
    faces.emplace_back();
    SkinPatch& patch = patches.back();
    patch.m_iSurface = iSurface;
    patch.m_bActive = 1;
    patch.m_bBody = 0;
    return patch;
}

// The shape of the end, shared by its steps.
struct EndShape
{
    size_t K = 0;       // vertices of the tip ring, patches of the rim
    float fK = 0.0f;
    float R = 0.0f;     // the tip's radius
    ZelVector3 a;       // along the last spine step
    float sb = 1.0f;    // base V per unit along a
    float sd = 1.0f;    // detail V per unit along a
    float e = 0.0f;     // border, 0..1 of the way to the centre
    float o = 0.0f;     // cap offset along a, in radii
    float h = 0.0f;     // lip height
    size_t F = 1;       // lip rows: three with a lip, else one
    CapMapping mapping{0.0f, 0.0f};
};

EndShape MeasureEnd(const SubDivMeshSettings& settings, const SpineVertex& L, const SpineVertex& M, size_t K)
{
    EndShape shape;
    shape.K = K;
    shape.fK = static_cast<float>(K);
    shape.R = L.m_fRadius;
    const ZelVector3 vStep = L.m_vPosition - M.m_vPosition;
    const float D = Length(vStep);
    shape.a = D > 0.0f ? vStep / D : vStep;
    shape.sb = D > 0.0f ? (L.m_fTexV - M.m_fTexV) / D : 1.0f;
    shape.sd = D > 0.0f ? (L.m_fDetailTexV - M.m_fDetailTexV) / D : 1.0f;
    shape.e = std::min(std::max(settings.m_fCapBorder, 0.0f), 1.0f);
    shape.o = settings.m_fCapOffset;
    shape.h = settings.m_fCapLip * shape.R * shape.e;
    shape.F = shape.h != 0.0f ? 3 : 1;
    shape.mapping = CapMapping{std::min(std::max(settings.m_fCapTexCoverage, 0.0f), 1.0f),
                               settings.m_fCapTexAngle * 360.0f * kDegreesToRadians};
    return shape;
}

// The rim: the tip ring's upper corners (and its control vertices) pushed
// along the axis by the cap displacement and the slope.
void LiftRim(const SubDivMeshSettings& settings, const EndShape& shape, size_t nRim, size_t nLastRing,
             std::vector<SkinPatch>& patches, std::vector<SubDivPoint>& controlVertices)
{
    const float fAlpha = settings.m_fCapAngle * 360.0f * kDegreesToRadians;
    const float fSlope = settings.m_fCapSlope * shape.R;
    const float A = settings.m_fCapDisplacementAmount * shape.R * settings.m_capDisplacementAmount.At(0.0f);
    const float fBeta = settings.m_fCapDisplacementAngle * 360.0f * kDegreesToRadians;
    const float fTile = settings.m_fCapDisplacementTile;
    const float du = settings.m_fCapDisplacementUOffset;
    const float dv = settings.m_fCapDisplacementVOffset;
    const int nSource = settings.m_nCapDisplacementSource;
    const AssetLibrary* pAssets = settings.m_pAssets;
    const float fCosBeta = std::cos(fBeta);
    const float fSinBeta = std::sin(fBeta);
    auto rimLift = [&](float t) {
        const float x = std::cos(t) * shape.mapping.fCoverage * fTile + du;
        const float y = std::sin(t) * shape.mapping.fCoverage * fTile + dv;
        const float q = pAssets != nullptr
                            ? pAssets->SampleDisplacement(nSource, settings.m_nCapMaterial, x * fCosBeta - y * fSinBeta,
                                                          x * fSinBeta + y * fCosBeta)
                            : 0.5f;
        return (q - 0.5f) * A + (std::cos(t - fAlpha) + 1.0f) * 0.5f * fSlope;
    };
    auto lift = [&](SkinPatchCorner& corner, float k) {
        (CornerPosition(corner) + shape.a * k).Store(corner.m_afPosition);
        corner.m_afBaseTexCoord[1] += k * shape.sb;
        corner.m_afDetailTexCoord[1] = settings.m_detailLayer.ClampedV(corner.m_afDetailTexCoord[1] + k * shape.sd);
    };
    for (size_t i = 0; i < shape.K; ++i)
    {
        SkinPatch& rim = patches[nRim + i];
        lift(rim.m_aCorners[1], rimLift(static_cast<float>(i) / shape.fK * kTwoPi));
        lift(rim.m_aCorners[0], rimLift(static_cast<float>(i + 1) / shape.fK * kTwoPi));
        if (nLastRing + i < controlVertices.size())
        {
            float* v = controlVertices[nLastRing + i].m_afValues;
            std::copy(rim.m_aCorners[1].m_afPosition, rim.m_aCorners[1].m_afPosition + 3, v + SubDivPoint::kPosition);
            v[SubDivPoint::kBaseTexCoord] = rim.m_aCorners[1].m_afBaseTexCoord[0];
            v[SubDivPoint::kBaseTexCoord + 1] = rim.m_aCorners[1].m_afBaseTexCoord[1];
        }
    }
}

// The rim's frame, from the displaced ring's own neighbours: the tangent
// runs around the ring, the normal faces out of the last body row. The lip
// rings build their normals from it.
void FrameRim(const EndShape& shape, size_t nRim, std::vector<SkinPatch>& patches)
{
    const size_t K = shape.K;
    std::vector<ZelVector3> tangents(K);
    std::vector<ZelVector3> normals(K);
    for (size_t i = 0; i < K; ++i)
    {
        const SkinPatch& rim = patches[nRim + i];
        const ZelVector3 vBefore = CornerPosition(patches[nRim + (i + K - 1) % K].m_aCorners[1]);
        const ZelVector3 vAfter = CornerPosition(rim.m_aCorners[0]);
        tangents[i] = DirectionOr(vAfter - vBefore, AnyPerpendicular(shape.a));
        const ZelVector3 vUp = CornerPosition(rim.m_aCorners[1]) - CornerPosition(rim.m_aCorners[2]);
        normals[i] = DirectionOr(Cross(tangents[i], vUp), DirectionOr(shape.a, kAxisZ));
    }
    for (size_t i = 0; i < K; ++i)
    {
        SkinPatch& rim = patches[nRim + i];
        const size_t next = (i + 1) % K;
        tangents[i].Store(rim.m_aCorners[1].m_afTangent);
        normals[i].Store(rim.m_aCorners[1].m_afNormal);
        tangents[next].Store(rim.m_aCorners[0].m_afTangent);
        normals[next].Store(rim.m_aCorners[0].m_afNormal);
    }
}

// Lip rings from the rim (ring 0) to the border ring (ring F) around the
// cap centre C, each closed by a copy of its first entry at a full turn.
std::vector<std::vector<LipEntry>> BuildLipRings(const SubDivMeshSettings& settings, const EndShape& shape,
                                                 const std::vector<SkinPatch>& rims, const ZelVector3& C)
{
    const size_t K = shape.K;
    const size_t F = shape.F;
    const float h = shape.h;
    const float s = settings.m_fCapLipSharpness;
    std::vector<std::vector<LipEntry>> rings(F + 1, std::vector<LipEntry>(K + 1));
    for (size_t j = 0; j <= F; ++j)
    {
        float f = static_cast<float>(j) / static_cast<float>(F);
        if (h > 0.0f && j == 1)
            f = f * (1.0f - s);
        else if (h > 0.0f && j == 2)
            f = f + (1.0f - f) * s;
        for (size_t i = 0; i < K; ++i)
        {
            const SkinPatchCorner& rimCorner = rims[i].m_aCorners[1];
            LipEntry& entry = rings[j][i];
            entry.vPosition = Lerp(CornerPosition(rimCorner), C, f * shape.e) + shape.a * (f * shape.R * shape.o);
            if (j == 1 || j == 2)
                entry.vPosition += shape.a * h;
            entry.fAngle = static_cast<float>(i) / shape.fK * kTwoPi;
            if (j == 0)
            {
                entry.vNormal = ZelVector3::Load(rimCorner.m_afNormal);
            }
            else
            {
                const LipEntry& below = rings[j - 1][i];
                entry.fDistance = Distance(entry.vPosition, below.vPosition) + below.fDistance;
                // Rings that coincide (no border, no offset) keep the rim's normal.
                entry.vNormal = DirectionOr(
                    Cross(ZelVector3::Load(rimCorner.m_afTangent), entry.vPosition - below.vPosition), below.vNormal);
            }
            entry.vSmoothed = entry.vNormal;
        }
        rings[j][K] = rings[j][0];
        rings[j][K].fAngle = kTwoPi;
    }
    if (h > 0.0f && F > 1)
    {
        for (size_t j = 1; j < F; ++j)
            for (size_t i = 0; i <= K; ++i)
                rings[j][i].vSmoothed = DirectionOr(rings[j][i].vNormal + rings[j + 1][i].vNormal, rings[j][i].vNormal);
    }
    return rings;
}

// One row of patches between each pair of lip rings.
void AppendLipRows(const SubDivMeshSettings& settings, const EndShape& shape, const SpineVertex& L,
                   const std::vector<SkinPatch>& rims, const std::vector<std::vector<LipEntry>>& rings,
                   std::vector<SkinPatch>& patches, std::vector<SubDivFace>& faces)
{
    for (size_t j = 0; j < shape.F; ++j)
    {
        for (size_t i = 0; i < shape.K; ++i)
        {
            SkinPatch& patch = AppendPatch(patches, faces, 0);
            const LipEntry* aEntries[4] = {&rings[j + 1][i + 1], &rings[j + 1][i], &rings[j][i], &rings[j][i + 1]};
            for (int k = 0; k < 4; ++k)
            {
                SkinPatchCorner& corner = patch.m_aCorners[k];
                const SkinPatchCorner& rim = rims[i].m_aCorners[k == 0 || k == 3 ? 0 : 1];
                aEntries[k]->vPosition.Store(corner.m_afPosition);
                aEntries[k]->vSmoothed.Store(corner.m_afNormal);
                CopyRimAttributes(rim, corner);
                corner.m_afBaseTexCoord[1] = rim.m_afBaseTexCoord[1] + aEntries[k]->fDistance * shape.sb;
                corner.m_afDetailTexCoord[1] =
                    settings.m_detailLayer.ClampedV(L.m_fDetailTexV + aEntries[k]->fDistance * shape.sd);
            }
        }
    }
}

// Nr cap rings, each interpolated from the innermost lip row (from patch
// nInner) towards the centre.
void AppendCapRings(const EndShape& shape, size_t Nr, size_t nInner, const ZelVector3& vCentre,
                    const std::vector<SkinPatch>& rims, std::vector<SkinPatch>& patches, std::vector<SubDivFace>& faces)
{
    const float fRings = static_cast<float>(Nr + 1);
    auto capCorner = [&](SkinPatchCorner& corner, const SkinPatchCorner& from, const SkinPatchCorner& rim, float t,
                         float g) {
        Lerp(CornerPosition(from), vCentre, g).Store(corner.m_afPosition);
        (CornerDisplacement(from) * (1.0f - g)).Store(corner.m_afDisplacement);
        shape.mapping.At(t, g, corner.m_afBaseTexCoord);
        corner.m_fBlendWeight = 1.0f;
        CopyWindPair(rim, corner);
    };
    for (size_t k = 0; k < Nr; ++k)
    {
        const float g0 = static_cast<float>(k) / fRings;
        const float g1 = static_cast<float>(k + 1) / fRings;
        for (size_t i = 0; i < shape.K; ++i)
        {
            const SkinPatch b = patches[nInner + i];
            const float t0 = static_cast<float>(i + 1) / shape.fK * kTwoPi;
            const float t1 = static_cast<float>(i) / shape.fK * kTwoPi;
            SkinPatch& patch = AppendPatch(patches, faces, 1);
            capCorner(patch.m_aCorners[0], b.m_aCorners[0], rims[i].m_aCorners[0], t0, g1);
            capCorner(patch.m_aCorners[1], b.m_aCorners[1], rims[i].m_aCorners[1], t1, g1);
            capCorner(patch.m_aCorners[2], b.m_aCorners[1], rims[i].m_aCorners[1], t1, g0);
            capCorner(patch.m_aCorners[3], b.m_aCorners[0], rims[i].m_aCorners[0], t0, g0);
        }
    }
}

// The centre: one quad over every two segments of the last row (Nr cap
// rings in). An odd ring leaves its last segment open (closing it needs a
// degenerate quad).
void AppendCentreQuads(const EndShape& shape, size_t Nr, const ZelVector3& vCentre, const std::vector<SkinPatch>& rims,
                       std::vector<SkinPatch>& patches, std::vector<SubDivFace>& faces)
{
    const size_t K = shape.K;
    const float fK = shape.fK;
    const size_t nLastRow = patches.size() - K;
    const float g = static_cast<float>(Nr) / static_cast<float>(Nr + 1);
    auto ringCorner = [&](SkinPatchCorner& corner, const SkinPatchCorner& from, const SkinPatchCorner& rim, float t) {
        std::copy(from.m_afPosition, from.m_afPosition + 3, corner.m_afPosition);
        std::copy(from.m_afDisplacement, from.m_afDisplacement + 3, corner.m_afDisplacement);
        shape.mapping.At(t, g, corner.m_afBaseTexCoord);
        corner.m_fBlendWeight = 1.0f;
        CopyWindPair(rim, corner);
    };
    for (size_t i = 0; i + 1 < K; i += 2)
    {
        const SkinPatch w0 = patches[nLastRow + i];
        const SkinPatch w1 = patches[nLastRow + i + 1];
        SkinPatch& patch = AppendPatch(patches, faces, 1);
        ringCorner(patch.m_aCorners[0], w1.m_aCorners[0], rims[i + 1].m_aCorners[0],
                   static_cast<float>(i + 2) / fK * kTwoPi);
        SkinPatchCorner& centre = patch.m_aCorners[1];
        vCentre.Store(centre.m_afPosition);
        centre.m_afBaseTexCoord[0] = 0.5f;
        centre.m_afBaseTexCoord[1] = 0.5f;
        centre.m_fBlendWeight = 1.0f;
        CopyWindPair(rims[i].m_aCorners[1], centre);
        ringCorner(patch.m_aCorners[2], w0.m_aCorners[1], rims[i].m_aCorners[1], static_cast<float>(i) / fK * kTwoPi);
        ringCorner(patch.m_aCorners[3], w0.m_aCorners[0], rims[i].m_aCorners[0],
                   static_cast<float>(i + 1) / fK * kTwoPi);
    }
}
} // namespace

bool BuildEndPatches(const SubDivMeshSettings& settings, const std::vector<SpineVertex>& spine, int32_t nRimPatch,
                     const ControlSkin& skin, BranchEnd& end)
{
    const size_t n = spine.size();
    if (n < 2)
        return false;
    const SpineVertex& L = spine[n - 1];
    const size_t K = static_cast<size_t>(std::max(L.m_nRingVertexCount, 0));
    const size_t nRim = static_cast<size_t>(std::max(nRimPatch, 0));
    std::vector<SkinPatch>& patches = skin.patches;
    std::vector<SubDivFace>& faces = skin.faces;
    if (K == 0 || nRim + K > patches.size())
        return false;

    const EndShape shape = MeasureEnd(settings, L, spine[n - 2], K);
    LiftRim(settings, shape, nRim, static_cast<size_t>(std::max(L.m_nFirstRingVertex, 0)), patches,
            skin.controlVertices);
    FrameRim(shape, nRim, patches);
    // Copies: the appends below move the patch list.
    const std::vector<SkinPatch> rims(patches.begin() + static_cast<std::ptrdiff_t>(nRim),
                                      patches.begin() + static_cast<std::ptrdiff_t>(nRim + K));
    ZelVector3 C;
    for (const SkinPatch& rim : rims)
        C += CornerPosition(rim.m_aCorners[0]) + CornerDisplacement(rim.m_aCorners[0]);
    C = C / shape.fK;
    end.vCapCentre = C;
    const std::vector<std::vector<LipEntry>> rings = BuildLipRings(settings, shape, rims, C);

    const int32_t nCapRings = std::max(settings.m_nCapRings, 1); // below 1 acts as 1
    const size_t Nr = static_cast<size_t>(nCapRings - 1);
    patches.reserve(patches.size() + (shape.F + Nr) * K + K / 2 + 1);
    faces.reserve(patches.capacity());
    const size_t nFirstEnd = patches.size();

    AppendLipRows(settings, shape, L, rims, rings, patches, faces);
    end.nInnerLipRowPatch = static_cast<int32_t>(patches.size() - K);
    const ZelVector3 vCentre = C + shape.a * (shape.o * shape.R);
    AppendCapRings(shape, Nr, patches.size() - K, vCentre, rims, patches, faces);
    if (K != 1)
        AppendCentreQuads(shape, Nr, vCentre, rims, patches, faces);

    // The end relaxes with the tip's radius.
    const float fRelax = settings.m_fRelaxScale * shape.R * settings.m_relaxScale.At(1.0f);
    for (size_t p = nFirstEnd; p < patches.size(); ++p)
        for (SkinPatchCorner& corner : patches[p].m_aCorners)
            corner.m_fRelaxWeight = fRelax;
    end.fRelaxWeight = fRelax;
    return true;
}
