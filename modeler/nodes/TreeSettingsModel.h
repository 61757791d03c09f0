#pragma once

#include "nodes/DegradationSettings.h"

class LeafPassModel;

// What the root node's tree-wide settings drive in the tree model: a changed
// record of the root "Tree" node, or one of its generator's buttons, is
// pushed here. CTreeModel implements it; the root node finds it through its
// generator's tree model (CNodeTreeModel::GetTreeSettings).
class TreeSettingsModel
{
public:
    virtual ~TreeSettingsModel() = default;

    // Levels of detail and billboards.
    virtual void SetLodCount(int nCount) = 0;
    virtual void SetLodEnabled(bool bOn) = 0;
    virtual void SetLodDistances(float fNear, float fFar) = 0;
    virtual float GetLodNear() const = 0;
    virtual float GetLodFar() const = 0;
    virtual void SetBillboardRange(float fStart, float fEnd) = 0;
    virtual float GetBillboardStart() const = 0;
    virtual float GetBillboardEnd() const = 0;
    virtual void SetLodPreviewStyle(int nStyle) = 0;
    virtual void SetLodTransitionRange(float fRange) = 0;
    virtual void SetLodScreenAreaScale(float fScale) = 0;

    // Degradation while editing; bRecompute recomputes the tree.
    virtual void SetDegradationSettings(const DegradationSettings& settings, bool bRecompute) = 0;

    // Quads instead of triangles.
    virtual void SetQuadBranches(bool bQuads) = 0;
    virtual void SetQuadLeaves(bool bQuads) = 0;
    virtual void SetQuadSubdivision(bool bQuads) = 0;

    // Leaf collision and proxy culling (modes and styles as CTreeModel
    // documents them), the passes and their restores.
    virtual void SetLeafCollisionEnabled(bool bOn) = 0;
    virtual void SetLeafAutoCollisionMode(int nMode) = 0;
    virtual void SetLeafCollisionStyle(int nStyle) = 0;
    virtual void SetLeafCullTolerance(float fTolerance, bool bCullNow) = 0;
    virtual void SetLeafSpreadFactor(float fFactor, bool bSpreadNow) = 0;
    virtual void SetProxyCulling(bool bOn) = 0;
    virtual void SetProxyCullingAmount(float fScale, bool bCullNow) = 0;
    virtual void ApplyLeafCollisionAndCulling(bool bForce) = 0;
    virtual LeafPassModel& GetLeafPasses() = 0;

    // New seeds for every generator, from one seed.
    virtual void RandomizeGenerators(int nSeed) = 0;
};
