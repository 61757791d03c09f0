// Geometric queries and whole-skin edits of NodeSkin: ray casts, closest
// points, bounds and area, winding fixes, doubling and shifting, and the link
// to the skin's triangle octree.

#include "node/NodeSkin.h"

#include "geometry/GeometricTests.h"
#include "geometry/OctreeRayHit.h"
#include "node/COctree.h"

#include "HostConsole.h"
#include "ZelVector2.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
bool HasNaN(const float* p)
{
    return std::isnan(p[0]) || std::isnan(p[1]) || std::isnan(p[2]);
}

// Corners and extents finite; the empty box (FLT_MAX, -FLT_MAX) is not.
bool IsFiniteBox(const ZelBox& box)
{
    // The three extents are tested as well as the corners because finite corners can still
    // overflow when subtracted: -3e38 and 3e38 lie 6e38 apart, above FLT_MAX (about 3.4e38).
    const float af[9] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z, box.m_vMax.x, box.m_vMax.y, box.m_vMax.z,
                         box.m_vMax.x - box.m_vMin.x, box.m_vMax.y - box.m_vMin.y, box.m_vMax.z - box.m_vMin.z};
    return std::all_of(af, af + 9, [](float f) { return std::isfinite(f); });
}

// Weighted sums w0 a + w1 b + w2 c of the corners' packed attributes.
void Blend3(const float* a, const float* b, const float* c, float w0, float w1, float w2, float* pOut)
{
    (w0 * ZelVector3::Load(a) + w1 * ZelVector3::Load(b) + w2 * ZelVector3::Load(c)).Store(pOut);
}

void Blend2(const float* a, const float* b, const float* c, float w0, float w1, float w2, float* pOut)
{
    (w0 * ZelVector2::Load(a) + w1 * ZelVector2::Load(b) + w2 * ZelVector2::Load(c)).Store(pOut);
}
} // namespace

// Defined where COctree.h makes the type complete: deleting through a pointer to an incomplete
// type would not run its destructor.
void NodeSkin::OctreeDeleter::operator()(COctree* pOctree) const
{
    delete pOctree;
}

// --- triangle access -------------------------------------------------------------

bool NodeSkin::GetTriangleCorners(std::uint32_t uiFirst, bool bWithAnchor, float afCorners[9]) const
{
    // The sum is widened to 64 bits so that it can't wrap: in 32 bits a uiFirst of 4294967294 plus
    // 3 gives 1 and would pass as in range.
    if (m_puiIndices == nullptr || static_cast<std::uint64_t>(uiFirst) + 3 > m_uiNumIndices)
        return false;
    for (int k = 0; k < 3; ++k)
    {
        const std::uint32_t uiVertex = m_puiIndices[uiFirst + k];
        // On this exit the corners before the bad one are already written, so afCorners means
        // nothing after a false return; the loops over triangles skip such a triangle.
        if (uiVertex >= m_uiNumVertices)
            return false;
        const float* p = m_pVertices[uiVertex].m_afPosition;
        afCorners[3 * k] = p[0];
        afCorners[3 * k + 1] = p[1];
        afCorners[3 * k + 2] = p[2];
        if (bWithAnchor)
        {
            afCorners[3 * k] += m_vAnchor.x;
            afCorners[3 * k + 1] += m_vAnchor.y;
            afCorners[3 * k + 2] += m_vAnchor.z;
        }
    }
    return true;
}

// Blends the three corners with barycentric weights: fU belongs to the second corner, fV to the
// third and the rest to the first. With fU 0.25 and fV 0.5 the first corner weighs 0.25. Blended
// normals, tangents and binormals are not brought back to unit length. Members not blended here,
// such as the LOD position and the bone id, keep what the caller had in them, and a triangle with
// a bad index leaves both outputs untouched.
void NodeSkin::InterpolateTriangle(std::uint32_t uiFirst, float fU, float fV, bool bWithAnchor, NodeSkinVertex& vertex,
                                   NodeSkinVertexExtra& extra) const
{
    float afCorners[9];
    if (!GetTriangleCorners(uiFirst, bWithAnchor, afCorners))
        return;
    const float w0 = 1.0f - fU - fV;
    const NodeSkinVertex& a = m_pVertices[m_puiIndices[uiFirst]];
    const NodeSkinVertex& b = m_pVertices[m_puiIndices[uiFirst + 1]];
    const NodeSkinVertex& c = m_pVertices[m_puiIndices[uiFirst + 2]];
    Blend3(afCorners, afCorners + 3, afCorners + 6, w0, fU, fV, vertex.m_afPosition);
    Blend2(a.m_afTexCoord, b.m_afTexCoord, c.m_afTexCoord, w0, fU, fV, vertex.m_afTexCoord);
    Blend3(a.m_afTangent, b.m_afTangent, c.m_afTangent, w0, fU, fV, vertex.m_afTangent);
    Blend3(a.m_afBinormal, b.m_afBinormal, c.m_afBinormal, w0, fU, fV, vertex.m_afBinormal);
    Blend2(a.m_afDetailTexCoord, b.m_afDetailTexCoord, c.m_afDetailTexCoord, w0, fU, fV, vertex.m_afDetailTexCoord);
    Blend3(a.m_afNormal, b.m_afNormal, c.m_afNormal, w0, fU, fV, vertex.m_afNormal);
    // The wind extras: a weld copies them from the hit onto its base ring.
    Blend2(a.m_afWindNonBranch, b.m_afWindNonBranch, c.m_afWindNonBranch, w0, fU, fV, vertex.m_afWindNonBranch);
    vertex.m_fWindNonBranchZ = w0 * a.m_fWindNonBranchZ + fU * b.m_fWindNonBranchZ + fV * c.m_fWindNonBranchZ;

    // GetTriangleCorners has already checked these three indices against the vertex count; the
    // extras run parallel to the vertices, so the same indices serve here.
    const NodeSkinVertexExtra& ea = m_pExtras[m_puiIndices[uiFirst]];
    const NodeSkinVertexExtra& eb = m_pExtras[m_puiIndices[uiFirst + 1]];
    const NodeSkinVertexExtra& ec = m_pExtras[m_puiIndices[uiFirst + 2]];
    Blend2(ea.m_afDetailSource, eb.m_afDetailSource, ec.m_afDetailSource, w0, fU, fV, extra.m_afDetailSource);
    for (int k = 0; k < 4; ++k)
        extra.m_afAmbientOcclusion[k] = w0 * ea.m_afAmbientOcclusion[k] + fU * eb.m_afAmbientOcclusion[k] +
                                        fV * ec.m_afAmbientOcclusion[k];
    Blend2(ea.m_afBaseUSpan, eb.m_afBaseUSpan, ec.m_afBaseUSpan, w0, fU, fV, extra.m_afBaseUSpan);
    Blend2(ea.m_afDetailUSpan, eb.m_afDetailUSpan, ec.m_afDetailUSpan, w0, fU, fV, extra.m_afDetailUSpan);
}

// --- edits -------------------------------------------------------------------------

void NodeSkin::FlipWinding()
{
    // Swapping the last two corners reverses the turn and keeps the first corner in place. One or
    // two indices left over at the end are ignored.
    for (std::uint32_t i = 0; i + 2 < m_uiNumIndices; i += 3)
        std::swap(m_puiIndices[i + 1], m_puiIndices[i + 2]);
    // A quad is reversed by swapping its second and fourth corners: 0 1 2 3 becomes 0 3 2 1, which
    // still walks round the outline. Swapping neighbours would make it cross itself.
    for (std::uint32_t i = 0; i + 3 < m_uiNumQuadIndices; i += 4)
        std::swap(m_puiQuadIndices[i + 1], m_puiQuadIndices[i + 3]);
}

// Normals and winding are turned together so that they go on agreeing; doing one alone would leave
// each face at odds with its normals. Tangents and binormals stay as they are. Without triangle
// indices nothing changes, not even the normals.
void NodeSkin::Invert()
{
    if (m_uiNumVertices == 0 || m_uiNumIndices == 0)
        return;
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
        for (float& f : m_pVertices[i].m_afNormal)
            f = -f;
    FlipWinding();
}

// Trusts the vertex normals and turns each triangle whose geometric normal points more than 90
// degrees away from their sum. Quad indices are not looked at.
void NodeSkin::FixWindingByNormals()
{
    constexpr float kDegreesPerRadian = 57.295776f;
    for (std::uint32_t i = 0; i + 2 < m_uiNumIndices; i += 3)
    {
        float afCorners[9];
        // The anchor is left out because a shift common to all three corners cancels in the edge
        // vectors.
        if (!GetTriangleCorners(i, false, afCorners))
            continue;
        const ZelVector3 a = ZelVector3::Load(afCorners);
        const ZelVector3 face = Normalised(Cross(ZelVector3::Load(afCorners + 3) - a, ZelVector3::Load(afCorners + 6) - a));
        const ZelVector3 vertex = Normalised(ZelVector3::Load(m_pVertices[m_puiIndices[i]].m_afNormal) +
                                             ZelVector3::Load(m_pVertices[m_puiIndices[i + 1]].m_afNormal) +
                                             ZelVector3::Load(m_pVertices[m_puiIndices[i + 2]].m_afNormal));
        const float fFace = Length(face);
        const float fVertex = Length(vertex);
        // A triangle without area, or one whose vertex normals cancel out, gives no direction to
        // compare; its winding is kept and the division below never sees a zero.
        if (fFace == 0.0f || fVertex == 0.0f)
            continue;
        const float c = Dot(face, vertex) / (fFace * fVertex);
        // Rounding can push c slightly outside [-1, 1], where acos returns NaN and the angle test
        // would fail, so both ends are decided before acos is called. A c of -0.5 is 120 degrees
        // and swaps; 0.5 is 60 degrees and stays.
        if (c < 1.0f && (c <= -1.0f || std::acos(c) * kDegreesPerRadian > 90.0f))
            std::swap(m_puiIndices[i + 1], m_puiIndices[i + 2]);
    }
}

// Appends a back side: vertex i gets a twin at n + i with its normal negated, and each triangle
// and quad gets a reversed copy that refers to the twins. The front side keeps its old numbers, so
// indices into it stay valid.
void NodeSkin::MakeDoubleSided(HostConsole& console)
{
    const std::uint32_t n = m_uiNumVertices;
    const std::uint32_t m = m_uiNumIndices;
    const std::uint32_t q = m_puiQuadIndices != nullptr ? m_uiNumQuadIndices : 0;
    if (n == 0 || m == 0)
        return;
    // Half the 32-bit range, so that the doubled counts, and the indices shifted by n, still fit
    // in 32 bits.
    const std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max() / 2;
    if (n > kMax || m > kMax || q > kMax)
    {
        ZelPrintf(&console, "<error>[INTERNAL ERROR] Skin too large to be made double-sided.\n");
        return;
    }

    // Resizing does not keep contents, so everything is copied out first.
    const std::vector<NodeSkinVertex> vVertices(m_pVertices, m_pVertices + n);
    const std::vector<NodeSkinVertexExtra> vExtras(m_pExtras, m_pExtras + n);
    const std::vector<std::uint32_t> vIndices(m_puiIndices, m_puiIndices + m);
    std::vector<std::uint32_t> vQuads;
    if (q > 0)
        vQuads.assign(m_puiQuadIndices, m_puiQuadIndices + q);

    // The vertices grow before any index is written, so an index to a back vertex is stored only
    // once that vertex exists.
    if (!ResizeVertices(2 * n))
    {
        // Put the single-sided skin back as it was.
        if (ResizeVertices(n))
        {
            std::memcpy(m_pVertices, vVertices.data(), sizeof(NodeSkinVertex) * n);
            std::memcpy(m_pExtras, vExtras.data(), sizeof(NodeSkinVertexExtra) * n);
        }
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i)
    {
        m_pVertices[i] = vVertices[i];
        m_pExtras[i] = vExtras[i];
        NodeSkinVertex& back = m_pVertices[n + i];
        back = vVertices[i];
        for (float& f : back.m_afNormal)
            f = -f;
        m_pExtras[n + i] = vExtras[i];
    }

    if (ResizeIndices(2 * m))
    {
        std::memcpy(m_puiIndices, vIndices.data(), 4 * static_cast<std::size_t>(m));
        for (std::uint32_t i = 0; i + 2 < m; i += 3)
        {
            // The back triangle swaps its last two corners: with n = 100, triangle 4 5 6 gains the
            // copy 104 106 105.
            m_puiIndices[m + i] = vIndices[i] + n;
            m_puiIndices[m + i + 1] = vIndices[i + 2] + n;
            m_puiIndices[m + i + 2] = vIndices[i + 1] + n;
        }
    }
    if (q > 0 && ResizeQuadIndices(2 * q))
    {
        std::memcpy(m_puiQuadIndices, vQuads.data(), 4 * static_cast<std::size_t>(q));
        for (std::uint32_t i = 0; i + 3 < q; i += 4)
        {
            // For quads the second and fourth corners trade places: with n = 100, quad 0 1 2 3
            // gains 100 103 102 101.
            m_puiQuadIndices[q + i] = vQuads[i] + n;
            m_puiQuadIndices[q + i + 1] = vQuads[i + 3] + n;
            m_puiQuadIndices[q + i + 2] = vQuads[i + 2] + n;
            m_puiQuadIndices[q + i + 3] = vQuads[i + 1] + n;
        }
    }
}

// Moves the skin so that vPoint becomes its origin: the point is subtracted, not added, and a
// vertex at x = 5 with a vPoint x of 2 ends at 3. The LOD positions move along, or a blend towards
// them would drift. The anchor is not changed.
void NodeSkin::Translate(const ZelVector3& vPoint)
{
    if (LengthSquared(vPoint) == 0.0f)
        return;
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
    {
        NodeSkinVertex& v = m_pVertices[i];
        (ZelVector3::Load(v.m_afPosition) - vPoint).Store(v.m_afPosition);
        (ZelVector3::Load(v.m_afLodPosition) - vPoint).Store(v.m_afLodPosition);
    }
}

// Overwrites the second detail texture coordinate of each vertex with the distance to the nearest
// of the points. The cost is vertices times points; comparing squares leaves one square root per
// vertex.
void NodeSkin::StoreNearestPointDistance(const std::vector<ZelVector3>& vPoints)
{
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
    {
        const ZelVector3 position = ZelVector3::Load(m_pVertices[i].m_afPosition);
        float fBest = FLT_MAX;
        for (const ZelVector3& point : vPoints)
            fBest = std::min(fBest, DistanceSquared(position, point));
        // Without points the result is FLT_MAX itself; the root of the untouched start value would
        // give only about 1.8e19.
        m_pVertices[i].m_afDetailTexCoord[1] = vPoints.empty() ? FLT_MAX : std::sqrt(fBest);
    }
}

// --- queries -----------------------------------------------------------------------

void NodeSkin::ExpandBounds(ZelBox& box) const
{
    // Walks the triangle indices and not the vertex array, so a vertex that no triangle uses does
    // not widen the box. The box is grown and never reset, which lets a caller gather several
    // skins in one. Relative positions get the anchor added first.
    const bool bRelative = IsRelative();
    for (std::uint32_t i = 0; i < m_uiNumIndices; ++i)
    {
        const std::uint32_t uiVertex = m_puiIndices[i];
        if (uiVertex >= m_uiNumVertices)
            continue;
        const float* p = m_pVertices[uiVertex].m_afPosition;
        if (HasNaN(p))
            continue;
        ZelVector3 point = ZelVector3::Load(p);
        if (bRelative)
            point += m_vAnchor;
        box.GrowToContain(point);
    }
}

// The centre is the mean of the vertices and the radius reaches the farthest one, so the sphere
// holds them all but need not be the smallest. Vertices at x = 0, 0 and 3 give centre 1 and radius
// 2, where 1.5 would do. Unlike ExpandBounds this counts vertices that no triangle uses. An empty
// skin gives four zeroes.
float NodeSkin::GetBoundingSphere(float afSphere[4]) const
{
    afSphere[0] = afSphere[1] = afSphere[2] = afSphere[3] = 0.0f;
    if (m_uiNumVertices == 0)
        return 0.0f;
    const float afOffset[3] = {IsRelative() ? m_vAnchor.x : 0.0f, IsRelative() ? m_vAnchor.y : 0.0f,
                               IsRelative() ? m_vAnchor.z : 0.0f};
    // Summed in double: a float total over many vertices would grow until small coordinates no
    // longer changed it.
    double adSum[3] = {0.0, 0.0, 0.0};
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
        for (int k = 0; k < 3; ++k)
            adSum[k] += static_cast<double>(m_pVertices[i].m_afPosition[k] + afOffset[k]);
    float afCentre[3];
    for (int k = 0; k < 3; ++k)
        afCentre[k] = static_cast<float>(adSum[k] / m_uiNumVertices);
    const ZelVector3 centre = ZelVector3::Load(afCentre);
    const ZelVector3 offset = ZelVector3::Load(afOffset);

    float fRadius2 = 0.0f;
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
        fRadius2 = std::max(fRadius2, DistanceSquared(ZelVector3::Load(m_pVertices[i].m_afPosition) + offset, centre));
    centre.Store(afSphere);
    afSphere[3] = std::sqrt(fRadius2);
    return afSphere[3];
}

// Adds up half the length of each triangle's edge cross product: legs of 3 and 4 give a cross
// length of 12 and an area of 6. The anchor is left out since a shift changes no area. Quad
// indices are not added.
float NodeSkin::GetSurfaceArea() const
{
    double dArea = 0.0;
    float afCorners[9];
    for (std::uint32_t i = 0; i + 2 < m_uiNumIndices; i += 3)
    {
        if (!GetTriangleCorners(i, false, afCorners))
            continue;
        const ZelVector3 b = ZelVector3::Load(afCorners + 3);
        const ZelVector3 n = Cross(ZelVector3::Load(afCorners) - b, ZelVector3::Load(afCorners + 6) - b);
        dArea += 0.5 * std::sqrt(static_cast<double>(LengthSquared(n)));
    }
    return static_cast<float>(dArea);
}

// Tests the triangles one by one from uiFirstIndex on and keeps the nearest hit. Only the winner
// is interpolated, after the loop. On a miss vertex, extra and fDistance keep their old values.
bool NodeSkin::RayCast(const ZelVector3& vOrigin, const ZelVector3& vDirection, NodeSkinVertex& vertex,
                       NodeSkinVertexExtra& extra, float& fDistance, float fMaxDistance, std::uint32_t uiFirstIndex,
                       bool bAnchored, bool bStopEarly, float fFacingLimit) const
{
    const float o[3] = {vOrigin.x, vOrigin.y, vOrigin.z};
    const float d[3] = {vDirection.x, vDirection.y, vDirection.z};
    bool bHit = false;
    float fBest = FLT_MAX, fBestU = 0.0f, fBestV = 0.0f;
    std::uint32_t uiBest = 0;
    float afCorners[9];
    // A first index inside a triangle starts at that triangle.
    for (std::uint64_t i = uiFirstIndex - uiFirstIndex % 3; i + 3 <= m_uiNumIndices; i += 3)
    {
        const std::uint32_t uiTri = static_cast<std::uint32_t>(i);
        if (!GetTriangleCorners(uiTri, bAnchored, afCorners))
            continue;
        float t, u, v;
        if (!IntersectRayTriangle(o, d, afCorners, afCorners + 3, afCorners + 6, t, u, v))
            continue;
        // Written as a negated condition so that a NaN distance is rejected too. Of two equal
        // distances the earlier triangle wins.
        if (!(t >= 0.0f && t < fBest))
            continue;
        // A limit of 1 or more turns the facing test off. Below that the averaged normal must
        // point against the ray far enough: a ray along (0, 0, -1) on a normal of (0, 0, 1) gives
        // -1 and passes a limit of 0, while the same ray from behind gives 1 and is refused. The
        // dot product scales with vDirection, so the limit is a cosine only for a unit direction.
        if (fFacingLimit < 1.0f)
        {
            const float* n0 = m_pVertices[m_puiIndices[uiTri]].m_afNormal;
            const float* n1 = m_pVertices[m_puiIndices[uiTri + 1]].m_afNormal;
            const float* n2 = m_pVertices[m_puiIndices[uiTri + 2]].m_afNormal;
            const ZelVector3 n =
                Normalised((ZelVector3::Load(n0) + ZelVector3::Load(n1) + ZelVector3::Load(n2)) / 3.0f);
            if (!(Dot(n, vDirection) < fFacingLimit))
                continue;
        }
        bHit = true;
        fBest = t;
        fBestU = u;
        fBestV = v;
        uiBest = uiTri;
        // fMaxDistance is no range limit: it only decides whether a hit is near enough to end the
        // search early. Farther hits are still kept and returned, and without bStopEarly it has no
        // effect.
        if (bStopEarly && t < fMaxDistance)
            break;
    }
    if (!bHit)
        return false;
    fDistance = fBest;
    InterpolateTriangle(uiBest, fBestU, fBestV, bAnchored, vertex, extra);
    return true;
}

bool NodeSkin::RayCastOctree(const ZelVector3& vOrigin, const ZelVector3& vDirection, NodeSkinVertex& vertex,
                             NodeSkinVertexExtra& extra, float& fDistance) const
{
    // Without an octree the answer is false, the same as for a miss; there is no fallback to the
    // linear RayCast.
    if (!m_pOctree)
        return false;
    return m_pOctree->IntersectRay(vOrigin, vDirection, vertex, extra, fDistance);
}

// For callers that need only the distance: the interpolated vertex is thrown away. It depends on
// the octree just as RayCastOctree does.
bool NodeSkin::IntersectSegment(const ZelVector3& vOrigin, const ZelVector3& vDirection, float& fDistance) const
{
    NodeSkinVertex vertex;
    NodeSkinVertexExtra extra;
    return RayCastOctree(vOrigin, vDirection, vertex, extra, fDistance);
}

void NodeSkin::RayCastAll(const ZelVector3& vOrigin, const ZelVector3& vDirection, std::vector<OctreeRayHit>& vHits) const
{
    // Without an octree vHits is left as the caller passed it, so earlier entries remain.
    if (m_pOctree)
        m_pOctree->IntersectRayAll(vOrigin, vDirection, vHits);
}

// Returns the position of the triangle's first index (3 times the triangle number), or -1 when
// none qualifies. The linear scan uses the stored positions without the anchor, so vPoint must be
// given in that same space.
std::int64_t NodeSkin::FindClosestPoint(HostConsole& console, const ZelVector3& vPoint, ZelVector3& vClosest,
                                        float& fDistance) const
{
    // The plane cache must describe the current triangles; a missing or stale
    // one would be read past its end.
    if (!m_pPlaneCache || m_pPlaneCache->size() != GetTriangleCount())
    {
        ZelPrintf(&console, "<error>[INTERNAL ERROR] Closest point asked of a skin without a current plane cache.\n");
        return -1;
    }
    if (m_pOctree)
        return m_pOctree->ClosestPoint(vPoint, vClosest, fDistance);

    const float p[3] = {vPoint.x, vPoint.y, vPoint.z};
    float fBest = FLT_MAX;
    std::int64_t nResult = -1;
    float afCorners[9], afCandidate[3];
    for (std::uint32_t t = 0; t < GetTriangleCount(); ++t)
    {
        const std::uint32_t i = 3 * t;
        if (!GetTriangleCorners(i, false, afCorners))
            continue;
        const TrianglePlane& plane = (*m_pPlaneCache)[t];
        // For a triangle in the plane z = 0 with normal (0, 0, 1) and a point at z = -2, the
        // vector to the corner has z = 2 and the dot product is positive: skipped.
        if (Dot(ZelVector3::Load(afCorners) - vPoint, ZelVector3::Load(plane.m_afNormal)) > 0.0f)
            continue; // the point lies behind the triangle
        // No point of a triangle is nearer than its plane, so a plane too far away spares the
        // exact test: with a best squared distance of 4, a plane 3 away (9 squared) is skipped.
        const float fPlane = Dot(ZelVector3::Load(plane.m_afPlane), vPoint) + plane.m_afPlane[3];
        if (fBest < fPlane * fPlane)
            continue;
        ClosestPointOnTriangle(afCorners, afCorners + 3, afCorners + 6, plane.m_afEdge1, plane.m_afEdge2, p,
                               afCandidate);
        const ZelVector3 candidate = ZelVector3::Load(afCandidate);
        const float fDistance2 = DistanceSquared(candidate, vPoint);
        if (fDistance2 < fBest)
        {
            fBest = fDistance2;
            vClosest = candidate;
            nResult = i;
        }
    }
    // When no triangle qualified this is the root of FLT_MAX and vClosest is untouched, so check
    // the result for -1 before using either.
    fDistance = std::sqrt(fBest);
    return nResult;
}

// The old tree goes first, so a refused box leaves the skin without an octree and the octree
// queries then report no hits.
bool NodeSkin::BuildOctree(HostConsole& console, const ZelBox& box)
{
    m_pOctree.reset();
    if (!IsFiniteBox(box))
    {
        ZelPrintf(&console, "<error>[INTERNAL ERROR] Octree asked over an empty or infinite box.\n");
        return false;
    }
    m_pOctree.reset(new COctree(this, box));
    bool bStored = true;
    // Triangles are filed under the position of their first index. The &= evaluates Insert even
    // after a failure, so one full cell does not keep later triangles out.
    for (std::uint32_t i = 0; i + 2 < m_uiNumIndices; i += 3)
        bStored &= m_pOctree->Insert(i);
    // A cell without memory keeps what it holds, so the tree still answers.
    if (!bStored)
        ZelPrintf(&console, "<error>[INTERNAL ERROR] Out of memory for an octree cell.\n");
    m_pOctree->CollectLeaves();
    // True even when some triangles found no room; that case shows only in the console message.
    return true;
}
