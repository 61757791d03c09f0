#pragma once

#include <set>
#include <string>
#include <vector>

class CAssets;

// What CAssets::RemoveAssetsNotUsed with the same id sets removes, one line
// per record ("Material: Bark"), removing nothing: the materials, then the
// colour sets no remaining material names, the meshes, the displacement maps
// and the masks, each in library order.
std::vector<std::string> ListAssetsNotUsed(const CAssets& assets, const std::set<int>& materials,
                                           const std::set<int>& meshes, const std::set<int>& displacements,
                                           const std::set<int>& masks);
