#pragma once

#include "ZelDisplayObject.h"
#include "node/CNodeGenerator.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class StandInTreeModel;

// A generator for tests, following what nodes expect of one: it places
// m_nChildren children evenly along the parent (angles drawn from its
// generation seed and the parent's seed id), makes StandInNode children that
// the model owns, and pushes its length and seeds into them. Calls are
// counted and the placement lengths it was asked with are kept. Placements
// run on many compute threads at once, so what they record is locked.
class StandInGenerator : public ZelDisplayObject, public CNodeGenerator
{
public:
    StandInGenerator(StandInTreeModel* pModel, const char* pName, int nLevel);
    ~StandInGenerator() override;

    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;

    // --- CNodeGenerator --------------------------------------------------------------------
    ZelDisplayObject* AsDisplayObject() override { return this; }
    const ZelDisplayObject* AsDisplayObject() const override { return this; }
    CNodeTreeModel* GetTreeModel() const override;
    bool HasDescendants() const override { return m_bHasDescendants; }
    bool IsHandDrawn() const override { return m_bHandDrawn; }
    bool HasOnlyLeavesBelow() const override { return m_bOnlyLeavesBelow; }
    CNode* GetTemplateNode() const override { return nullptr; }
    int GetLevel() const override { return m_nLevel; }
    bool AnyCollectionEnabled() const override { return m_bCollections; }
    bool ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements, float fLength,
                           CNode* pParent) override;
    CNode* CreateNode() override;
    void AddNode(CNode* pNode) override;
    void ApplyPropertiesToNode(CNode* pNode, bool bChangedOnly, bool bAll) override;
    void GetMaskIds(std::vector<int>& ids) const override { ids.insert(ids.end(), m_vMaskIds.begin(), m_vMaskIds.end()); }

    // Removes the node from the generator's list (the model's node deletion).
    void RemoveNode(CNode* pNode) override;
    const std::vector<CNode*>& GetNodes() const override { return m_vNodes; }

    StandInTreeModel* m_pModel;
    int m_nLevel;
    bool m_bHasDescendants = false;
    bool m_bHandDrawn = false;
    bool m_bOnlyLeavesBelow = false;
    bool m_bCollections = false;
    bool m_bAbort = false;       // ComputePlacements answers "abort"
    bool m_bRefuseNodes = false; // CreateNode fails
    int m_nChildren = 0;
    float m_fChildSize = 1.0f;
    float m_fSpacing = 0.0f;      // shifts every relative start (moves the children)
    float m_fLengthValue = 1.0f;  // pushed into the nodes' length property
    uint32_t m_auiSeedValues[2] = {1234, 4321};
    uint32_t m_uiGenerationSeed = 77;
    std::vector<int> m_vMaskIds; // the generator's placement masks
    // Replaces the placement rule when set; called under m_mutex.
    std::function<void(uint32_t, std::vector<ChildPlacement>&)> m_fnPlace;

    std::atomic<int> m_nPlacementCalls{0};
    std::atomic<int> m_nApplyCalls{0};
    std::vector<float> m_vLengths; // under m_mutex

private:
    std::mutex m_mutex; // the lengths and the placement rule, between compute threads
    std::vector<CNode*> m_vNodes;
};
