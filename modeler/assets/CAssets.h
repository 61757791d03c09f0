#pragma once

#include "ZelDisplayObject.h"
#include "ZelFileResult.h"
#include "assets/AssetDrawState.h"
#include "assets/AssetFallbackTextures.h"
#include "assets/SApexEmitterAsset.h"
#include "assets/SColorSetAsset.h"
#include "assets/SMaskAsset.h"
#include "assets/SMaterialAsset.h"
#include "assets/SMeshAsset.h"
#include "assets/SRoughnessAsset.h"
#include "node/AssetLibrary.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class AssetModel;
class NodeSkin;
struct MaterialBinding;
struct MaterialTextureBinding;

// The asset library of one tree model: colour sets, materials, meshes,
// displacement maps, emitters and masks, each kind an ordered list of records
// found by integer id through an id-to-index map. A record's index is its
// position in its list and changes when earlier records go; its id never
// changes. New ids come from one counter per kind for the whole process.
//
// The library changes only itself: refreshing generators, panes, the view
// and undo after an add or a removal is the caller's.
//
// Threads: everything runs on the GUI thread except the lookups by id, which
// the compute's workers also call; GetMesh and FlagMaterialUse write only
// under the library's locks. Nothing may add, remove or reorder records while
// a compute runs.
class CAssets : public ZelDisplayObject, public AssetLibrary
{
public:
    static const int NUM_TEXTURE_LAYERS = SMaterialAsset::NUM_TEXTURE_LAYERS;
    static const int kDefaultTextureSize = 128;

    // Adds the colour sets "Bark", "Leaves" and "Fronds" and the mask "Terrain".
    explicit CAssets(AssetModel* pOwner);
    ~CAssets() override;
    CAssets(const CAssets&) = delete;
    CAssets& operator=(const CAssets&) = delete;

    // --- framework chain ---------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Assets".
    const char* GetTypeName() const override;
    // Some texture file of a material changed or must be loaded.
    virtual bool HaveTexturesChanged() const { return m_bTexturesChanged; }

    AssetModel* GetOwner() const { return m_pOwner; }

    // --- the model file's "Assets" element (the cursor on it, bookmark set) ---------------------
    // Writes the built-in colour set "None" and every material, mesh,
    // displacement map, emitter and mask. With bWithAssets every referenced
    // file (mesh files of embedded meshes aside) is copied beside the active
    // document and stored by its bare name.
    virtual void WriteXml(ZelMasterXMLInterface& xml, bool bWithAssets);
    void WriteXml(ZelMasterXMLInterface& xml) override { WriteXml(xml, false); }
    // Reads the element, also the forms of earlier files. Outside an undo the
    // library is emptied first (masks stay); during one, records of ids in
    // the element are updated in place, reloading only what changed, and the
    // others go.
    void ReadXml(ZelMasterXMLInterface& xml) override;
    // The text a record's file is stored as: relative to the document's
    // folder; with bWithAssets the bare name, after the file was copied there
    // and the record pointed at the copy (a failed copy keeps the record's
    // path and is reported).
    static std::string MakeStoredPath(std::string& strPath, bool bWithAssets);

    // The built-in colour set "None" (id 0) that a material's ColorID 0
    // names; shared by every library and in none of their lists.
    static const SColorSetAsset& GetNoneColorSet();
    // "Diffuse", "Normal", "Specular", "Detail", "DetailNormal"; a layer
    // above 4 is an internal fault.
    static const char* GetLayerName(int eLayer);
    // The file-dialog filter of the image-based asset panes.
    static const char* GetImageFileFilter();

    // --- utilities: material from a texture, substances, mesh export, unused assets -------------
    // Adds a material named after the file (without folder and extension)
    // whose Diffuse layer is the path and whose other layers take the files
    // beside it that follow the companion names ("_Normal.", "_Spec." or
    // else "_Specular.", "_Detail.", "_Detail_Normal."). bLayers false
    // disables Normal and Specular. A colour-set id other than -1 becomes the
    // material's. Returns the new id; -1, with nothing added, for an empty
    // path or one with bytes outside 32..126 (reported).
    int AddMaterialFromTexture(const std::string& strPath, int nColorSetId, bool bLayers);
    // Points the Diffuse and Detail layers of the material (every material
    // for null) at the ".sbsar" archive beside their file, when one exists:
    // the layers of that group are marked for reloading with no output
    // bound yet. A layer already naming an archive is left as it is.
    void ConvertSubstanceMaterials(SMaterialAsset* pMaterial);
    // Writes one level of the mesh as a text mesh when the name ends in
    // ".vqm" (any letter case), else as OBJ (quad faces when the owner's
    // leaf, frond and mesh quad switch is on), positions back in the units
    // of the source file. An empty name does nothing (a failure without a
    // message); a file that cannot be opened or written is a failure saying
    // "<error> Could not save file [%s]\n".
    ZelFileResult WriteObjFile(const SMeshAsset& mesh, int nLevel, const std::string& strFileName) const;
    // Removes every material, mesh, displacement map and mask whose id is
    // not in its set, then every colour set no remaining material uses;
    // emitters stay. Then the owner's four asset lists reach generators and
    // nodes, and the asset panes are refreshed.
    void RemoveAssetsNotUsed(const std::set<int>& materials, const std::set<int>& meshes,
                             const std::set<int>& displacements, const std::set<int>& masks);

    // --- records -----------------------------------------------------------------------------
    const std::vector<SColorSetAsset>& GetColorSets() const { return m_vColorSets; }
    const std::vector<SMaterialAsset>& GetMaterials() const { return m_vMaterials; }
    const std::vector<SMeshAsset>& GetMeshes() const { return m_vMeshes; }
    const std::vector<SRoughnessAsset>& GetDisplacements() const { return m_vDisplacements; }
    const std::vector<SApexEmitterAsset>& GetEmitters() const { return m_vEmitters; }
    const std::vector<SMaskAsset>& GetMasks() const { return m_vMasks; }
    // The record at an index, null beyond the list. Its id and name are
    // changed through the add operations only.
    SColorSetAsset* GetColorSetAt(size_t nIndex);
    SMaterialAsset* GetMaterialAt(size_t nIndex);
    SMeshAsset* GetMeshAt(size_t nIndex);
    SRoughnessAsset* GetDisplacementAt(size_t nIndex);
    SApexEmitterAsset* GetEmitterAt(size_t nIndex);
    SMaskAsset* GetMaskAt(size_t nIndex);

    // --- lookups by id (AssetLibrary) ----------------------------------------------------------
    SMaskAsset* GetMask(int nId) override;
    SMeshAsset* GetMesh(int nId) override;
    bool IsMeshCollection(int nId) const override;
    bool HasMeshCollection() const override;
    bool MaterialBlendsBranchIntersections(int nId) const override;
    float GetMaterialUnwrapScale(int nId) const override;
    void GetMaterialTextureSize(int nId, int& nWidth, int& nHeight) const override;
    bool MaterialHasDetailLayer(int nId) const override;
    bool MaterialShowsBackFaces(int nId) const override;
    // Null for an unknown id; for the library's own operations and panes.
    SColorSetAsset* GetColorSet(int nId);
    SMaterialAsset* GetMaterial(int nId);

    // --- per-record changes ---------------------------------------------------------------------
    void FlagMaterialUse(int nId, bool bFirst, bool bSecond, bool bThird) override;
    void SetMaterialColorSet(int nMaterialId, int nColorSetId) override;
    void ResetUnwrapScales() override;
    // The drop's pick pass sets them through the draw state.
    int GetPickedMaterialId() const override { return m_drawState.GetPickedMaterialId(); }
    int GetPickedMaterialSlot() const override { return m_drawState.GetPickedMaterialSlot(); }
    // Recomputes the radii of every level whose radius count differs from its
    // vertex count; under the library's lock, so compute workers may call it.
    void EnsureMeshRadii(SMeshAsset& mesh);
    // Per vertex its distance from the origin over the largest such distance.
    static void ComputeVertexRadii(SMeshLod& lod);
    // How many times a lookup found stale radii and refreshed them.
    unsigned GetStaleRadiiRefreshCount() const { return m_uiStaleRadiiRefreshes.load(); }

    // --- collection meshes ---------------------------------------------------------------------
    // Empties the collection meshes with these ids (all three levels, the
    // anchor and the base counts); OrigScale keeps its value.
    void ResetCollectionMeshes(const std::set<int>& ids);
    // Appends one contribution to a collection mesh's level 0: the skin (null
    // adds nothing but may still set the anchor), the contributor's position,
    // its geometry category, an optional 16-float column-major transform and
    // whether it replaces the previous category 1 or 3 contribution.
    // Contributions are serialised, so compute workers may call it.
    void AddGeometryToCollection(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                                 const float* pTransform, bool bReplace);
    // Ends a gathering: every collection mesh that took contributions since
    // it was last finished is brought to unit size (held positions and
    // Extents divided by OrigScale). Contributions keep level 0 in model
    // units so that each costs only its own geometry; GetMesh and GetMeshAt
    // finish a mesh found unfinished, so no lookup sees model units.
    void FinishCollectionMeshes();

    // --- mesh files and collections (GUI thread) -------------------------------------------------
    // Builds level nLevel (0 to 2, or -1 for 0, 1 and 2 in turn) of the mesh
    // from its file, chosen by the text after the name's last dot: "vrt" (a
    // run-time model: level 0 is checked and loaded by the core library but
    // holds no mesh geometry; levels 1 and 2 are not opened), "vqm", "obj"
    // (any letter case) or any scene format. The geometry is then finished
    // and measured, given radii, quads and the unwrap check. A level that
    // fails prints "<warning>Mesh [%s] failed to load%s.\n" (file name,
    // reason) and is left empty with zero boxes. Level 0 of a mesh that is not
    // Unitized carries levels 1 and 2 across its new size, and leaves them
    // untouched when it fails. Embedded meshes are never read: their levels
    // only get radii, quads and the unwrap check. Other levels do nothing.
    void LoadMeshLod(SMeshAsset& mesh, int nLevel);
    // Switches the mesh to or from collection use: on empties all three
    // levels (the geometry is gathered from the tree later), off reloads them
    // from their files. Nothing happens when the flag does not change.
    void SetMeshCollection(SMeshAsset& mesh, bool bCollection);
    // Makes the level's triangle and quad lists describe the same faces.
    // Without bKeep, a level holding both ends with its triangles paired into
    // quads, followed by its own quads, and triangles derived from all of
    // them; with bKeep such a pair is left as it is. Only quads: triangles
    // (a, b, d) and (b, c, d), the degenerate ones left out. Only triangles:
    // quads built from them.
    static void SyncLodIndexLists(SMeshLod& lod, bool bKeep);
    // Appends "name: file" for every level of a mesh that is not embedded,
    // was never loaded, names a file and finds none there.
    void GetUnembeddedMeshes(std::vector<std::string>& entries) const;

    // --- adding, listing, removing -----------------------------------------------------------------
    // Each add takes the wanted name and an id (-1 draws a new one) and
    // returns the index of the record that carries the id: an existing
    // record with the id (renamed when the name differs) or a new one with
    // the kind's new-record values.
    unsigned AddColorSet(std::string strName, int nId);
    unsigned AddMaterial(std::string strName, int nId);
    unsigned AddMesh(std::string strName, int nId);
    unsigned AddDisplacement(std::string strName, int nId);
    // A new emitter names the library's first mesh and first material.
    unsigned AddEmitter(std::string strName, int nId);
    unsigned AddMask(std::string strName, int nId);
    // A colour set with a new id and the plain default values; its id.
    int AddDefaultColorSet(std::string strName);

    // Flag i is 1 when no material uses colour set i.
    void GetColorSetList(AssetList& colorSets, std::vector<int>& unusedFlags) const;
    void GetMaterialList(AssetList& materials) const override;
    void GetMeshList(AssetList& meshes) const override;
    void GetDisplacementList(AssetList& displacements) const override;
    void GetMaskList(AssetList& masks) const override;

    // Each removes the record at the index and keeps the others' order; an
    // index beyond the list does nothing. References to the removed id stay
    // and name no asset from then on, except that materials using a removed
    // colour set fall back to "None" (0).
    void RemoveColorSet(unsigned nIndex);
    void RemoveMaterial(unsigned nIndex);
    void RemoveMesh(unsigned nIndex);
    void RemoveDisplacement(unsigned nIndex);
    void RemoveEmitter(unsigned nIndex);
    void RemoveMask(unsigned nIndex);
    // Empties every kind but the masks. The id maps are stale until the next
    // RebuildIdMaps.
    void Clear();
    void RebuildIdMaps();

    // --- material binding for drawing -------------------------------------------------------------
    // Batch drawing: records the two ids as the current pair, then binds the
    // material as DecideMaterialBinding decides (pShaders null: fixed-function
    // drawing) and prints its message. The colour set passed is only recorded:
    // lighting comes from the built-in "None".
    BoundMaterial BindMaterialAndColorSet(int nColorSetId, int nMaterialId, bool bUntextured,
                                          uint32_t uiHighlightFlags, uint32_t uiDrawFlags,
                                          CShaderManager* pShaders) override;
    // A node's own drawing: records the ids, then binds as
    // DecideTextureBinding decides.
    void BindMaterial(int nColorSetId, int nMaterialId, uint32_t uiDrawFlags, CShaderManager* pShaders) override;
    // The decisions, from the library's records and fallbacks, the owner's
    // render mode, highlighting and isolation (none without an owner) and
    // the capture flags.
    MaterialBinding DecideMaterialBinding(int nMaterialId, bool bUntextured, uint32_t uiHighlightFlags,
                                          uint32_t uiDrawFlags, bool bShaders) const;
    MaterialTextureBinding DecideTextureBinding(int nMaterialId, uint32_t uiDrawFlags, bool bShaders) const;
    // Registers and shader units through the manager (with shaders), the
    // rest through the installed MaterialStateRenderer.
    static void ApplyMaterialBinding(const MaterialBinding& binding, CShaderManager* pShaders);
    static void ApplyTextureBinding(const MaterialTextureBinding& binding, CShaderManager* pShaders);
    // The bound and picked pairs, the picking-draw and capture switches.
    AssetDrawState& GetDrawState() { return m_drawState; }
    const AssetDrawState& GetDrawState() const { return m_drawState; }

    // The wanted name when no record of the kind carries it, else its text
    // before the last space (all of it without a space) followed by " n",
    // n one above the highest number in use after that base. The result is
    // numbered on while a record still carries it.
    template <class Record>
    static std::string MakeUniqueAssetName(const std::string& strWanted, const std::vector<Record>& records)
    {
        std::vector<const std::string*> names;
        names.reserve(records.size());
        for (const Record& record : records)
            names.push_back(&record.Name);
        return MakeUniqueName(strWanted, names);
    }

    // --- textures on the GPU: fallbacks, layer loading, filtering ---------------------------------
    // The GL work goes to the installed AssetTextureBackend; without one
    // nothing is made or loaded. GUI thread with the view's context current.
    //
    // Makes the fallback textures and the lightmap grid (once each) and gives
    // every layer without a GL name its kind's fallback (colour for Diffuse
    // and Specular, normal for Normal and DetailNormal, detail for Detail).
    void LoadDisplayResources() override;
    // Loads the layer's file. Layer 0 first sends Normal and Specular, layer
    // 3 DetailNormal, back to be loaded with no procedural output chosen and
    // none waiting to be bound (they follow the layer they depend on). A
    // loaded image's GL name becomes the layer's; a failed one leaves the
    // layer unloaded on its fallback. The reload mark is cleared either way.
    void LoadTextureLayer(SMaterialAsset& material, int nLayer);
    // Every layer whose file is the name, byte for byte, lets go of its
    // texture (GL name 0) and is marked for loading; an empty name matches
    // no layer. The textures-changed flag is set also when nothing matched.
    void ReloadTexture(const std::string& strFile);
    // Only with the textures-changed flag set: loads every unloaded layer
    // that names a file and is marked, gives every loaded layer texture the
    // anisotropy of the level, then refreshes the owner's material lists
    // (generators and nodes) and clears the flag.
    void ApplyTextureFiltering();
    // 2 to the power of the level (1 for a level of 0 or less), at most the
    // maximum and never below 1.
    static float ComputeAnisotropy(int nLevel, float fMaximum);
    // The view's anisotropic-filtering setting; a new level is applied at
    // the next ApplyTextureFiltering.
    int GetAnisotropyLevel() const { return m_nAnisotropyLevel; }
    void SetAnisotropyLevel(int nLevel);
    // Made by LoadDisplayResources.
    const AssetFallbackTextures& GetFallbackTextures() const { return m_fallbackTextures; }

    // --- mask and displacement grids --------------------------------------------------------------
    // Load the record's grid from its file and Channel (with its Smooth for a
    // displacement map, without smoothing for a mask); a file that does not
    // load leaves no grid. GUI thread, while no compute runs.
    static bool LoadDisplacementImage(SRoughnessAsset& displacement);
    static bool LoadMaskImage(SMaskAsset& mask);
    // Bilinear sample of a W x H grid, row by row; both coordinates tile
    // (1 samples as 0, -0.25 as 0.75), the last column and row meet the first.
    static float SampleGrid(const float* pGrid, int nWidth, int nHeight, float fU, float fV);
    // 0 for a mask without grid.
    float SampleMask(const SMaskAsset& mask, float fU, float fV) const override;
    // 0.5 for an unknown id or a map without grid.
    float SampleDisplacementMap(int nId, float fU, float fV) const;
    // The alpha of the material's Normal layer, rebuilt at the first sample
    // after the material's RoughnessRebuild mark was set (once, whichever
    // compute thread gets there first); 0.5 for an unknown material or
    // without grid.
    float SampleMaterialDisplacement(int nMaterialId, float fU, float fV) const;
    // -2 the built-in noise (0.25..0.75, four times along v), -3 the
    // material's own displacement, other ids a displacement map.
    float SampleDisplacement(int nSource, int nMaterial, float fU, float fV) const override;
    // How many times a material's displacement was rebuilt from its file.
    unsigned GetMaterialDisplacementRebuildCount() const { return m_uiDisplacementRebuilds.load(); }

    // --- material cache ---------------------------------------------------------------------------
    // The number of (material id, flag, blend), blend being the material's
    // BlendBranchIntersections when bAskBlend and the id names a material
    // other than 0, else false: 1, 2, 3, ... in order of first request.
    int LookupMaterialCacheEntry(int nMaterialId, bool bSeparateEntry, bool bAskBlend);

private:
    using IdMap = std::map<int, int>;

    static std::string MakeUniqueName(const std::string& strWanted, const std::vector<const std::string*>& names);
    template <class Record>
    unsigned AddRecord(std::vector<Record>& records, std::atomic<int>& nextId, std::string strName, int nId,
                       void (*fnInitialise)(CAssets&, Record&));
    // The record with the id, or null. Defined here, so every file that looks
    // a record up (const or not) gets its own instance.
    template <class Records>
    static auto Find(Records& records, const IdMap& map, int nId) -> decltype(records.data())
    {
        auto it = map.find(nId);
        if (it == map.end() || it->second < 0 || static_cast<size_t>(it->second) >= records.size())
            return nullptr;
        return &records[static_cast<size_t>(it->second)];
    }
    template <class Record>
    static void FillList(const std::vector<Record>& records, AssetList& list);

    void ReadColorSetElement(ZelMasterXMLInterface& xml, SColorSetAsset& colorSet);
    void ReadMaterialElement(ZelMasterXMLInterface& xml, SMaterialAsset& material);
    void ReadMeshElement(ZelMasterXMLInterface& xml, SMeshAsset& mesh);
    void ReadDisplacementElement(ZelMasterXMLInterface& xml, SRoughnessAsset& displacement);
    static void ReadEmitterElement(ZelMasterXMLInterface& xml, SApexEmitterAsset& emitter);
    void ReadMaskElement(ZelMasterXMLInterface& xml, SMaskAsset& mask);

    static void InitialiseColorSet(CAssets& assets, SColorSetAsset& colorSet);
    static void InitialiseMaterial(CAssets& assets, SMaterialAsset& material);
    static void InitialiseMesh(CAssets& assets, SMeshAsset& mesh);
    static void InitialiseDisplacement(CAssets& assets, SRoughnessAsset& displacement);
    static void InitialiseEmitter(CAssets& assets, SApexEmitterAsset& emitter);
    static void InitialiseMask(CAssets& assets, SMaskAsset& mask);

    AssetModel* m_pOwner; // not owned
    bool m_bTexturesChanged = false;
    std::vector<SColorSetAsset> m_vColorSets;
    IdMap m_mapColorSets;
    std::vector<SMaterialAsset> m_vMaterials;
    IdMap m_mapMaterials;
    AssetFallbackTextures m_fallbackTextures;
    std::vector<SMeshAsset> m_vMeshes;
    IdMap m_mapMeshes;
    std::vector<SRoughnessAsset> m_vDisplacements;
    IdMap m_mapDisplacements;
    std::vector<SApexEmitterAsset> m_vEmitters;
    IdMap m_mapEmitters;
    std::vector<SMaskAsset> m_vMasks;
    IdMap m_mapMasks;

    AssetDrawState m_drawState;

    // Lookups from compute workers: stale radii are refreshed once, and usage
    // marks set, under these locks.
    std::mutex m_radiiMutex;
    std::mutex m_usageMutex;
    std::mutex m_collectionMutex;
    std::atomic<unsigned> m_uiStaleRadiiRefreshes{0};
    // Collection meshes holding model units (SMeshAsset::CollectionInModelUnits):
    // lookups take the collection lock only while some are.
    std::atomic<int> m_nCollectionsInModelUnits{0};
    // Under m_collectionMutex: the mesh's level 0 at unit size.
    void FinishCollectionMesh(SMeshAsset& mesh);
    void FinishCollectionMeshFound(SMeshAsset* pMesh);
    // Textures on the GPU: the anisotropy level (the view writes it).
    int m_nAnisotropyLevel = 0;
    // Mask and displacement grids, material cache.
    struct MaterialCacheKey
    {
        uint32_t uiId;
        bool bSeparateEntry;
        bool bBlend;
    };
    // By id, then flag and blend, true before false.
    struct MaterialCacheKeyLess
    {
        bool operator()(const MaterialCacheKey& a, const MaterialCacheKey& b) const
        {
            if (a.uiId != b.uiId)
                return a.uiId < b.uiId;
            if (a.bSeparateEntry != b.bSeparateEntry)
                return a.bSeparateEntry;
            return a.bBlend != b.bBlend && a.bBlend;
        }
    };
    std::map<MaterialCacheKey, int, MaterialCacheKeyLess> m_materialCache;
    mutable std::atomic<unsigned> m_uiDisplacementRebuilds{0};
    // Under the rebuild's critical section: the embedded grid from the
    // Normal layer's alpha.
    void RebuildMaterialDisplacement(SMaterialAsset& material) const;
};
