#include "node/COctreeNode.h"

#include "geometry/GeometricTests.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// The box-axis part of TriangleBoxOverlap with the same arithmetic: a
// triangle it separates fails the full test too, so the full test is left
// for the few triangles near the cell.
bool SeparatedOnBoxAxes(const float afCentre[3], const float afHalf[3], const float afCorners[9])
{
    for (int k = 0; k < 3; ++k)
    {
        const float v0 = afCorners[k] - afCentre[k];
        const float v1 = afCorners[3 + k] - afCentre[k];
        const float v2 = afCorners[6 + k] - afCentre[k];
        const float fMin = std::min(v0, std::min(v1, v2));
        const float fMax = std::max(v0, std::max(v1, v2));
        if (fMin > afHalf[k] || fMax < -afHalf[k])
            return true;
    }
    return false;
}

// The children (bit k as in Split) that the triangle's bounds may reach, or 0
// when they lie clear of the whole cell. The margin is far above the rounding
// in the descendants' centres, so no child left out could accept the
// triangle in its exact test.
unsigned int ReachedChildren(const float afCentre[3], const float afHalf[3], const float afCorners[9])
{
    unsigned int uiMask = 0xFF;
    for (int k = 0; k < 3; ++k)
    {
        const float fMargin = 1e-5f * (std::fabs(afCentre[k]) + afHalf[k]);
        const float v0 = afCorners[k] - afCentre[k];
        const float v1 = afCorners[3 + k] - afCentre[k];
        const float v2 = afCorners[6 + k] - afCentre[k];
        const float fMin = std::min(v0, std::min(v1, v2));
        const float fMax = std::max(v0, std::max(v1, v2));
        if (fMin > afHalf[k] + fMargin || fMax < -afHalf[k] - fMargin)
            return 0;
        // Children of the upper half in axis k: bit 2 - k of their number.
        const unsigned int uiUpper = k == 0 ? 0xF0u : (k == 1 ? 0xCCu : 0xAAu);
        if (fMax < -fMargin)
            uiMask &= ~uiUpper;
        if (fMin > fMargin)
            uiMask &= uiUpper;
    }
    return uiMask;
}
} // namespace

COctreeNode::COctreeNode(COctreeNode* pParent, const NodeSkin* pSkin, const float afCentre[3], const float afHalf[3],
                         const ZelBox& box, std::size_t uiReserve)
    : m_pParent(pParent)
    , m_pSkin(pSkin)
    , m_box(box)
{
    for (int k = 0; k < 3; ++k)
    {
        m_afCentre[k] = afCentre[k];
        m_afHalf[k] = afHalf[k];
    }
    m_aChildren.SetAllocationName("COctreeNode children");
    m_aTriangles.SetAllocationName("COctreeNode triangles");
    m_aTriangles.reserve(uiReserve);
}

COctreeNode::~COctreeNode()
{
    for (COctreeNode* pChild : m_aChildren)
        delete pChild;
}

bool COctreeNode::Insert(std::uint32_t uiFirst, const float afCorners[9], int nDepth, int nMaxDepth,
                         std::size_t uiThreshold)
{
    if (HasChildren())
    {
        // The children test the triangle themselves; those its bounds
        // cannot reach are not asked.
        const unsigned int uiReached = ReachedChildren(m_afCentre, m_afHalf, afCorners);
        bool bStored = true;
        for (int k = 0; k < 8; ++k)
        {
            if ((uiReached >> k) & 1u)
                bStored &= m_aChildren[static_cast<std::size_t>(k)]->Insert(uiFirst, afCorners, nDepth + 1, nMaxDepth,
                                                                            uiThreshold);
        }
        return bStored;
    }
    if (SeparatedOnBoxAxes(m_afCentre, m_afHalf, afCorners) ||
        !TriangleBoxOverlap(m_afCentre, m_afHalf, afCorners, afCorners + 3, afCorners + 6))
        return true;
    if (!m_aTriangles.push_back(uiFirst))
        return false;
    if (nDepth >= nMaxDepth || m_aTriangles.size() <= uiThreshold)
        return true;
    if (!Split(uiThreshold))
        return false;

    // Every triangle of the list goes again through this cell, now to the
    // children it overlaps; the list is then freed.
    float afTriangle[9];
    bool bStored = true;
    for (unsigned int uiTriangle : m_aTriangles)
    {
        if (!m_pSkin->GetTriangleCorners(uiTriangle, m_pSkin->IsRelative(), afTriangle))
            continue;
        bStored &= Insert(uiTriangle, afTriangle, nDepth, nMaxDepth, uiThreshold);
    }
    m_aTriangles.clear();
    return bStored;
}

bool COctreeNode::Split(std::size_t uiThreshold)
{
    if (!m_aChildren.reserve(8))
        return false;
    for (int k = 0; k < 8; ++k)
    {
        // Bit 2 of k takes the upper half in x, bit 1 in y, bit 0 in z.
        const int aiSide[3] = {(k & 4) ? 1 : -1, (k & 2) ? 1 : -1, (k & 1) ? 1 : -1};
        float afCentre[3], afHalf[3];
        for (int a = 0; a < 3; ++a)
        {
            afHalf[a] = 0.5f * m_afHalf[a];
            afCentre[a] = m_afCentre[a] + static_cast<float>(aiSide[a]) * afHalf[a];
        }
        // The octant runs from this cell's centre to its faces.
        const float afFace[3] = {aiSide[0] > 0 ? m_box.m_vMax.x : m_box.m_vMin.x,
                                 aiSide[1] > 0 ? m_box.m_vMax.y : m_box.m_vMin.y,
                                 aiSide[2] > 0 ? m_box.m_vMax.z : m_box.m_vMin.z};
        COctreeNode* pChild = new (std::nothrow)
            COctreeNode(this, m_pSkin, afCentre, afHalf, BoxFromCorners(m_afCentre, afFace), uiThreshold);
        if (pChild == nullptr || !m_aChildren.push_back(pChild))
        {
            delete pChild;
            for (COctreeNode* pMade : m_aChildren)
                delete pMade;
            m_aChildren.clear();
            return false;
        }
    }
    return true;
}
