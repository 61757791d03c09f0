#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelGuid.h"
#include "ZelInput.h"
#include "generation/ClosestNodeTracker.h"
#include "generation/GeneratorAssetDrops.h"
#include "generation/GeneratorAssetReferences.h"
#include "generation/GeneratorCountRange.h"
#include "generation/GeneratorEditorState.h"
#include "generation/GeneratorForceGroups.h"
#include "generation/GeneratorLinkRoles.h"
#include "generation/GeneratorNodeList.h"
#include "generation/GeneratorNodeSelection.h"
#include "generation/GeneratorOwnProperties.h"
#include "generation/GeneratorSeed.h"
#include "generation/MaterialRowMemory.h"
#include "node/CNodeGenerator.h"
#include "node/PropertyTemplateRecord.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class HostServices;
class CGenerationAlgorithm;
class CForceObject;
class CGenerationModel;
class CNode;
class CSplineProperty;
class RandomStream;
class ZelBox;
class ZelMasterXMLInterface;
class ZelMultiProperty;
class ZelProperty;
class ZelPropertyNameSet;

// One node of the generation graph: the description of how one kind of node
// is generated. It refers to a template node (kept by the tree model), owns one
// property per entry of the template's property template, its own generation
// properties, its random seeds and its five generation modes, and keeps the
// lists of the nodes made from the template. Each node receives its own copy
// of the values, drawn through its own random streams.
//
// The generator fills its nodes' records and reacts to its properties; its
// other roles are objects of their own, each reached through an accessor:
// the node lists, the node selection memory, the force groups, the asset
// references and drops, the generation editor's state, the hand-drawn link
// roles, the material row memory, the count range and the closest node.
//
// Threads: ComputePlacements runs on compute workers, many parents at once;
// CreateNode and AddNode run where the compute joins the children, one
// parent at a time (AddNode also keeps its own critical section);
// ApplyPropertiesToNode runs there and on the workers of a seed update.
// Everything else is for the GUI thread.
class CGenerator : public ZelInput, public CVerdaxionBaseObject, public CNodeGenerator
{
public:
    static const int kModeCount = 5;
    enum Mode
    {
        ModeClassic = 0,
        ModeProportional = 1,
        ModeProportionalSteps = 2,
        ModeAbsolute = 3,
        ModeAbsoluteSteps = 4
    };

    // Builds the generation properties, derives the template's properties and
    // gives every property its starting value; new seeds come from the clock.
    CGenerator(CGenerationModel* pModel, CNode* pTemplate);
    ~CGenerator() override;

    // --- framework chain --------------------------------------------------------------------
    // The template's class identifier.
    ZelGuid GetClassId() const override;
    // The template's type name followed by " Generator".
    const char* GetTypeName() const override;
    // Works out what the changed properties mean: new nodes, new values for
    // the nodes, new seeds, parents that place again, property-bar refreshes
    // (CGeneratorPropertyChanges.cpp).
    void UpdateFromProperties() override;
    // True for "Random Seeds:Generation", "Random Seeds:Forces" and the
    // template's seed properties.
    bool HasRandomizeButton(ZelProperty* pProperty) const override;

    // --- CNodeGenerator ----------------------------------------------------------------------
    ZelDisplayObject* AsDisplayObject() override { return this; }
    const ZelDisplayObject* AsDisplayObject() const override { return this; }
    CNodeTreeModel* GetTreeModel() const override;
    // The host services of the owning model; the unowned ones without a model.
    HostServices& GetHostServices() const;
    bool HasDescendants() const override { return m_bHasDescendants; }
    bool IsHandDrawn() const override { return m_bHandDrawn; }
    bool HasOnlyLeavesBelow() const override { return m_bOnlyLeavesBelow; }
    CNode* GetTemplateNode() const override { return m_pTemplate; }
    int GetLevel() const override { return m_nLevel; }
    // Any Boolean "Generation:Collections:" property is on.
    bool AnyCollectionEnabled() const override;
    // Refuses (true) without "Random Seeds:Generation"; places nothing for a
    // hand-drawn generator or a template that places children itself;
    // otherwise the active mode places the children.
    bool ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements, float fLength,
                           CNode* pParent) override;
    // A default node of the template's class; null without a template.
    CNode* CreateNode() override;
    // Appends the node to both node lists.
    void AddNode(CNode* pNode) override;
    // Seeds (changed ones unless bAll), the root's size, the property records
    // (changed seeds' ones unless bAll) and, with bForces or bAll, the force
    // stream; then the node is marked dirty. Skipped while the model's
    // compute is frozen, until RedoFillsSkippedWhileFrozen.
    void ApplyPropertiesToNode(CNode* pNode, bool bForces, bool bAll) override;
    // Once the compute thaws: the visible nodes of each generator that
    // skipped a fill while it was frozen (a node shown, a seed edited
    // meanwhile) are filled whole.
    static void RedoFillsSkippedWhileFrozen(const std::vector<CGenerator*>& generators);

    // --- evaluation of curve properties for nodes ------------------------------------------
    // The value of a curve property for a node: along the parent curve at the
    // node's place and, with a parent level, over its ancestors.
    static float EvaluateProperty(CSplineProperty* pProperty, CNode* pNode, RandomStream* pStream);
    // For a child not made yet at x on the node, without a draw (pruning).
    static float EvaluateCurveOverAncestors(CNode* pNode, CSplineProperty* pProperty, float fX);
    // For a child not made yet at x on the node (size scalar and sink).
    static float EvaluatePropertyAt(CNode* pNode, CSplineProperty* pProperty, RandomStream* pStream, float fX);

    // Every descriptor has its property (refused ones included as null).
    bool CountsMatch() const;
    // Copies derived property nIndex into the node's record.
    void ApplyPropertyToNode(CNode* pNode, unsigned nIndex);
    void ApplyPropertyToVisibleNodes(unsigned nIndex);
    // A hand-drawn generator's nodes get their own size scalar and/or sink,
    // each from a stream started at the node's path seed.
    void ApplyHandDrawnScalars(bool bSizeScalar, bool bSink);
    // New seeds from the C library's generator, with an undo step.
    void Randomize();
    // Lets the template bind the generator's icon for the generation editor.
    void BindIcon();

    // --- queries --------------------------------------------------------------------------------
    // The derived property at a template index; null (with a console error)
    // past the end.
    ZelProperty* GetProperty(unsigned nIndex) const;
    const std::vector<ZelProperty*>& GetDerivedProperties() const override { return m_vProperties; }
    const std::vector<PropertyTemplateRecord>& GetDescriptors() const { return m_vDescriptors; }
    std::vector<GeneratorSeed>& GetSeeds() { return m_vSeeds; }
    const std::vector<GeneratorSeed>& GetSeeds() const { return m_vSeeds; }
    CNode* GetTemplate() const { return m_pTemplate; }
    CGenerationModel* GetModel() const { return m_pModel; }
    void SetLevel(int nLevel) { m_nLevel = nLevel; }
    bool IsRootGenerator() const { return m_bIsRootGenerator; }
    void SetHasDescendants(bool bHas) { m_bHasDescendants = bHas; }
    void SetHandDrawnFlag(bool bHandDrawn) { m_bHandDrawn = bHandDrawn; }
    void SetOnlyLeavesBelow(bool bOnly) { m_bOnlyLeavesBelow = bOnly; }
    // The active mode, 0..4.
    int GetMode() const { return m_nMode; }
    CGenerationAlgorithm* GetAlgorithm(int nMode) const;
    // True without a model's links below, or when every child generator is hidden.
    bool AreAllChildrenHidden() const;
    // The node lists (GeneratorNodeList.h).
    GeneratorNodeList& GetNodeList() { return m_nodeList; }
    const GeneratorNodeList& GetNodeList() const { return m_nodeList; }
    const std::vector<CNode*>& GetNodes() const override { return m_nodeList.GetNodes(); }
    const std::vector<CNode*>& GetVisibleNodes() const { return m_nodeList.GetVisibleNodes(); }
    void RemoveNode(CNode* pNode) override { m_nodeList.RemoveNode(pNode); }
    void FlushRemovedNodes() override { m_nodeList.FlushRemovedNodes(); }
    // Which nodes were selected, across a recompute (GeneratorNodeSelection.h).
    GeneratorNodeSelection& GetNodeSelection() { return m_nodeSelection; }
    const GeneratorNodeSelection& GetNodeSelection() const { return m_nodeSelection; }

    // --- node bookkeeping (CGeneratorNodeBookkeeping.cpp) ---------------------------------
    // Every visible node of each generator linked to this one regenerates its
    // children.
    void InvalidateParents();
    void InvalidateParentMasks();
    void ClearNodeEditsAfterLevelChange();
    // Nothing for the root generator.
    void HideAllNodes();
    void ShowAllNodes();
    void PrepareTemplateData();
    // Brings the curves' caches up to date before the compute's workers read
    // them many at a time.
    void PrepareCurves();
    // The child-count range (GeneratorCountRange.h) and the closest node
    // reported by the placement (ClosestNodeTracker.h).
    GeneratorCountRange& GetCountRangeRecord() { return m_countRange; }
    void GetCountRange(unsigned& uiMin, unsigned& uiMax) const override { m_countRange.GetCountRange(uiMin, uiMax); }
    void UpdateClosestNode(CNode* pNode, float fValue) override { m_closestNode.UpdateClosestNode(pNode, fValue); }
    const ClosestNodeTracker& GetClosestNodeTracker() const { return m_closestNode; }
    bool CacheHiddenState();
    void RestoreHiddenState();

    // --- property rules (CGeneratorPropertyRules.cpp) -------------------------------------
    // Whether the property bar lists the property.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    bool IsPropertyEnabledAt(unsigned nIndex) const;
    bool HasForceGroups() const;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    void DoAction(ZelProperty* pProperty) override;
    // Ignored outside the derived properties; the update runs at once.
    void SetPropertyInt(int nValue, int nIndex);
    // On: forces are no longer allowed and the template adjusts the
    // properties for drawing by hand.
    void SetHandDrawn(bool bOn);
    // Classic becomes the active mode (property included); with bAdoptCount
    // it takes the node count as its frequency.
    void SelectClassicMode(bool bAdoptCount);
    // Forwards of the tree model's resets and the wind wizard to the template.
    void ResetComputedState();
    void ResetLightmapScalars();
    void ApplyWindWizardChoice(bool bGroup, bool bIndividual);
    // Whether a template file may leave the property out: force-group
    // properties and those the template finds at their default. True (with
    // a console error) without a template.
    bool CanSkipWhenSaving(ZelProperty* pProperty) const;
    // A new generation seed discards the nodes (not while an undo step is
    // applied: the restored nodes already belong to it).
    void ReactToGenerationSeedChange();
    // Always zero.
    const ZelGuid& GetReservedId() const { return m_aReserved; }
    // The first multi-material group and the row its last node chose (MaterialRowMemory.h).
    const MaterialRowMemory& GetMaterialRows() const { return m_materialRows; }

    // The properties the generator makes for itself (GeneratorOwnProperties.h).
    const GeneratorOwnProperties& GetOwnProperties() const { return m_ownProperties; }

    // --- property creation for the generator and its modes ---------------------------------
    // Null when the name is already taken (the property is not made).
    ZelProperty* CreateUniqueProperty(const char* pName, uint32_t uiType, bool bPersistent);
    CSplineProperty* CreateUniqueCurve(const char* pName);

    // --- roles ---------------------------------------------------------------------------------------
    // The force groups (GeneratorForceGroups.h).
    GeneratorForceGroups& GetForceGroups() { return m_forceGroups; }
    const GeneratorForceGroups& GetForceGroups() const { return m_forceGroups; }
    // The generation editor's state of the generator (GeneratorEditorState.h).
    GeneratorEditorState& GetEditorState() { return m_editorState; }
    const GeneratorEditorState& GetEditorState() const { return m_editorState; }
    // The references to the model's assets (GeneratorAssetReferences.h).
    GeneratorAssetReferences& GetAssetReferences() { return m_assetReferences; }
    const GeneratorAssetReferences& GetAssetReferences() const { return m_assetReferences; }
    // Assets dropped on the generator's nodes (GeneratorAssetDrops.h).
    GeneratorAssetDrops& GetAssetDrops() { return m_assetDrops; }

    // --- persistence (CGeneratorPersistence.cpp) -----------------------------------------------
    // The generator's own members below the object's cursor; the document
    // writes name, identity, level and properties around them.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // The hand-drawn target, source and linked flags are taken only from a
    // model file or an undo record: pasted generators and templates keep theirs.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- hand-drawn roles and link history (GeneratorLinkRoles.h) -----------------------------------
    GeneratorLinkRoles& GetLinkRoles() { return m_linkRoles; }
    const GeneratorLinkRoles& GetLinkRoles() const { return m_linkRoles; }

    // --- assets (GeneratorAssetReferences) -------------------------------------------------------
    void GetMaskIds(std::vector<int>& ids) const override { m_assetReferences.GetMaskIds(ids); }
    void GetEnabledCollections(std::vector<int>& ids) const override { m_assetReferences.GetEnabledCollections(ids); }

private:
    // The generators linked into this one.
    std::vector<CGenerator*> FindParentGenerators() const;
    std::vector<CNodeGenerator*> GetParentNodeGenerators() const override
    {
        const std::vector<CGenerator*> parents = FindParentGenerators();
        return std::vector<CNodeGenerator*>(parents.begin(), parents.end());
    }
    void CreateGenerationProperties();
    void DeriveTemplateProperties();
    // Whether a property of the name exists: through the derivation's name
    // set while it runs, else by a scan of the list.
    bool IsPropertyNameTaken(const char* pName);
    void CreateSeedGroup(bool bBasic);
    ZelProperty* CreateDerivedProperty(const PropertyTemplateRecord& descriptor, size_t nIndex);
    void ConfigureGenerationCurves();
    void GiveStartingValues(uint32_t uiTime);
    void GiveDescriptorValue(const PropertyTemplateRecord& descriptor, size_t nIndex);
    void ApplyPropertyToNode(CNode* pNode, unsigned nIndex, int& nChosenRow);
    // Draws property nIndex takes from its seed's stream for a node; the
    // same for every node with a record for each property.
    uint32_t StreamDraws(size_t nIndex) const;
    // Which edited properties can reach the nodes alone (their seed's other
    // properties keep their values and stream places); the others mark
    // their seed changed. Remembers the draws for the next update.
    void PlanEditedProperties();
    // The edited properties into one node, each from its own place in its
    // seed's stream, which is left where a full fill leaves it.
    void ApplyEditedProperties(CNode* pNode);
    // True while the model's compute is frozen; remembers the skipped fill.
    bool SkipFillWhileFrozen();
    // A node without a record for every property draws differently: its
    // edited seeds are filled whole.
    void ApplyEditedSeedsWhole(CNode* pNode);
    // What a fill reads of one property, taken once its properties are made.
    struct FillStep
    {
        enum Kind : uint8_t
        {
            kMissing,     // creation was refused: nothing to give
            kCurve,       // evaluated for the node
            kRandomScale, // evaluated at the node's place, then scaled by a draw
            kValue,       // the property's value as it is
            kMaterialGroup
        };
        ZelProperty* m_pProperty = nullptr;
        CSplineProperty* m_pCurve = nullptr;
        int32_t m_nSeed = -1;
        Kind m_eKind = kMissing;
        bool m_bVarianceToNode = false;
        bool m_bRefitsHandDrawn = false;
        bool m_bAffectsSkeleton = false;
        bool m_bAffectsGeometry = false;
    };
    void PlanFillSteps();
    // The node's state over one fill (FillState in CGeneratorEvaluation.cpp).
    struct FillState;
    void FillRecord(CNode* pNode, unsigned nIndex, FillState& state, int& nChosenRow);
    // Leaves the dirty marks to the caller.
    void ApplyMaterialGroup(CNode* pNode, unsigned nIndex, RandomStream* pStream, int& nChosenRow,
                            FillState& state);
    void PrintNoTemplate() const;
    // Steps of UpdateFromProperties (CGeneratorPropertyChanges.cpp).
    struct UpdateFlags;
    void UpdateGenerationChanges(UpdateFlags& flags);
    bool UpdateDerivedProperties(UpdateFlags& flags);
    void UpdateForces(UpdateFlags& flags);
    void ApplyChangedSeeds(bool bForces);

    CGenerationModel* m_pModel;       // not owned
    CNode* m_pTemplate;               // not owned: the model keeps the templates
    int m_nLevel = 0;
    ZelGuid m_aReserved{};
    bool m_bIsRootGenerator = false;
    std::vector<PropertyTemplateRecord> m_vDescriptors;
    // The names of the properties list while DeriveTemplateProperties makes
    // hundreds of them, each after asking whether its name is taken; null
    // otherwise.
    ZelPropertyNameSet* m_pDerivationNames = nullptr;
    uint32_t m_uiNumDescriptors = 0;
    std::vector<ZelProperty*> m_vProperties; // template order; null where creation was refused
    // The curve view of each property (null for the others), taken once
    // when the properties are made, so that a fill casts nothing per node.
    std::vector<CSplineProperty*> m_vCurves;
    // One step per property in template order, laid out for the fill's loop.
    std::vector<FillStep> m_vFillSteps;
    // Draws of each property as of the last update: an edit that keeps its
    // property's draws leaves the places of its seed's other properties.
    std::vector<uint8_t> m_vStreamDraws;
    // A property edit that reaches the nodes alone: the property, its seed,
    // the seed's value and the property's place and the seed's draws in
    // the stream.
    struct EditedProperty
    {
        unsigned m_nIndex = 0;
        int m_nSeed = 0;
        uint32_t m_uiSeedValue = 0;
        uint32_t m_uiOffset = 0;
        uint32_t m_uiTotal = 0;
    };
    std::vector<EditedProperty> m_vEdited;
    std::vector<GeneratorSeed> m_vSeeds;
    uint32_t m_uiNumSeeds = 0;

    GeneratorOwnProperties m_ownProperties;
    GeneratorLinkRoles m_linkRoles;

    std::string m_strTypeName;
    bool m_bHasDescendants = false;
    bool m_bHandDrawn = false;
    bool m_bOnlyLeavesBelow = false;
    MaterialRowMemory m_materialRows;
    // A fill was skipped while the compute was frozen; set by the workers.
    std::atomic<bool> m_bFillSkippedWhileFrozen{false};
    std::array<std::unique_ptr<CGenerationAlgorithm>, kModeCount> m_apAlgorithms;
    int m_nMode = 0;
    ClosestNodeTracker m_closestNode;
    GeneratorCountRange m_countRange;
    bool m_bCachedHidden = false;
    // The generation seed the nodes were made with; unknown until the first update.
    bool m_bSeedSeen = false;
    int32_t m_nSeenSeed = 0;

    // The roles; each keeps a reference to the generator, so they come last.
    GeneratorNodeList m_nodeList{*this};
    GeneratorNodeSelection m_nodeSelection{*this};
    GeneratorForceGroups m_forceGroups{*this};
    GeneratorEditorState m_editorState{*this};
    GeneratorAssetReferences m_assetReferences{*this};
    GeneratorAssetDrops m_assetDrops{*this};
};
