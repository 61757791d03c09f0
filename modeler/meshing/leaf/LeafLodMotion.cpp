/*
 * Gives each vertex of a leaf's levels the two ends of its blend to the next level. Apply takes
 * one centroid from the first level, then picks a path per level: Collapse when the next level is
 * absent or the first has no vertices, Grow when no level is absent, else a plain copy that keeps
 * the vertex still. Grow moves the stored position as well as the level position, so a second
 * Apply on the same skins would grow them again.
 */
#include "meshing/leaf/LeafLodMotion.h"

#include "node/NodeSkin.h"

#include <algorithm>

namespace
{
bool IsAbsent(const LeafLod& lod)
{
    return (lod.uFlags & LeafLod::kFlagAbsent) != 0;
}

// The mean position of a skin's vertices.
ZelVector3 Centroid(const NodeSkin& skin)
{
    // The mean needs at least one vertex; Apply checks that before it calls.
    ZelVector3 vSum;
    const NodeSkinVertex* pVertices = skin.GetVertices();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
        vSum += ZelVector3::Load(pVertices[i].m_afPosition);
    return vSum / static_cast<float>(skin.GetVertexCount());
}
} // namespace

LeafLodMotion::LeafLodMotion(const LeafMeshSettings& settings, bool bFacing)
    : m_fCollapsePoint(bFacing ? 0.0f : settings.m_fCollapsePoint)
    , m_fCollapseLine(bFacing ? 0.0f : settings.m_fCollapseLine)
    // A size scale below 1 counts as 1: the leaf keeps its size.
    , m_fSizeScale(std::max(1.0f, settings.m_fLodSizeScale))
    , m_vGrowAxes(bFacing ? ZelVector3(1.0f, 1.0f, 1.0f)
                          : ZelVector3(settings.m_afGrowScale[0], settings.m_afGrowScale[1], settings.m_afGrowScale[2]))
    , m_fGrowPoint(bFacing ? 0.0f : settings.m_fGrowPoint)
{
}

float LeafLodMotion::LevelFraction(size_t i, size_t n)
{
    // The test avoids 0 / 0 for a single level; four levels give 0, 1/3, 2/3 and 1.
    return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}

void LeafLodMotion::Apply(std::vector<LeafLod>& lods) const
{
    const size_t n = lods.size();
    if (n == 0)
        return;
    const NodeSkin* pFirst = lods[0].pSkin.get();
    const bool bFirstHasVertices = pFirst != nullptr && pFirst->GetVertexCount() > 0;
    const ZelVector3 vCentroid = n > 1 && bFirstHasVertices ? Centroid(*pFirst) : ZelVector3();
    // Presence is read from the flag alone, so a level without a skin still counts here.
    const size_t nPresent =
        static_cast<size_t>(std::count_if(lods.begin(), lods.end(), [](const LeafLod& lod) { return !IsAbsent(lod); }));
    const bool bEverywhere = nPresent == n;

    for (size_t i = 0; i < n; ++i)
    {
        LeafLod& lod = lods[i];
        if (IsAbsent(lod) || !lod.pSkin)
            continue;
        const float t0 = LevelFraction(i, n);
        // This equals the next level's t0, so a growing leaf ends one blend where the next level
        // starts: three levels run 0 to 0.5, 0.5 to 1 and 1 to 1.
        const float t1 = n > 1 ? std::min(static_cast<float>(i + 1) / static_cast<float>(n - 1), 1.0f) : 1.0f;
        const bool bCollapse = !bFirstHasVertices || (i + 1 < n && IsAbsent(lods[i + 1]));
        NodeSkinVertex* pVertices = lod.pSkin->GetVertices();
        for (uint32_t v = 0; v < lod.pSkin->GetVertexCount(); ++v)
        {
            NodeSkinVertex& vertex = pVertices[v];
            if (bCollapse)
                Collapse(vCentroid, vertex);
            else if (bEverywhere)
                Grow(vCentroid, vertex, t0, t1);
            else
                std::copy(vertex.m_afPosition, vertex.m_afPosition + 3, vertex.m_afLodPosition);
        }
    }
}

void LeafLodMotion::Collapse(const ZelVector3& vCentroid, NodeSkinVertex& vertex) const
{
    // The line through the anchor and the centroid; the up axis when the
    // centroid sits on the anchor (or too close to it to divide by).
    ZelVector3 vLine = vCentroid;
    if (!(Dot(vLine, vLine) > 0.0f))
        vLine = ZelVector3(0.0f, 1.0f, 0.0f);
    // A collapse point of 0 is the anchor, 0.5 the centroid. With centroid (0, 2, 0) and both
    // settings at 0.5, vertex (1, 3, 0) projects to (0, 3, 0) and ends at (0, 2.5, 0).
    const ZelVector3 vTarget = 2.0f * m_fCollapsePoint * vCentroid;
    const ZelVector3 vPosition = ZelVector3::Load(vertex.m_afPosition);
    const ZelVector3 vOnLine = (Dot(vPosition, vLine) / Dot(vLine, vLine)) * vLine;
    (vTarget + (vOnLine - vTarget) * m_fCollapseLine).Store(vertex.m_afLodPosition);
}

void LeafLodMotion::Grow(const ZelVector3& vCentroid, NodeSkinVertex& vertex, float t0, float t1) const
{
    const ZelVector3 vGrowPoint = 2.0f * m_fGrowPoint * vCentroid;
    const ZelVector3 vPosition = ZelVector3::Load(vertex.m_afPosition);
    // A displacement, not a position: (scale - 1) x (position - grow point), so a scale of 1 moves
    // nothing.
    const ZelVector3 vGrown = vGrowPoint + (vPosition - vGrowPoint) * m_fSizeScale - vPosition;
    const ZelVector3 vDelta(vGrown.x * m_vGrowAxes.x, vGrown.y * m_vGrowAxes.y, vGrown.z * m_vGrowAxes.z);
    (vPosition + vDelta * t0).Store(vertex.m_afPosition);
    (vPosition + vDelta * t1).Store(vertex.m_afLodPosition);
}
