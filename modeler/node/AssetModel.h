#pragma once

#include "node/ModelDrawSettings.h"

#include <set>

// What the asset library needs of the tree model that owns it: the material
// usage of its objects, the refresh of the generators' and nodes' asset
// lists, and the drawing state a material binding reads. The model's adapter
// (TreeModelAdapter) implements it.
class AssetModel : public ModelDrawSettings
{
public:
    virtual void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) const = 0;
    virtual void RefreshMaterialLists(bool bGenerators, bool bNodes) = 0;
    virtual void RefreshDisplacementLists(bool bGenerators, bool bNodes) = 0;
    virtual void RefreshMeshLists(bool bGenerators, bool bNodes) = 0;
    virtual void RefreshMaskLists(bool bGenerators, bool bNodes) = 0;
    virtual bool IsHighlighting() const = 0;
    virtual bool IsIsolationActive() const = 0;
};
