#pragma once

#include "Core/Array.h"
#include "ZelBox.h"

#include <cstddef>
#include <cstdint>

class NodeSkin;

// A cell of the triangle octree: either eight owned children or a list of
// the triangles (first indices into the skin's index list) that overlap it.
class COctreeNode
{
public:
    // A cell of that centre, half extents and box, with room for uiReserve
    // triangles.
    COctreeNode(COctreeNode* pParent, const NodeSkin* pSkin, const float afCentre[3], const float afHalf[3],
                const ZelBox& box, std::size_t uiReserve);
    virtual ~COctreeNode();
    COctreeNode(const COctreeNode&) = delete;
    COctreeNode& operator=(const COctreeNode&) = delete;

    // Inserts the triangle whose first index is uiFirst and whose corners
    // (anchor added for anchored skins) are afCorners, at depth nDepth. A
    // leaf that then holds more than uiThreshold triangles and lies above
    // nMaxDepth splits into eight. False when a cell found no memory for the
    // triangle or its children (the cell then keeps what it holds).
    bool Insert(std::uint32_t uiFirst, const float afCorners[9], int nDepth, int nMaxDepth, std::size_t uiThreshold);

    bool HasChildren() const { return !m_aChildren.empty(); }
    COctreeNode* GetChild(int k) const { return m_aChildren[static_cast<std::size_t>(k)]; }
    COctreeNode* GetParent() const { return m_pParent; }
    const float* GetCentre() const { return m_afCentre; }
    const float* GetHalfExtents() const { return m_afHalf; }
    const ZelBox& GetBox() const { return m_box; }
    const Verdaxion::CArray<unsigned int, 1>& GetTriangles() const { return m_aTriangles; }

private:
    bool Split(std::size_t uiThreshold);

    COctreeNode* m_pParent;
    const NodeSkin* m_pSkin;
    float m_afCentre[3];
    float m_afHalf[3];
    ZelBox m_box;
    Verdaxion::CArray<COctreeNode*, 1> m_aChildren;
    Verdaxion::CArray<unsigned int, 1> m_aTriangles;
};
