#pragma once

#include <vector>

class CNode;
class CNodeGenerator;
class CNodeTreeModel;
struct ChildGenerationPlan;
struct ChildPlacement;

// Makes a node's children: asks every generator linked below the node's
// generator for its placements on the node (the plan), then creates, reuses
// and deletes child nodes to match (the join). The node holds one
// (CNode::ChildGeneration).
//
// Threads: planning writes only the node and the plan, so the nodes of one
// level plan side by side; joining touches the model's shared lists, so one
// node at a time.
class NodeChildGeneration
{
public:
    explicit NodeChildGeneration(CNode& node)
        : m_node(node)
    {
    }
    NodeChildGeneration(const NodeChildGeneration&) = delete;
    NodeChildGeneration& operator=(const NodeChildGeneration&) = delete;

    // Plan and join at once.
    void GenerateChildren();
    void PlanChildren(ChildGenerationPlan& plan);
    void JoinChildren(ChildGenerationPlan& plan);
    // Deletes every child node through the model's node deletion.
    void DeleteAllChildren();

private:
    void ReconcileChildren(CNodeTreeModel* pModel, const std::vector<CNodeGenerator*>& targets,
                           std::vector<std::vector<ChildPlacement>>& lists);

    CNode& m_node;
};
