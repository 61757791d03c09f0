#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <vector>

class COctreeNode;
class NodeSkin;
struct NodeSkinVertex;
struct NodeSkinVertexExtra;
struct OctreeRayHit;
struct RaySlopes;

// Octree over the triangles of one node skin, for ray casts and closest-point
// queries on dense geometry. The skin builds it (construction, Insert for
// every triangle, CollectLeaves) and owns it; it refers to the skin's index
// list and vertices and must be rebuilt when they change.
//
// Cells split into eight when they hold more than 100 triangles, down to
// depth 3; a triangle sits in every leaf it overlaps.
class COctree
{
public:
    static constexpr int kMaxDepth = 3;
    static constexpr std::size_t kSplitThreshold = 100;

    COctree(const NodeSkin* pSkin, const ZelBox& box);
    virtual ~COctree();
    COctree(const COctree&) = delete;
    COctree& operator=(const COctree&) = delete;

    // Inserts the triangle whose first index is uiFirst; false when a cell
    // found no memory for it.
    bool Insert(std::uint32_t uiFirst);
    // Rebuilds the list of leaves holding triangles, depth first.
    void CollectLeaves();

    // Nearest hit at t >= 0 of the ray with a front face: the distance, the
    // hit vertex and extras blended from the triangle's vertices. False, with
    // the outputs untouched, when nothing is hit.
    bool IntersectRay(const ZelVector3& vOrigin, const ZelVector3& vDirection, NodeSkinVertex& vertex,
                      NodeSkinVertexExtra& extra, float& fDistance);
    // Appends one record per hit at t >= 0 and per leaf holding the triangle.
    void IntersectRayAll(const ZelVector3& vOrigin, const ZelVector3& vDirection, std::vector<OctreeRayHit>& vHits);
    // First index of the triangle nearest to the point among those it is not
    // behind, or -1. Uses the skin's plane cache; the point and the closest
    // point are in stored (not anchored) coordinates. The distance is
    // sqrt(FLT_MAX) when leaves exist but nothing qualifies; without leaves
    // the outputs are untouched.
    std::int64_t ClosestPoint(const ZelVector3& vPoint, ZelVector3& vClosest, float& fDistance) const;

    const COctreeNode* GetRoot() const { return m_pRoot; }
    const std::vector<COctreeNode*>& GetLeaves() const { return m_vLeaves; }
    std::uint64_t GetLeafCount() const { return m_ulLeafCount; }
    // Origin and direction of the latest ray query (of any thread).
    std::array<float, 6> GetLastRay() const;

private:
    struct LeafEntry
    {
        float m_fKey; // entry distance of a ray, or squared distance of a point
        const COctreeNode* m_pLeaf;
    };

    void CollectLeaves(COctreeNode* pNode);
    void CollectRayLeaves(const RaySlopes& ray, const COctreeNode* pNode, std::vector<LeafEntry>& vLeaves) const;
    void StoreLastRay(const ZelVector3& vOrigin, const ZelVector3& vDirection);
    static void SortNearestFirst(std::vector<LeafEntry>& vLeaves);

    // Ray queries run on many threads at once: each value is stored on its
    // own, so a reader racing a query may see a mix of two rays, never a torn float.
    std::atomic<float> m_afLastRay[6];
    const NodeSkin* m_pSkin;
    COctreeNode* m_pRoot;
    std::vector<COctreeNode*> m_vLeaves;
    std::uint64_t m_ulLeafCount;
};
