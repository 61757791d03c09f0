#pragma once

#include <cstdint>

// The tree model's drawing state and shaders as a node's helper drawing uses
// them. CTreeModel implements it beside CNodeTreeModel; a node finds it
// through its generator's tree model.
class NodeDrawModel
{
public:
    virtual ~NodeDrawModel();

    // Bits of NodeDrawTable (kFlagZones ... kFlagCagePreview).
    virtual std::uint32_t GetDrawFlags() const = 0;
    // A selected node or generator template belongs to a subdivision branch;
    // false here.
    virtual bool SelectionHasSubDiv() const { return false; }
    // Quads instead of triangles: categories 0 and 2 / 1 and 3 / the others.
    virtual bool GetQuadBranches() const = 0;
    virtual bool GetQuadSubdivision() const = 0;
    virtual bool GetQuadLeaves() const = 0;
    virtual int GetCurrentLod() const = 0;
    virtual bool IsPickPass() const = 0;
    // The shader of a geometry category, when shaders are in use.
    virtual void BindCategoryShader(int nCategory, int nMode) = 0;
    virtual void UnbindShader(int nCategory, int nMode) = 0;
    // The asset library records the bound material and colour set as the last
    // applied.
    virtual void CommitBoundMaterial() = 0;
    // Binds a material for the geometry drawn next, through the asset
    // library with the model's draw flags: the material property kind
    // (-1 with id 0 binds none) and the material id. Nothing here.
    virtual void BindMaterial(int nKind, int nMaterialId)
    {
        (void)nKind;
        (void)nMaterialId;
    }
    // The model is being drawn for the ambient-occlusion bake; false here.
    virtual bool IsRenderingOcclusionBake() const { return false; }
    // Some objects are hidden by isolation (the cage overlay of a subdivision
    // branch shows while it is); false here.
    virtual bool IsIsolationActive() const { return false; }
};
