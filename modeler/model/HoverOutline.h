#pragma once

#include "node/NodeDrawBuffers.h"

#include <memory>
#include <vector>

class CNode;

// The geometry of the outline around the object under the mouse: which nodes
// it covers, and their geometry of the current level of detail gathered into
// one buffer set per geometry category.
class HoverOutline
{
public:
    static constexpr int kCategoryCount = 17;

    // The tree window's focus-pick modes.
    enum FocusPick
    {
        kFocusPickNone = 0,
        kFocusPickNavigation = 1,
        kFocusPickCompute = 2
    };

    HoverOutline();
    ~HoverOutline();

    // The nodes a hovered node outlines: every node of its generator in the
    // plain case (no node editing, no space bar, no focus picking); the node
    // and its descendants while a compute focus is picked; else the node alone.
    static void CollectNodes(CNode& node, bool bNodeEditing, bool bSpaceBar, int nFocusPickMode,
                             std::vector<CNode*>& nodes);

    // Refills the categories' first buffers from the nodes' render passes
    // (each node alone, its children only when collected themselves).
    void Fill(const std::vector<CNode*>& nodes, int nLod);

    // Created on first use: most models are never hovered (batch runs,
    // loads), and the buffers reserve room for thousands of vertices.
    NodeDrawBuffers& Buffers(int nCategory);

private:
    std::unique_ptr<NodeDrawBuffers> m_apBuffers[kCategoryCount];
};
