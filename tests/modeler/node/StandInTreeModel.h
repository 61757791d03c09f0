#pragma once

#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/ModelComputeState.h"

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class StandInGenerator;

// A tree model for tests: it owns generators and nodes, keeps the links in
// order, deletes nodes as the object manager does, and computes the tree
// level by level with an OpenMP loop as the real model does.
class StandInTreeModel : public CNodeTreeModel, public ControlPointModel
{
public:
    StandInTreeModel();
    ~StandInTreeModel() override;

    StandInGenerator* AddGenerator(const char* pName, int nLevel);
    void Link(StandInGenerator* pSource, StandInGenerator* pTarget);
    // Takes the node over; answers it.
    CNode* Adopt(std::unique_ptr<CNode> pNode);
    // A root node of the generator (level 0), adopted and registered.
    CNode* MakeRoot(StandInGenerator* pGenerator);

    // Runs Update on every node, level by level from the root (a level's
    // nodes in parallel on nThreads threads), until no node is dirty or
    // nPasses passes ran. Answers the number of passes.
    int Compute(CNode* pRoot, int nThreads, int nSkipAfterCompute = 0, int nPasses = 8);

    // --- CNodeTreeModel ---------------------------------------------------------------------
    void GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const override;
    void RequestCompute() override { ++m_nComputeRequests; }
    void DeleteNode(CNode* pNode) override;
    ControlPointModel& GetControlPointModel() override { return *this; }
    const ModelComputeState& GetComputeState() const override { return m_state; }
    bool IsNodeEditingMode() const override { return m_bNodeEditing; }
    bool HasPlacementLimit() const override { return m_bPlacementLimit; }
    bool IsInstancePass() const override { return m_bInstancePass; }
    NodeDrawModel* GetDrawModel() override { return m_pDrawModel; }
    TreeSettingsModel* GetTreeSettings() override { return nullptr; }
    void AddToRenderBatch(int, int, int, std::uint32_t, NodeSkin*, int, int) override {}
    AssetLibrary* GetAssetLibrary() const override { return m_pAssetLibrary; }
    int GetLodCount() const override { return m_nLodCount; }
    bool IsLodEnabled() const override { return m_bLodEnabled; }
    uint32_t GetGrowthStep() const override { return m_uiGrowthStep; }
    float GetGrowthBranchRate() const override { return m_fBranchRate; }
    // The default timeline, with growth animated when m_bGrowth is set.
    GrowthTimeline GetGrowthTimeline() const override
    {
        GrowthTimeline timeline;
        timeline.m_bGrowth = m_bGrowth;
        return timeline;
    }

    // --- ControlPointModel -------------------------------------------------------------------
    void RemoveControlPoints(CNode* pNode, bool bAll) override;
    void AddEditedNode(CNode* pNode) override;

    // Whether the model still owns (has not destroyed) the object.
    bool Owns(const CNode* pNode) const { return m_nodes.count(const_cast<CNode*>(pNode)) != 0; }

    ModelComputeState m_state;
    AssetLibrary* m_pAssetLibrary = nullptr; // not owned
    NodeDrawModel* m_pDrawModel = nullptr;   // not owned
    bool m_bNodeEditing = false;
    bool m_bPlacementLimit = false;
    bool m_bInstancePass = false;
    int m_nLodCount = 1;
    bool m_bLodEnabled = false;
    uint32_t m_uiGrowthStep = 0;
    float m_fBranchRate = 0.0f;
    bool m_bGrowth = false;
    // Deleting a generator's link lets tests unlink generators.
    std::vector<std::pair<StandInGenerator*, StandInGenerator*>> m_vLinks;

    std::atomic<int> m_nComputeRequests{0};
    std::vector<CNode*> m_vDeleted;          // nodes handed to DeleteNode, in order
    std::vector<std::pair<CNode*, bool>> m_vControlPointRemovals;

private:
    void DestroySubtree(CNode* pNode);
    bool AnyDirty(CNode* pNode) const;

    std::vector<std::unique_ptr<StandInGenerator>> m_vGenerators;
    std::map<CNode*, std::unique_ptr<CNode>> m_nodes;
};
