/*
 * Decides whether a mesh level can be drawn and finds the scale and centre that fit it into the
 * preview. A failed check returns the default framing, so bValid has to be tested before the other
 * fields are used.
 */
#include "assetpanes/MeshFraming.h"

#include "assets/SMeshAsset.h"

#include <algorithm>

bool IndicesDrawable(const std::vector<uint32_t>& vIndices, size_t nVertexCount)
{
    if (vIndices.empty())
        return false;
    // The largest index decides for the whole list: 0 to 7 pass with 8 vertices and fail with 7.
    const uint32_t nLargest = *std::max_element(vIndices.begin(), vIndices.end());
    return nLargest < nVertexCount;
}

SMeshFraming FrameMeshLevel(const SMeshAsset* pMesh, int nLevel, bool bQuads)
{
    SMeshFraming sFraming;
    if (pMesh == nullptr || nLevel < 0 || nLevel >= SMeshAsset::kLodCount)
        return sFraming;
    const SMeshLod& sLevel = pMesh->Lods[nLevel];
    sFraming.bValid = IndicesDrawable(bQuads ? sLevel.QuadIndices : sLevel.Indices, sLevel.Vertices.size());
    if (!sFraming.bValid)
        return sFraming;

    // A drawable level has at least one vertex, so front() below is valid for whichever box is
    // chosen.
    const SMeshLod& sBoxLevel = pMesh->Lods[0].Vertices.empty() ? sLevel : pMesh->Lods[0];
    ZelVector3 sMin = sBoxLevel.Vertices.front().Position;
    ZelVector3 sMax = sMin;
    for (const SMeshVertex& v : sBoxLevel.Vertices)
    {
        sMin = {std::min(sMin.x, v.Position.x), std::min(sMin.y, v.Position.y), std::min(sMin.z, v.Position.z)};
        sMax = {std::max(sMax.x, v.Position.x), std::max(sMax.y, v.Position.y), std::max(sMax.z, v.Position.z)};
    }
    const ZelVector3 sSize = sMax - sMin;
    const float fLargest = 0.6f * std::max({sSize.x, sSize.y, sSize.z});
    // An extent of 2 gives 0.6 * 2 = 1.2 and a scale of 0.833, so it is drawn 1.667 long; a single
    // point gets scale 0.
    sFraming.fScale = fLargest != 0.0f ? 1.0f / fLargest : 0.0f;
    sFraming.sCenter = (sMin + sMax) * 0.5f;
    // The place of (0, 0, 0) under (p - centre) * scale.
    sFraming.sOriginMarker = sFraming.sCenter * -sFraming.fScale;
    return sFraming;
}
