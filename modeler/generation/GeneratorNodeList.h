#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGenerator;
class CNode;
class ZelBox;

// The nodes made from a generator, in two lists: all of them and the
// visible ones, as the tree model and the object manager keep them. Adding,
// removing (inside a NodeRemovalBatch the lists keep the address until the
// batch ends), the ways of emptying them, ordering and queries over them.
// The generator makes one and hands it out (CGenerator::GetNodeList).
//
// Threads: AddNode and RemoveNode keep their own critical sections (the
// compute joins children one parent at a time); the rest is for the GUI
// thread.
class GeneratorNodeList
{
public:
    explicit GeneratorNodeList(CGenerator& generator);
    GeneratorNodeList(const GeneratorNodeList&) = delete;
    GeneratorNodeList& operator=(const GeneratorNodeList&) = delete;

    const std::vector<CNode*>& GetNodes() const { return m_vNodes; }
    const std::vector<CNode*>& GetVisibleNodes() const { return m_vVisibleNodes; }
    uint32_t GetNodeCount() const { return m_uiNumNodes; }
    uint32_t GetVisibleNodeCount() const { return m_uiNumVisibleNodes; }
    // Appends the node to both lists.
    void AddNode(CNode* pNode);
    // Compares addresses only; inside a NodeRemovalBatch the address stays
    // listed until the batch ends.
    void RemoveNode(CNode* pNode);
    void FlushRemovedNodes();
    // Both lists in the nodes' tree order (CNode::m_uiTreeOrder, stable).
    void SortNodesByTreeOrder();
    // Each node deleted with its subtree; then both lists are emptied.
    void DeleteNodes();
    // Each node destroyed outright; then both lists are emptied.
    void DestroyNodes();
    // Parents regenerate their children of this generator, then each node is
    // detached and deleted with its subtree.
    void DiscardNodes();
    // The visible list becomes the nodes that are not hidden, in order.
    void RebuildVisibleNodeList();
    void InvalidateNodes();
    void InvalidateNodeChildren();
    // Nodes with node edits that are not deleted.
    unsigned CountEditedNodes() const;
    // Grows the box by every node box that is valid.
    void GetNodeBounds(ZelBox& box) const;
    // Writes the nodes at out[cursor...]; the caller sized out.
    void AppendNodes(unsigned& uiCursor, std::vector<CNode*>& out) const;
    void SelectEditedNodes();
    // Hidden nodes are shown and selected.
    void RevealHiddenNodes();
    // The node count with comma thousands separators.
    std::string GetNodeCountText() const;

private:
    // The listed nodes with no listed node above them in the tree; deleting
    // their subtrees deletes every listed node. Read before anything goes.
    std::vector<CNode*> TopmostListedNodes() const;

    CGenerator& m_generator;
    std::vector<CNode*> m_vNodes;
    uint32_t m_uiNumNodes = 0;
    std::vector<const CNode*> m_vLeavingNodes; // removed inside a batch, not yet out of the lists
    std::vector<CNode*> m_vVisibleNodes;
    uint32_t m_uiNumVisibleNodes = 0;
};
