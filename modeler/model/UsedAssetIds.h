#pragma once

#include <set>
#include <string>
#include <vector>

class CTreeModel;

// The ids of the assets the tree uses: the node tree's, the forces' and the
// generators'. What TreeAssetTools::RemoveUnusedAssets keeps.
struct UsedAssetIds
{
    std::set<int> materials;
    std::set<int> meshes;
    std::set<int> displacements;
    std::set<int> masks;
};

UsedAssetIds CollectUsedAssetIds(const CTreeModel& model);
// What TreeAssetTools::RemoveUnusedAssets would remove now, one line per
// record (ListAssetsNotUsed), removing nothing.
std::vector<std::string> ListUnusedAssets(const CTreeModel& model);
