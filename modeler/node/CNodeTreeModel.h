#pragma once

#include "node/GrowthTimeline.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AssetLibrary;
class HostServices;
class CNode;
class ControlPointModel;
class CNodeGenerator;
class NodeDrawModel;
class NodeSkin;
class TreeSettingsModel;
class ZelSandboxIcon;
struct ZelVector3;
struct ModelComputeState;
struct SMeshAsset;

// What a node needs of the tree model that owns its generator. CTreeModel
// implements it; nodes reach it through their generator.
//
// Threads: RequestCompute and the reads are called from OpenMP workers;
// GetLinkTargetsFrom and DeleteNode only inside the node base's children
// critical section.
class CNodeTreeModel
{
public:
    virtual ~CNodeTreeModel() = default;

    // The target generator of every link whose source is the generator, in
    // the model's link order; null for a link without target.
    virtual void GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const = 0;
    // Marks the model for recomputation.
    virtual void RequestCompute() = 0;
    // The object manager's node deletion: every descendant leaves its
    // generator and is destroyed, the node leaves its generator, loses its
    // properties and is marked deleted (ZelBase::Delete). The caller then
    // unlinks it from its parent's child list; the model keeps the object
    // until it destroys it.
    virtual void DeleteNode(CNode* pNode) = 0;
    // The control points, edited nodes and hand-drawn conversion of the
    // model's editing tools.
    virtual ControlPointModel& GetControlPointModel() = 0;

    // The (name, id) lists of the asset library's materials, displacements
    // and meshes; false when the model has no library.
    virtual bool GetAssetLists(std::vector<std::pair<std::string, int>>& materials,
                               std::vector<std::pair<std::string, int>>& displacements,
                               std::vector<std::pair<std::string, int>>& meshes) const
    {
        (void)materials;
        (void)displacements;
        (void)meshes;
        return false;
    }

    // The model's asset library; null for a model without one. Lookups are
    // safe from the compute's workers.
    virtual AssetLibrary* GetAssetLibrary() const { return nullptr; }

    // The timeline's current growth step; 0 for a model without a timeline.
    virtual uint32_t GetGrowthStep() const { return 0; }
    // The timeline's branch rate (its setting divided by 10); 0 without a
    // timeline.
    virtual float GetGrowthBranchRate() const { return 0.0f; }

    virtual const ModelComputeState& GetComputeState() const = 0;
    // The host services the model's maker handed it; the unowned ones
    // (UnownedHostServices) here.
    virtual HostServices& GetHostServices() const;
    // The model's host services; the unowned ones for a null model.
    static HostServices& HostServicesOf(const CNodeTreeModel* pModel);
    // Those of the generator's model; the unowned ones for a null generator.
    static HostServices& HostServicesOf(const CNodeGenerator* pGenerator);
    // The levels of detail a node saves its geometry for: the count, and
    // whether levels of detail are on at all; 1 and off here.
    virtual int GetLodCount() const { return 1; }
    virtual bool IsLodEnabled() const { return false; }
    // Nodes are edited one by one (node-editing mode).
    virtual bool IsNodeEditingMode() const = 0;
    // A node whose placement counter still holds its initial value gets no
    // valid position.
    virtual bool HasPlacementLimit() const { return false; }
    // The model is gathering per-node instance records.
    virtual bool IsInstancePass() const { return false; }

    // The model's drawing state for a node's own drawing (CNode::Draw); null
    // for a model that draws nothing.
    virtual NodeDrawModel* GetDrawModel() = 0;
    // The tree-wide settings the root node's records drive; null for a model
    // without them.
    virtual TreeSettingsModel* GetTreeSettings() = 0;
    // The batch pass of a node (CNode::AddInstanceGeometry): the skin into the
    // cell (category, material) of a column of the level's render batches.
    // Called from the parallel batch pass, each worker in its own column.
    virtual void AddToRenderBatch(int nCategory, int nLod, int nColumn, std::uint32_t uiMaterial, NodeSkin* pSkin,
                                  int nTriangles, int nVertices) = 0;

    // The timeline as growth timing reads it; no growth here.
    virtual GrowthTimeline GetGrowthTimeline() const { return GrowthTimeline(); }
    // Skins drop the ambient occlusion saved with them once applied; false
    // here.
    virtual bool DropsSavedAmbientOcclusion() const { return false; }
    // The built-in leaf mesh (mesh id -3); null for a model without one.
    virtual const SMeshAsset* GetBuiltInLeafMesh() const { return nullptr; }
    // Marks every render batch for rebuilding at the next frame; nothing here.
    virtual void MarkAllBatchesDirty() {}
    // The root "Tree" generator and the wind fan as objects the user can
    // select; null where the model has none.
    virtual ZelSandboxIcon* GetTreeGeneratorObject() const { return nullptr; }
    virtual ZelSandboxIcon* GetWindFanObject() const { return nullptr; }
    // One contribution of a skin to a collection mesh, placed at the point;
    // nothing for a model without collections.
    virtual void CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                                      const float* pTransform)
    {
        (void)pSkin;
        (void)nMeshId;
        (void)vPoint;
        (void)nCategory;
        (void)pTransform;
    }
};
