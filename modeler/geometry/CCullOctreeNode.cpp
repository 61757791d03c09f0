/*
 * Sorts items into a tree of box cells and marks crowded ones leaf by leaf. Items are held in
 * leaves; a leaf that grows past its limit splits into eight children and hands its items down.
 * One item can sit in several leaves as the same pointer, so a mark set in one leaf is seen in
 * those visited later.
 */
#include "geometry/CCullOctreeNode.h"

#include "geometry/CullItem.h"
#include "geometry/GeometricTests.h"


CCullOctreeNode::CCullOctreeNode(CCullOctreeNode* pParent, const float afCentre[3], const float afHalf[3],
                                 const ZelBox& box, std::size_t uiReserve)
    : m_pParent(pParent)
    , m_box(box)
{
    for (int k = 0; k < 3; ++k)
    {
        m_afCentre[k] = afCentre[k];
        m_afHalf[k] = afHalf[k];
    }
    // Filling a leaf up to the split limit never reallocates.
    m_vItems.reserve(uiReserve);
}

CCullOctreeNode::~CCullOctreeNode()
{
    for (CCullOctreeNode* pChild : m_vChildren)
        delete pChild;
}

void CCullOctreeNode::Insert(CullItem* pItem, int nDepth, int nMaxDepth, std::size_t uiMaxItems)
{
    if (HasChildren())
    {
        for (CCullOctreeNode* pChild : m_vChildren)
            pChild->Insert(pItem, nDepth + 1, nMaxDepth, uiMaxItems);
        return;
    }
    // Strictly within reach: an item of radius 0 is never taken.
    const float afPosition[3] = {pItem->m_fX, pItem->m_fY, pItem->m_fZ};
    if (!(PointBoxDistanceSquared(m_box, afPosition) < pItem->m_fRadius * pItem->m_fRadius))
        return;
    m_vItems.push_back(pItem);
    // With a limit of 500, the 501st item triggers the split. At the maximum depth a leaf just
    // keeps growing.
    if (nDepth >= nMaxDepth || m_vItems.size() <= uiMaxItems)
        return;

    Split(uiMaxItems);
    // The node now has children, so each call takes the first branch above and m_vItems does not
    // change while it is being looped over.
    for (CullItem* pHeld : m_vItems)
        Insert(pHeld, nDepth, nMaxDepth, uiMaxItems);
    std::vector<CullItem*>().swap(m_vItems);
}

void CCullOctreeNode::Split(std::size_t uiReserve)
{
    m_vChildren.reserve(8);
    for (int k = 0; k < 8; ++k)
    {
        // Bits 4, 2 and 1 of k choose the side on x, y and z: k = 5 gives +1, -1, +1. With centre
        // 5 and half size 5, the upper child gets half size 2.5 and centre 7.5.
        const int aiSide[3] = {(k & 4) ? 1 : -1, (k & 2) ? 1 : -1, (k & 1) ? 1 : -1};
        float afCentre[3], afHalf[3];
        for (int a = 0; a < 3; ++a)
        {
            afHalf[a] = 0.5f * m_afHalf[a];
            afCentre[a] = m_afCentre[a] + static_cast<float>(aiSide[a]) * afHalf[a];
        }
        const float afFace[3] = {aiSide[0] > 0 ? m_box.m_vMax.x : m_box.m_vMin.x,
                                 aiSide[1] > 0 ? m_box.m_vMax.y : m_box.m_vMin.y,
                                 aiSide[2] > 0 ? m_box.m_vMax.z : m_box.m_vMin.z};
        m_vChildren.push_back(new CCullOctreeNode(this, afCentre, afHalf, BoxFromCorners(m_afCentre, afFace), uiReserve));
    }
}

void CCullOctreeNode::CullCloseItems()
{
    if (HasChildren())
    {
        for (CCullOctreeNode* pChild : m_vChildren)
            pChild->CullCloseItems();
        return;
    }
    CullLeafItems();
}

void CCullOctreeNode::CullLeafItems()
{
    const std::size_t n = m_vItems.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        CullItem& a = *m_vItems[i];
        // Tested once: a may still be marked below and keeps meeting the rest.
        if (a.m_bCulled)
            continue;
        // Starts from 0, not i + 1, because the closeness test uses the first item's radius: a
        // against b can differ from b against a.
        for (std::size_t j = 0; j < n; ++j)
        {
            if (j == i)
                continue;
            CullItem& b = *m_vItems[j];
            if (b.m_bCulled)
                continue;
            if (a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ)
                continue;
            CullClosePair(a, b);
        }
    }
}
