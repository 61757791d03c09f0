#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelGuid.h"
#include "ZelInput.h"
#include "generation/CollectionSwitch.h"
#include "generation/EditorPoint.h"
#include "generation/ForceGroup.h"
#include "generation/GeneratorSeed.h"
#include "node/CNodeGenerator.h"
#include "node/ModelerTexts.h"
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
    const std::vector<CNode*>& GetNodes() const override { return m_vNodes; }
    const std::vector<CNode*>& GetVisibleNodes() const { return m_vVisibleNodes; }
    // Node-list upkeep for the tree model and the object manager
    // (CGeneratorNodeLists.cpp). RemoveNode compares addresses only; inside
    // a NodeRemovalBatch the lists keep the address until the batch ends.
    void RemoveNode(CNode* pNode) override;
    void FlushRemovedNodes() override;
    // Both lists in the nodes' tree order (CNode::m_uiTreeOrder, stable).
    void SortNodesByTreeOrder();
    // Each node deleted with its subtree; then both lists are emptied.
    void DeleteNodes();
    // Each node destroyed outright; then both lists are emptied.
    void DestroyNodes();
    void InvalidateNodes();
    void InvalidateNodeChildren();
    // Nodes with node edits that are not deleted.
    unsigned CountEditedNodes() const;
    uint32_t GetNodeCount() const { return m_uiNumNodes; }
    uint32_t GetVisibleNodeCount() const { return m_uiNumVisibleNodes; }

    // --- node bookkeeping (CGeneratorNodeBookkeeping.cpp) ---------------------------------
    // Parents regenerate their children of this generator, then each node is
    // detached and deleted with its subtree.
    void DiscardNodes();
    // The visible list becomes the nodes that are not hidden, in order.
    void RebuildVisibleNodeList();
    // Every visible node of each generator linked to this one regenerates its
    // children.
    void InvalidateParents();
    void InvalidateParentMasks();
    void ClearNodeEditsAfterLevelChange();
    // Nothing for the root generator.
    void HideAllNodes();
    void ShowAllNodes();
    void RevealHiddenNodes();
    void PrepareTemplateData();
    // Brings the curves' caches up to date before the compute's workers read
    // them many at a time.
    void PrepareCurves();
    void UpdateCountRange();
    void GetCountRange(unsigned& uiMin, unsigned& uiMax) const override;
    void UpdateClosestNode(CNode* pNode, float fValue) override;
    CNode* GetClosestNode() const { return m_pClosestNode; }
    float GetClosestValue() const { return m_fClosestValue; }
    // Grows the box by every node box that is valid.
    void GetNodeBounds(ZelBox& box) const;
    // Writes the nodes at out[cursor...]; the caller sized out.
    void AppendNodes(unsigned& uiCursor, std::vector<CNode*>& out) const;
    void SelectEditedNodes();
    // The node count with comma thousands separators.
    std::string GetNodeCountText() const;
    // Selection memory: indices into the node list, wrapped by the node count
    // when used, so a shorter list after a recompute never reads past its end.
    void SelectGeneratorForNodes();
    void RememberSelectedNodes();
    void CollectRememberedNodes(std::vector<CNode*>& out) const;
    void RestoreNodeSelection();
    const std::vector<uint32_t>& GetRememberedNodes() const { return m_vNodeSelection; }
    void ForgetRememberedNodes() { m_vNodeSelection.clear(); }
    // The tree model's transient mark (some node of the generator is
    // selected, as of the model's last gathering of the selection); the
    // generation editor's drawing reads it.
    bool HasModelMark() const { return m_bModelMark; }
    void SetModelMark(bool bMark) { m_bModelMark = bMark; }
    bool CacheHiddenState();
    void RestoreHiddenState();

    // --- property rules (CGeneratorPropertyRules.cpp) -------------------------------------
    // Whether the property bar lists the property.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    bool IsPropertyEnabledAt(unsigned nIndex) const;
    bool HasForceGroups() const;
    bool IsForceGroupProperty(const ZelProperty* pProperty) const;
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
    bool IsHandDrawnTarget() const { return m_bHandDrawnTarget; }
    void SetHandDrawnTarget(bool bTarget) { m_bHandDrawnTarget = bTarget; }
    // Always zero.
    const ZelGuid& GetReservedId() const { return m_aReserved; }
    int GetFirstMaterialGroup() const { return m_nFirstMaterialGroup; }
    int GetChosenMaterialRow() const { return m_nChosenMaterialRow.load(std::memory_order_relaxed); }
    // True when filling a node may take the row the node filled before it
    // chose: a material group comes before the first one, so the fillings of
    // its nodes depend on their order.
    bool CarriesMaterialRowAcrossNodes() const;

    ZelProperty* GetModeProperty() const { return m_pModeProperty; }
    CSplineProperty* GetFirstProperty() const { return m_pFirstProperty; }
    CSplineProperty* GetLastProperty() const { return m_pLastProperty; }
    CSplineProperty* GetSizeScalarProperty() const { return m_pSizeScalarProperty; }
    CSplineProperty* GetSinkProperty() const { return m_pSinkProperty; }
    CSplineProperty* GetPruningProperty() const { return m_pPruningProperty; }
    ZelProperty* GetGenerationSeedProperty() const { return m_pGenerationSeedProperty; }
    ZelMultiProperty* GetMasksProperty() const { return m_pMasksProperty; }
    ZelProperty* GetRandomizeAllProperty() const { return m_pRandomizeAllProperty; }
    ZelProperty* GetDegradationStyleProperty() const { return m_pDegradationStyleProperty; }
    ZelProperty* GetForcesSeedProperty() const { return m_pForcesSeedProperty; }
    ZelProperty* GetAllowForcesProperty() const { return m_pAllowForcesProperty; }

    // --- property creation for the generator and its modes ---------------------------------
    // Null when the name is already taken (the property is not made).
    ZelProperty* CreateUniqueProperty(const char* pName, uint32_t uiType, bool bPersistent);
    CSplineProperty* CreateUniqueCurve(const char* pName);

    // --- force groups (CGeneratorForceGroups.cpp) -------------------------------------------
    // Keeps one group per force of the list, matched by position and
    // identifier; the list is emptied on return.
    void SyncForceGroups(std::vector<CForceObject*>& forces);
    void OnForceChanged(CForceObject* pForce);
    void BindForcesToNode(CNode* pNode);
    void ApplyAllowForces();
    void MarkForcesUsed();
    void SelectForceByName(const std::string& strName);
    const std::vector<ForceGroup>& GetForceGroups() const { return m_vForceGroups; }
    int GetOrderValue() const { return m_nOrderValue; }
    // The generation editor's running index over its rows (read by the compute).
    void SetOrderValue(int nOrder) { m_nOrderValue = nOrder; }

    // --- persistence (CGeneratorPersistence.cpp) -----------------------------------------------
    // The generator's own members below the object's cursor; the document
    // writes name, identity, level and properties around them.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // The hand-drawn target, source and linked flags are taken only from a
    // model file or an undo record: pasted generators and templates keep theirs.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- generation-editor state (CGeneratorEditorState.cpp) ----------------------------------
    // t is the editor's animation parameter in [0, 1]. The current position
    // moves from the start towards the target and is returned.
    EditorPoint AnimateEditorPosition(float fT);
    EditorPoint GetEditorTarget() const { return m_vEditorTarget; }
    EditorPoint GetEditorPosition() const { return m_vEditorPosition; }
    // With bJump the box stands at once where it is going.
    void SetEditorPosition(const EditorPoint& point, bool bJump);
    // Collapses or expands the subtree below; nothing without child generators.
    void ToggleCollapsed(float fT);
    void SetCollapsedState(bool bHide, const EditorPoint& point, float fT);
    // Keeps collapsed subtrees gathered under their collapsed generator.
    void FollowCollapsedParent(float fT);
    // Opacity of the box; finishes a fade once t reaches 1.
    float GetFadeFactor(float fT);
    bool IsCollapsed() const { return m_bCollapsed; }
    bool IsHiddenByCollapse() const { return m_bHiddenByCollapse; }
    int GetFadePolicy() const { return m_eFadePolicy; }
    // A selected force acts on the generator through an enabled group.
    bool IsAffectedBySelectedForce() const;
    bool IsHandDrawnSource() const { return m_bHandDrawnSource; }
    // The lock of a hand-drawn source (the generation editor's lock command).
    void SetHandDrawnSource(bool bSource) { m_bHandDrawnSource = bSource; }
    bool HasEverBeenLinked() const { return m_bEverBeenLinked; }
    void SetEverBeenLinked(bool bLinked) { m_bEverBeenLinked = bLinked; }

    // --- asset references (CGeneratorAssets.cpp) ----------------------------------------------
    using AssetList = std::vector<std::pair<std::string, int>>;
    // New options for every reference of the kind; ids the list no longer
    // holds fall back to the kind's stale id. The mesh list also rebuilds the
    // collection switches.
    void SetMaterialList(const AssetList& materials);
    void SetDisplacementList(const AssetList& displacements);
    void SetMeshList(const AssetList& meshes);
    void SetMaskList(const AssetList& masks);
    void GetMaskIds(std::vector<int>& ids) const override;
    // A new "Generation:Masks" row holding the mask, with an undo step.
    void ApplyDroppedMask(int nMaskId);
    void GetEnabledCollections(std::vector<int>& ids) const override;
    void EnableCollection(int nMeshId);
    const std::vector<CollectionSwitch>& GetCollectionSwitches() const { return m_vCollections; }
    void CollectUsedAssets(std::set<int>& materials, std::set<int>& meshes, std::set<int>& displacements,
                           std::set<int>& masks) const;

    // --- dropped assets (CGeneratorDroppedAssets.cpp) -----------------------------------------
    // The multi-material group at nIndex takes a dropped material: the rows
    // whose material was the one at the drop point (else the rows without a
    // material) or, while the generator is selected or with bReplaceAll,
    // every row; a new row when none was set, Alt is held or bAppend.
    void ApplyDroppedMaterial(int nMaterialAtDrop, int nNewMaterial, int nIndex, bool bReplaceAll, bool bAppend);
    // The group's geometry column takes a dropped mesh: the rows showing the
    // geometry and material at the drop point, or every row while the
    // generator is selected, with bReplaceAll or an unknown geometry (-1); a
    // new row with Alt held, bAppend or no rows.
    void ApplyDroppedMesh(int nMaterialAtDrop, int nGeometryAtDrop, int nNewMesh, int nIndex, bool bReplaceAll,
                          bool bAppend);
    // Every material of the group's rows takes the colour set (in the asset library).
    void ApplyDroppedColorSet(int nColorSetId, int nIndex);

private:
    // The listed nodes with no listed node above them in the tree; deleting
    // their subtrees deletes every listed node. Read before anything goes.
    std::vector<CNode*> TopmostListedNodes() const;
    // The generators linked into this one.
    std::vector<CGenerator*> FindParentGenerators() const;
    std::vector<CNodeGenerator*> GetParentNodeGenerators() const override
    {
        const std::vector<CGenerator*> parents = FindParentGenerators();
        return std::vector<CNodeGenerator*>(parents.begin(), parents.end());
    }
    void CreateGenerationProperties();
    struct ReferenceOptions
    {
        std::vector<std::string> m_vNames;
        std::vector<int32_t> m_vValues;
        int m_nStale = 0;
        std::function<bool(int)> m_fnValid;
    };
    bool SetColumnReferences(ZelProperty* pProperty, int nColumn, ReferenceOptions options);
    // The multi-material group a dropped asset lands in; null for an index
    // outside the properties, and null with an internal error for a
    // property that is no group (CGeneratorDroppedAssets.cpp).
    ZelMultiProperty* FindDropGroup(int nIndex) const;
    // The template hears of the drop, the generator updates and its visible
    // nodes recompute.
    void FinishDrop(bool bMeshes);
    void RebuildCollectionSwitches(const AssetList& meshes);
    // Update steps: the mask options from the model's library after the mask
    // list changed; the first changed switch of a collection mesh marks that
    // collection for the next compute and the visible nodes dirty.
    void RefreshMaskOptions();
    void UpdateCollectionSwitches();
    void DeriveTemplateProperties();
    // Whether a property of the name exists: through the derivation's name
    // set while it runs, else by a scan of the list.
    bool IsPropertyNameTaken(const char* pName);
    void CreateSeedGroup(bool bBasic);
    ZelProperty* CreateDerivedProperty(const PropertyTemplateRecord& descriptor, size_t nIndex);
    void ConfigureGenerationCurves();
    void GiveStartingValues(uint32_t uiTime);
    void GiveDescriptorValue(const PropertyTemplateRecord& descriptor, size_t nIndex);
    bool CountsMatch() const;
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
    // The generators linked below this one.
    std::vector<CGenerator*> GetChildGenerators() const;
    // Collapse state down the subtree; the path guards against a cyclic graph.
    void SetCollapsedState(bool bHide, const EditorPoint& point, float fT, std::vector<const CGenerator*>& path);
    void FollowCollapsedParent(float fT, std::vector<const CGenerator*>& path);

    CGenerationModel* m_pModel;       // not owned
    CNode* m_pTemplate;               // not owned: the model keeps the templates
    int m_nLevel = 0;
    ZelGuid m_aReserved{};
    bool m_bIsRootGenerator = false;
    std::vector<CNode*> m_vNodes;
    uint32_t m_uiNumNodes = 0;
    std::vector<const CNode*> m_vLeavingNodes; // removed inside a batch, not yet out of the lists
    std::vector<CNode*> m_vVisibleNodes;
    uint32_t m_uiNumVisibleNodes = 0;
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

    ZelProperty* m_pModeProperty = nullptr;
    CSplineProperty* m_pFirstProperty = nullptr;
    CSplineProperty* m_pLastProperty = nullptr;
    CSplineProperty* m_pSizeScalarProperty = nullptr;
    CSplineProperty* m_pSinkProperty = nullptr;
    CSplineProperty* m_pPruningProperty = nullptr;
    ZelProperty* m_pGenerationSeedProperty = nullptr;
    ZelMultiProperty* m_pMasksProperty = nullptr;
    ZelProperty* m_pRandomizeAllProperty = nullptr;
    ZelProperty* m_pDegradationStyleProperty = nullptr;
    ZelProperty* m_pForcesSeedProperty = nullptr;
    ZelProperty* m_pAllowForcesProperty = nullptr;

    std::string m_strForcePrefix = ModelerTexts::kForceGroupPrefix;
    std::vector<ForceGroup> m_vForceGroups;
    std::vector<CollectionSwitch> m_vCollections;
    std::string m_strTypeName;
    bool m_bModelMark = false;
    bool m_bHasDescendants = false;
    bool m_bHandDrawn = false;
    bool m_bHandDrawnTarget = false;
    bool m_bHandDrawnSource = true;
    bool m_bEverBeenLinked = false;
    bool m_bOnlyLeavesBelow = false;
    bool m_bEditorFlag = false;
    bool m_bCollapsed = false;
    bool m_bHiddenByCollapse = false;
    int m_eFadePolicy = 0;
    EditorPoint m_vEditorTarget;
    EditorPoint m_vEditorStart;
    EditorPoint m_vEditorPosition;
    int m_nFirstMaterialGroup = 0;
    // Row of the first multi-material group of the node filled last. Each
    // filling works on its own copy, so parallel fillings do not race.
    std::atomic<int> m_nChosenMaterialRow{-1};
    // A fill was skipped while the compute was frozen; set by the workers.
    std::atomic<bool> m_bFillSkippedWhileFrozen{false};
    int m_nOrderValue = 0;
    bool m_bViewHighlight = false;
    std::array<std::unique_ptr<CGenerationAlgorithm>, kModeCount> m_apAlgorithms;
    int m_nMode = 0;
    CNode* m_pClosestNode = nullptr;
    float m_fClosestValue = 2.0f;
    uint32_t m_uiMinCount = 0;
    uint32_t m_uiMaxCount = 0;
    bool m_bCachedHidden = false;
    std::vector<uint32_t> m_vNodeSelection;
    // The generation seed the nodes were made with; unknown until the first update.
    bool m_bSeedSeen = false;
    int32_t m_nSeenSeed = 0;
};
