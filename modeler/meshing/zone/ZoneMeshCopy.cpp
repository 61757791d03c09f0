// The copy of a mesh asset's level into a zone's skin.

#include "meshing/zone/ZoneMeshCopy.h"

#include "assets/SMeshAsset.h"
#include "geometry/SMeshLod.h"
#include "node/NodeSkin.h"
#include "node/NodeSkinVertexNoBlend.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Every index names a vertex of the level.
bool IndicesFit(const std::vector<uint32_t>& indices, size_t nVertices)
{
    // An empty list passes even for a level without vertices, while any index at all fails there.
    for (uint32_t uiIndex : indices)
    {
        if (uiIndex >= nVertices)
            return false;
    }
    return true;
}

// a x X + b x Y + c x Z for the frame's axes.
ZelVector3 Turn(const ZelVector3& v, const ZelVector3& x, const ZelVector3& y, const ZelVector3& z)
{
    // No size or offset enters here, so the same turn serves positions, which are sized before and
    // moved after it, and the normal, tangent and binormal.
    return v.x * x + v.y * y + v.z * z;
}
} // namespace

int ZoneMeshCopy::LevelFor(float fValue)
{
    // The test is made on the rounded difference, so a negative value too small to change 1 still
    // counts as 0. NaN fails the comparison and goes on.
    if (1.0f - fValue > 1.0f)
        return -1;
    // int((1 - v) x 2 + 0.5) held to 0..2, compared as a float so that no
    // value (NaN, infinity) reaches an undefined conversion.
    const float fLevel = (1.0f - fValue) * 2.0f + 0.5f;
    // Written as a negation so that NaN also ends at level 0. The steps fall at 0.75 and 0.25: a
    // value of 0.8 gives 0.9 and level 0, 0.75 gives 1.0 and level 1, 0.25 gives 2.0 and level 2.
    if (!(fLevel >= 1.0f))
        return 0;
    return fLevel >= 2.0f ? 2 : 1;
}

bool ZoneMeshCopy::Build(const ZoneMeshSettings& settings, const Input& input, const SMeshLod& lod, NodeSkin& skin,
                         float* pfMinHeight, float* pfMaxHeight)
{
    const bool bQuads = settings.m_bQuads;
    // The sizes and indices are checked before the skin is resized, so a malformed level leaves it
    // as it was. If the index resize is the one that fails, the vertices have already been
    // resized, which is why the caller has to empty the skin after a false result.
    const size_t nVertices = lod.Vertices.size();
    // A level whose lists do not fit together shows nothing.
    if (nVertices > UINT32_MAX || lod.Indices.size() > UINT32_MAX || lod.Indices.size() % 3 != 0 ||
        !IndicesFit(lod.Indices, nVertices) ||
        (bQuads && (lod.QuadIndices.size() % 4 != 0 || !IndicesFit(lod.QuadIndices, nVertices))) ||
        !skin.ResizeVertices(static_cast<uint32_t>(nVertices)) ||
        !skin.ResizeIndices(static_cast<uint32_t>(lod.Indices.size())))
        return false;
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    if (!lod.Indices.empty())
        std::memcpy(skin.GetIndices(), lod.Indices.data(), lod.Indices.size() * sizeof(uint32_t));
    // Quads are optional: when they are off or cannot be resized, the copy goes on with the
    // triangles alone.
    if (bQuads && skin.ResizeQuadIndices(static_cast<uint32_t>(lod.QuadIndices.size())))
    {
        if (!lod.QuadIndices.empty())
            std::memcpy(skin.GetQuadIndices(), lod.QuadIndices.data(), lod.QuadIndices.size() * sizeof(uint32_t));
    }
    else
    {
        skin.ClearQuadIndices(true);
    }

    const bool bCollection = input.m_bCollection;
    const bool bApplyWind = settings.m_bApplyWind;
    // This factor is for single meshes; a collection takes the asset's own scale only. With actual
    // size on, an original scale of 2 and a size scalar of 1.5 give 3, so a vertex at z = 4 counts
    // as height 12.
    const float s = (settings.m_bActualSize ? lod.OrigScale : settings.m_fSize) * settings.m_fSizeScalar;
    // The centre goes either into the anchor or, with wind, into the vertices in the loop below.
    // Both places must keep testing the same flags, or the centre would be applied twice or not at
    // all.
    if (bCollection)
        skin.SetAnchor(ZelVector3(), true);
    else if (bApplyWind)
        skin.SetAnchor(ZelVector3(), false);
    else
        skin.SetAnchor(input.m_vCentre, true);
    // The range starts inverted so that the first vertex sets both ends; a level without vertices
    // hands these start values out.
    float fMinHeight = FLT_MAX;
    float fMaxHeight = -FLT_MAX;

    const ZelVector3 x = input.m_mFrame.Column(0);
    const ZelVector3 y = input.m_mFrame.Column(1);
    const ZelVector3 z = input.m_mFrame.Column(2);
    NodeSkinVertex* pOut = skin.GetVertices();
    NodeSkinVertexExtra* pExtra = skin.GetExtras();
    for (size_t i = 0; i < nVertices; ++i)
    {
        const SMeshVertex& in = lod.Vertices[i];
        NodeSkinVertex& out = pOut[i];
        out.InitComplete();
        ZelVector3 vPosition;
        if (bCollection)
        {
            // Collections are stored in model space.
            vPosition = in.Position * lod.OrigScale;
            in.Normal.Store(out.m_afNormal);
            in.Tangent.Store(out.m_afTangent);
            in.Binormal.Store(out.m_afBinormal);
            fMinHeight = std::min(fMinHeight, vPosition.z);
            fMaxHeight = std::max(fMaxHeight, vPosition.z);
        }
        else
        {
            // Heights are taken along the mesh's own z before the turn, so neither the zone's tilt
            // nor its centre changes them.
            const ZelVector3 q = s * in.Position;
            fMinHeight = std::min(fMinHeight, q.z);
            fMaxHeight = std::max(fMaxHeight, q.z);
            vPosition = Turn(q, x, y, z);
            if (bApplyWind)
                vPosition += input.m_vCentre;
            Turn(in.Normal, x, y, z).Store(out.m_afNormal);
            Turn(in.Tangent, x, y, z).Store(out.m_afTangent);
            Turn(in.Binormal, x, y, z).Store(out.m_afBinormal);
        }
        vPosition.Store(out.m_afPosition);
        vPosition.Store(out.m_afLodPosition);
        out.m_afTexCoord[0] = in.TexCoords[0];
        out.m_afTexCoord[1] = in.TexCoords[1];
        out.m_afDetailTexCoord[0] = in.TexCoords2[0];
        out.m_afDetailTexCoord[1] = in.TexCoords2[1];
        std::copy(input.m_afWind, input.m_afWind + 4, out.m_afWindBranch);
        out.m_afWindNonBranch[0] = 0.0f;
        out.m_afWindNonBranch[1] = 0.0f;
        ClearBlend(out);

        NodeSkinVertexExtra& extra = pExtra[i];
        // This also wipes occlusion from an earlier build, so BuildLevels applies occlusion only
        // after the copy.
        std::memset(static_cast<void*>(&extra), 0, sizeof(NodeSkinVertexExtra));
        extra.m_afAmbientOcclusion[3] = 1.0f;
        extra.m_afUnwrappedUv[0] = lod.Vertices[i].LightmapTexCoords[0];
        extra.m_afUnwrappedUv[1] = lod.Vertices[i].LightmapTexCoords[1];
    }
    // Reached only once the copy has succeeded, so a refused level leaves the caller's range
    // alone.
    if (pfMinHeight != nullptr)
        *pfMinHeight = fMinHeight;
    if (pfMaxHeight != nullptr)
        *pfMaxHeight = fMaxHeight;
    return true;
}

void ZoneMeshCopy::BuildLevels(const ZoneMeshSettings& settings, const Input& input, const SMeshAsset& mesh,
                               std::vector<NodeSkin>& skins, float& fMinHeight, float& fMaxHeight)
{
    const size_t nLevels = skins.size();
    for (size_t t = 0; t < nLevels; ++t)
    {
        NodeSkin& skin = skins[t];
        // A single level reads the curve at 0, which also avoids dividing by zero; with three
        // levels the middle one reads it at 0.5.
        const float u = nLevels < 2 ? 0.0f : static_cast<float>(t) / static_cast<float>(nLevels - 1);
        int nLevel = LevelFor(settings.m_levelOfDetail.At(u));
        if (nLevel < 0)
        {
            skin.Reset();
            continue;
        }
        // The search steps towards finer levels and stops at 0 without testing it, so a mesh with
        // no vertices there yields an empty copy. LevelFor answers up to 2, so the asset must hold
        // levels 0 to 2.
        while (nLevel > 0 && mesh.Lods[nLevel].Vertices.empty())
            --nLevel;
        // Only the first skin passes the height pointers. If it shows nothing or is refused, the
        // caller's heights keep their earlier values, as later levels do not stand in for it.
        if (!Build(settings, input, mesh.Lods[nLevel], skin, t == 0 ? &fMinHeight : nullptr,
                   t == 0 ? &fMaxHeight : nullptr))
        {
            skin.Reset();
            continue;
        }
        skin.ApplyAmbientOcclusion(false, false, false);
    }
}
