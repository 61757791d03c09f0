#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"
#include "ZelGuid.h"
#include "ZelMatrix3.h"
#include "ZelVariant.h"
#include "ZelVector3.h"
#include "node/GeometryPass.h"
#include "node/ChildPlacement.h"
#include "node/NodeDrawing.h"
#include "node/NodeBaseRoles.h"
#include "node/NodeChildGeneration.h"
#include "node/NodeEdits.h"
#include "node/NodeFlags.h"
#include "node/NodeForceBindings.h"
#include "node/NodeKindTraits.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeRecordBlock.h"
#include "node/PropertyTemplateRecord.h"
#include "node/RandomStream.h"
#include "node/SubDivPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Bone;
class CNodeForce;
class CNodeGenerator;
class CNodeTreeModel;
class NodeGeneratorRules;
class NodePropertyRules;
class HostServices;
class CSplineProperty;
class LightmapLayout;
struct ChildGenerationPlan;
class NodeSkin;
class PlacementContext;
class RenderBatch;
class ZelBezierSpline;
class ZelBox;
class ZelImmediateModeBuffer;
class ZelMasterXMLInterface;
class ZelMatrix4;
class ZelProperty;
struct HandDrawnRecord;
struct ModelComputeState;
struct NodeEditRecord;
struct NodeManipulatorRecord;
class NodeDrawBuffers;
struct NodeSkinVertex;
struct NodeSkinVertexExtra;

// The base of every generated element of a tree (trunks, branches, fronds,
// leaves, zones, proxies, subdivision branches, cages and the root). A node
// is made by a generator from the generator's template node, hangs below its
// parent node in the display-object tree, and carries its placement on the
// parent, one property record per template property (with the user's
// optional per-node edit), a fixed set of common edits, its random seeds,
// and the dirty and state flags that drive the level-by-level compute.
//
// The virtual operations below are the interface through which the tree model,
// the generators, the views, the editors and the tools drive every node kind;
// their order is fixed. Each operation has one name, which says what it does.
//
// Threads: the tree model runs Update for the nodes of one level on OpenMP
// workers. A node's skeleton and geometry steps touch the node itself and
// read its parent (computed on an earlier level); GenerateChildren runs
// inside one named critical section shared by all nodes. Everything else is
// for the GUI thread between computes.
class CNode : public ZelDisplayObject, public CVerdaxionBaseObject
{
public:
    // The generator's own properties in template order.
    using GeneratorProperties = std::vector<ZelProperty*>;
    // (name, id) of every asset of one kind, in the library's order.
    using AssetList = NodeEdits::AssetList;
    // (percent along the node, bend angle in degrees).
    using BendProfile = std::vector<std::pair<float, float>>;

    // The placement counter's value until the skeleton is first computed.
    static const int32_t kPlacementCountUnset = 5000000;

    // The display-object tag of every node (FromObject).
    static const uint8_t kSubclassTag = 1;

    CNode();
    // Nodes come from NodeStoragePool: a tree makes tens of thousands at once,
    // and the general allocator walks its free lists for each.
    static void* operator new(std::size_t nBytes);
    static void operator delete(void* pNode, std::size_t nBytes);
    ~CNode() override;

    // --- overrides of the framework chain --------------------------------------------
    // The generator's name, "_node_" and the position (see BuildObjectName).
    // Not for concurrent calls on one node.
    const char* GetName() const override;
    // Nodes are named by their place; the name is ignored. True.
    bool SetName(const char* pName) override;
    void UpdateFromProperties() override;
    // The kind's own push button (GetPropertyRules), then the node's
    // "Common:Clear node edits": an undo step "node reset", then
    // ClearNodeEdits. Neither while the kind takes no press.
    void DoAction(ZelProperty* pProperty) final;
    // The node's "Common:Clear node edits" and the kind's push buttons.
    bool IsActionProperty(ZelProperty* pProperty) const final;
    // The property bar's questions about the node's own properties, answered
    // by the kind (GetPropertyRules).
    bool IsPropertyEnabled(ZelProperty* pProperty) const final;
    bool HasRandomizeButton(ZelProperty* pProperty) const final;
    void GetPropertyGroups(std::vector<PropertyGroup>& groups) const final;
    // Nodes never carry a transform matrix.
    bool AllowsTransform() const override;
    // Hides or shows the node, marks it dirty and, when shown while the view
    // is idle, has the generator push its values again.
    void SetHidden(bool bHidden) override;
    // IsRemoved: a hidden removed node hides its subtree.
    bool IsSubtreeHidden() const override;
    // Nodes are drawn through the render passes (GetDrawing); nothing here.
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;
    void DrawBounds(int nDetail, bool bCulled, RenderContext* pContext) override;

    // --- render passes ------------------------------------------------------------------
    // The node's part of every render pass (DefaultNodeDrawing for a kind
    // that adds nothing of its own); owned by the node.
    virtual NodeDrawing& GetDrawing() = 0;

    // --- class identity and template --------------------------------------------------
    virtual CNodeGenerator* GetGenerator() const;
    // "Spine", "Leaf", "Zone", "Proxy", "SubDiv", "Cage" or "Tree".
    virtual const char* GetKindName() const = 0;
    virtual ZelGuid GetKindId() const = 0;
    // The kind's constant answers; the defaults of NodeKindTraits here.
    virtual const NodeKindTraits& GetKindTraits() const;
    // What the kind answers a generator about the generator's own properties
    // (one object per kind); DefaultGeneratorRules here.
    virtual const NodeGeneratorRules& GetGeneratorRules() const;
    // What the kind answers about the node's own properties: the property
    // bar's questions and the materials children inherit (one object per
    // node, or per kind); DefaultNodePropertyRules here.
    virtual const NodePropertyRules& GetPropertyRules() const;
    // A default node of the same class (no generator, no parent).
    virtual CNode* CreateInstance() const = 0;
    // Default nodes of the same class.
    virtual std::vector<std::unique_ptr<CNode>> CreateArray(size_t nCount) const = 0;
    virtual size_t GetInstanceSize() const = 0;
    // The class's seed property names ("Random Seeds:..."), in seed-index order.
    virtual const std::vector<std::string>& GetSeedNames() const = 0;
    virtual const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const = 0;
    // Display position -> template index.
    virtual const std::vector<int32_t>& GetPropertyOrder() const = 0;
    // The node's seed stream i; null.
    virtual RandomStream* GetSeed(int nIndex);
    // Builds the class's template once.
    virtual void BuildPropertyTemplate();
    // Record i takes the value (and its type) and the curve. i is not checked:
    // callers pass template indices.
    virtual void SetRecordValue(int nIndex, const ZelVariant& value, ZelBezierSpline* pCurve);
    // Record i takes the Real value and the curve.
    virtual void SetRecordFloat(int nIndex, float fValue, ZelBezierSpline* pCurve);
    // --- placement ------------------------------------------------------------------------
    virtual void SetRelativeStartPercent(float fPercent);
    virtual float GetRelativeStartPercent() const;
    virtual void SetAbsoluteStartPercent(float fPercent);
    virtual float GetAbsoluteStartPercent() const;
    virtual void SetAngleStartPercent(float fPercent);
    virtual float GetAngleStartPercent() const;
    virtual void SetSink(float fSink);
    virtual float GetSink() const;
    // GetSizeScalar x (sink edit + GetSink).
    virtual float GetScaledSink() const;
    // Adds 1 per node of the subtree.
    virtual void CountNodes(int& nCount) const;
    // Length along which children are placed; 0.
    virtual float GetLength() const;
    // Nominal length of the generator's nodes at full size; 1.0.
    virtual float GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const;
    // Stores the scalar, marks the node dirty and passes the new size to the
    // children as their inherited size.
    virtual void SetLocalSizeScalar(float fScalar);
    virtual float GetLocalSizeScalar() const;
    // Nothing when unchanged; else stores it and propagates the new size.
    virtual void SetInheritedSizeScalar(float fScalar);
    // (size edit + local size scalar) x inherited size scalar.
    virtual float GetSizeScalar() const;
    // Scales the X, Y and Z offset edits (with an undo step), then the
    // children.
    virtual void ScaleScene(float fFactor, const char* pUndoText);

    // --- compute --------------------------------------------------------------------------
    // Skeleton, geometry and children dirty; asks the model to recompute.
    virtual void MarkDirty();
    virtual void MarkGeometryDirty();
    virtual void MarkChildrenDirty();
    virtual void ComputeSkeleton();
    virtual void ComputeGeometry();
    // Bone pass: attaches the node's bones of a level of detail to the root
    // bone.
    virtual void FinishGeometry(int nLod, Bone* pRoot);
    // Recomputes skeleton and geometry of every descendant.
    virtual void RecomputeSubtree();
    virtual void CollectSplitPoints(BendProfile& profile) const;
    // Position and frames of a child at (start, angle) on this node; false when
    // there is none.
    virtual bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                   ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                                   uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) = 0;
    // Timeline frame at which growth reaches the percent; 0.
    virtual uint32_t GetGrowthStartStep(float fPercent) const;
    // A ray against the node's surface; false. fLevelValue (the caller's level
    // of detail as a fraction) is not read.
    virtual bool HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float fLevelValue,
                                NodeSkinVertex& hit, NodeSkinVertexExtra& hitExtra, uint32_t uiSeedId, float fSize,
                                PlacementContext* pContext, int& nOut);
    // Radius at the start percent; -1 (also written to fFullRadius).
    virtual float GetRadiusAt(float fStart, uint32_t uiSeedId, float& fFullRadius) const;
    // Writes 1 and 1.0.
    virtual void GetPlacementLimits(int& nCount, float& fScale) const;
    // The node's geometry follows its parent's.
    virtual bool GeometryDependsOnParent() const;
    // Recurses.
    virtual void ResetGeneration();
    // After a compute of skeleton or geometry.
    virtual void AfterCompute();
    // The node's part in the mesh collections around the forces update;
    // here the children's.
    virtual NodeMeshCollections& GetMeshCollections();
    // The node takes part in this compute pass of the tree model (pass 0 runs
    // before the mesh collections exist); true.
    virtual bool TakesPartInPass(int nPass) const;
    // Unites the node's bounds (when valid) into the box, then the children's.
    virtual void ExpandBounds(ZelBox& box) const;
    // The node's part in the ambient-occlusion bake; here the children's.
    virtual NodeOcclusionPass& GetOcclusionPass();
    // One geometry category as an instance; false.
    virtual bool GetCategoryInstance(int nCategory, int nLod, ZelMatrix4& matInstance, int& nMeshId) const;
    // One category of one level as vertices and triangle indices; false.
    virtual bool CreateMeshAssetGeometry(int nCategory, int nLod, std::vector<NodeSkinVertex>& vertices,
                                         std::vector<uint32_t>& indices, int& nMaterialId, bool) const;
    virtual bool GetCategoryInstanceInfo(int nCategory, int& nCount, float& fSize) const;
    // Sets the common edits and every record edit to neutral, resets the
    // force curve edits, un-deletes and un-edits the node.
    virtual void ClearNodeEdits();
    // Runs a generator action property.
    virtual void DoGeneratorAction(ZelProperty* pProperty, const GeneratorProperties& properties);
    // After node-edit changes.
    virtual void SyncEditedProperties();

    // --- visibility -----------------------------------------------------------------------
    // Valid position and skin, not deleted, disabled or hidden, generator not
    // hidden; with bWithAncestors also every ancestor node IsPlaced.
    virtual bool IsDrawable(bool bWithAncestors) const;
    // Valid position, neither deleted nor disabled.
    virtual bool IsPlaced() const;
    virtual bool IsPlacedSelf() const;
    virtual bool AreAncestorsDrawable() const;

    // --- assets ---------------------------------------------------------------------------
    // Mesh id for a mesh dropped on the node; -1.
    virtual int GetMeshId() const;
    virtual bool HasMeshEdit() const;
    virtual void ClearMeshEdit();
    // Option lists of the material, displacement and mesh edits (recursing when
    // asked).
    virtual void RefreshMaterialOptions(const AssetList& materials, bool bRecurse);
    virtual void RefreshDisplacementOptions(const AssetList& displacements, bool bRecurse);
    virtual void RefreshMeshOptions(const AssetList& meshes, bool bRecurse);
    // Recurses.
    virtual void RefreshMaskOptions();
    // Sum of the children's counts.
    virtual int CountPolygons(int nLod) const;
    // The node's part in the lightmap unwrap; here the children's.
    virtual NodeLightmapPass& GetLightmapPass();
    // Raw geometry export of a level; recurses.
    virtual void ExportRawGeometry(int nLod, std::string& text, std::vector<uint8_t>& geometry);
    // The assets the subtree uses; here the children's.
    virtual NodeAssetUsage& GetAssetUsage();
    // 0.
    virtual float GetSizeMetric() const;
    // The capsule around the node's spine from its start up to the
    // fraction (0..1) of its length: start, end and radius; false here.
    virtual bool AddCollisionPrimitives(float fEncompass, ZelVector3& vStart, ZelVector3& vEnd,
                                        float& fRadius) const;
    // The node's fronds are on and drawn as meshes; false.
    virtual bool DrawsFrondsAsMeshes() const;

    // --- leaves and culling ---------------------------------------------------------------
    // 1.0.
    virtual float GetCullRadius() const;
    // 1.0.
    virtual float GetSpreadWeight() const;
    // Per-generator preparation before a compute.
    virtual void PrepareGeneratorCompute(CNodeGenerator* pGenerator, const GeneratorProperties& properties);
    // Null.
    virtual const float* GetLodBasis(CNodeGenerator* pGenerator) const;
    // End of an interactive node edit.
    virtual void OnNodeEditEnded();
    // The wind data (four values) of the node at a percent along it and its
    // wind level, for a child placed there: asks the parent node; without one
    // a zero result and a count of 0.
    virtual void GetWindDataAt(float afResult[4], float fPercent, uint32_t uiIndex, int& nCount) const;
    // Recurses.
    virtual void CollectWindExtents(ZelVector3& vSum, int& nCount, float& fMaxLength) const;
    // Writes a zero sphere (centre, radius).
    virtual void GetLeafExtent(bool bComputed, bool bFromGeometry, float afSphere[4]) const;
    // Nothing.
    virtual void ResetCullState(bool bCulled);
    virtual bool IsCulled() const;
    // Nothing.
    virtual void BeginSpread(const float afPosition[4]);
    // Nothing.
    virtual void RestoreLeafPositions();
    virtual void SetDisabled(bool bDisabled);
    virtual bool IsDisabled() const;

    // --- manipulators -----------------------------------------------------------------------
    // The node's handles in node-editing mode; DefaultNodeManipulators here
    // (none).
    virtual NodeManipulators& GetManipulators();

    // --- hand-drawn editing ----------------------------------------------------------------
    // The node's hand-drawn shape editing (DefaultHandDrawnEditing for a kind
    // that does not draw).
    virtual NodeHandDrawnEditing& GetHandDrawnEditing();
    // The global up vector with w = 0.
    virtual void GetUpVector(float afUp[4]) const;

    // --- collections ------------------------------------------------------------------------
    // Recurses.
    virtual void CollectSpineSamples(std::vector<ZelVector3>& points);
    // Recurses.
    virtual void CollectSkins(const std::vector<ZelVector3>& points);
    // Recurses.
    virtual void CollectCollisionGeometry(std::vector<float>& primitives);

    // --- proxies ----------------------------------------------------------------------------
    // 0.
    virtual float GetProxyCullValue() const;
    // World position of the node's start point.
    virtual const ZelVector3& GetPosition() const;
    virtual bool HasValidPosition() const;
    // 0.
    virtual float GetProxyCullLimit() const;

    // --- generator hooks ----------------------------------------------------------------
    // Base position and frame of the node's spine; nothing.
    virtual void GetBaseFrame(ZelVector3& vPosition, ZelMatrix3& matFrame) const;
    // Called by PrepareCompute with the clamped start.
    virtual void OnStartResolved(float fStart);
    // Where a child placed at the percent (turned by the angle, its frame
    // blended by the smoothing) sits on this node while it grows: may move
    // the position and frame, writes the child's growth motion and answers
    // the percent on the full node. Here: the percent unchanged, position
    // and frame untouched, zero motion.
    virtual float MapStartPercent(float fPercent, float fAngle, float fSmoothing, ZelVector3& vPosition,
                                  ZelMatrix3& matFrame, ZelVector3& vMotion) const;
    // 1.0.
    virtual float GetSpineScale() const;
    virtual CNode* GetCage() const;
    // Merges a child branch's root into the node's skin: the child's start
    // (moved onto the skin), its frame (Y axis: the search direction), its
    // footprint radius and spreads in; the node's U repeat count, the hole's
    // boundary ring and the patches hidden for the child out. False here.
    virtual bool PlacesChildrenOnSkin(ZelVector3& vStart, float& fParentUTileCount, const ZelMatrix3& matStartFrame,
                                      float fRadius, float fUpperSpread, float fLowerSpread,
                                      std::vector<SubDivPoint>& baseRing, std::vector<int32_t>& coveredPatches);
    // Shows the listed patches again and empties the list; nothing here.
    virtual void PrepareSkinPlacement(std::vector<int32_t>& patches);
    // Skin of one side; null.
    virtual NodeSkin* GetSubdivisionLevel(int nSide) const;
    // Recurses.
    virtual void ResetLightmapScalar();
    // Recurses.
    virtual void ReleaseGeometry();

    // --- compute cycle (not virtual) --------------------------------------------------------
    // One compute step: skeleton, geometry, children, each when dirty; then
    // AfterCompute when something was computed and nSkipAfterCompute is 0.
    // With a plan the children are only planned (safe beside other nodes'
    // updates); ChildGeneration().JoinChildren applies the plan later, on one
    // thread.
    void Update(int nSkipAfterCompute, ChildGenerationPlan* pPlan = nullptr);
    // The skeleton part of Update alone.
    void ComputeSkeletonIfDirty();
    // Resolves position and frames on the parent; the result is also the
    // node's valid-position flag. pExtra rotates both frames.
    bool PrepareCompute(PlacementContext* pContext, const ZelMatrix3* pExtra);
    void MarkDependentGeometry();
    void PropagateSizeScalar(float fSize);
    bool IsActiveInTree() const;
    // Disabled, deleted or culled.
    bool IsRemoved() const;
    // Recursive: whether the subtree can be rebuilt from its generators
    // alone (no edits, no deletions, no hand-drawn nodes, not the root).
    bool ComputeRegenerable();

    // --- seeds, records and edits -----------------------------------------------------------
    // Sum over the node and its ancestor nodes of (seed id + 1) x w, w from
    // 100000 divided by 3 per level (at least 1); 32-bit wrapping.
    uint32_t GetPathSeed() const;
    const ModelComputeState* GetModelComputeState() const;
    // The tree model of the node's generator, or null.
    CNodeTreeModel* GetTreeModel() const;
    // The host services of that model; the unowned ones without a model.
    HostServices& GetHostServices() const;

    // --- roles ---------------------------------------------------------------------------------
    NodeFlags& Flags() { return m_flags; }
    const NodeFlags& Flags() const { return m_flags; }
    NodeEdits& Edits() { return m_edits; }
    const NodeEdits& Edits() const { return m_edits; }
    NodeForceBindings& Forces() { return m_forces; }
    const NodeForceBindings& Forces() const { return m_forces; }
    // One record per template property; SetRecordValue and SetRecordFloat
    // give the kind its reaction, the records' own Assign does not (for a kind
    // whose traits claim none, m_bRecordsReact: a generator fills dozens of
    // records a node).
    NodeRecordBlock& Records() { return m_propertyRecords; }
    const NodeRecordBlock& Records() const { return m_propertyRecords; }
    NodeChildGeneration& ChildGeneration() { return m_childGeneration; }

    // In node-editing mode selecting prepares the node's edits (deselecting a
    // hand-drawn node shows its control points); otherwise selecting a node
    // selects its generator instead.
    void SetSelected(bool bSelected) override;

    // --- persistence (CNodePersistence.cpp) ----------------------------------------------
    // The node's part of its "Extra" block: edit marker, flags and the
    // hand-drawn record.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // Counts from the file never size an array beyond what its block holds.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- misc -------------------------------------------------------------------------------
    // This node or the first match depth-first below it.
    CNode* FindByGuid(const ZelGuid& guid);
    // Generator name + "_node_" + "(X:x, Y:y, Z:z)", 6 significant digits.
    std::string BuildObjectName() const;
    // The parent display object as a node, or null.
    CNode* GetParentNode() const;
    // The object as a node, or null: a tag test where a dynamic_cast would
    // compare type names on every child of a large tree.
    static CNode* FromObject(ZelDisplayObject* pObject)
    {
        return pObject != nullptr && pObject->GetSubclassTag() == kSubclassTag ? static_cast<CNode*>(pObject) : nullptr;
    }
    static const CNode* FromObject(const ZelDisplayObject* pObject)
    {
        return pObject != nullptr && pObject->GetSubclassTag() == kSubclassTag ? static_cast<const CNode*>(pObject)
                                                                               : nullptr;
    }
    // The children that are nodes, in child-list order.
    std::vector<CNode*> GetChildNodes() const;

    // --- members ----------------------------------------------------------------------------
    // Orientation at the start point; elements 0-2, 3-5, 6-8 are the axes.
    ZelMatrix3 m_matFrame;
    ZelMatrix3 m_matStartFrame;
    ZelVector3 m_vecPosition;
    RandomStream m_rsLocal;
    RandomStream m_rsProperties;
    CNodeGenerator* m_pGenerator = nullptr; // not owned
    uint32_t m_uiSeedId = 0; // index among the children one generator placed on the parent
    uint32_t m_uiTreeOrder = 0; // depth-first position in the tree at the last compute
    float m_fAbsoluteStartPercent = 0.0f;
    float m_fRelativeStartPercent = -1.0f;
    float m_fAngleStartPercent = 0.0f;
    float m_fLocalSizeScalar = 1.0f;
    float m_fInheritedSizeScalar = 1.0f;
    float m_fSink = 0.0f;
    float m_fParentRadius = -1.0f;
    float m_fParentRadiusAux = -1.0f;
    int32_t m_nManipulatorCount = -1;
    float m_fPlacementScratch = 0.0f;
    std::unique_ptr<HandDrawnRecord> m_pHandDrawn;
    int32_t m_iNodeSeed = 0; // per-instance random integer 0..1023
    int32_t m_iPlacementCount = kPlacementCountUnset;
    float m_fClampedStartPercent = 0.0f;
    int32_t m_iPlacementGroup = -1;

private:
    // The node base's drawing reads whether the generator is selected.
    friend class DefaultNodeDrawing;

    bool IsGeneratorHidden() const;
    bool IsGeneratorSelected() const;
    // Generation is spared for this node while the model degrades.
    bool IsSparedByDegradation() const;

    NodeRecordBlock m_propertyRecords;
    NodeBaseRoles m_baseRoles{*this};
    NodeFlags m_flags;
    NodeEdits m_edits{*this};
    NodeForceBindings m_forces{*this};
    NodeChildGeneration m_childGeneration{*this};
    mutable std::string m_strObjectName;
};
