#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

class CTreeModel;

// The tree model's work on its asset library: the option lists of the
// generators, nodes and forces after the library changed, the removal of
// unused assets, the material usage the library's writer records, and a mesh
// asset made from the selection. The model makes one and hands it out
// (CTreeModel::GetAssetTools); it reaches the model's objects and library
// through the model's public face.
//
// Threads: the GUI thread.
class TreeAssetTools
{
public:
    explicit TreeAssetTools(CTreeModel& model);
    TreeAssetTools(const TreeAssetTools&) = delete;
    TreeAssetTools& operator=(const TreeAssetTools&) = delete;

    // The asset lists to their users (generators and nodes when asked).
    void RefreshMaterialLists(bool bGenerators, bool bNodes);
    void RefreshDisplacementLists(bool bGenerators, bool bNodes);
    void RefreshMeshLists(bool bGenerators, bool bNodes);
    // Nodes hold no mask list: with bNodes the node tree drops its cached
    // mask data.
    void RefreshMaskLists(bool bGenerators, bool bNodes);
    // Removes from the library what neither the node tree, nor a force, nor
    // a generator uses (TreeAssetToolsUsage.cpp); no undo step.
    void RemoveUnusedAssets();
    // Adds the materials whose textures the tree uses whole (copies) and
    // those packed into an atlas: the node tree's, then the included mesh
    // forces' (to the copies).
    void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) const;
    // The current level's geometry of the selected nodes (and of every node
    // of a selected generator) and of the selected mesh forces as embedded
    // mesh geometry: a new mesh asset (written at level 0) or level nLod of
    // the existing mesh at index nExistingMesh, converted by nAxes (0-9) and
    // nMirror (0-7) and fitted into a unit box. With bCollection the new mesh
    // is a collection switched on for the selected generators and mesh
    // forces. Answers the mesh index; -1, with an alert and nothing changed,
    // when nothing selected has geometry (TreeAssetToolsMeshFromSelection.cpp).
    int CreateMeshAssetFromSelection(bool bNewAsset, const std::string& strName, int nExistingMesh, int nLod, int nAxes,
                                     int nMirror, bool bCollection);

private:
    struct AssetLists
    {
        std::vector<std::pair<std::string, int>> m_vMaterials;
        std::vector<std::pair<std::string, int>> m_vDisplacements;
        std::vector<std::pair<std::string, int>> m_vMeshes;
    };
    // The asset lists, with every render batch marked for rebuilding.
    AssetLists FetchAssetListsForRefresh();
    void RefreshViewsAfterAssetRefresh();
    // The root node recomputes the tree, then the views refresh.
    void RecomputeAfterAssetRefresh();

    CTreeModel& m_model;
};
