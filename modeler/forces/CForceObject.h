#pragma once

#include "CVerdaxionBaseObject.h"
#include "node/NodeSkin.h"
#include "ZelBox.h"
#include "ZelDisplayObject.h"
#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "forces/SCollectionCheckbox.h"
#include "forces/SForceMeshLod.h"
#include "node/CNodeForce.h"
#include "assets/SMeshAsset.h"
#include "forces/ForceDrawView.h"
#include "forces/ForceDrawnModels.h"
#include "forces/ForceEvaluation.h"
#include "forces/ForceMaterialPainter.h"
#include "forces/ForceProperties.h"
#include "forces/ForceRebuildFlags.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

class HostServices;
class CSplineProperty;
class LightmapLayout;
class ForceModel;
struct ForceDrawing;
struct TreeStatistics;
class ZelProperty;

// A force of the tree model: a scene object that bends growing branches.
// It holds the force's properties (kind, strength, attenuation, the mesh
// settings of a mesh force, the transform), keeps the few derived values
// that evaluation reads at every growth step, and turns itself into a
// direction change at a point of a growing node (ApplyForce).
//
// Threads: UpdateCachedFrame runs once per compute for every force in a
// parallel pass (each call touches only its own force); ApplyForce and
// Attenuate then run on the node-compute workers and only read.
class CForceObject : public ZelDisplayObject,
                     public CVerdaxionBaseObject,
                     public CNodeForce,
                     public ForceMaterialPainter
{
public:
    using AssetList = std::vector<std::pair<std::string, int>>;

    // "Force:Type" values.
    enum Kind
    {
        kDirection = 0,
        kMagnet = 1,
        kGnarl = 2,
        kTwist = 3,
        kCurl = 4,
        kPlanar = 5,
        kMesh = 6,
        kReturn = 7,
        kSeasonLight = 8
    };
    static const int kMeshForce = kMesh;
    static_assert(kMesh == kForceTypeMesh, "one value for a mesh force");
    // "Attenuation:Type" values.
    enum Attenuation
    {
        kAttenuationNone = 0,
        kAttenuationLinear = 1,
        kAttenuationQuadratic = 2,
        kAttenuationHard = 3
    };
    // A collide action no option offers: Stop that deletes the node.
    static constexpr int kCollideDestroy = 4;
    // Collision results beyond "deflected", in the node-side interface's
    // codes: the branch ends at the step, the growth stops there, the node
    // is deleted.
    static constexpr int kPruneResult = CNodeForce::kCollisionCut;
    static constexpr int kStopResult = CNodeForce::kCollisionStop;
    static constexpr int kDestroyResult = CNodeForce::kCollisionRemove;
    // "Mesh:Give up action" values (stored; not collision results).
    enum GiveUpAction
    {
        kGiveUpNone = 0,
        kGiveUpPrune = 2,
        kGiveUpStop = 3,
        kGiveUpDestroy = 4
    };
    // The collision result a give-up action answers with (none for a value
    // no option offers).
    static int GiveUpResult(int nAction);
    // The geometry category of a mesh force's contribution to a collection.
    static constexpr int kCollectionCategory = 9;
    // "Mesh:Force action" values.
    enum ForceAction
    {
        kAvoid = 0,
        kAttract = 1,
        kNoForceAction = 2
    };

    // A force of the model with its properties at their defaults, unnamed
    // and not yet in the model's force list (CTreeModel::AddForce lists it).
    explicit CForceObject(ForceModel* pTreeModel);
    ~CForceObject() override;

    // --- ZelBase / ZelSandboxIcon -----------------------------------------------------------------
    // The model makes the name unique among its forces; once constructed the
    // generators rename their force groups on the next refresh.
    bool SetName(const char* pName) override;
    // Selecting a force also shows it.
    void SetSelected(bool bSelected) override;

    // --- ZelPlugin ---------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Force".
    const char* GetTypeName() const override;
    // The mesh data of a shown, included mesh force (nothing during an
    // auto-save or while an undo record is applied).
    void WriteXml(ZelMasterXMLInterface& xml) override;
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- ZelPropertyContainer / CVerdaxionBaseObject ---------------------------------------------
    // Change handling: derived values, rebuild flags, editable states, and
    // the growth update the model runs for the nodes the force reaches.
    void UpdateFromProperties() override;
    // Mesh-only properties are listed for mesh forces only; a collection
    // checkbox only for a mesh asset flagged as a collection.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;

    // --- ZelTransform / ZelNode / ZelDisplayObject ---------------------------------------------
    void OnTransformChanged(bool bFromParent) override;
    // Only a mesh force that is part of the model counts for the bounds.
    bool IncludeInBounds() const override;
    // A selected force shows no bounding box.
    void DrawBounds(int nDetail, bool bCulled, RenderContext* pContext) override;
    bool IsCullable() const override { return false; }
    // Placed directly in a 3D view's scene.
    bool Supports3DRendering() const override { return true; }

    // --- CNodeForce -----------------------------------------------------------------------------
    const char* GetForceName() const override { return GetName(); }
    ZelGuid GetForceId() const override { return m_guid; }
    // "Mesh:Mesh" of a mesh force; -1 for every other kind.
    int GetMeshAssetId() const override;
    void SetUsed(bool bUsed) override { m_bUsedBySelection = bUsed; }
    // "Force:Type".
    int GetForceType() const override;
    // "Mesh:Collide action" and "Mesh:Keep action" as last handled.
    int GetCollideAction() const override { return m_nCollideAction; }
    int GetKeepAction() const override { return m_nKeepAction; }
    // A mesh force whose collide action is not None.
    bool AreCollisionsOn() const override;
    // The step from vPosition along vDirection against the collision skin:
    // vBefore is the growth direction before the step, fClearance the
    // distance a branch keeps from the surface, fStopDistance where Stop
    // reacts, fGrown the length grown along the node. Answers 0 (none),
    // 1 (deflected: vDirection holds the new direction), kPruneResult,
    // kStopResult or kDestroyResult. A disabled force never collides.
    int TestCollision(const ZelVector3& vBefore, const ZelVector3& vPosition, ZelVector3& vDirection, float fStep,
                      float fClearance, float fStopDistance, float fGrown) const override;
    // The direction change the force adds at the current point (see the
    // source for the kinds). fStrength: the node's strength for this force;
    // vStart: the node's base point; matGrowthFrame: its start frame;
    // vPosition: the current point; matFrame: the current frame (row 2 the
    // growth direction); vInitialDirection: the node's start growth
    // direction (what Return turns back to); vStartDirection is not needed
    // by any kind. vResult is always written.
    void ApplyForce(float fStrength, const ZelVector3& vStart, const ZelMatrix3& matGrowthFrame,
                    const ZelVector3& vPosition, const ZelMatrix3& matFrame, const ZelVector3& vInitialDirection,
                    const ZelVector3& vStartDirection, ZelVector3& vResult) const override;

    // --- identity -----------------------------------------------------------------------------
    // The name of a kind ("Direction" .. "Season light"); "Unknown" outside 0..8.
    static const char* GetForceTypeName(int nType);
    const char* GetKindName() const { return GetForceTypeName(GetForceType()); }
    // A mesh force with "Mesh:Include in model" on (and, with
    // bMaterialRequired, a material above 0).
    bool IsIncludedInModel(bool bMaterialRequired) const;
    // A mesh force the ambient-occlusion bake draws as an occluder: included
    // in the model or marked "Mesh:Ambient occluder".
    bool OccludesAmbientLight() const;
    ForceModel* GetTreeModel() const { return m_pTreeModel; }
    // The host services of the listing model; the unowned ones without a model.
    HostServices& GetHostServices() const;
    bool IsUsed() const { return m_bUsedBySelection; }

    // --- asset links ------------------------------------------------------------------------------
    // "Mesh:Mesh" options: "None" 0, then each mesh; an id no longer listed
    // falls back to 0. Rebuilds the "Mesh:Collections:" checkboxes.
    void SetMeshList(const AssetList& meshes);
    // "Mesh:Material:Material" options: "None" 0, then each material.
    void SetMaterialList(const AssetList& materials);
    const AssetList& GetMaterialList() const { return m_vMaterials; }
    const AssetList& GetMeshList() const { return m_vMeshes; }
    // Mesh forces only; each records its undo step.
    void ApplyDroppedMaterial(int nMaterialId);
    void ApplyDroppedMesh(int nMeshId);
    void ApplyDroppedColorSet(int nColorSetId);
    // A mesh force's non-zero material and mesh ids.
    void CollectUsedMaterials(std::set<int>& materials, std::set<int>& meshes) const;
    // The material of an included mesh force (0 too).
    void CollectIncludedMaterial(std::set<int>& materials) const;
    // With collections to rebuild (or any ticked collection already in the
    // set) marks them dirty and adds every ticked collection id.
    void CollectUsedCollections(std::set<int>& ids);
    // Hands LOD 0 (placed by the local matrix) to every ticked collection, in
    // list order; an empty piece asks for another compute and keeps the
    // collections dirty.
    void ContributeToCollections();
    // Ticks every collection checkbox of that mesh id.
    void EnableCollection(int nMeshId);
    const std::vector<SCollectionCheckbox>& GetCollections() const { return m_vCollections; }

    // --- the mesh as part of the model (CForceObjectIncludedMesh.cpp) ------------------------------
    // A mesh force with "Mesh:Include in model" on: the box of its mesh in
    // model space; false for other forces and for a mesh not built yet.
    // Both bring the force's matrix up to date first.
    virtual bool GetIncludedMeshBounds(ZelBox& box);
    // A shown mesh force with "Mesh:Include in model" on: its level-0 piece in
    // model space (the vectors turned with it), the triangle indices and its
    // "Mesh:Material:Material" id; false, with the outputs untouched,
    // otherwise.
    virtual bool GetIncludedMeshGeometry(std::vector<NodeSkinVertex>& vertices, std::vector<uint32_t>& indices,
                                         int& nMaterialId);

    // --- commands -------------------------------------------------------------------------------
    // Stores the count and switch; the count is 1 while levels of detail are
    // off or when it is not positive. Asks for a view update.
    void SetLodCount(int nCount, bool bEnabled);
    int GetLodCount() const { return m_nLodCount; }
    bool IsLodEnabled() const { return m_bLodEnabled; }
    // "Mesh:Force action" Attract and "Mesh:Collide action" Obstruct.
    void SetAttractAndObstruct();
    // "Mesh:Include in model" and "Mesh:Ambient occluder" on.
    void SetIncludedOccluder();
    // "Mesh:Material:Lightmap:Scale" = 1.
    void ResetLightmapScale();
    // --- lightmap pass (CForceObjectLightmap.cpp) ----------------------------------------------
    // A force with geometry of its own adds its pieces to the layout, and
    // later applies the packed layout and appends their unwrapped
    // coordinates (of level 0 only when bFinal). Only a shown included mesh
    // force with a material and triangles in the level's piece has geometry;
    // with nFlag set it must also be selected. Its entry is keyed by the
    // force and its material, with the ambient-occlusion values and
    // "Mesh:Material:Lightmap:Scale".
    virtual void GatherLightmapParts(int nLod, int nFlag, LightmapLayout& layout);
    virtual void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                    std::vector<uint32_t>& indexTable, int nReserved, bool bFinal);
    // The force's lightmap scalar back to 1.
    virtual void ResetLightmapScalar();
    // Scene scaling: both attenuation distances and the translation, and a
    // mesh force's uniform scale.
    virtual void Scale(float fFactor);

    // --- evaluation -----------------------------------------------------------------------------
    // Position, direction (local -Z) and side axis (local -X) in model space
    // from the transform, and the values evaluation reads.
    void UpdateCachedFrame();
    // The attenuation factor of a distance from the force.
    float Attenuate(float fDistance) const { return m_evaluation.Attenuate(fDistance); }
    const ZelVector3& GetCachedPosition() const { return m_evaluation.GetPosition(); }
    const ZelVector3& GetCachedDirection() const { return m_evaluation.GetDirection(); }
    const ZelVector3& GetCachedSideAxis() const { return m_evaluation.GetSideAxis(); }
    float GetFalloffStart() const { return m_evaluation.m_fFalloffStart; }
    float GetFalloffEnd() const { return m_evaluation.m_fFalloffEnd; }

    // --- mesh data ----------------------------------------------------------------------------------
    // One piece per level of detail of a mesh force (filled by the mesh
    // rebuild), and the model-space triangles that mesh queries use.
    std::vector<SForceMeshLod>& GetMeshLods() { return m_vLods; }
    const std::vector<SForceMeshLod>& GetMeshLods() const { return m_vLods; }
    NodeSkin& GetCollisionSkin() { return m_cCollisionSkin; }
    const NodeSkin& GetCollisionSkin() const { return m_cCollisionSkin; }

    // One piece per level of detail of the model from the mesh asset, each
    // from the mesh LOD the "Mesh:Level of detail" curve picks (an empty
    // mesh LOD falls back to a finer one), in local space at LOD 0's scale.
    // The node bounds become the LOD-0 box.
    void RebuildLodMeshes();
    // The collision skin from LOD 0 of the mesh asset, in model space (a
    // collection mesh is already there and ignores the transform). A mesh id
    // of 0 keeps the previous skin; a missing mesh keeps the flag set.
    void RebuildCollisionSkin();
    // Rebuilds the collision skin when the changed mesh is this force's.
    void OnMeshAssetChanged(int nMeshId);
    // The routines of TestCollision's modes.
    int TestObstruct(const ZelVector3& vBefore, const ZelVector3& vPosition, ZelVector3& vDirection, float fStep,
                     float fClearance, float fGrown) const;
    int TestPrune(const ZelVector3& vPosition, const ZelVector3& vDirection, float fStep) const;
    int TestStop(const ZelVector3& vPosition, const ZelVector3& vDirection, float fStep, float fStopDistance) const;
    // One mesh vertex into a skin vertex at vPosition, with the frame vectors
    // given (the skin's tangent is the mesh's binormal and the other way
    // round); floats 3 and 28-30 are left alone, float 31 (wind) becomes 0.
    static void CopyMeshVertex(const SMeshVertex& source, const ZelVector3& vNormal, const ZelVector3& vTangent,
                               const ZelVector3& vBinormal, const ZelVector3& vPosition, NodeSkinVertex& vertex);

    // --- part of the tree model ------------------------------------------------------------------
    // These do nothing unless the force is a shown mesh force included in the
    // model. The statistics grow by the collision skin's box and count the
    // triangles of the piece at the model's current level of detail; a
    // selected force counts for the selection too.
    void AddToModelStatistics(TreeStatistics& model, TreeStatistics& selection) const;
    // The collision skin (model space) and "Mesh:Material:Material", for a
    // mesh made from the selection; false when nothing was copied.
    bool GetWorldMesh(std::vector<NodeSkinVertex>& vVertices, std::vector<std::uint32_t>& vIndices,
                      int& nMaterialId) const;
    // Texture coordinates of the lightmap passes: back from the backup (one
    // level), the unwrapped ones into the base ones (every level).
    void RestoreTexCoords(int nLod);
    void ApplyUnwrappedUvs();
    // The ambient-occlusion bake of level nLod when nBakeFlags has 0x20 and
    // the force has a material: sample points (model-space positions and
    // normals, and whether the material shows back faces), then the results
    // in the same order, four floats per vertex from record nCursor on (the
    // cursor advances by the piece's vertex count).
    void GatherAmbientOcclusionGeometry(int nLod, int nBakeFlags, std::vector<float>& positions,
                                        std::vector<float>& normals, std::vector<uint8_t>& twoSided) const;
    void SetAmbientOcclusionValues(int nLod, int nBakeFlags, const std::vector<float>& values, size_t& nCursor);
    // The baked values into every piece of a mesh force (unoccluded where
    // none are pending).
    void ApplyAmbientOcclusion();

    // Rebuild flags (consumed by drawing and the mesh rebuild).
    bool NeedsIndicatorReload() const { return m_rebuild.m_bReloadIndicators; }
    bool NeedsLodMeshRebuild() const { return m_rebuild.m_bRebuildLodMeshes; }
    bool NeedsCollisionSkinRebuild() const { return m_rebuild.m_bRebuildCollisionSkin; }
    bool NeedsAttenuationRebuild() const { return m_rebuild.m_bRebuildAttenuationList; }
    bool AreCollectionsDirty() const { return m_rebuild.m_bCollectionsDirty; }

    // --- drawing (CForceObjectDrawing.cpp) ----------------------------------------------------
    // The view engine's reader of the view values a force draws with.
    static void SetViewReader(ForceDrawViewReader pReader);
    // The file names (without folder and ".vqm") of a kind's force model
    // (none for a mesh force) and indicator model; "" outside 0..8.
    static const char* GetModelFile(int nKind);
    static const char* GetIndicatorFile(int nKind);
    // Reads the view from the context and draws in it (DrawInView).
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;
    // False when the force shows nothing in the view: a picking pass and not
    // a mesh force; a screenshot and not an included mesh force; helpers
    // hidden; hidden; "ground" under the hide-ground option; "Overdraw
    // visualization" and not an included mesh force; a normal-map mode and
    // not a mesh force.
    bool IsDrawnInView(const ForceDrawView& view) const;
    // Reloads flagged models and meshes and hands the drawing to the renderer.
    void DrawInView(const ForceDrawView& view);
    // Works out the whole drawing; sets a non-mesh force's bounds to the
    // indicator bounds at its drawn scale, and reports an unknown
    // "Attenuation:Indicator" value.
    void PrepareDrawing(const ForceDrawView& view, ForceDrawing& drawing);
    // The indicator colour, or with bForceModel the force model's state
    // colours.
    void SetIndicatorColor(bool bForceModel, ForceDrawing& drawing) const;
    // The current piece's render batch through CTreeModel::DrawMaterialGeometry.
    void PaintPieceWithMaterial(int nMaterialId, const float afWorld[16], bool bTextured,
                                const ZelRgba& color) override;
    // The model's overlay pass: a selected, visible mesh force's vertex
    // frames of that piece while the model shows vertex vectors.
    void DrawVertexFrames(int nLod);
    float GetIndicatorSize() const { return m_drawn.m_fIndicatorSize; }
    // The node manipulators' view of the force: its translation and its
    // drawn indicator size.
    ZelVector3 GetForcePosition() const override { return GetTranslation(); }
    float GetDrawnSize() const override { return m_drawn.m_fIndicatorSize; }
    unsigned int GetModelList() const { return m_drawn.m_uiModelList; }
    unsigned int GetIndicatorList() const { return m_drawn.m_uiIndicatorList; }

    // --- raw exports (CForceObjectRawExport.cpp) -------------------------------------------------
    // Both write only for a shown mesh force included in the model, with a
    // material, whose piece has triangles; in batch mode, where nothing draws,
    // such a force first rebuilds its pieces. Generator and node are the
    // force's name with spaces as '_', the material id its number in the
    // asset library's material cache, and the piece goes in model space with
    // its shading factors from the force's occlusion values.
    // Appends the block of level 0 (kind "Mesh", material, generator, node,
    // an empty parent, the geometry) to the raw LOD geometry file; false when
    // nothing was written.
    bool WriteRawGeometry(std::FILE* pFile);
    // The element "Geometry" (attributes "Type" "Mesh", "MaterialID",
    // "Generator" and "Node") with level nLod's piece as text columns, under
    // the cursor (which stays); 1 when written, else 0.
    int WriteGeometryElement(ZelMasterXMLInterface& xml, int nLod);

private:
    // The piece shown: the model's current level, 0 when that is out of range.
    size_t CurrentPieceIndex() const;
    void PrepareMeshDrawing(const ForceDrawView& view, ForceDrawing& drawing) const;
    void PrepareAttenuation(int nAttenuation, ForceDrawing& drawing);
    // Frees the display lists through the renderer (no GL call without a
    // current context).
    void ReleaseDisplayLists();

    void CreateForceProperties();
    ZelProperty* MakeProperty(const char* pName, uint32_t uiType, bool bBasic);
    bool IsMeshOnlyProperty(const ZelProperty* pProperty) const;
    bool AnyCollectionTicked() const;
    // The mesh LOD for level nLevel of nLevels, and the detail value f the
    // curve gives it.
    int ChooseMeshLod(const SMeshAsset& mesh, int nLevel, int nLevels, float& fDetail) const;
    // The model's degraded interaction asks for the coarsest mesh levels.
    bool WantsLowDetailMeshes() const;
    // A mesh force included in the model and not hidden.
    bool IsShownInModel() const;
    // The piece of level nLod when the bake flags and the material let it be
    // baked, else null.
    const SForceMeshLod* BakedPiece(int nLod, int nBakeFlags) const;
    // The level's piece when it takes part in the lightmap pass, else null.
    NodeSkin* LightmapPiece(int nLod, int nFlag);
    void RequestModelCompute() const;
    // The values evaluation reads on worker threads, refreshed with every
    // change handling.
    void RefreshEvaluationCache();
    void SetEditableStates();
    int MaterialId() const;

    ForceModel* m_pTreeModel; // not owned
    bool m_bConstructed = false;
    // What drawing and the mesh rebuild still have to redo.
    ForceRebuildFlags m_rebuild;
    // The models drawing loaded, and the size it drew the indicator at.
    ForceDrawnModels m_drawn;

    // The force's properties, made once by CreateForceProperties.
    ForceProperties m_props;

    ZelBox m_cMeshBounds;
    std::vector<SForceMeshLod> m_vLods;
    int m_nCachedType = kDirection;
    int m_nCollideAction = 0;
    int m_nKeepAction = 0;
    bool m_bUsedBySelection = false;
    NodeSkin m_cCollisionSkin;
    int m_nLodCount = 1;
    bool m_bLodEnabled = false;
    std::vector<SCollectionCheckbox> m_vCollections;
    bool m_bMeshIsCollection = false;

    // The frame and property values evaluation reads on worker threads.
    ForceEvaluation m_evaluation;

    AssetList m_vMaterials;
    AssetList m_vMeshes;

    // Raw exports.
    bool MayExportPiece(int nLod) const;
    void PrepareExport();
    std::string ExportName() const;
    int ExportMaterialNumber();
    // Level nLod's piece moved into model space (vectors turned and
    // renormalised) with its shading factors filled.
    void MakeExportPiece(int nLod, NodeSkin& out) const;
};
