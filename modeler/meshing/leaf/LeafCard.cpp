// The quad of a leaf card: corners, texture coordinates, the lighting frame
// of each corner and the per-vertex wind and random values.

#include "meshing/leaf/LeafCard.h"

#include "ZelMatrix3.h"
#include "meshing/leaf/BlankLeafVertex.h"
#include "meshing/leaf/LeafLighting.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Corner k: its place on the unit card and its texture coordinates.
struct CardCorner
{
    float fX;
    float fY;
    float fU;
    float fV;
};
const CardCorner kCorners[4] = {
    {0.5f, 0.5f, 1.0f, 1.0f}, {-0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, -0.5f, 0.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 0.0f}};
const uint32_t kCardQuad[4] = {0, 1, 2, 3};
const uint32_t kCardTriangles[6] = {0, 1, 2, 0, 2, 3};
} // namespace

bool LeafCard::Build(const LeafMeshSettings& settings, const Input& input, NodeSkin& skin)
{
    const float fOcclusion = std::clamp(1.0f - settings.m_fAoDimming, 0.0f, 1.0f);
    const float fJitter = settings.m_fCardJitter * input.m_fWidth;
    const float fSmoothing = settings.m_fCardSmoothing * 90.0f;
    ZelVector3 vNormal = input.m_vNormal;
    if (fSmoothing == 0.0f)
        vNormal = LeafLighting::RemapNormal(settings, vNormal);
    const float fWindScalar = std::clamp(settings.m_fWindScalar, -10.0f, 10.0f);
    const float fPackedOut = PackUnitVector(input.m_vOut);
    const float fPackedNormal = PackUnitVector(vNormal);

    if (!skin.ResizeVertices(4) || !skin.ResizeIndices(6))
        return false;
    std::copy(kCardTriangles, kCardTriangles + 6, skin.GetIndices());
    // A quad list left allocated but empty would be drawn instead of the
    // triangles, so without quads it is freed.
    if (settings.m_bQuadLeaves && skin.ResizeQuadIndices(4))
        std::copy(kCardQuad, kCardQuad + 4, skin.GetQuadIndices());
    else
        skin.ClearQuadIndices(true);

    // The random stream is keyed on the second corner offset, so leaves that
    // share it share their random values.
    RandomStream stream(RandomStream::PointSeed(settings.m_afCornerOffsets[1], 0.0f, 0.0f));
    const float fCardRandom = stream.Next() * 100.0f;

    const bool bFlipped = input.m_bFlipped;
    const ZelVector3& vTangent = input.m_vTangent;
    const ZelVector3& vBinormal = input.m_vBinormal;
    const ZelVector3 vCardTangent = bFlipped ? -vTangent : vTangent;
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (int k = 0; k < 4; ++k)
    {
        const CardCorner& corner = kCorners[k];
        NodeSkinVertex vertex = BlankLeafVertex();
        vertex.m_afPosition[0] = (corner.fX - input.m_fPivotX) * input.m_fWidth;
        vertex.m_afPosition[1] = (corner.fY - input.m_fPivotY) * input.m_fHeight;
        vertex.m_afPosition[2] = settings.m_afCornerOffsets[k] * fJitter;
        vertex.m_afTexCoord[0] = bFlipped ? 1.0f - corner.fU : corner.fU;
        vertex.m_afTexCoord[1] = corner.fV;
        vCardTangent.Store(vertex.m_afTangent);
        vBinormal.Store(vertex.m_afBinormal);
        vNormal.Store(vertex.m_afNormal);
        vertex.m_afDetailTexCoord[0] = vertex.m_afTexCoord[0];
        vertex.m_afDetailTexCoord[1] = vertex.m_afTexCoord[1];
        std::copy(input.m_afWind, input.m_afWind + 4, vertex.m_afWindBranch);
        vertex.m_afWindNonBranch[0] = fWindScalar;
        vertex.m_afWindNonBranch[1] = fPackedOut;
        vertex.m_fWindNonBranchZ = fPackedNormal;
        vertex.m_afBlendTexCoord[0] = stream.Next() * 100.0f;
        vertex.m_afBlendTexCoord[1] = fCardRandom;
        vertex.m_afBlendTexCoord[2] = 1.0f;
        pVertices[k] = vertex;

        NodeSkinVertexExtra extra;
        extra.m_afAmbientOcclusion[3] = fOcclusion;
        extra.m_afUnwrappedUv[0] = vertex.m_afTexCoord[0];
        extra.m_afUnwrappedUv[1] = vertex.m_afTexCoord[1];
        pExtras[k] = extra;
    }

    // Card smoothing gives every corner its own frame, turned about a
    // diagonal of the card; the flip does not negate these tangents.
    if (fSmoothing != 0.0f)
    {
        const ZelVector3 avAxes[4] = {Normalised(vTangent - vBinormal), Normalised(vTangent + vBinormal),
                                      Normalised(vBinormal - vTangent), Normalised(vTangent + vBinormal)};
        const float afAngles[4] = {fSmoothing, fSmoothing, fSmoothing, -fSmoothing};
        for (int k = 0; k < 4; ++k)
        {
            ZelMatrix3 turn;
            turn.SetIdentity();
            turn.RotateAxis(avAxes[k], afAngles[k]);
            LeafLighting::RemapNormal(settings, turn * vNormal).Store(pVertices[k].m_afNormal);
            LeafLighting::RemapNormal(settings, -(turn * vBinormal)).Store(pVertices[k].m_afTangent);
            LeafLighting::RemapNormal(settings, -(turn * vTangent)).Store(pVertices[k].m_afBinormal);
        }
    }
    return true;
}
