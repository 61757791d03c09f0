#pragma once

#include "generation/CollectionSwitch.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CGenerator;
class ZelProperty;

// A generator's references to the model's assets: the option lists of its
// material, mesh and displacement references and of its mask list, with
// stale ids dropped, the per-mesh collection switches and the assets in use.
// The generator makes one and hands it out (CGenerator::GetAssetReferences).
//
// Threads: the GUI thread; the compute reads the masks and collections.
class GeneratorAssetReferences
{
public:
    using AssetList = std::vector<std::pair<std::string, int>>;

    explicit GeneratorAssetReferences(CGenerator& generator);
    GeneratorAssetReferences(const GeneratorAssetReferences&) = delete;
    GeneratorAssetReferences& operator=(const GeneratorAssetReferences&) = delete;

    // New options for every reference of the kind; ids the list no longer
    // holds fall back to the kind's stale id. The mesh list also rebuilds the
    // collection switches.
    void SetMaterialList(const AssetList& materials);
    void SetDisplacementList(const AssetList& displacements);
    void SetMeshList(const AssetList& meshes);
    void SetMaskList(const AssetList& masks);
    void GetMaskIds(std::vector<int>& ids) const;
    void GetEnabledCollections(std::vector<int>& ids) const;
    void EnableCollection(int nMeshId);
    const std::vector<CollectionSwitch>& GetCollectionSwitches() const { return m_vCollections; }
    void CollectUsedAssets(std::set<int>& materials, std::set<int>& meshes, std::set<int>& displacements,
                           std::set<int>& masks) const;
    // Update steps: the mask options from the model's library after the mask
    // list changed; the first changed switch of a collection mesh marks that
    // collection for the next compute and the visible nodes dirty.
    void RefreshMaskOptions();
    void UpdateCollectionSwitches();

private:
    struct ReferenceOptions
    {
        std::vector<std::string> m_vNames;
        std::vector<int32_t> m_vValues;
        int m_nStale = 0;
        std::function<bool(int)> m_fnValid;
    };
    bool SetColumnReferences(ZelProperty* pProperty, int nColumn, ReferenceOptions options);
    void RebuildCollectionSwitches(const AssetList& meshes);

    CGenerator& m_generator;
    std::vector<CollectionSwitch> m_vCollections;
};
