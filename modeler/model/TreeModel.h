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
#include "model/TreeAssetTools.h"
#include "model/TreeDrawState.h"
#include "model/TreeForceRegistry.h"
#include "model/TreeGraph.h"
#include "model/TreeHover.h"
#include "model/TreeSceneDrawing.h"
#include "model/TreeOverlays.h"
#include "model/TreeRenderBatches.h"
#include "model/TreeRootSettings.h"
#include "model/TreeVisibility.h"
#include "model/TreeEditTools.h"
#include "model/TreeLevelOfDetail.h"
#include "model/TreeNodeDrawing.h"
#include "model/TreeNodeTemplates.h"
#include "node/ModelComputeState.h"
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
// tear-down, the object lists, and the undoable deletion of scene objects. It
// makes the parts that do the rest (node templates, graph queries, drawing
// state and scene drawing, the nodes' draw model, hover, batches, overlays,
// compute and its leaf passes, editing and control points, bakes, force
// registration, asset work, settings, level of detail, visibility) and wires
// them to each other and to the node-side interfaces.
//
// Threads: everything runs on the GUI thread. The compute's workers read the
// object lists without locks (they never change while a compute runs) and
// call RequestCompute and DeleteNode (the latter inside the node base's
// children critical section).
class CTreeModel : public ZelDisplayObject, public CGenerationModel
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

    CTreeModel();
    ~CTreeModel() override;

    // --- framework chain ------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "TreeModel".
    const char* GetTypeName() const override;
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
    // The draw flags, render mode, rebuild marks and the tree window's switches.
    TreeDrawState& GetDrawState() { return m_drawState; }
    const TreeDrawState& GetDrawState() const { return m_drawState; }
    // Force registration and unique names.
    TreeForceRegistry& GetForceRegistry() { return m_forceRegistry; }
    // The asset lists of the model's users, unused assets, meshes from the selection.
    TreeAssetTools& GetAssetTools() { return m_assetTools; }
    // The object under the mouse.
    TreeHover& GetHover() { return m_hover; }
    const TreeHover& GetHover() const { return m_hover; }
    // The draw entry points, the draw colour and the draw statistics.
    TreeSceneDrawing& GetSceneDrawing() { return m_sceneDrawing; }
    // Selection and editing tools: the selection, editing commands, property
    // paste, hand-drawn strokes, control points and asset drops.
    TreeEditTools& GetEditTools() { return m_editTools; }
    const TreeEditTools& GetEditTools() const { return m_editTools; }
    // The lightmap coordinates and the ambient-occlusion bake.
    TreeBakeTools& GetBakeTools() { return m_bakeTools; }

    // --- accessors --------------------------------------------------------------------------------
    ZelLight* GetLight() const { return m_pLight; }
    // The model's one wind object, made with the model.
    CFan* GetFan() const { return m_pFan; }
    // The orientation gizmo the views draw in a corner, made with the model.
    CAxis* GetAxis() const { return m_pAxis; }
    // The node templates, in the order of NodeTemplate.
    const TreeNodeTemplates& GetNodeTemplates() const { return m_nodeTemplates; }
    CStartNode* GetRootNode() const { return m_pRootNode; }
    const std::vector<CGenerator*>& GetGenerators() const { return m_vGenerators; }
    const std::vector<CLink*>& GetLinks() const { return m_vLinks; }
    const std::vector<CForceObject*>& GetForces() const { return m_vForces; }
    const std::vector<CCollisionObject*>& GetCollisionObjects() const { return m_vCollisionObjects; }
    CSplineProperty* GetGrowthCurve() const { return m_pGrowthCurve.get(); }
    CSplineProperty* GetSeasonCurve() const { return m_pSeasonCurve.get(); }
    // The model's asset library, made with the model and destroyed with it;
    // its own locks guard what const queries write.
    CAssets& GetAssets() const { return m_assets; }
    // The model as the force and collision objects it lists meet it.
    ForceModel& GetForceModel() { return m_adapter; }
    // The model as its asset library meets it.
    AssetModel& GetAssetModel() { return m_adapter; }
    // The model as its wind fan meets it.
    WindModel& GetWindModel() { return m_adapter; }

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

    // --- graph queries (TreeGraph.h) -------------------------------------------------------------------
    // The generators and links around a generator.
    const TreeGraph& GetGraph() const { return m_graph; }
    void GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const override
    {
        m_graph.GetParentGenerators(pGenerator, parents);
    }
    void GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& descendants) const override
    {
        m_graph.GetDescendantGenerators(pGenerator, descendants);
    }
    bool HasIncomingLink(const CGenerator* pGenerator) const override { return m_graph.HasIncomingLink(pGenerator); }
    // The first generator whose template is the root kind; null when none.
    CGenerator* GetTreeGenerator() const;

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
    // Dialog settings saved with the model.
    SCollisionGenerationParams& GetCollisionGenerationParams() { return m_sCollisionGeneration; }
    // The model-file version last read; written back unchanged.
    float GetVersion() const { return m_fVersion; }
    void SetVersion(float fVersion) { m_fVersion = fVersion; }
    int GetLodCount() const override { return m_rootSettings.GetLodCount(); }
    bool IsLodEnabled() const override { return m_rootSettings.IsLodEnabled(); }

    // --- CNodeTreeModel -----------------------------------------------------------------------------------
    void GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const override
    {
        m_graph.GetLinkTargetsFrom(pGenerator, targets);
    }
    // Only sets the request flag; safe from compute workers.
    void RequestCompute() override { m_compute.RequestCompute(); }
    // The object manager's node deletion: the node and its subtree leave
    // their generators and are destroyed; the node leaves its parent's child
    // list as it goes (so a caller's later RemoveChild finds nothing).
    void DeleteNode(CNode* pNode) override;
    // The node side's control points, edited nodes and hand-drawn
    // conversion: the edit tools.
    ControlPointModel& GetControlPointModel() override { return m_editTools; }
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
    bool IsNodeEditingMode() const override { return m_editTools.IsNodeEditing(); }
    // The drawing state a node's own drawing reads.
    NodeDrawModel* GetDrawModel() override { return &m_nodeDrawing; }
    TreeSettingsModel* GetTreeSettings() override { return &m_rootSettings; }
    // The timeline's growth switch, branch rate and current frame
    // (TreeModelNodeQueries.cpp, like the two objects below).
    GrowthTimeline GetGrowthTimeline() const override;
    // The built-in leaf mesh of leaf meshes without a mesh asset: one card.
    const SMeshAsset* GetBuiltInLeafMesh() const override { return &m_sSimpleLeaf; }
    ZelSandboxIcon* GetTreeGeneratorObject() const override;
    ZelSandboxIcon* GetWindFanObject() const override;

    // --- CGenerationModel ------------------------------------------------------------------------------------
    bool IsComputeFrozen() const override { return m_compute.IsComputeFrozen(); }
    bool IsDegradationEnabled() const override { return m_compute.GetComputeState().m_bDegradationEnabled; }
    float GetDegradationFrequencyScalar() const override
    {
        return m_rootSettings.GetDegradationSettings().m_fFrequencyScalar;
    }
    bool HasForces() const override { return !m_vForces.empty(); }
    void MarkAllBatchesDirty() override { m_drawState.SetAllBatchesDirty(true); }

    // --- compute and per-frame update ---------------------------------------------------------------
    // The compute, its passes, the wind and the timeline (TreeCompute.h).
    TreeCompute& GetCompute() { return m_compute; }
    // The library's texture loading and filtering, the frame's deferred work,
    // then a compute when one is pending, then the level-of-detail selection
    // (TreeModelFrameUpdate.cpp). pDisplay may be null (no camera).
    void UpdateForDraw(ZelDisplaySystem* pDisplay);
    // --- render batches and preview shaders (TreeRenderBatches.h) ---------------------------------
    TreeRenderBatches& GetBatches() { return m_batches; }
    const TreeRenderBatches& GetBatches() const { return m_batches; }
    // The parallel batch pass's NodeDrawModel entry (TreeRenderBatches::AddToRenderBatch).
    void AddToRenderBatch(int nCategory, int nLod, int nColumn, uint32_t uiMaterial, NodeSkin* pSkin,
                          int nTriangles, int nVertices) override
    {
        m_batches.AddToRenderBatch(nCategory, nLod, nColumn, uiMaterial, pSkin, nTriangles, nVertices);
    }
    // While a bake or a clear rebuilds the geometry (TreeBakeTools).
    bool DropsSavedAmbientOcclusion() const override { return m_bakeTools.DropsSavedAmbientOcclusion(); }

    // --- tree-wide settings from the root node (TreeRootSettings.h) --------------------------------
    // Also the root node's TreeSettingsModel (GetTreeSettings).
    TreeRootSettings& GetRootSettings() { return m_rootSettings; }
    const TreeRootSettings& GetRootSettings() const { return m_rootSettings; }
    // The level of detail drawn (TreeLevelOfDetail.h).
    TreeLevelOfDetail& GetLevelOfDetail() { return m_levelOfDetail; }
    const TreeLevelOfDetail& GetLevelOfDetail() const { return m_levelOfDetail; }
    // The passes over the computed leaves and proxies (TreeCompute); the
    // root settings run them through this.
    virtual LeafPassModel& GetLeafPasses() { return m_compute; }

    // --- timeline (TreeCompute) ------------------------------------------------------------------------
    // The timeline record and its curves (TreeCompute::WriteXml, ReadXml).
    void WriteXml(ZelMasterXMLInterface& xml) override { m_compute.WriteXml(xml); }
    void ReadXml(ZelMasterXMLInterface& xml) override { m_compute.ReadXml(xml); }

    // --- visibility and isolation (TreeVisibility.h) ------------------------------------------
    TreeVisibility& GetVisibility() { return m_visibility; }
    const TreeVisibility& GetVisibility() const { return m_visibility; }

    // Cages rebuild: every cage with null, else the cages above a cage or a
    // cage-dependent generator.
    void InvalidateCageGenerators(CGenerator* pGenerator) override { m_editTools.InvalidateCageGenerators(pGenerator); }

    // The hover object going away leaves no hover object.
    void OnHeldObjectDeleted(ZelBase* pObject) override;

    // A node's guide drawing binds its material here (through the node draw
    // model): the asset library with the draw flags and the shader manager.
    virtual void BindMaterial(int nKind, int nMaterialId);

    // --- overlays (TreeOverlays.h) -----------------------------------------------------------------
    TreeOverlays& GetOverlays() { return m_overlays; }

private:
    HostServices* m_pHostServices = nullptr; // not owned
    void CreateTreeGenerator();

    TreeNodeTemplates m_nodeTemplates{*this};
    std::vector<CGenerator*> m_vGenerators;            // owned, creation order
    std::vector<CLink*> m_vLinks;                      // owned, creation order
    std::vector<CForceObject*> m_vForces;              // owned, registration order
    std::vector<CCollisionObject*> m_vCollisionObjects; // owned, creation order
    TreeGraph m_graph{m_vLinks};
    SCollisionGenerationParams m_sCollisionGeneration;
    float m_fVersion = 7.0f;
    CStartNode* m_pRootNode = nullptr; // owned by the Tree generator's node list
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

    // The drawing state and the hover object.
    TreeDrawState m_drawState{*this};
    TreeHover m_hover{*this};
    TreeForceRegistry m_forceRegistry{*this, m_vForces};
    TreeAssetTools m_assetTools{*this};

    // Tree-wide settings; made after the built-in leaf it reaches.
    TreeRootSettings m_rootSettings{*this, m_sSimpleLeaf};
    // The level drawn, from the view and the root settings.
    TreeLevelOfDetail m_levelOfDetail{*this, m_rootSettings};

    // What shows: hiding, showing and isolation.
    TreeVisibility m_visibility{*this};

    // Editing commands, selection and control points; made after the object
    // lists it reads.
    TreeEditTools m_editTools{*this};
    // The render batches and the preview shaders.
    TreeRenderBatches m_batches{*this};
    // The overlays over the batches.
    TreeOverlays m_overlays{*this};
    // The drawing state a node's own drawing reads.
    TreeNodeDrawing m_nodeDrawing{*this};

    // The scene drawing, over the batches and overlays.
    TreeSceneDrawing m_sceneDrawing{*this};

    // The bakes write the drawing state directly and restore it after.
    friend class TreeBakeTools;
    TreeBakeTools m_bakeTools{*this};
    // Declared last: it binds references to the fields above.
    friend class TreeCompute;
    TreeCompute m_compute{*this};
};
