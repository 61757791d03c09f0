#pragma once

#include "ZelBox.h"

#include <cstddef>
#include <vector>

struct CullItem;

// A cell of the cull octree: eight owned children, or (a leaf) the items whose
// spheres touch it. Child k takes the upper half in x when k & 4 is set, in y
// when k & 2 is set and in z when k & 1 is set.
class CCullOctreeNode
{
public:
    CCullOctreeNode(CCullOctreeNode* pParent, const float afCentre[3], const float afHalf[3], const ZelBox& box,
                    std::size_t uiReserve);
    // Deletes the children; items belong to the caller.
    virtual ~CCullOctreeNode();
    CCullOctreeNode(const CCullOctreeNode&) = delete;
    CCullOctreeNode& operator=(const CCullOctreeNode&) = delete;

    // Inserts at depth nDepth; a leaf holding more than uiMaxItems items below
    // depth nMaxDepth splits into eight.
    void Insert(CullItem* pItem, int nDepth, int nMaxDepth, std::size_t uiMaxItems);
    // The pairwise proximity test of every leaf, depth first.
    void CullCloseItems();

    bool HasChildren() const { return !m_vChildren.empty(); }
    const CCullOctreeNode* GetChild(int k) const { return m_vChildren[static_cast<std::size_t>(k)]; }
    const CCullOctreeNode* GetParent() const { return m_pParent; }
    const float* GetCentre() const { return m_afCentre; }
    const float* GetHalfSize() const { return m_afHalf; }
    const ZelBox& GetBox() const { return m_box; }
    const std::vector<CullItem*>& GetItems() const { return m_vItems; }

private:
    void Split(std::size_t uiReserve);
    void CullLeafItems();

    CCullOctreeNode* m_pParent;
    float m_afCentre[3];
    float m_afHalf[3];
    ZelBox m_box;
    std::vector<CCullOctreeNode*> m_vChildren;
    std::vector<CullItem*> m_vItems;
};
