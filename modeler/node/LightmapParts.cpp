/*
 * Takes a skin's unwrapped coordinates to their place in the atlas in two passes that meet in a
 * layout entry. GatherLightmapPart shifts the coordinates to start at 0 and widens the entry's
 * bounds; ApplyLightmapLayout finds the entry again and maps those bounds onto its packed
 * rectangle. Both calls need the same mode and key, or the second finds nothing. Pieces that share
 * an entry must be gathered before the first of them is applied, since each can still widen the
 * bounds.
 */
#include "node/LightmapParts.h"

#include "ZelVector3.h"
#include "node/LightmapLayout.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
// Shared entries (any mode but 2) are keyed by the sub index alone.
void MakeKey(int nMode, const void*& pObject, unsigned& uiKind)
{
    if (nMode != 2)
    {
        pObject = nullptr;
        uiKind = 0;
    }
}

ZelVector3 Position(const NodeSkinVertex& vertex)
{
    return ZelVector3(vertex.m_afPosition[0], vertex.m_afPosition[1], vertex.m_afPosition[2]);
}

float SurfaceArea(const NodeSkin& skin)
{
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const std::uint32_t uiVertices = skin.GetVertexCount();
    // Drops an incomplete last triangle: 8 indices count as 6, which keeps i + 2 in range below.
    const std::uint32_t uiIndices = skin.GetIndexCount() - skin.GetIndexCount() % 3;
    double dArea = 0.0;
    for (std::uint32_t i = 0; i < uiIndices; i += 3)
    {
        const std::uint32_t a = skin.GetIndex(i), b = skin.GetIndex(i + 1), c = skin.GetIndex(i + 2);
        if (a >= uiVertices || b >= uiVertices || c >= uiVertices)
            continue;
        const ZelVector3 p = Position(pVertices[a]);
        const ZelVector3 e1 = Position(pVertices[b]) - p;
        const ZelVector3 e2 = Position(pVertices[c]) - p;
        // Half the length of the cross product is the triangle's area: edges (2,0,0) and (0,3,0)
        // give length 6 and area 3.
        dArea += 0.5 * Length(Cross(e1, e2));
    }
    return static_cast<float>(dArea);
}

// (x - minimum) / extent, or 0 (the corner) for an extent that is zero,
// negative (nothing gathered) or not finite.
float Normalise(float x, float fMinimum, float fExtent)
{
    // The negated comparison also catches NaN, which would pass a plain test for zero or less.
    if (!(fExtent > 0.0f) || !std::isfinite(fExtent))
        return 0.0f;
    return (x - fMinimum) / fExtent;
}
} // namespace

void GatherLightmapPart(int nMode, LightmapLayout& layout, const void* pObject, NodeSkin* pSkin, unsigned uiKind,
                        unsigned uiSub, const float afSettings[4], unsigned char uiFlags, float fScalar)
{
    if (nMode == 0 || pSkin == nullptr)
        return;
    MakeKey(nMode, pObject, uiKind);
    bool bCreated = false;
    LightmapLayoutEntry& entry = layout.FindOrAdd(pObject, uiKind, uiSub, bCreated);
    entry.m_uiFlags = uiFlags;
    entry.m_pSkin = pSkin;
    for (int i = 0; i < 4; ++i)
        entry.m_afSettings[i] = afSettings != nullptr ? afSettings[i] : 0.0f;
    entry.m_fScalar = fScalar;
    // A shared entry keeps the area of its first skin, while the fields above follow the latest
    // one.
    if (bCreated)
        entry.m_fArea = SurfaceArea(*pSkin);

    NodeSkinVertexExtra* pExtras = pSkin->GetExtras();
    const std::uint32_t uiVertices = pSkin->GetVertexCount();
    const std::uint32_t uiIndices = pSkin->GetIndexCount();
    // A skin without extras still leaves its entry in the table, but adds nothing to the bounds.
    if (pExtras == nullptr)
        return;
    float afMin[2] = {FLT_MAX, FLT_MAX};
    bool bAny = false;
    for (std::uint32_t i = 0; i < uiIndices; ++i)
    {
        const std::uint32_t v = pSkin->GetIndex(i);
        if (v >= uiVertices)
            continue;
        afMin[0] = std::min(afMin[0], pExtras[v].m_afUnwrappedUv[0]);
        afMin[1] = std::min(afMin[1], pExtras[v].m_afUnwrappedUv[1]);
        bAny = true;
    }
    // Without an indexed vertex there is no bound; moving by FLT_MAX would
    // only ruin the coordinates.
    if (!bAny)
        return;
    // The shift covers unindexed vertices too, so the vertices keep their positions relative to
    // each other; an unindexed one may end up below 0.
    for (std::uint32_t v = 0; v < uiVertices; ++v)
    {
        pExtras[v].m_afUnwrappedUv[0] -= afMin[0];
        pExtras[v].m_afUnwrappedUv[1] -= afMin[1];
    }
    // Runs after the shift, so each piece starts at 0 and the entry takes the largest extent:
    // pieces 2 and 5 wide share the bounds 0 to 5.
    for (std::uint32_t i = 0; i < uiIndices; ++i)
    {
        const std::uint32_t v = pSkin->GetIndex(i);
        if (v >= uiVertices)
            continue;
        for (int k = 0; k < 2; ++k)
        {
            entry.m_afMinUv[k] = std::min(entry.m_afMinUv[k], pExtras[v].m_afUnwrappedUv[k]);
            entry.m_afMaxUv[k] = std::max(entry.m_afMaxUv[k], pExtras[v].m_afUnwrappedUv[k]);
        }
    }
}

void ApplyLightmapLayout(HostConsole& console, int nMode, LightmapLayout& layout, const void* pObject, NodeSkin* pSkin,
                         unsigned uiKind, unsigned uiSub, const NodePropertyRecord* pRecord)
{
    // The piece's coordinates are gathered right after it is applied.
    layout.NoteOwner(pObject);
    if (nMode == 0 || pSkin == nullptr || pSkin->GetExtras() == nullptr)
        return;
    // Comes after NoteOwner because it may null pObject; the mark has to name the piece's own
    // object even when the entry is shared.
    MakeKey(nMode, pObject, uiKind);
    const LightmapLayoutEntry* pEntry = layout.Find(pObject, uiKind, uiSub);
    if (pEntry == nullptr)
        return;
    const LightmapLayoutEntry& entry = *pEntry;
    const float fWidth = entry.m_afMaxUv[0] - entry.m_afMinUv[0];
    const float fHeight = entry.m_afMaxUv[1] - entry.m_afMinUv[1];
    NodeSkinVertexExtra* pExtras = pSkin->GetExtras();
    const std::uint32_t uiVertices = pSkin->GetVertexCount();
    for (std::uint32_t i = 0; i < uiVertices; ++i)
    {
        float* pUv = pExtras[i].m_afUnwrappedUv;
        float u = Normalise(pUv[0], entry.m_afMinUv[0], fWidth);
        float v = Normalise(pUv[1], entry.m_afMinUv[1], fHeight);
        // Exchanged only after normalising, because the bounds belong to the unturned axes and the
        // packed extents to the turned ones. The record below therefore acts on v as it stands
        // after the turn.
        if (entry.m_bSwapped)
            std::swap(u, v);
        if (pRecord != nullptr)
            v = pRecord->SampleDistribution(console, 1.0f - v);
        // With u = 0.5, an extent of 0.25 and a corner at 0.5, the result is 0.625.
        pUv[0] = u * entry.m_sPack.m_fDu + entry.m_sPack.m_fU;
        pUv[1] = v * entry.m_sPack.m_fDv + entry.m_sPack.m_fV;
    }
}
