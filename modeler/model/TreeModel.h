#pragma once

#include "ZelBox.h"
#include "ZelDisplayObject.h"
#include "ZelRgba.h"
#include "assets/CAssets.h"
#include "assets/SMeshAsset.h"
#include "generation/CGenerationModel.h"
#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "model/AmbientOcclusionSettings.h"
#include "model/AssetDropRecord.h"
#include "model/SCollisionGenerationParams.h"
#include "model/SelectionCounts.h"
#include "model/TreeModelAdapter.h"
#include "model/RenderBatchTable.h"
#include "model/TreeCompute.h"
#include "model/TreeEditTools.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "nodes/DegradationSettings.h"
#include "nodes/TreeSettingsModel.h"
#include "model/PreviewShaders.h"
#include "model/HoverOutline.h"
#include "model/DrawPlan.h"
#include "model/DrawStatistics.h"
#include "model/LightmapTriangleOwner.h"
#include "ZelMatrix4.h"
#include "shaders/CShaderManager.h"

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
class ZelLight;
class ZelProperty;
struct AmbientOcclusionPointSet;
struct FrameView;
struct SColorSetAsset;
class OcclusionQueryRenderer;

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
                   public NodeDrawModel,
                   public TreeSettingsModel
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
    void SetRenderMode(int nMode);
    // Stores the node-editing switch as read from a file, without the
    // toggle's side effects.
    void SetNodeEditing(bool bOn) { m_bNodeEditing = bOn; }
    // The lightmap coordinates for the whole tree; false when the user
    // cancelled and (asked, with bAskOnCancel) declined to go on without them.
    bool EnsureLightmapUVs(bool bAskOnCancel);
    // Dialog settings saved with the model.
    AmbientOcclusionSettings& GetAmbientOcclusionSettings() { return m_sAmbientOcclusion; }
    SCollisionGenerationParams& GetCollisionGenerationParams() { return m_sCollisionGeneration; }
    // The model-file version last read; written back unchanged.
    float GetVersion() const { return m_fVersion; }
    void SetVersion(float fVersion) { m_fVersion = fVersion; }
    // Some node (in node editing), generator, force or collision object is
    // hidden by isolation; UpdateIsolationState recomputes it.
    bool IsIsolationActive() const override { return m_bIsolationActive; }
    void UpdateIsolationState();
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
    int GetLodCount() const override { return m_nLodCount; }
    bool IsLodEnabled() const override { return m_bLodEnabled; }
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
    TreeSettingsModel* GetTreeSettings() override { return this; }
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
    bool GetPrimitiveFlagA() const override { return m_bQuadBranches; }
    bool GetPrimitiveFlagB() const override { return m_bQuadSubdivision; }
    bool GetPrimitiveFlagC() const override { return m_bQuadLeaves; }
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
    float GetDegradationFrequencyScalar() const override { return m_fDegradationFrequencyScalar; }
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
    // Level of detail (TreeModelLod.cpp).
    void ValidateLod(ZelDisplaySystem* pDisplay);
    void SetLodCount(int nCount) override;
    void SetLodEnabled(bool bOn) override;
    void RebuildDrawBatches();
    // Isolation: only the objects, their node ancestors and descendants show.
    void ShowOnlyObjects(const std::vector<ZelDisplayObject*>& objects);
    void ShowAllNodes();
    // --- render batches (TreeModelBatches.cpp) ---------------------------------------------------
    // A node's skin into the cell (category, material) of a column of the
    // level: the selected batch while selected batches are built, else the
    // full one. Called from the parallel batch pass, each worker in its own
    // column; nothing for an empty skin or a level or column outside the table.
    void AddToRenderBatch(int nCategory, int nLod, int nColumn, uint32_t uiMaterial, NodeSkin* pSkin,
                          int nTriangles, int nVertices) override;
    // Refills the level's full (or selected) batches from the nodes' batch
    // pass, one column per worker; the caller emptied them.
    void RebuildRenderBatches(int nLod, bool bSelected);
    void ClearRenderBatches();
    const RenderBatchTable& GetRenderBatches() const { return m_renderBatches; }
    // False for a level outside the active levels.
    bool IsLodBatchDirty(int nLod) const;
    void SetEditedNode(CNode* pNode) { m_pEditedNode = pNode; }
    // The node being edited (a hand-drawn stroke's node); null when none.
    CNode* GetEditedNode() const { return m_pEditedNode; }
    void SetManualLod(float fPosition) { m_fManualLod = fPosition; }
    void SetLodDistances(float fNear, float fFar) override { m_fLodNear = fNear; m_fLodFar = fFar; }
    void SetLodPreviewStyle(int nStyle) override { m_nLodPreviewStyle = nStyle; }
    void SetLodTransitionRange(float fRange) override { m_fLodTransitionRange = fRange; }
    void SetBillboardRange(float fStart, float fEnd) override { m_fBillboardStart = fStart; m_fBillboardEnd = fEnd; }
    std::vector<std::string>& GetLodErrors() { return m_vLodErrors; }
    bool IsLodValid() const { return m_bLodValid; }
    int GetCurrentLod() const override { return m_nCurrentLod; }
    int GetActiveLodCount() const { return m_nActiveLodCount; }
    float GetLodTransition() const { return m_fLodTransition; }
    // The slider's position (0 the most detailed level) and, in the near/far
    // style, the camera's distance it was taken from.
    float GetLodFraction() const { return m_fLodFraction; }
    float GetCameraDistance() const { return m_fCameraDistance; }
    void SetAmbientOcclusionBaking(bool bBaking) { m_bAmbientOcclusionBaking = bBaking; }
    bool IsRenderingOcclusionBake() const override { return m_bAmbientOcclusionBaking; }
    // The level of detail follows the current level instead of the view
    // (the bake draws every level in turn).
    void SetLodByIndex(bool bOn) { m_bLodByIndex = bOn; }
    bool IsLodByIndex() const { return m_bLodByIndex; }
    // The baked occlusion matches the geometry.
    void SetAmbientOcclusionCurrent(bool bCurrent) { m_bAmbientOcclusionCurrent = bCurrent; }
    bool IsAmbientOcclusionCurrent() const { return m_bAmbientOcclusionCurrent; }
    // While a bake or a clear rebuilds the geometry, skins drop the occlusion
    // lists saved with them once applied, so stale values never come back.
    bool DropsSavedAmbientOcclusion() const override { return m_bDropSavedAmbientOcclusion; }

    // --- ambient occlusion (TreeModelAmbientOcclusion.cpp) -------------------------------------
    // Bakes occlusion and bent normals into every vertex of every level and
    // of the included mesh forces, with the model's settings, through the
    // installed occlusion query renderer in the current GL context. Shows a
    // cancellable progress display; a cancel clears the occlusion.
    void ComputeAmbientOcclusion();
    // Rebuilds the geometry with default occlusion.
    void ClearAmbientOcclusion();

    // --- wind ------------------------------------------------------------------------------------------
    WindSimulationState& GetWindState() { return m_compute.GetWindState(); }
    const WindSimulationState& GetWindState() const { return m_compute.GetWindState(); }
    // Wind is switched off while the ambient-occlusion bake runs.
    void SetWindSuspended(bool bSuspended) { m_bWindSuspended = bSuspended; }
    bool IsWindSuspended() const { return m_bWindSuspended; }
    // The model draws with its preview shaders: shader drawing is on, the
    // shaders are available and no reload is pending.
    bool IsShaderPreviewReady() const;

    // --- tree-wide settings from the root node (TreeModelRootSettings.cpp) ------------------------
    // Keeps the values the model uses; the interactive values stay fixed (see
    // the definition). bRecompute marks the root node dirty and asks for a
    // compute; both cases redraw.
    void SetDegradationSettings(const DegradationSettings& settings, bool bRecompute) override;
    const DegradationSettings& GetDegradationSettings() const { return m_sDegradation; }
    float GetLodNear() const override { return m_fLodNear; }
    float GetLodFar() const override { return m_fLodFar; }
    float GetBillboardStart() const override { return m_fBillboardStart; }
    float GetBillboardEnd() const override { return m_fBillboardEnd; }
    float GetLodTransitionRange() const { return m_fLodTransitionRange; }
    int GetLodPreviewStyle() const { return m_nLodPreviewStyle; }
    void SetLodScreenAreaScale(float fScale) override { m_fLodScreenAreaScale = fScale; }
    float GetLodScreenAreaScale() const { return m_fLodScreenAreaScale; }
    // Quads instead of triangles: branches and caps, leaves, fronds and
    // meshes, subdivision geometry.
    void SetQuadBranches(bool bQuads) override { m_bQuadBranches = bQuads; }
    // Also empties the quad list of the built-in leaf mesh's first level.
    void SetQuadLeaves(bool bQuads) override;
    void SetQuadSubdivision(bool bQuads) override { m_bQuadSubdivision = bQuads; }
    bool IsQuadBranches() const { return m_bQuadBranches; }
    bool IsQuadLeaves() const { return m_bQuadLeaves; }
    bool IsQuadSubdivision() const { return m_bQuadSubdivision; }
    // Seeds the C library's generator, then gives every generator new seeds
    // (one undo entry "randomize" each): one seed on one model, one tree.
    void RandomizeGenerators(int nSeed) override;

    // Leaf collision. Mode: 0 none, 1 cull, 2 spread, 3 spread then cull, 4
    // cull then spread. Style: 0 classic, 1 accelerated, 2 best guess.
    void SetLeafCollisionEnabled(bool bOn) override;
    void SetLeafAutoCollisionMode(int nMode) override;
    void SetLeafCollisionStyle(int nStyle) override;
    void SetLeafCullTolerance(float fTolerance, bool bCullNow) override;
    void SetLeafSpreadFactor(float fFactor, bool bSpreadNow) override;
    bool IsLeafCollisionEnabled() const { return m_bLeafCollisionEnabled; }
    int GetLeafAutoCollisionMode() const { return m_nLeafAutoCollisionMode; }
    int GetLeafCollisionStyle() const { return m_nLeafCollisionStyle; }
    float GetLeafCullTolerance() const { return m_fLeafCullTolerance; }
    float GetLeafSpreadFactor() const { return m_fLeafSpreadFactor; }
    // The passes of the automatic mode, unless leaf collision is off or the
    // degradation settings forbid collision.
    void RunLeafAutoCollision();
    // After a compute: the pending automatic leaf pass (with bForce also a
    // fresh one), the bones and, when on, proxy culling. Only a view update
    // while a compute is pending or a degraded result is shown.
    void ApplyLeafCollisionAndCulling(bool bForce) override;
    void SetProxyCulling(bool bOn) override;
    void SetProxyCullingAmount(float fScale, bool bCullNow) override;
    bool IsProxyCullingOn() const { return m_bProxyCulling; }
    float GetProxyCullingAmount() const { return m_fProxyCullingAmount; }
    // The passes over the computed leaves and proxies (TreeCompute).
    void SpreadLeaves() override { m_compute.SpreadLeaves(); }
    void CullLeaves() override { m_compute.CullLeaves(); }
    void RestoreLeafPositions() override { m_compute.RestoreLeafPositions(); }
    void RestoreCulledLeaves() override { m_compute.RestoreCulledLeaves(); }
    void CullProxies() override { m_compute.CullProxies(); }
    void RestoreProxies() override { m_compute.RestoreProxies(); }

    // --- timeline (TreeCompute) ------------------------------------------------------------------------
    bool AreShadersDirty() const { return m_bShadersDirty; }
    void SetShadersDirty(bool bDirty) { m_bShadersDirty = bDirty; }
    // The timeline record and its curves (TreeCompute::WriteXml, ReadXml).
    void WriteXml(ZelMasterXMLInterface& xml) override { m_compute.WriteXml(xml); }
    void ReadXml(ZelMasterXMLInterface& xml) override { m_compute.ReadXml(xml); }

    // --- visibility (TreeModelVisibility.cpp) ------------------------------------------------------
    // Arguments of ApplyVisibilityAction.
    enum VisibilityAction
    {
        kToggleSelectedVisibility = 0,
        kToggleIsolation = 1,
        kShowAll = 2
    };
    void ApplyVisibilityAction(int nAction);
    // Flips the hidden bit of the selected forces, collision objects and
    // nodes (node editing) or generators.
    void ToggleSelectedVisibility();
    // Hides every unselected object by its isolation bit, or, with nothing
    // to isolate, releases the isolation.
    void ToggleIsolation();
    // Clears both hidden bits of every force, collision object, node and generator.
    void ShowAll();
    // One group each (collision objects; forces other than mesh forces; mesh
    // forces): any shown hides the group, otherwise all are shown.
    void ToggleObjectVisibility();
    void ToggleForceVisibility();
    void ToggleMeshForceVisibility();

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
    bool AreGuidesDirty() const { return m_bGuidesDirty; }
    bool AreNavigationGuidesDirty() const { return m_bNavigationGuidesDirty; }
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

    // --- preview shaders (TreeModelShaders.cpp) -------------------------------------------------
    // (Re)loads the 25 preview programs from "<app dir>/../standard_shaders/"
    // with the defines of the current wind and view options. A failed load
    // leaves no programs (everything draws fixed-function) and reports why.
    void LoadShaders();
    // Shaders are in use: neither switched off nor waiting for a reload, and
    // draw flag 0x800 set.
    bool AreShadersInUse() const;
    // When shaders are in use: with bPick the category's pick program;
    // otherwise, when the category has a main program, its solid program in
    // render mode 6 or with either solid flag, else the main program. In
    // every other case no program is bound.
    void BindCategoryShader(int nCategory, bool bPick, bool bSolid, bool bSecondSolid);
    void UnbindShader();
    void UnbindShaderIfUsed();
    // The per-frame registers from the view (nothing before the branch main
    // program exists); also caches the camera position and direction.
    void UploadFrameConstants(const FrameView& view);
    // The colour-set preview: clamps the record's values in place, sets the
    // material registers from it and the matrices from GL, then binds the
    // mesh main program; only when shaders are in use.
    void DrawGeometryPreview(SColorSetAsset& colorSet, const ZelVector3& vViewer);
    // Vertex arrays and generic attribute arrays off.
    void ResetClientState();
    CShaderManager& GetShaderManager() { return m_shaderManager; }
    const PreviewShaders& GetPreviewShaders() const { return m_previewShaders; }
    bool IsShaderLoadFailed() const { return m_bShaderLoadFailed; }
    bool AreShadersOff() const { return m_bShadersOff; }
    // The tree window's screenshot-assist record (registers 67-69; the first
    // value above 0 switches SCREENSHOT_ASSIST on) and its preference vector
    // (register 63).
    void SetScreenshotAssist(const float afValues[12]);
    void SetPreferenceVector(const float afValues[4]);
    const ZelVector3& GetCameraPosition() const { return m_vCameraPosition; }
    const ZelVector3& GetCameraDirection() const { return m_vCameraDirection; }

    // --- overlays (TreeModelOverlays.cpp) -------------------------------------------------------
    // The selection in the selection style while highlighting is on (the
    // selected batches rebuilt first when marked).
    void DrawSelectionHighlight();
    // A 4-pixel outline around the hovered node's outline set (see
    // HoverOutline) or the hovered generator's last one.
    void DrawHoverOutline();
    // Each category's first hover buffer with the category's solid program.
    void DrawCategoryBuffers();
    // The node frames of both guide sets (refilled by the root's guide pass
    // when marked) while draw flag 0x40 is set; while the view is navigated
    // in low-detail mode the two low-detail sets with their simplified lines.
    void DrawNodeGuides();
    // The billboard transition plane of the distance preview.
    void DrawBillboardPlane(const FrameView& view);
    // The nodes the hover outline covers, after the last DrawHoverOutline.
    const std::vector<CNode*>& GetHoverNodes() const { return m_vHoverNodes; }
    // The colour of the last hover stencil pass.
    const ZelRgba& GetHoverColor() const { return m_hoverColor; }
    NodeDrawBuffers& GetGuideBuffers(int nSet) { return m_aGuideBuffers[nSet]; }
    NodeDrawBuffers& GetNavigationGuideBuffers(int nSet) { return m_aNavigationGuideBuffers[nSet]; }

    // The node inserts control points after the knot before the next compute.
    void QueueControlPointInsert(CNode* pNode, int nIndex) { m_mapPendingControlPointInserts[pNode] = nIndex; }
    // Recounts the selected control points of point kind 1.
    int CountSelectedControlPoints() override { return m_editTools.CountSelectedControlPoints(); }
    // Queues the insertion after knot nValue (QueueControlPointInsert).
    void SetControlPointValue(CNode* pNode, int nValue) override { QueueControlPointInsert(pNode, nValue); }
    const std::map<CNode*, int>& GetPendingControlPointInserts() const { return m_mapPendingControlPointInserts; }

    // --- lightmap pass (TreeModelLightmap.cpp) ----------------------------------------------------
    // Gathers every piece of the tree and of the forces into one layout,
    // sizes, packs and applies it; false without a root node, when the
    // packer fails or when the user cancels. The caller opens the progress.
    bool ComputeLightmapUVs();
    // Every lightmap scalar, generator lightmap property and material unwrap
    // scale back to 1, then the coordinates again (without the question).
    bool ResetLightmapScalars();
    // Answers a Yes/No question (title, text): true for Yes. Without a
    // handler (batch runs, tests) every question is answered No.
    using QuestionHandler = std::function<bool(const char* pTitle, const char* pText)>;
    void SetQuestionHandler(QuestionHandler fnAsk) { m_fnAskQuestion = std::move(fnAsk); }
    // Results of the last successful pass.
    int GetLightmapTargetSize() const { return m_nLightmapTargetSize; }
    int GetLightmapPackedWidth() const { return m_nLightmapPackedWidth; }
    int GetLightmapDisplayResolution() const { return m_nLightmapDisplayResolution; }
    const float* GetLightmapAtlasSize() const { return m_afLightmapAtlasSize; }
    const std::vector<float>& GetUnwrappedCoordinates() const { return m_vUnwrappedCoordinates; }
    const std::vector<uint32_t>& GetUnwrappedIndexTable() const { return m_vUnwrappedIndexTable; }
    // One owner per triangle of the unwrapped coordinates.
    const std::vector<LightmapTriangleOwner>& GetUnwrappedOwners() const { return m_vUnwrappedOwners; }

    // --- scene drawing (TreeModelDrawState.cpp, TreeModelDrawing.cpp, TreeModelBatchDrawing.cpp) ---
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
    // The full batches of the current level, each shown category with its
    // state, material and program, then the nodes' overlays (not in the
    // shadow pass). Nothing without a row for the level.
    void DrawRenderBatches();
    // The selected batches of the shown categories in the colour given
    // (cyan without one), without per-category state or materials.
    void DrawSelectedBatches();
    void DrawSelectedBatches(const ZelRgba& color);
    // One cell: its program, its full (or, in highlight mode, selected)
    // batch, then the zone wireframe and the "Edges" pass.
    void DrawBatch(int nCategory, RenderBatchCell& cell, uint32_t uiMaterial, bool bHighlight = false);
    // Binds through the asset library and remembers the binding.
    void BindBatchMaterial(uint32_t uiMaterial, bool bProxy);
    uint32_t GetLastBoundMaterial() const { return m_uiLastBoundMaterial; }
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
    AmbientOcclusionSettings m_sAmbientOcclusion;
    SCollisionGenerationParams m_sCollisionGeneration;
    float m_fVersion = 7.0f;
    bool m_bIsolationActive = false;
    CStartNode* m_pRootNode = nullptr; // owned by the Tree generator's node list
    bool m_bBatchesDirty = false;
    bool m_bBatchesDirtyAll = false;
    int m_nLodCount = 1;
    bool m_bLodEnabled = false;
    float m_fDegradationFrequencyScalar = 1.0f;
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
    bool m_bAmbientOcclusionBaking = false;
    bool m_bLodByIndex = false;
    bool m_bAmbientOcclusionCurrent = false;
    bool m_bKeepAmbientOcclusion = false;
    bool m_bDropSavedAmbientOcclusion = false;
    // The ambient-occlusion bake's steps (TreeModelAmbientOcclusion.cpp).
    ZelBox AmbientOcclusionSceneBox() const;
    void GatherAmbientOcclusionPoints(std::vector<AmbientOcclusionPointSet>& sets);
    void DrawAmbientOcclusionLevel(OcclusionQueryRenderer& renderer, const FrameView& view, int nLod);
    void DistributeAmbientOcclusion(const std::vector<AmbientOcclusionPointSet>& sets);
    // The batches, selection batches and guides are rebuilt at the next frame.
    void InvalidateDrawing();
    bool m_bSelectionBatchesDirty = true;
    bool m_bGuidesDirty = false;
    bool m_bNavigationGuidesDirty = false;
    int m_nSelectionStyle = 1;
    bool m_bNavigationDegraded = false;
    CNode* m_pEditedNode = nullptr;
    int m_nActiveLodCount = 1;
    float m_fManualLod = 0.0f;
    int m_nCurrentLod = 0;
    float m_fLodFraction = 0.0f;
    float m_fLodNear = 0.0f;
    float m_fLodFar = 0.0f;
    float m_fLodTransitionRange = 0.0f;
    float m_fLodScreenAreaScale = 1.0f;
    float m_fBillboardStart = 0.0f;
    float m_fBillboardEnd = 0.0f;
    float m_fCameraDistance = 1.0f;
    bool m_bLodValid = false;
    int m_nLodPreviewStyle = 0;
    float m_fLodTransition = 0.0f;
    bool m_bSkipLodValidation = false;
    std::vector<std::string> m_vLodErrors;
    std::vector<bool> m_vLodBatchDirty = std::vector<bool>(1, true);
    RenderBatchTable m_renderBatches;
    bool m_bBuildingSelected = false;
    bool m_bShadersOff = false;
    bool m_bShaderLoadFailed = false;
    bool m_bPickPass = false;

    // Tree-wide settings (TreeModelRootSettings.cpp).
    DegradationSettings m_sDegradation;
    bool m_bQuadBranches = false;
    bool m_bQuadLeaves = false;
    bool m_bQuadSubdivision = false;
    bool m_bLeafCollisionEnabled = false;
    int m_nLeafAutoCollisionMode = 4;
    int m_nLeafCollisionStyle = 2;
    float m_fLeafCullTolerance = 0.45f;
    float m_fLeafSpreadFactor = 1.0f;
    bool m_bProxyCulling = false;
    float m_fProxyCullingAmount = 1.0f;

    bool m_bShadersDirty = false;

    // Editing commands, selection and control points; made after the object
    // lists it reads.
    TreeEditTools m_editTools{*this};
    int m_nComputePass = 0;
    ZelDisplayObject* m_pHoverObject = nullptr; // held, not owned
    bool m_bHoverDirty = false;
    // Preview shaders (TreeModelShaders.cpp); declared after the manager, the
    // programs are deleted before it.
    CShaderManager m_shaderManager;
    PreviewShaders m_previewShaders;
    float m_afScreenshotAssist[12] = {};
    float m_afPreferenceVector[4] = {};
    ZelVector3 m_vCameraPosition;
    ZelVector3 m_vCameraDirection;
    // Sets the fresh prefixes and runs the vertex texture fetch check.
    void PrepareShaderPrefixes();
    void ReportShaderLoadFailure();
    // Overlays (TreeModelOverlays.cpp).
    HoverOutline m_hoverOutline;
    std::vector<CNode*> m_vHoverNodes;
    ZelRgba m_hoverColor;
    NodeDrawBuffers m_aGuideBuffers[2];
    // The simplified lines shown while navigating in low-detail mode.
    NodeDrawBuffers m_aNavigationGuideBuffers[2];
    // Both guide kinds are gathered anew at their next draw.
    void MarkGuidesDirty();
    // The colour made current and put into register 60 (overdraw red in mode 6).
    void SetOverlayColor(const ZelRgba& color);
    // The buffer with the solid program of the category when shaders are in use.
    void DrawWithSolidProgram(int nCategory, ZelImmediateModeBuffer& buffer, int nPrimitive);

    // Lightmap pass (TreeModelLightmap.cpp).
    bool AskQuestion(const char* pTitle, const char* pText) const;
    QuestionHandler m_fnAskQuestion;
    int m_nLightmapTargetSize = 0;
    int m_nLightmapPackedWidth = 0;
    int m_nLightmapDisplayResolution = 0;
    float m_afLightmapAtlasSize[2] = {0.0f, 0.0f};
    std::vector<float> m_vUnwrappedCoordinates;
    std::vector<uint32_t> m_vUnwrappedIndexTable;
    std::vector<LightmapTriangleOwner> m_vUnwrappedOwners;

    // Scene drawing (TreeModelDrawState.cpp, TreeModelDrawing.cpp, TreeModelBatchDrawing.cpp).
    void DrawDegradedBrackets();
    // The fan's indicator with the wind-plane program.
    void DrawWindPlane(const FrameView& view);
    int m_nTransparencyStyle = 0;
    bool m_bHighlightRequest = false;
    bool m_bShadowPass = false;
    ZelMatrix4 m_mShadowViewProjection;
    bool m_bSuppressDraw = false;
    float m_fFrameTime = 0.0f;
    ZelMatrix4 m_mLightMatrix;
    bool m_bShowEdges = false;
    ZelRgba m_cEdgeColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bDegradedDisplay = false;
    DrawStatistics m_sDrawStatistics;
    AssetLibrary::BoundMaterial m_sLastBinding;
    uint32_t m_uiLastBoundMaterial = 0;
    bool m_abBindFlags[3] = {false, false, false};

    // Declared last: it binds references to the fields above.
    friend class TreeCompute;
    TreeCompute m_compute{*this};
};
