// The copy of a mesh asset's level into a mesh leaf's skin.

#include "meshing/leaf/LeafMeshCopy.h"

#include "assets/SMeshAsset.h"
#include "meshing/leaf/BlankLeafVertex.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
ZelVector3 MirrorX(const ZelVector3& v, bool bMirror)
{
    return bMirror ? ZelVector3(-v.x, v.y, v.z) : v;
}

// The low 32 bits of the value truncated to 64 bits; NaN counts as 0 and
// values beyond the 64-bit range saturate.
uint32_t LowBits(double dValue)
{
    // The range tests come first because casting an out-of-range double to an integer is
    // undefined. The unsigned step then wraps: -1.5 becomes -1 and gives 0xFFFFFFFF.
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
} // namespace

bool LeafMeshCopy::ApplySeason(const LeafMeshSettings& settings, float fLife, Input& input)
{
    const float v = settings.m_fSeasonVisibility + input.m_fSeasonPosition;
    const float d = settings.m_seasonVisibility.At(v);
    // The curve is sampled 0.001 to either side to tell whether it rises or falls at v.
    const float e = settings.m_seasonVisibility.At(v - 0.001f);
    const float f = settings.m_seasonVisibility.At(v + 0.001f);
    // Neither rising nor falling (a NaN) pops.
    const bool bScales = (e <= f && settings.m_bSeasonScalesIn) || (e > f && settings.m_bSeasonScalesOut);
    float fThreshold = 0.5f;
    if (bScales)
    {
        // The scale is changed in place, so this runs once per input and before Build reads it. At
        // a curve value of 0.3 a scaling leaf shows at 0.3 of its size, while a popping one is
        // hidden.
        input.m_fScale *= d;
        fThreshold = 0.001f;
    }
    return !(d < fThreshold || input.m_fSeasonStart + input.m_fSeasonChange + fLife < input.m_fSeasonPosition);
}

int LeafMeshCopy::PickLevel(const LeafMeshSettings& settings, const SMeshAsset& mesh, float t)
{
    float a = 1.0f - settings.m_fLodMeshIndex * settings.m_lodMeshIndex.At(t);
    if (settings.m_bLowestLodMesh)
        a = 1.0f;
    // Rounds 2a to the nearest level: an index setting of 0.4 with the curve at 1 gives a = 0.6,
    // then 1.7, so level 1.
    int k = static_cast<int>(std::trunc(2.0f * a + 0.5f));
    constexpr int kCoarsest = SMeshAsset::kLodCount - 1;
    k = std::isnan(a) ? 0 : std::clamp(k, 0, kCoarsest);
    // The search stops at level 0 even if that one is empty too.
    while (k > 0 && mesh.Lods[k].Vertices.empty())
        --k;
    return k;
}

bool LeafMeshCopy::Build(const LeafMeshSettings& settings, const Input& input, const SMeshAsset& asset, int nLevel,
                         NodeSkin& skin, ZelVector3& vPositionSum)
{
    const SMeshLod& mesh = asset.Lods[nLevel];
    const uint32_t uiVertices = static_cast<uint32_t>(mesh.Vertices.size());
    const uint32_t uiIndices = static_cast<uint32_t>(mesh.Indices.size());
    if (!skin.ResizeVertices(uiVertices) || !skin.ResizeIndices(uiIndices))
        return false;
    std::copy(mesh.Indices.begin(), mesh.Indices.end(), skin.GetIndices());
    // A quad list left allocated but empty would be drawn instead of the
    // triangles, so without quads it is freed.
    if (settings.m_bQuadLeaves && !mesh.QuadIndices.empty() &&
        skin.ResizeQuadIndices(static_cast<uint32_t>(mesh.QuadIndices.size())))
        std::copy(mesh.QuadIndices.begin(), mesh.QuadIndices.end(), skin.GetQuadIndices());
    else
        skin.ClearQuadIndices(true);
    const bool bFlipped = input.m_bFlipped;
    // Mirroring turns the triangles inside out, so their winding is reversed to match. This has to
    // follow the index copies, which would overwrite it.
    if (bFlipped)
        skin.FlipWinding();

    const ZelMatrix3& M = input.m_mOrientation;
    const float s = input.m_fScale;
    const float fOcclusion = std::clamp(1.0f - settings.m_fAoDimming, 0.0f, 1.0f);
    const float fWindScalar = settings.m_fWindScalar;
    const float fPackedWind = PackUnitVector(M * ZelVector3(asset.WindX, asset.WindY, asset.WindZ));
    const float fPackedRipple = PackUnitVector(M * ZelVector3(asset.RippleDirX, asset.RippleDirY, asset.RippleDirZ));
    // The first draw is shared by the whole leaf and each vertex then takes one more in order, so
    // an extra draw from this stream would change the values of the vertices after it.
    RandomStream leafStream(RandomStream::PointSeed(settings.m_afCornerOffsets[1], 0.0f, 0.0f));
    const float fLeafRandom = leafStream.Next() * 100.0f;
    const float fJitter = settings.m_fMeshJitter * input.m_fWidth;
    const float fOffsetA = settings.m_afCornerOffsets[0];
    // Lift and jitter follow the width, not the scale, so the season's scaling does not shrink
    // them.
    const float fLift = input.m_fWidth * 0.001f;
    const float fTau = input.m_fSeasonPosition;
    const float fChange = input.m_fSeasonChange;

    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    ZelVector3 vSum;
    for (uint32_t i = 0; i < uiVertices; ++i)
    {
        const SMeshVertex& source = mesh.Vertices[i];
        // A vertex without a stored radius counts as radius 0 in the curves below.
        const float fRadius = i < mesh.VertexRadii.size() ? mesh.VertexRadii[i] : 0.0f;
        const ZelVector3 p = MirrorX(source.Position, bFlipped);
        NodeSkinVertex vertex = BlankLeafVertex();

        ZelVector3 vPosition = M * (s * p);
        // Keeps a vertex off the anchor, where the growth direction taken from its position would
        // have no length. At width 2, a vertex closer than 0.002 is raised by 0.002 along z.
        if (Length(vPosition) < fLift)
            vPosition.z += fLift;
        const ZelVector3 vNormal = M * MirrorX(source.Normal, bFlipped);
        if (fJitter != 0.0f)
        {
            // The seed comes from the unscaled mesh position, so vertices split at one point draw
            // the same amount, whatever the season's scale. A coordinate sum of 0.25 with an
            // offset of 0.5 gives key 125. The separate stream leaves the draws of leafStream
            // undisturbed.
            const double dKey = std::fabs(static_cast<double>(p.x + p.y + p.z)) * 1000.0 * fOffsetA;
            RandomStream jitterStream(LowBits(dKey));
            const float r = jitterStream.Next();
            // Maps a draw of 0..1 to -1..1, so the vertex moves either way along its normal; 0.75
            // gives half the jitter outwards.
            vPosition += (2.0f * r - 1.0f) * fJitter * settings.m_meshJitter.At(fRadius) * vNormal;
        }
        vPosition.Store(vertex.m_afPosition);
        vNormal.Store(vertex.m_afNormal);
        (M * MirrorX(source.Tangent, bFlipped)).Store(vertex.m_afTangent);
        (M * MirrorX(source.Binormal, bFlipped)).Store(vertex.m_afBinormal);
        vertex.m_afTexCoord[0] = source.TexCoords[0];
        vertex.m_afTexCoord[1] = source.TexCoords[1];
        vertex.m_afDetailTexCoord[0] = source.TexCoords2[0];
        vertex.m_afDetailTexCoord[1] = source.TexCoords2[1];
        std::copy(input.m_afWind, input.m_afWind + 4, vertex.m_afWindBranch);
        vertex.m_afBlendTexCoord[0] = leafStream.Next() * 100.0f;
        vertex.m_afBlendTexCoord[1] = fLeafRandom;
        vertex.m_afBlendTexCoord[2] = 1.0f;
        vertex.m_afBlendDetailTexCoord[0] = 0.0f;
        vertex.m_afBlendDetailTexCoord[1] = 0.0f;
        vertex.m_afWindNonBranch[0] = std::clamp(fWindScalar * settings.m_windScalar.At(fRadius), -10.0f, 10.0f);
        vertex.m_afWindNonBranch[1] = fPackedWind;
        vertex.m_fWindNonBranchZ = asset.RippleDirectionIsNormal ? PackUnitVector(vNormal) : fPackedRipple;
        if (input.m_bSeason)
        {
            // The change starts at radius 1 and reaches radius 0 one change length later. With
            // start 0.2, change 0.1 and radius 0.5 it begins at 0.25, so season position 0.3 gives
            // q = 0.5.
            const float fBegin = (1.0f - fRadius) * fChange + input.m_fSeasonStart;
            // A change of no length becomes a step from 0 to 1 instead of a division by zero.
            const float q =
                fChange > 0.0f ? std::clamp((fTau - fBegin) / fChange, 0.0f, 1.0f) : (fTau >= fBegin ? 1.0f : 0.0f);
            // These replace the detail coordinates copied from the mesh, so they must be written
            // after them.
            vertex.m_afDetailTexCoord[0] = settings.m_seasonChange.At(q);
            vertex.m_afDetailTexCoord[1] = -1000.0f;
        }
        pVertices[i] = vertex;

        NodeSkinVertexExtra extra;
        extra.m_afAmbientOcclusion[0] = 0.0f;
        extra.m_afAmbientOcclusion[1] = 0.0f;
        extra.m_afAmbientOcclusion[2] = 0.0f;
        // The curve blends from 1 to the dimmed value: a dimming of 0.4 with the curve at 0.5
        // gives 0.8.
        extra.m_afAmbientOcclusion[3] = 1.0f + (fOcclusion - 1.0f) * settings.m_aoDimming.At(fRadius);
        // The direction uses the final position, after lift and jitter.
        const ZelVector3 vMotion =
            input.m_bGrowing ? Normalised(vPosition) * input.m_fGrowthSpeed : input.m_vGrowthMotion;
        vMotion.Store(extra.m_afGrowthVelocity);
        extra.m_afUnwrappedUv[0] = source.LightmapTexCoords[0];
        extra.m_afUnwrappedUv[1] = source.LightmapTexCoords[1];
        pExtras[i] = extra;
        vSum += vPosition;
    }
    // Replaces the caller's value rather than adding to it, and is reached only on success. The
    // sum holds the stored positions, so dividing it by the vertex count gives the centre of the
    // mesh as built.
    vPositionSum = vSum;
    return true;
}
