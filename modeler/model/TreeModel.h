#pragma once

#include "ZelBox.h"
#include "ZelDisplayObject.h"
#include "ZelRgba.h"
#include "assets/CAssets.h"
#include "assets/SMeshAsset.h"
#include "generation/CGenerationModel.h"
#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "model/AssetDropRecord.h"
#include "model/SCollisionGenerationParams.h"
#include "model/SelectionCounts.h"
#include "model/TreeModelAdapter.h"
#include "model/TreeBakeTools.h"
#include "model/TreeCompute.h"
#include "model/TreeOverlays.h"
#include "model/TreeRenderBatches.h"
#include "model/TreeRootSettings.h"
#include "model/TreeVisibility.h"
#include "model/TreeEditTools.h"
#include "model/TreeLevelOfDetail.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "nodes/DegradationSettings.h"
#include "model/DrawPlan.h"
#include "model/DrawStatistics.h"
#include "ZelMatrix4.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CAxis;
class CCollisionObject;
class CControlPoint;
class CFan;
class CForceObject;
class CGenerator;
class CLink;
class CNode;
class CSplineProperty;
class CStartNode;
class NodeSkin;
class ZelBase;
class ZelPropertyContainer;
class ZelDisplaySystem;
class FrameViewSource;
class ZelLight;
class ZelProperty;
struct FrameView;
struct SColorSetAsset;

// The edited scene of one tree window: it owns the generation graph
// (generators and links), the node templates from which generators make
// their nodes, the force and collision objects and the light; the root "Tree"
// node hangs below it as its display child, so the whole tree hangs below
// the model in the display hierarchy.
//
// This class holds the structure and lifetime of the model: construction and
// tear-down, the node templates, the graph queries, naming and registration
// of forces, and the undoable deletion of scene objects.
//
// Threads: everything runs on the GUI thread. The compute's workers read the
// object lists without locks (they never change while a compute runs) and
// call RequestCompute and DeleteNode (the latter inside the node base's
// children critical section).
class CTreeModel : public ZelDisplayObject,
                   public CGenerationModel,
                   public NodeDrawModel
{
public:
    // Node template indices, in the order the constructor makes them.
    enum NodeTemplate
    {
        kTemplateTree = 0,
        kTemplateSpine,
        kTemplateLeaf,
        kTemplateZone,
        kTemplateProxy,
        kTemplateCage,
        kTemplateSubDiv,
        kTemplateCount
    };

    static const uint32_t kDefaultDrawFlags = 0xFFFFFE1Fu;
    static const int kDefaultRenderMode = 11;
    // The mode that shows the lightmap; it needs lightmap coordinates.
    static const int kLightmapRenderMode = ModelDrawSettings::kLightmapRenderMode;

    CTreeModel();
    ~CTreeModel() override;

    // --- framework chain ------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "TreeModel".
    const char* GetTypeName() const override;
    // A compute finished and no frame without navigation followed yet.
    virtual bool WasRecomputed() const { return m_compute.WasRecomputed(); }
    bool Supports3DRendering() const override { return true; }
    // The asset library's resources, then the wind brought up to the
    // running clock.
    void LoadDisplayResources() override;
    // The tree is drawn by the scene drawing, never as the default cube.
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;
    // The model never shows a bounding box.
    void DrawBounds(int nDetail, bool bCulled, RenderContext* pContext) override;
    // Views leave the walk through the tree to the model (which offers no
    // objects): the nodes are not drawn one by one.
    bool OverridesTraversal() const override { return true; }
    bool IsCullable() const override { return false; }

    // --- parts ------------------------------------------------------------------------------------
    // Selection and editing tools: the selection, editing commands, property
    // paste, hand-drawn strokes, control points and asset drops.
    TreeEditTools& GetEditTools() { return m_editTools; }
    const TreeEditTools& GetEditTools() const { return m_editTools; }
    // The lightmap coordinates and the ambient-occlusion bake.
    TreeBakeTools& GetBakeTools() { return m_bakeTools; }
    const TreeBakeTools& GetBakeTools() const { return m_bakeTools; }

    // --- accessors --------------------------------------------------------------------------------
    ZelLight* GetLight() const { return m_pLight; }
    // The model's one wind object, made with the model.
    CFan* GetFan() const { return m_pFan; }
    // The orientation gizmo the views draw in a corner, made with the model.
    CAxis* GetAxis() const { return m_pAxis; }
    size_t GetNodeTemplateCount() const { return m_vNodeTemplates.size(); }
    // Null, with an internal-error message, for an index not below the count.
    CNode* GetNodeTemplate(unsigned nIndex) const;
    // The first node template whose type name equals the text exactly; null
    // when none (or for a null text).
    CNode* FindNodeTemplate(const char* pTypeName) const;
    CStartNode* GetRootNode() const { return m_pRootNode; }
    const std::vector<CGenerator*>& GetGenerators() const { return m_vGenerators; }
    const std::vector<CLink*>& GetLinks() const { return m_vLinks; }
    const std::vector<CForceObject*>& GetForces() const { return m_vForces; }
    const std::vector<CCollisionObject*>& GetCollisionObjects() const { return m_vCollisionObjects; }
    CSplineProperty* GetGrowthCurve() const { return m_pGrowthCurve.get(); }
    CSplineProperty* GetSeasonCurve() const { return m_pSeasonCurve.get(); }
    // The model's asset library, made with the model and destroyed with it.
    CAssets& GetAssets() { return m_assets; }
    const CAssets& GetAssets() const { return m_assets; }
    // The model as the force and collision objects it lists meet it.
    ForceModel& GetForceModel() { return m_adapter; }
    // The model as its asset library meets it.
    AssetModel& GetAssetModel() { return m_adapter; }
    // The model as its wind fan meets it.
    WindModel& GetWindModel() { return m_adapter; }
    // The built-in leaf mesh of leaf meshes without a mesh asset: one card.
    const SMeshAsset& GetSimpleLeaf() const { return m_sSimpleLeaf; }

    // The object manager's registration: the model takes ownership.
    void AppendGenerator(CGenerator* pGenerator);
    void AppendLink(CLink* pLink);
    void AppendCollisionObject(CCollisionObject* pObject);
    // The generator list in a new order (the generation editor's rows follow
    // it). Refused (false, list unchanged) unless the order holds exactly the
    // model's generators, each once.
    bool SetGeneratorOrder(const std::vector<CGenerator*>& order);
    // A root node read from a file becomes the root node and the model's
    // display child; refused (false) while the model has another root node.
    bool AdoptRootNode(CStartNode* pNode);

    // --- graph queries (append to the caller's vector, never clear it) ------------------------------
    void GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const override;
    void GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& children) const;
    // The children, then each appended child's descendants, depth first.
    // Duplicates stay; a generator already on the current path is not
    // expanded again, so a cyclic graph ends.
    void GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& descendants) const override;
    void GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const;
    void GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& links) const;
    void GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& links) const;
    bool HasIncomingLink(const CGenerator* pGenerator) const override;
    // The first generator whose template is the root kind; null when none.
    CGenerator* GetTreeGenerator() const;
    // Depth first from pObject: each selected object before its children.
    // Selected nodes set the selection's cage flags and mark their forces.
    void CollectSelectedNodes(ZelDisplayObject* pObject, std::vector<ZelDisplayObject*>& selected);
    // Every selected force, then every selected control point, leaving out pExcluded.
    void CollectSelectedManipulables(std::vector<ZelDisplayObject*>& selected, const ZelDisplayObject* pExcluded) const;
    // The model and the node tree below it, every generator, link, force,
    // collision object and listed control point take the selected state.
    void SelectAll(bool bSelect) { m_editTools.SelectAll(bSelect); }
    // The selection changed: its render batches are rebuilt at the next frame.
    void MarkSelectionChanged() { m_bSelectionBatchesDirty = true; }
    bool IsSelectionChangeMarked() const { return m_bSelectionBatchesDirty; }
    // The selected batches were rebuilt.
    void ClearSelectionChange() { m_bSelectionBatchesDirty = false; }

    // --- naming and forces ----------------------------------------------------------------------------
    // Node edits lost by changing the generators (and, when bDeep, by their
    // unselected descendants); 0 while the user does not want to be warned.
    unsigned CountNodeEditLosses(std::vector<CGenerator*> generators, bool bDeep) const;
    // A hand-drawn generator becomes the only hand-drawn target of its source.
    void SetHandDrawnTarget(CGenerator* pGenerator);
    // The wanted name when no other force has it, else "<base> <n+1>" with n
    // the largest number already used after that base.
    std::string MakeUniqueName(const std::string& strWanted, const CForceObject* pExcluded) const;
    // The first "<base> <i>" (i = 1, 2, ...) no collision object carries.
    std::string MakeUniqueCollisionName(const std::string& strBase) const;
    // Registers the force (once) under a unique name and refreshes what
    // depends on the force list.
    void AddForce(CForceObject* pForce, const std::string& strName);
    void RequestObjectRefresh() { m_bSyncForceGroupsRequested = true; }
    bool IsObjectRefreshRequested() const { return m_bSyncForceGroupsRequested; }
    // Every generator re-binds its force groups to the force list.
    void SyncForceGroups();

    // The asset lists to their users (generators and nodes when asked).
    void RefreshMaterialLists(bool bGenerators, bool bNodes);
    void RefreshDisplacementLists(bool bGenerators, bool bNodes);
    void RefreshMeshLists(bool bGenerators, bool bNodes);
    // Nodes hold no mask list: with bNodes the node tree drops its cached
    // mask data.
    void RefreshMaskLists(bool bGenerators, bool bNodes);
    // Removes from the library what neither the node tree, nor a force, nor
    // a generator uses (TreeModelAssetUsage.cpp); no undo step.
    void RemoveUnusedAssets();
    // Adds the materials whose textures the tree uses whole (copies) and
    // those packed into an atlas: the node tree's, then the included mesh
    // forces' (to the copies).
    void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) const;

    // --- lifetime and deletion ---------------------------------------------------------------------------
    // Destroys every object (with bObjects) and every template (with
    // bTemplates); the root node goes with the Tree generator.
    void Clear(bool bObjects, bool bTemplates);
    // Deletes the listed nodes, links, generators, forces and collision
    // objects that the model holds (others are skipped). False, with nothing
    // changed, when the user declines the loss of node edits.
    bool DeleteObjects(const std::vector<ZelBase*>& objects, bool bRecordUndo);
    // The tree window's delete command, every removal with an undo entry.
    void DeleteSelection();

    // --- state ----------------------------------------------------------------------------------------------
    bool IsComputeRequested() const { return m_compute.IsComputeRequested(); }
    uint32_t GetDrawFlags() const override { return m_uiDrawFlags; }
    int GetRenderMode() const { return m_nRenderMode; }
    int GetPreviousRenderMode() const { return m_nPreviousRenderMode; }
    // The current colour the model's GL drawing starts a frame with: white
    // once a frame update has derived the draw flags, (0, 0, 0, 0) before.
    const ZelRgba& GetFrameColor() const { return m_frameColor; }
    // Both mark the batches and guides for rebuilding and ask for a view update.
    void SetDrawFlags(uint32_t uiFlags);
    // The batches, selection batches and guides are rebuilt at the next frame.
    void InvalidateDrawing();
    void SetRenderMode(int nMode);
    // Stores the node-editing switch as read from a file, without the
    // toggle's side effects.
    void SetNodeEditing(bool bOn) { m_bNodeEditing = bOn; }
    // Dialog settings saved with the model.
    SCollisionGenerationParams& GetCollisionGenerationParams() { return m_sCollisionGeneration; }
    // The model-file version last read; written back unchanged.
    float GetVersion() const { return m_fVersion; }
    void SetVersion(float fVersion) { m_fVersion = fVersion; }
    bool IsLeafPassPending() const { return m_bLeafPassPending; }
    void SetLeafPassPending(bool bPending) { m_bLeafPassPending = bPending; }
    bool AreBatchesDirty() const { return m_bBatchesDirty; }
    bool AreAllBatchesDirty() const { return m_bBatchesDirtyAll; }
    void SetAllBatchesDirty(bool bDirty) { m_bBatchesDirtyAll = bDirty; }
    void MarkBatchesDirty() { m_bBatchesDirty = true; }
    bool SelectionHasSubDiv() const override { return m_bSelectionHasSubDiv; }
    bool SelectionHasCage() const { return m_bSelectionHasCage; }
    // The gathering of the selection sets what the selected templates are.
    void SetSelectionHasSubDiv(bool bHas) { m_bSelectionHasSubDiv = bHas; }
    void SetSelectionHasCage(bool bHas) { m_bSelectionHasCage = bHas; }
    int GetLodCount() const override { return m_rootSettings.GetLodCount(); }
    bool IsLodEnabled() const override { return m_rootSettings.IsLodEnabled(); }
    const std::vector<CNode*>& GetEditedNodes() const { return m_vEditedNodes; }

    // --- CNodeTreeModel -----------------------------------------------------------------------------------
    void GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const override;
    // Only sets the request flag; safe from compute workers.
    void RequestCompute() override { m_compute.RequestCompute(); }
    // The object manager's node deletion: the node and its subtree leave
    // their generators and are destroyed; the node leaves its parent's child
    // list as it goes (so a caller's later RemoveChild finds nothing).
    void DeleteNode(CNode* pNode) override;
    // The node's listed control points leave the list and the active view,
    // then the node releases its point objects; without bAll nothing leaves
    // while one of the node's points is selected (the edit tools).
    void RemoveControlPoints(CNode* pNode, bool bAll) override { m_editTools.RemoveControlPoints(pNode, bAll); }
    void AddEditedNode(CNode* pNode) override;
    bool GetAssetLists(std::vector<std::pair<std::string, int>>& materials,
                       std::vector<std::pair<std::string, int>>& displacements,
                       std::vector<std::pair<std::string, int>>& meshes) const override;
    AssetLibrary* GetAssetLibrary() const override { return &m_assets; }
    float GetGrowthBranchRate() const override { return m_compute.GetTimelineData().m_fBranchRate; }
    // The growth step is the timeline's current frame.
    uint32_t GetGrowthStep() const override { return m_compute.GetTimelineData().m_uiCurrentFrame; }
    void AddChangedCollection(int nMeshId) override { m_compute.AddChangedCollection(nMeshId); }
    void CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                              const float* pTransform) override
    {
        m_compute.CopyMeshIntoGeometry(pSkin, nMeshId, vPoint, nCategory, pTransform);
    }
    const ModelComputeState& GetComputeState() const override { return m_compute.GetComputeState(); }
    // The services handed by SetHostServices; until then the unowned ones
    // (the registered application's, plain ones when none is registered).
    HostServices& GetHostServices() const override;
    // The maker's host services for the model's objects; null returns to the
    // default above. The services outlive the model.
    void SetHostServices(HostServices* pServices) { m_pHostServices = pServices; }
    bool IsNodeEditingMode() const override { return m_bNodeEditing; }
    bool HasPlacementLimit() const override { return false; }
    bool IsInstancePass() const override { return false; }
    NodeDrawModel* GetDrawModel() override { return this; }
    TreeSettingsModel* GetTreeSettings() override { return &m_rootSettings; }
    // The timeline's growth switch, branch rate and current frame
    // (TreeModelNodeQueries.cpp, like the two objects below).
    GrowthTimeline GetGrowthTimeline() const override;
    const SMeshAsset* GetBuiltInLeafMesh() const override { return &m_sSimpleLeaf; }
    ZelSandboxIcon* GetTreeGeneratorObject() const override;
    ZelSandboxIcon* GetWindFanObject() const override;
    // The action buttons' hand-drawn conversion (the edit tools):
    // SetNodeHandDrawn as a toggle, and ToggleHandDrawn of the model's
    // generator behind the node generator (nothing for one the model lacks).
    void ToggleNodeHandDrawn(CNode* pNode) override { m_editTools.ToggleNodeHandDrawn(pNode); }
    void ConvertGeneratorToHandDrawn(CNodeGenerator* pGenerator) override
    {
        m_editTools.ConvertGeneratorToHandDrawn(pGenerator);
    }
    // The node side's control points (the edit tools): the point is listed
    // and handed to the active view; nothing without one.
    void AddControlPoint(CControlPoint* pPoint) override { m_editTools.AddControlPoint(pPoint); }
    void RequestControlPointGrow() override { m_editTools.RequestControlPointGrow(); }
    void RequestControlPointShrink() override { m_editTools.RequestControlPointShrink(); }
    void QueueControlPointUpdate(CNode* pNode) override { m_editTools.QueueControlPointUpdate(pNode); }
    // A listed point going away leaves the list.
    void ForgetControlPoint(CControlPoint* pPoint) { m_editTools.ForgetControlPoint(pPoint); }

    // --- NodeDrawModel (the drawing state a node's own drawing reads) ----------------------------
    // Quads where the root node's geometry settings ask for them: branches
    // and caps (categories 0, 2), subdivision branches and caps (1, 3), the
    // leaves, fronds, meshes and zones.
    bool GetQuadBranches() const override { return m_rootSettings.IsQuadBranches(); }
    bool GetQuadSubdivision() const override { return m_rootSettings.IsQuadSubdivision(); }
    bool GetQuadLeaves() const override { return m_rootSettings.IsQuadLeaves(); }
    bool IsPickPass() const override { return m_bPickPass; }
    // The view marks the passes in which it picks (the picking flag of its
    // projection data) around its drawing.
    void SetPickPass(bool bPicking) { m_bPickPass = bPicking; }
    // A node's own drawing: the mode is the pick flag of the category binding.
    void BindCategoryShader(int nCategory, int nMode) override;
    void UnbindShader(int nCategory, int nMode) override;
    // The asset library's last bound pair becomes its picked one.
    void CommitBoundMaterial() override { m_assets.CommitBoundMaterial(); }

    // --- CGenerationModel ------------------------------------------------------------------------------------
    bool IsComputeFrozen() const override { return m_compute.IsComputeFrozen(); }
    bool IsDegradationEnabled() const override { return m_compute.GetComputeState().m_bDegradationEnabled; }
    float GetDegradationFrequencyScalar() const override
    {
        return m_rootSettings.GetDegradationSettings().m_fFrequencyScalar;
    }
    bool HasForces() const override { return !m_vForces.empty(); }
    void MarkAllBatchesDirty() override { SetAllBatchesDirty(true); }

    // --- compute and per-frame update ---------------------------------------------------------------
    // The compute, its passes, the wind and the timeline (TreeCompute.h).
    TreeCompute& GetCompute() { return m_compute; }
    const TreeCompute& GetCompute() const { return m_compute; }
    // TreeCompute::Compute.
    bool Compute() { return m_compute.Compute(); }
    // The library's texture loading and filtering, the frame's deferred work,
    // then a compute when one is pending, then the level-of-detail selection
    // (TreeModelFrameUpdate.cpp). pDisplay may be null (no camera).
    void UpdateForDraw(ZelDisplaySystem* pDisplay);
    // TreeCompute::InvalidateTree.
    void InvalidateTree() { m_compute.InvalidateTree(); }
    // --- render batches and preview shaders (TreeRenderBatches.h) ---------------------------------
    TreeRenderBatches& GetBatches() { return m_batches; }
    const TreeRenderBatches& GetBatches() const { return m_batches; }
    // The parallel batch pass's NodeDrawModel entry (TreeRenderBatches::AddToRenderBatch).
    void AddToRenderBatch(int nCategory, int nLod, int nColumn, uint32_t uiMaterial, NodeSkin* pSkin,
                          int nTriangles, int nVertices) override
    {
        m_batches.AddToRenderBatch(nCategory, nLod, nColumn, uiMaterial, pSkin, nTriangles, nVertices);
    }
    void SetEditedNode(CNode* pNode) { m_pEditedNode = pNode; }
    // The node being edited (a hand-drawn stroke's node); null when none.
    CNode* GetEditedNode() const { return m_pEditedNode; }
    int GetCurrentLod() const override { return m_levelOfDetail.GetCurrentLod(); }
    bool IsRenderingOcclusionBake() const override { return m_bakeTools.IsRenderingOcclusionBake(); }
    // While a bake or a clear rebuilds the geometry (TreeBakeTools).
    bool DropsSavedAmbientOcclusion() const override { return m_bakeTools.DropsSavedAmbientOcclusion(); }

    // --- wind ------------------------------------------------------------------------------------------
    WindSimulationState& GetWindState() { return m_compute.GetWindState(); }
    const WindSimulationState& GetWindState() const { return m_compute.GetWindState(); }
    // Wind is switched off while the ambient-occlusion bake runs.
    void SetWindSuspended(bool bSuspended) { m_bWindSuspended = bSuspended; }
    bool IsWindSuspended() const { return m_bWindSuspended; }

    // --- tree-wide settings from the root node (TreeRootSettings.h) --------------------------------
    // Also the root node's TreeSettingsModel (GetTreeSettings).
    TreeRootSettings& GetRootSettings() { return m_rootSettings; }
    const TreeRootSettings& GetRootSettings() const { return m_rootSettings; }
    // The level of detail drawn (TreeLevelOfDetail.h).
    TreeLevelOfDetail& GetLevelOfDetail() { return m_levelOfDetail; }
    const TreeLevelOfDetail& GetLevelOfDetail() const { return m_levelOfDetail; }
    // The passes over the computed leaves and proxies (TreeCompute); the
    // root settings run them through these.
    virtual void SpreadLeaves() { m_compute.SpreadLeaves(); }
    virtual void CullLeaves() { m_compute.CullLeaves(); }
    virtual void RestoreLeafPositions() { m_compute.RestoreLeafPositions(); }
    virtual void RestoreCulledLeaves() { m_compute.RestoreCulledLeaves(); }
    virtual void CullProxies() { m_compute.CullProxies(); }
    virtual void RestoreProxies() { m_compute.RestoreProxies(); }

    // --- timeline (TreeCompute) ------------------------------------------------------------------------
    // The timeline record and its curves (TreeCompute::WriteXml, ReadXml).
    void WriteXml(ZelMasterXMLInterface& xml) override { m_compute.WriteXml(xml); }
    void ReadXml(ZelMasterXMLInterface& xml) override { m_compute.ReadXml(xml); }

    // --- visibility and isolation (TreeVisibility.h) ------------------------------------------
    TreeVisibility& GetVisibility() { return m_visibility; }
    const TreeVisibility& GetVisibility() const { return m_visibility; }
    // Some node (in node editing), generator, force or collision object is
    // hidden by isolation (TreeVisibility::UpdateIsolationState).
    bool IsIsolationActive() const override { return m_visibility.IsIsolationActive(); }

    // --- selection style and highlight (TreeModelDrawState.cpp) ---------------------------------
    // Keeps one of 1 "Outline", 2 "Wireframe" and 4 "Box": 0 becomes 1, 3 and
    // 5 become 4.
    void SetSelectionStyle(int nStyle);
    int GetSelectionStyle() const { return m_nSelectionStyle; }
    // Before each compute: highlighting on (unless saving), guides redrawn,
    // the pass counter back to 1.
    void BeginComputePass();
    int GetComputePass() const { return m_nComputePass; }
    // The preference to drop the highlight on edits; when set, the highlight goes.
    bool DropHighlightOnEdit();
    bool IsHighlighting() const { return m_bHighlighting; }
    void SetHighlighting(bool bOn) { m_bHighlighting = bOn; }
    // Set by the tree window while the view is navigated in low-detail mode:
    // the draw shows brackets and the simplified guides.
    void SetNavigationDegraded(bool bOn) { m_bNavigationDegraded = bOn; }
    bool IsNavigationDegraded() const { return m_bNavigationDegraded; }
    // Cages rebuild: every cage with null, else the cages above a cage or a
    // cage-dependent generator.
    void InvalidateCageGenerators(CGenerator* pGenerator) override { m_editTools.InvalidateCageGenerators(pGenerator); }

    // --- mesh assets from the selection, displacement ------------------------------------------------
    // The current level's geometry of the selected nodes (and of every node
    // of a selected generator) and of the selected mesh forces as embedded
    // mesh geometry: a new mesh asset (written at level 0) or level nLod of
    // the existing mesh at index nExistingMesh, converted by nAxes (0-9) and
    // nMirror (0-7) and fitted into a unit box. With bCollection the new mesh
    // is a collection switched on for the selected generators and mesh
    // forces. Answers the mesh index; -1, with an alert and nothing changed,
    // when nothing selected has geometry (TreeModelMeshFromSelection.cpp).
    int CreateMeshAssetFromSelection(bool bNewAsset, const std::string& strName, int nExistingMesh, int nLod,
                                     int nAxes, int nMirror, bool bCollection);
    // The asset library's displacement value of a source at (u, v): -2 the
    // built-in noise, -3 the second built-in source with nParameter.
    float SampleDisplacement(int nDisplacementId, int nParameter, float fU, float fV) const;

    // --- hover and highlight (TreeModelHover.cpp) ---------------------------------------------------
    // The object under the mouse; while the view is navigated with the space
    // bar only branch nodes of unlocked generators are taken. A change marks
    // the hover outline dirty.
    void SetHoverObject(ZelDisplayObject* pObject);
    // Null once the object is gone.
    ZelDisplayObject* GetHoverObject() const;
    bool IsHoverDirty() const { return m_bHoverDirty; }
    // The drawing rebuilt the hover outline.
    void ClearHoverDirty() { m_bHoverDirty = false; }
    // Hand-drawn control points show exactly while highlighting is on.
    void ToggleHighlighting();
    // The node bounds of every selected generator; empty when none.
    ZelBox GetSelectionBounds() const;
    // The hover object going away leaves no hover object.
    void OnHeldObjectDeleted(ZelBase* pObject) override;

    // --- overlays (TreeOverlays.h) -----------------------------------------------------------------
    TreeOverlays& GetOverlays() { return m_overlays; }
    const TreeOverlays& GetOverlays() const { return m_overlays; }

    // The node inserts control points after the knot before the next compute.
    void QueueControlPointInsert(CNode* pNode, int nIndex) { m_mapPendingControlPointInserts[pNode] = nIndex; }
    // Recounts the selected control points of point kind 1.
    int CountSelectedControlPoints() override { return m_editTools.CountSelectedControlPoints(); }
    // Queues the insertion after knot nValue (QueueControlPointInsert).
    void SetControlPointValue(CNode* pNode, int nValue) override { QueueControlPointInsert(pNode, nValue); }
    const std::map<CNode*, int>& GetPendingControlPointInserts() const { return m_mapPendingControlPointInserts; }

    // --- scene drawing (TreeModelDrawState.cpp, TreeModelDrawing.cpp) ---
    // In mode 0 back to the previous mode; otherwise the current mode becomes
    // the previous one and mode 0 is set (with SetRenderMode's marks, no
    // lightmap preparation).
    void ToggleDefaultRenderMode();
    void RestorePreviousRenderMode() { SetRenderMode(m_nPreviousRenderMode); }
    // Shaders off when the load failed or bOn is false; bit 0x800 follows,
    // the batches are rebuilt and the programs reloaded before the next draw.
    void SetUseShaders(bool bOn);
    // One more output pass for the nodes' geometry records (Ctrl+N).
    void IncrementCounter() { ++m_nComputePass; }
    // The tree window's "General Rendering:Transparency" (0..4) before every frame.
    void SetTransparencyStyle(int nStyle) { m_nTransparencyStyle = nStyle; }
    int GetTransparencyStyle() const { return m_nTransparencyStyle; }
    // The generation editor made a generator: the next draw turns highlighting on.
    void RequestHighlight() { m_bHighlightRequest = true; }
    bool IsHighlightRequested() const { return m_bHighlightRequest; }
    // The tree window's shadow-map pass, with the light's view-projection.
    void SetShadowPass(bool bOn) { m_bShadowPass = bOn; }
    bool IsShadowPass() const { return m_bShadowPass; }
    void SetShadowViewProjection(const ZelMatrix4& matrix) { m_mShadowViewProjection = matrix; }
    // Also the matrix the views' ground shadow hands its program.
    const ZelMatrix4& GetShadowViewProjection() const { return m_mShadowViewProjection; }
    // The depth map of the last shadow pass (0: none). Texture bindings
    // belong to a context, so the frame binds it again for the shaders in
    // whichever context draws the model (a view or a shot target).
    void SetShadowTexture(uint32_t uiTexture) { m_uiShadowTexture = uiTexture; }
    uint32_t GetShadowTexture() const { return m_uiShadowTexture; }
    // A material shot's outputs: the specular response alone (lit surfaces
    // black), or the light through the leaves alone. The material bindings
    // of the preview shaders read them.
    void SetSpecularOutput(bool bOn) { m_assets.SetCaptureFlags(bOn, m_assets.IsCapturingBackLight()); }
    void SetTransmissionOutput(bool bOn) { m_assets.SetCaptureFlags(m_assets.IsCapturingSpecular(), bOn); }
    bool IsSpecularOutput() const { return m_assets.IsCapturingSpecular(); }
    bool IsTransmissionOutput() const { return m_assets.IsCapturingBackLight(); }
    // The screenshot renderer leaves the tree out of a picture.
    void SetSuppressDraw(bool bSuppress) { m_bSuppressDraw = bSuppress; }
    // "Edges": a wireframe in the colour over the shaded geometry.
    void SetShowEdges(bool bShow) { m_bShowEdges = bShow; }
    void SetEdgeColor(const ZelRgba& color) { m_cEdgeColor = color; }
    const ZelRgba& GetEdgeColor() const { return m_cEdgeColor; }
    bool IsShowingEdges() const { return m_bShowEdges; }
    // Seconds between the last two draws outside the shadow pass.
    float GetFrameTime() const { return m_fFrameTime; }
    // The rotation of the last draw's viewing (or light) direction.
    const ZelMatrix4& GetLightMatrix() const { return m_mLightMatrix; }
    // A node's guide drawing: the material through the asset library with the
    // draw flags and the shader manager.
    void BindMaterial(int nKind, int nMaterialId) override;
    // What a draw with this view would do, from the current drawing state.
    DrawPlan PlanDraw(const FrameView& view) const;
    // The scene: the batches of the current level, then the overlays.
    void Draw(const FrameView& view);
    // The view that draws this model, handed in by its owner (each window
    // draws its own model); without one, the application's active display
    // system when it can describe its view.
    void SetFrameViewSource(const FrameViewSource* pSource) { m_pFrameViewSource = pSource; }
    const FrameViewSource* GetFrameViewSource() const;
    // Geometry of a force or collision object with a material, in the
    // object's space given by the column-major world matrix.
    void DrawMaterialGeometry(int nMaterialId, RenderBatch& geometry, const ZelMatrix4& world, bool bHighlighted,
                              bool bTextured, const ZelRgba& color);
    // The colour (overdraw red in mode 6) as current colour and into register 60.
    void SetDrawColor(const ZelRgba& color);
    // The statistics of the current level from its batches, the forces'
    // share added; the model's bounds become the geometry's.
    void GatherDrawStatistics();
    const DrawStatistics& GetDrawStatistics() const { return m_sDrawStatistics; }

private:
    HostServices* m_pHostServices = nullptr; // not owned
    struct AssetLists
    {
        std::vector<std::pair<std::string, int>> m_vMaterials;
        std::vector<std::pair<std::string, int>> m_vDisplacements;
        std::vector<std::pair<std::string, int>> m_vMeshes;
    };
    // The asset lists, with every render batch marked for rebuilding.
    AssetLists FetchAssetListsForRefresh();
    void RefreshViewsAfterAssetRefresh();
    // The root node recomputes the tree, then the views refresh.
    void RecomputeAfterAssetRefresh();

    // The end of a leaf or proxy pass: every render batch rebuilds and the
    // views update.
    void FinishCollisionPass();

    void CreateNodeTemplates();
    void CreateTreeGenerator();
    void RemoveLink(CLink* pLink);
    void RemoveGenerator(CGenerator* pGenerator);
    using NeighbourQuery = void (CTreeModel::*)(const CGenerator*, std::vector<CGenerator*>&) const;
    // Appends the neighbours of pGenerator, then theirs in turn, depth first;
    // a generator already on the current path is listed but not expanded again,
    // so a cyclic graph ends.
    void CollectReachable(const CGenerator* pGenerator, NeighbourQuery fnNeighbours,
                          std::vector<CGenerator*>& reached, std::vector<const CGenerator*>& path) const;

    std::vector<CNode*> m_vNodeTemplates;              // owned
    std::vector<CGenerator*> m_vGenerators;            // owned, creation order
    std::vector<CLink*> m_vLinks;                      // owned, creation order
    std::vector<CForceObject*> m_vForces;              // owned, registration order
    std::vector<CCollisionObject*> m_vCollisionObjects; // owned, creation order
    bool m_bSelectionHasSubDiv = false;
    bool m_bSelectionHasCage = false;
    bool m_bLeafPassPending = false;
    bool m_bSyncForceGroupsRequested = false;
    bool m_bNodeEditing = false;
    int m_nRenderMode = kDefaultRenderMode;
    int m_nPreviousRenderMode = 0;
    uint32_t m_uiDrawFlags = kDefaultDrawFlags;
    ZelRgba m_frameColor;
    SCollisionGenerationParams m_sCollisionGeneration;
    float m_fVersion = 7.0f;
    CStartNode* m_pRootNode = nullptr; // owned by the Tree generator's node list
    bool m_bBatchesDirty = false;
    bool m_bBatchesDirtyAll = false;
    std::vector<CNode*> m_vEditedNodes;            // not owned
    std::unique_ptr<CSplineProperty> m_pGrowthCurve;
    std::unique_ptr<CSplineProperty> m_pSeasonCurve;
    ZelLight* m_pLight = nullptr; // owned
    // The library answers lookups from const node queries; its own locks
    // guard what those write.
    TreeModelAdapter m_adapter{*this};
    mutable CAssets m_assets{&m_adapter};
    SMeshAsset m_sSimpleLeaf;
    CFan* m_pFan = nullptr;       // owned
    CAxis* m_pAxis = nullptr;     // owned
    bool m_bWindSuspended = false;

    std::map<CNode*, int> m_mapPendingControlPointInserts;
    bool m_bHighlighting = false;
    bool m_bSelectionBatchesDirty = true;
    int m_nSelectionStyle = 1;
    bool m_bNavigationDegraded = false;
    CNode* m_pEditedNode = nullptr;
    bool m_bPickPass = false;

    // Tree-wide settings; made after the built-in leaf it reaches.
    TreeRootSettings m_rootSettings{*this, m_sSimpleLeaf};
    // The level drawn, from the view and the root settings.
    TreeLevelOfDetail m_levelOfDetail{*this, m_rootSettings};

    // What shows: hiding, showing and isolation.
    TreeVisibility m_visibility{*this};

    // Editing commands, selection and control points; made after the object
    // lists it reads.
    TreeEditTools m_editTools{*this};
    int m_nComputePass = 0;
    ZelDisplayObject* m_pHoverObject = nullptr; // held, not owned
    bool m_bHoverDirty = false;
    // The render batches and the preview shaders.
    TreeRenderBatches m_batches{*this};
    // The overlays over the batches.
    TreeOverlays m_overlays{*this};

    // Scene drawing (TreeModelDrawState.cpp, TreeModelDrawing.cpp).
    void DrawDegradedBrackets();
    // The fan's indicator with the wind-plane program.
    void DrawWindPlane(const FrameView& view);
    int m_nTransparencyStyle = 0;
    bool m_bHighlightRequest = false;
    bool m_bShadowPass = false;
    ZelMatrix4 m_mShadowViewProjection;
    uint32_t m_uiShadowTexture = 0;
    bool m_bSuppressDraw = false;
    const FrameViewSource* m_pFrameViewSource = nullptr;
    float m_fFrameTime = 0.0f;
    ZelMatrix4 m_mLightMatrix;
    bool m_bShowEdges = false;
    ZelRgba m_cEdgeColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bDegradedDisplay = false;
    DrawStatistics m_sDrawStatistics;

    // The bakes write the drawing state directly and restore it after.
    friend class TreeBakeTools;
    TreeBakeTools m_bakeTools{*this};
    // Declared last: it binds references to the fields above.
    friend class TreeCompute;
    TreeCompute m_compute{*this};
};
