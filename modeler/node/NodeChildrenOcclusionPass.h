#pragma once

#include "node/NodeOcclusionPass.h"

class CNode;

// The occlusion pass of a node that samples nothing itself: the children's
// passes in child-list order, and the neutral bake values. Node kinds with
// samples of their own build on it to reach their children.
class NodeChildrenOcclusionPass : public NodeOcclusionPass
{
public:
    explicit NodeChildrenOcclusionPass(CNode& node)
        : m_node(node)
    {
    }
    NodeChildrenOcclusionPass(const NodeChildrenOcclusionPass&) = delete;
    NodeChildrenOcclusionPass& operator=(const NodeChildrenOcclusionPass&) = delete;

    void GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions, std::vector<float>& normals,
                                 std::vector<uint8_t>& twoSided) override;
    void ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex) override;
    // 0.5, 1.0, 0.3, 1.0.
    void GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const override;

protected:
    // A material shows both sides unless the node's asset library says its
    // colour set culls back faces; without a model or library every side
    // counts.
    static bool ShowsBothSides(const CNode& node, int nMaterial);

private:
    CNode& m_node;
};
