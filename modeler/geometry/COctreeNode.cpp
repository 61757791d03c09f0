/*
 * Builds an octree over a skin's triangles, keeping in the leaves the numbers of the triangles
 * that overlap them. Insert hands a triangle to all children and each leaf makes its own overlap
 * test, so a triangle that crosses a border is stored in several leaves. A leaf that grows too
 * full calls Split and sends its list through Insert again, fetching the corners from the skin
 * because only numbers are stored. A parent owns its children.
 */
#include "geometry/COctreeNode.h"

#include "geometry/GeometricTests.h"
#include "node/NodeSkin.h"

#include "ZelSysApp.h"

#include <new>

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

void COctreeNode::Insert(std::uint32_t uiFirst, const float afCorners[9], int nDepth, int nMaxDepth,
                         std::size_t uiThreshold)
{
    if (HasChildren())
    {
        for (COctreeNode* pChild : m_aChildren)
            pChild->Insert(uiFirst, afCorners, nDepth + 1, nMaxDepth, uiThreshold);
        return;
    }
    if (!TriangleBoxOverlap(m_afCentre, m_afHalf, afCorners, afCorners + 3, afCorners + 6))
        return;
    if (!m_aTriangles.push_back(uiFirst))
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>[INTERNAL ERROR] Out of memory for an octree cell.\n");
        return;
    }
    // With a threshold of 10 the eleventh triangle triggers the split. At nMaxDepth a leaf keeps
    // growing instead, which ends the recursion for triangles that no split can separate.
    if (nDepth >= nMaxDepth || m_aTriangles.size() <= uiThreshold)
        return;
    // When the split fails the cell stays a leaf and keeps its overlong list, so no triangle is
    // lost.
    if (!Split(uiThreshold))
        return;

    // Every triangle of the list goes again through this cell, now to the
    // children it overlaps; the list is then freed.
    float afTriangle[9];
    // Insert now takes the branch for children and adds nothing to m_aTriangles, so the list does
    // not change while it is walked.
    for (unsigned int uiTriangle : m_aTriangles)
    {
        if (!m_pSkin->GetTriangleCorners(uiTriangle, m_pSkin->IsRelative(), afTriangle))
            continue;
        Insert(uiTriangle, afTriangle, nDepth, nMaxDepth, uiThreshold);
    }
    m_aTriangles.clear();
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
            // With centre 0 and half size 4 on every axis, k = 5 gives half size 2 and centre (2,
            // -2, 2).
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
            // Removing the children made so far turns the cell back into a leaf; clearing the list
            // keeps the destructor from deleting them twice.
            for (COctreeNode* pMade : m_aChildren)
                delete pMade;
            m_aChildren.clear();
            ZelPrintf(ZelSysApp::Instance(), "<error>[INTERNAL ERROR] Out of memory for an octree cell.\n");
            return false;
        }
    }
    return true;
}
