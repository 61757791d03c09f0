#pragma once

#include "node/ChildPlacement.h"

#include <cstdint>
#include <vector>

class CNode;
class CNodeTreeModel;
class ZelDisplayObject;
class ZelProperty;

// What a node needs of the generator that made it. CGenerator implements it;
// nodes hold their generator through this interface so that the node base
// does not depend on the generation graph.
//
// Threads: nodes of one level call these from OpenMP workers. CreateNode and
// ApplyPropertiesToNode are called inside the node base's children critical
// section; AddNode guards the generator's lists with its own.
class CNodeGenerator
{
public:
    virtual ~CNodeGenerator() = default;

    // The generator as a framework object: its name, its hidden and selected
    // states and its own properties (FindProperty).
    virtual ZelDisplayObject* AsDisplayObject() = 0;
    virtual const ZelDisplayObject* AsDisplayObject() const = 0;
    // The owning tree model; null only for a broken generator.
    virtual CNodeTreeModel* GetTreeModel() const = 0;
    // Generators are linked below this one.
    virtual bool HasDescendants() const = 0;
    // The generator is in hand-drawn editing: its nodes keep their start
    // percents and surplus nodes are kept.
    virtual bool IsHandDrawn() const = 0;
    // Only leaf generators hang below it (or none): branch-like render passes
    // do not descend below its nodes.
    virtual bool HasOnlyLeavesBelow() const = 0;
    // The node whose class the generator's nodes have.
    virtual CNode* GetTemplateNode() const = 0;
    // Level in the generation graph, 0 for the root "Tree" generator.
    virtual int GetLevel() const = 0;
    // Any of the generator's collection switches is on.
    virtual bool AnyCollectionEnabled() const = 0;
    // Appends the mesh ids of the switches that are on, in switch order;
    // nothing here.
    virtual void GetEnabledCollections(std::vector<int>& ids) const { (void)ids; }
    // The generator's own properties in template order; none here.
    virtual const std::vector<ZelProperty*>& GetDerivedProperties() const
    {
        static const std::vector<ZelProperty*> none;
        return none;
    }
    // The generators whose links end in this one, in link order; none here.
    virtual std::vector<CNodeGenerator*> GetParentNodeGenerators() const { return {}; }

    // Appends one placement per child of the parent node. True means abort
    // (the generator cannot place children yet); the parent then keeps its
    // children as they are.
    virtual bool ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements, float fLength,
                                   CNode* pParent) = 0;
    // A new node of the template's class; null (with a console error) for a
    // generator that cannot make nodes.
    virtual CNode* CreateNode() = 0;
    // Appends the node to the generator's node lists and registers it.
    virtual void AddNode(CNode* pNode) = 0;
    // Takes the node out of the generator's node lists (the node itself is
    // not destroyed).
    virtual void RemoveNode(CNode* pNode) = 0;
    // Applies the removals a NodeRemovalBatch deferred; nothing to do for a
    // generator that removes at once.
    virtual void FlushRemovedNodes() {}
    // Seeds, property values and force strengths for the node (only changed
    // properties unless bAll), then the node's MarkDirty.
    virtual void ApplyPropertiesToNode(CNode* pNode, bool bChangedOnly, bool bAll) = 0;

    // Appends the mask asset ids of the generator's placement masks, in
    // order; none here.
    virtual void GetMaskIds(std::vector<int>& ids) const { (void)ids; }
    // The generator's nodes; none here.
    virtual const std::vector<CNode*>& GetNodes() const
    {
        static const std::vector<CNode*> none;
        return none;
    }
    // A node reports how far it has grown; the generator keeps the node
    // closest to the growth front. Serialised by the generator; nothing here.
    virtual void UpdateClosestNode(CNode* pNode, float fValue)
    {
        (void)pNode;
        (void)fValue;
    }
    // The range of child counts the template last reported for the
    // generator (nodes time their growth by it); 0 and 0 here.
    virtual void GetCountRange(unsigned& uiMin, unsigned& uiMax) const
    {
        uiMin = 0;
        uiMax = 0;
    }
};
