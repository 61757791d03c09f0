#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CShaderManager;
struct SMaskAsset;
struct SMeshAsset;

// What nodes, generators and the tree model ask of the model's asset
// library; CAssets implements it. Assets are named by integer id, and an
// unknown id (-1 for none included) gives a neutral answer, silently.
//
// Threads: the lookups are also called from the compute's OpenMP workers and
// are safe there; the list, add and change operations run on the GUI thread
// while no compute runs.
class AssetLibrary
{
public:
    // (name, id) pairs in library order.
    using AssetList = std::vector<std::pair<std::string, int>>;

    virtual ~AssetLibrary() = default;

    // The list is resized to the kind's record count and filled.
    virtual void GetMaterialList(AssetList& materials) const = 0;
    virtual void GetMeshList(AssetList& meshes) const = 0;
    virtual void GetDisplacementList(AssetList& displacements) const = 0;
    virtual void GetMaskList(AssetList& masks) const = 0;

    // --- lookups by id ------------------------------------------------------------------
    // Null for an unknown id.
    virtual SMaskAsset* GetMask(int nId) = 0;
    // The mask image's grey value at (u, v), 0..1; 0 for a mask without an
    // image (and, here, for every mask: a library without images).
    virtual float SampleMask(const SMaskAsset& mask, float fU, float fV) const
    {
        (void)mask;
        (void)fU;
        (void)fV;
        return 0.0f;
    }
    // The displacement value (0..1, 0.5 neutral) of a source at (u, v):
    // -2 the built-in noise, -3 the given material's own map, other ids a
    // displacement asset. 0.5 for a missing source or image (and, here, for
    // every source: a library without images). CAssets samples the real ones.
    virtual float SampleDisplacement(int nSource, int nMaterial, float fU, float fV) const
    {
        (void)nSource;
        (void)nMaterial;
        (void)fU;
        (void)fV;
        return 0.5f;
    }
    // Null for an unknown id; the mesh's vertex radii are current.
    virtual SMeshAsset* GetMesh(int nId) = 0;
    virtual bool IsMeshCollection(int nId) const = 0;
    // Some mesh is a collection.
    virtual bool HasMeshCollection() const = 0;
    virtual bool MaterialBlendsBranchIntersections(int nId) const = 0;
    // 1 for an unknown id.
    virtual float GetMaterialUnwrapScale(int nId) const = 0;
    // Texels of the loaded Diffuse texture, else 128 x 128.
    virtual void GetMaterialTextureSize(int nId, int& nWidth, int& nHeight) const = 0;
    virtual bool MaterialHasDetailLayer(int nId) const = 0;
    // False only when the material's colour set culls back faces.
    virtual bool MaterialShowsBackFaces(int nId) const = 0;

    // --- changes --------------------------------------------------------------------------
    // Sets the usage marks whose argument is true; never clears one.
    virtual void FlagMaterialUse(int nId, bool bFirst, bool bSecond, bool bThird) = 0;
    // Gives a known material the colour set, with the undo step "dropped color set".
    virtual void SetMaterialColorSet(int nMaterialId, int nColorSetId) = 0;
    virtual void ResetUnwrapScales() = 0;

    // --- the view's pick at a drop point ----------------------------------------------------
    // The material id and the material property index (slot) of the
    // geometry the last pick pass hit; 0 and -1 before any pick.
    virtual int GetPickedMaterialId() const { return 0; }
    virtual int GetPickedMaterialSlot() const { return -1; }

    // --- material binding for drawing --------------------------------------------------------
    // The colour a batch binding hands back, which the drawing keeps as the
    // current material colour.
    struct BoundMaterial
    {
        float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    };
    // Highlights a batch binding asks for; the model's highlighting (and, for
    // A, its isolation) decides whether they show.
    static constexpr std::uint32_t kHighlightA = 0x1u;
    static constexpr std::uint32_t kHighlightB = 0x2u;
    static constexpr std::uint32_t kHighlightVariant = 0x4u;
    // Binds the material's diffuse texture (when draw flag 0x2000 is set and
    // it has one, else the built-in texture) for a node's own drawing; with
    // shaders (not null) also on shader unit 0. The first id (for a node,
    // its material property kind) is recorded with the material id as the
    // bound pair. Nothing is bound here.
    virtual void BindMaterial(int nColorSetId, int nMaterialId, std::uint32_t uiDrawFlags, CShaderManager* pShaders)
    {
        (void)nColorSetId;
        (void)nMaterialId;
        (void)uiDrawFlags;
        (void)pShaders;
    }
    // Face culling, colours, material constants and texture units of the
    // material for batch drawing; without shaders (null) for fixed-function
    // drawing. bUntextured: geometry without texture coordinates (proxies
    // drawn as spikes). Nothing is bound here.
    virtual BoundMaterial BindMaterialAndColorSet(int nColorSetId, int nMaterialId, bool bUntextured,
                                                  std::uint32_t uiHighlightFlags, std::uint32_t uiDrawFlags,
                                                  CShaderManager* pShaders)
    {
        (void)nColorSetId;
        (void)nMaterialId;
        (void)bUntextured;
        (void)uiHighlightFlags;
        (void)uiDrawFlags;
        (void)pShaders;
        return BoundMaterial();
    }
};
