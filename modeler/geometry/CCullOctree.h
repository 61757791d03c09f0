#pragma once

#include "ZelBox.h"

#include <cstddef>

class CCullOctreeNode;
struct CullItem;

// Thins out crowded point-like items: spreads them over cells (an item enters
// every cell its sphere touches) so that the pairwise closeness test runs
// within small groups, then marks one of every two items that lie too close.
// The items belong to the caller and must outlive the octree's use of them.
class CCullOctree
{
public:
    static constexpr int kMaxDepth = 3;
    static constexpr std::size_t kMaxItems = 500;

    explicit CCullOctree(const ZelBox& box);
    virtual ~CCullOctree();
    CCullOctree(const CCullOctree&) = delete;
    CCullOctree& operator=(const CCullOctree&) = delete;

    void Insert(CullItem* pItem, int nDepth);
    // Marks items culled, leaf by leaf: of two items within the first one's
    // radius on every axis, the first when its size exceeds its ratio's share
    // of both sizes, else the second, unless the one chosen has keep set.
    void CullCloseItems();

    const CCullOctreeNode* GetRoot() const { return m_pRoot; }

private:
    CCullOctreeNode* m_pRoot;
};
