#pragma once

// The drawing settings of the tree model that both the forces and the asset
// library read: the render mode and whether leaves are drawn as quads.
class ModelDrawSettings
{
public:
    // The mode that shows the lightmap; it needs lightmap coordinates.
    static const int kLightmapRenderMode = 12;

    virtual ~ModelDrawSettings() = default;

    virtual int GetRenderMode() const = 0;
    // Quads for the leaves, fronds, meshes and zones.
    virtual bool GetQuadLeaves() const = 0;
};
