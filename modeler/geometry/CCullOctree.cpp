/*
 * Owns the root node of the cell tree and passes insertion and culling on to it, adding the depth
 * and item limits and dropping null items.
 */
#include "geometry/CCullOctree.h"

#include "geometry/CCullOctreeNode.h"
#include "geometry/GeometricTests.h"

CCullOctree::CCullOctree(const ZelBox& box)
{
    const float afA[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float afB[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    const ZelBox root = BoxFromCorners(afA, afB);
    const float afCentre[3] = {(root.m_vMin.x + root.m_vMax.x) / 2.0f, (root.m_vMin.y + root.m_vMax.y) / 2.0f,
                               (root.m_vMin.z + root.m_vMax.z) / 2.0f};
    // A side from 0 to 10 gives centre 5 and half size 5, the values from which child cells are
    // derived.
    const float afHalf[3] = {(root.m_vMax.x - root.m_vMin.x) / 2.0f, (root.m_vMax.y - root.m_vMin.y) / 2.0f,
                             (root.m_vMax.z - root.m_vMin.z) / 2.0f};
    m_pRoot = new CCullOctreeNode(nullptr, afCentre, afHalf, root, kMaxItems);
}

CCullOctree::~CCullOctree()
{
    delete m_pRoot;
}

void CCullOctree::Insert(CullItem* pItem, int nDepth)
{
    if (pItem != nullptr)
        m_pRoot->Insert(pItem, nDepth, kMaxDepth, kMaxItems);
}

void CCullOctree::CullCloseItems()
{
    m_pRoot->CullCloseItems();
}
