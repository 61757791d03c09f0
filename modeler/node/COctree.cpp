/*
 * Sorts a skin's triangles into nested boxes and answers ray and closest-point queries by visiting
 * only cells that can matter. The tree keeps first indices, and corner positions are fetched from
 * the skin at query time. Ray queries walk down from the root, while ClosestPoint scans the flat
 * leaf list and finds nothing until CollectLeaves has run. Both gather candidate leaves with a
 * distance key, and the nearest-result queries sort them so that the scan can stop early. The last
 * ray is the only member a query writes.
 */
#include "node/COctree.h"

#include "geometry/GeometricTests.h"
#include "geometry/OctreeRayHit.h"
#include "geometry/RaySlopes.h"
#include "node/COctreeNode.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

COctree::COctree(const NodeSkin* pSkin, const ZelBox& box)
    : m_afLastRay{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}
    , m_pSkin(pSkin)
    , m_pRoot(nullptr)
    , m_ulLeafCount(0)
{
    const float afA[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float afB[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    const ZelBox root = BoxFromCorners(afA, afB);
    // Centre and half size come from the same root box, so the three describe one cell. An axis
    // from -2 to 6 gives centre 2 and half size 4.
    const float afCentre[3] = {(root.m_vMin.x + root.m_vMax.x) / 2.0f, (root.m_vMin.y + root.m_vMax.y) / 2.0f,
                               (root.m_vMin.z + root.m_vMax.z) / 2.0f};
    const float afHalf[3] = {(root.m_vMax.x - root.m_vMin.x) / 2.0f, (root.m_vMax.y - root.m_vMin.y) / 2.0f,
                             (root.m_vMax.z - root.m_vMin.z) / 2.0f};
    m_pRoot = new COctreeNode(nullptr, pSkin, afCentre, afHalf, root, kSplitThreshold);
}

COctree::~COctree()
{
    // The pointers in m_vLeaves are borrowed from this tree, so the root is the only thing to
    // delete.
    delete m_pRoot;
}

bool COctree::Insert(std::uint32_t uiFirst)
{
    float afCorners[9];
    // A missing skin, or a triangle whose corners the skin cannot give, counts as success, because
    // false is reserved for a cell that ran out of memory.
    if (m_pSkin == nullptr || !m_pSkin->GetTriangleCorners(uiFirst, m_pSkin->IsRelative(), afCorners))
        return true;
    return m_pRoot->Insert(uiFirst, afCorners, 0, kMaxDepth, kSplitThreshold);
}

void COctree::CollectLeaves()
{
    // A later Insert can split a listed leaf, so this has to run after the last one.
    m_vLeaves.clear();
    CollectLeaves(m_pRoot);
    m_ulLeafCount = m_vLeaves.size();
}

void COctree::CollectLeaves(COctreeNode* pNode)
{
    if (pNode->HasChildren())
    {
        // A cell with children must have all eight, since each pointer is followed without a null
        // check.
        for (int k = 0; k < 8; ++k)
            CollectLeaves(pNode->GetChild(k));
    }
    else if (!pNode->GetTriangles().empty())
    {
        m_vLeaves.push_back(pNode);
    }
}

void COctree::CollectRayLeaves(const RaySlopes& ray, const COctreeNode* pNode, std::vector<LeafEntry>& vLeaves) const
{
    // A missed box drops the whole branch, as the cells below it lie inside it.
    float fEntry = 0.0f;
    if (!IntersectRaySlopes(ray, pNode->GetBox(), fEntry))
        return;
    if (pNode->HasChildren())
    {
        for (int k = 0; k < 8; ++k)
            CollectRayLeaves(ray, pNode->GetChild(k), vLeaves);
    }
    else if (!pNode->GetTriangles().empty())
    {
        vLeaves.push_back({fEntry, pNode});
    }
}

void COctree::SortNearestFirst(std::vector<LeafEntry>& vLeaves)
{
    // NaN keys (degenerate rays) go last, so the order stays a strict one.
    std::stable_sort(vLeaves.begin(), vLeaves.end(), [](const LeafEntry& a, const LeafEntry& b) {
        // Only the comparison replaces NaN; the stored key stays NaN. Keys 2, NaN, 1 sort to 1, 2,
        // NaN, and equal keys keep their depth-first order.
        const float fA = std::isnan(a.m_fKey) ? HUGE_VALF : a.m_fKey;
        const float fB = std::isnan(b.m_fKey) ? HUGE_VALF : b.m_fKey;
        return fA < fB;
    });
}

void COctree::StoreLastRay(const ZelVector3& vOrigin, const ZelVector3& vDirection)
{
    const float afRay[6] = {vOrigin.x, vOrigin.y, vOrigin.z, vDirection.x, vDirection.y, vDirection.z};
    // Relaxed order is enough because no other data is published through these values.
    for (int i = 0; i < 6; ++i)
        m_afLastRay[i].store(afRay[i], std::memory_order_relaxed);
}

std::array<float, 6> COctree::GetLastRay() const
{
    std::array<float, 6> afRay;
    for (int i = 0; i < 6; ++i)
        afRay[static_cast<size_t>(i)] = m_afLastRay[i].load(std::memory_order_relaxed);
    return afRay;
}

bool COctree::IntersectRay(const ZelVector3& vOrigin, const ZelVector3& vDirection, NodeSkinVertex& vertex,
                           NodeSkinVertexExtra& extra, float& fDistance)
{
    StoreLastRay(vOrigin, vDirection);
    // Queries run on many threads at once: each works on its own copy of the
    // ray, never on the stored one another thread may be writing.
    const float afRay[6] = {vOrigin.x, vOrigin.y, vOrigin.z, vDirection.x, vDirection.y, vDirection.z};
    if (m_pSkin == nullptr)
        return false;
    const RaySlopes ray = MakeRaySlopes(afRay, afRay + 3);
    std::vector<LeafEntry> vLeaves;
    CollectRayLeaves(ray, m_pRoot, vLeaves);
    SortNearestFirst(vLeaves);

    // Corners are fetched with the same setting Insert used, so they lie in the coordinates of the
    // cells.
    const bool bRelative = m_pSkin->IsRelative();
    bool bHit = false;
    float fBestT = 0.0f, fBestU = 0.0f, fBestV = 0.0f;
    std::uint32_t uiBest = 0;
    float afCorners[9];
    // With a best hit at 5, a leaf entered at 4 is still searched and one entered at 6 ends the
    // loop. The negated test also stops at a NaN key once there is a hit.
    for (const LeafEntry& entry : vLeaves)
    {
        // A triangle of an earlier leaf may be hit outside that leaf, so a
        // later leaf can still hold a nearer hit while the ray enters it
        // before the best one found.
        if (bHit && !(entry.m_fKey <= fBestT))
            break;
        for (unsigned int uiFirst : entry.m_pLeaf->GetTriangles())
        {
            if (!m_pSkin->GetTriangleCorners(uiFirst, bRelative, afCorners))
                continue;
            float t, u, v;
            if (!IntersectRayTriangle(afRay, afRay + 3, afCorners, afCorners + 3, afCorners + 6, t, u, v))
                continue;
            // Hits behind the origin and NaN distances fail the first test. The strict comparison
            // keeps the first of equal hits, so meeting the same triangle again in another leaf
            // changes nothing.
            if (t >= 0.0f && (!bHit || t < fBestT))
            {
                bHit = true;
                fBestT = t;
                fBestU = u;
                fBestV = v;
                uiBest = uiFirst;
            }
        }
    }
    if (!bHit)
        return false;
    fDistance = fBestT;
    // Blending is left until the winner is known, so it runs once per query and the outputs stay
    // untouched on a miss.
    m_pSkin->InterpolateTriangle(uiBest, fBestU, fBestV, bRelative, vertex, extra);
    return true;
}

void COctree::IntersectRayAll(const ZelVector3& vOrigin, const ZelVector3& vDirection, std::vector<OctreeRayHit>& vHits)
{
    StoreLastRay(vOrigin, vDirection);
    // Queries run on many threads at once: each works on its own copy of the
    // ray, never on the stored one another thread may be writing.
    const float afRay[6] = {vOrigin.x, vOrigin.y, vOrigin.z, vDirection.x, vDirection.y, vDirection.z};
    if (m_pSkin == nullptr)
        return;
    // 6000 indices ask for room for 600 hits, and small skins for 100. With 950 hits in a capacity
    // of 1000, room for 100 more raises the capacity to 2000.
    const std::size_t uiRoom = std::max<std::size_t>(100, m_pSkin->GetIndexCount() / 10);
    // Callers gather the hits of many skins into one list: grow it by
    // doubling, not by the room of each call.
    if (vHits.size() + uiRoom > vHits.capacity())
        vHits.reserve(std::max(vHits.size() + uiRoom, 2 * vHits.capacity()));

    const RaySlopes ray = MakeRaySlopes(afRay, afRay + 3);
    std::vector<LeafEntry> vLeaves;
    // Every hit is wanted, so the leaves are not sorted and the records follow tree order, not
    // distance.
    CollectRayLeaves(ray, m_pRoot, vLeaves);

    const bool bRelative = m_pSkin->IsRelative();
    float afCorners[9], afStored[9], afPlane[4];
    for (const LeafEntry& entry : vLeaves)
    {
        for (unsigned int uiFirst : entry.m_pLeaf->GetTriangles())
        {
            if (!m_pSkin->GetTriangleCorners(uiFirst, bRelative, afCorners))
                continue;
            float t, u, v;
            if (!IntersectRayTriangle(afRay, afRay + 3, afCorners, afCorners + 3, afCorners + 6, t, u, v) ||
                !(t >= 0.0f))
                continue;
            OctreeRayHit hit;
            hit.m_uiFirstIndex = uiFirst;
            // The normal comes from the stored corners, but the position below blends the corners
            // the ray was tested against and so lies in the ray's coordinates. With u = 0.25 and v
            // = 0.5 the corners weigh 0.25, 0.25 and 0.5.
            m_pSkin->GetTriangleCorners(uiFirst, false, afStored);
            PlaneFromPoints(afStored, afStored + 3, afStored + 6, afPlane);
            hit.m_afNormal[0] = afPlane[0];
            hit.m_afNormal[1] = afPlane[1];
            hit.m_afNormal[2] = afPlane[2];
            ((1.0f - u - v) * ZelVector3::Load(afCorners) + u * ZelVector3::Load(afCorners + 3) +
             v * ZelVector3::Load(afCorners + 6))
                .Store(hit.m_afPosition);
            hit.m_fDistance = t;
            vHits.push_back(hit);
        }
    }
}

std::int64_t COctree::ClosestPoint(const ZelVector3& vPoint, ZelVector3& vClosest, float& fDistance) const
{
    if (m_vLeaves.empty() || m_pSkin == nullptr)
        return -1;
    // Without the plane cache the result is -1 as well, and both outputs keep their values.
    const std::vector<NodeSkin::TrianglePlane>* pPlanes = m_pSkin->GetPlaneCache();
    if (pPlanes == nullptr)
        return -1;

    const float p[3] = {vPoint.x, vPoint.y, vPoint.z};
    // The cells are laid out over anchored positions.
    float afCellPoint[3];
    (m_pSkin->IsRelative() ? vPoint + m_pSkin->GetAnchor() : vPoint).Store(afCellPoint);
    std::vector<LeafEntry> vLeaves;
    vLeaves.reserve(m_vLeaves.size());
    // The keys are squared distances, so they compare directly with fBest. Moving the point by the
    // anchor leaves them valid for the stored coordinates used below.
    for (const COctreeNode* pLeaf : m_vLeaves)
        vLeaves.push_back({PointBoxDistanceSquared(pLeaf->GetBox(), afCellPoint), pLeaf});
    SortNearestFirst(vLeaves);

    float fBest = FLT_MAX;
    std::int64_t nResult = -1;
    float afCorners[9], afCandidate[3];
    for (const LeafEntry& entry : vLeaves)
    {
        // With a best squared distance of 4, a leaf at 9 ends the search, while one at exactly 4
        // is still scanned.
        if (nResult >= 0 && entry.m_fKey > fBest)
            break;
        for (unsigned int uiFirst : entry.m_pLeaf->GetTriangles())
        {
            // Planes are kept per triangle and indices per corner: first index 12 belongs to plane
            // 4. Triangles beyond the end of the cache are skipped.
            const std::size_t uiTriangle = uiFirst / 3;
            if (uiTriangle >= pPlanes->size() || !m_pSkin->GetTriangleCorners(uiFirst, false, afCorners))
                continue;
            const NodeSkin::TrianglePlane& plane = (*pPlanes)[uiTriangle];
            if (Dot(ZelVector3::Load(afCorners) - vPoint, ZelVector3::Load(plane.m_afNormal)) > 0.0f)
                continue; // the point lies behind the triangle
            // The distance to the plane is never more than that to the triangle, given a unit
            // normal, so this rejects cheaply: d = 3 gives 9, which cannot beat a best of 4.
            const float d = Dot(ZelVector3::Load(plane.m_afPlane), vPoint) + plane.m_afPlane[3];
            if (d * d > fBest)
                continue;
            ClosestPointOnTriangle(afCorners, afCorners + 3, afCorners + 6, plane.m_afEdge1, plane.m_afEdge2, p,
                                   afCandidate);
            const ZelVector3 candidate = ZelVector3::Load(afCandidate);
            const float fDistance2 = DistanceSquared(candidate, vPoint);
            if (fDistance2 < fBest)
            {
                fBest = fDistance2;
                vClosest = candidate;
                nResult = uiFirst;
            }
        }
    }
    // fBest is squared, hence the root. When the result is -1, vClosest has not been written.
    fDistance = std::sqrt(fBest);
    return nResult;
}
