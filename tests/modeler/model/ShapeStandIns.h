#pragma once

#include "../node/StandInNode.h"

#include "ZelBox.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "node/NodeSkinVertex.h"
#include "nodes/start/StartNode.h"

#include <cstdint>
#include <string>
#include <vector>

// A node whose answers to the collision-primitive generation and the mesh
// asset from the selection are set by the test: a branch with a capsule and
// a size, a leaf with a sphere, a zone or frond-mesh node with a box, and
// geometry of one category.
class ShapeNode : public StandInNode
{
public:
    ShapeNode() { Flags().SetStateFlag(NodeFlags::kStateValidPosition, true); }

    float GetSizeMetric() const override { return m_fSize; }
    bool AddCollisionPrimitives(float fEncompass, ZelVector3& vStart, ZelVector3& vEnd, float& fRadius) const override
    {
        m_vEncompassAsked.push_back(fEncompass);
        if (!m_bCapsule)
            return false;
        vStart = m_vStart;
        vEnd = m_vEnd;
        fRadius = m_fRadius;
        return true;
    }
    void GetLeafExtent(bool bComputed, bool bFromGeometry, float afSphere[4]) const override
    {
        m_bLeafAskedComputed = bComputed || bFromGeometry;
        for (int i = 0; i < 4; ++i)
            afSphere[i] = m_afLeaf[i];
    }
    bool DrawsFrondsAsMeshes() const override { return m_bFrondMeshes; }
    bool CreateMeshAssetGeometry(int nCategory, int nLod, std::vector<NodeSkinVertex>& vertices,
                                 std::vector<uint32_t>& indices, int& nMaterialId, bool) const override
    {
        m_vLodsAsked.push_back(nLod);
        if (nCategory != m_nCategory || m_vGeometry.empty())
            return false;
        vertices = m_vGeometry;
        indices = m_vIndices;
        nMaterialId = 7;
        return true;
    }

    float m_fSize = 0.0f;
    bool m_bCapsule = false;
    ZelVector3 m_vStart;
    ZelVector3 m_vEnd;
    float m_fRadius = 0.0f;
    float m_afLeaf[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bFrondMeshes = false;
    int m_nCategory = 5;
    std::vector<NodeSkinVertex> m_vGeometry;
    std::vector<uint32_t> m_vIndices;
    mutable std::vector<float> m_vEncompassAsked;
    mutable std::vector<int> m_vLodsAsked;
    mutable bool m_bLeafAskedComputed = false;
};

// A force that reports a mesh box and geometry of its own when asked to be
// part of the model.
class IncludedMeshForce : public CForceObject
{
public:
    using CForceObject::CForceObject;

    bool GetIncludedMeshBounds(ZelBox& box) override
    {
        if (!m_bIncluded)
            return false;
        box = m_box;
        return true;
    }
    bool GetIncludedMeshGeometry(std::vector<NodeSkinVertex>& vertices, std::vector<uint32_t>& indices,
                                 int& nMaterialId) override
    {
        if (!m_bIncluded || m_vGeometry.empty())
            return false;
        vertices = m_vGeometry;
        indices = m_vIndices;
        nMaterialId = 3;
        return true;
    }

    bool m_bIncluded = true;
    ZelBox m_box;
    std::vector<NodeSkinVertex> m_vGeometry;
    std::vector<uint32_t> m_vIndices;
};

// One triangle with the positions and normal (0, 0, 1).
inline void MakeTriangle(std::vector<NodeSkinVertex>& vertices, std::vector<uint32_t>& indices, const ZelVector3& a,
                         const ZelVector3& b, const ZelVector3& c)
{
    vertices.assign(3, NodeSkinVertex());
    a.Store(vertices[0].m_afPosition);
    b.Store(vertices[1].m_afPosition);
    c.Store(vertices[2].m_afPosition);
    indices = {0, 1, 2};
}

// A shape node of the generator below the parent node, named.
inline ShapeNode* AddShapeNode(CGenerator* pGenerator, CNode* pParent, const char* pName)
{
    auto* pNode = new ShapeNode();
    pNode->m_pGenerator = pGenerator;
    pGenerator->AddNode(pNode);
    pParent->AddChild(pNode, true);
    pNode->SetName(pName);
    return pNode;
}
