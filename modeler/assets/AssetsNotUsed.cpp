/*
 * Compares each kind of record with its set of used ids and collects a line for every record whose
 * id is absent. The caller passes no set for colour sets, so theirs is built here from the
 * materials that stay.
 */
#include "assets/AssetsNotUsed.h"

#include "assets/CAssets.h"

namespace
{
template <class Record>
void ListUnused(const std::vector<Record>& records, const std::set<int>& used, const char* pKind,
                std::vector<std::string>& lines)
{
    for (const Record& record : records)
    {
        if (used.count(record.ID) == 0)
            lines.push_back(std::string(pKind) + ": " + record.Name);
    }
}
} // namespace

std::vector<std::string> ListAssetsNotUsed(const CAssets& assets, const std::set<int>& materials,
                                           const std::set<int>& meshes, const std::set<int>& displacements,
                                           const std::set<int>& masks)
{
    std::vector<std::string> lines;
    ListUnused(assets.GetMaterials(), materials, "Material", lines);
    // A colour set stays while a material that stays names it.
    std::set<int> colorSets;
    for (const SMaterialAsset& material : assets.GetMaterials())
    {
        // With material 5 in the set and naming colour set 2, colour set 2 is not listed; named
        // just by materials outside the set, it is.
        if (materials.count(material.ID) != 0)
            colorSets.insert(material.ColorID);
    }
    ListUnused(assets.GetColorSets(), colorSets, "Color set", lines);
    ListUnused(assets.GetMeshes(), meshes, "Mesh", lines);
    ListUnused(assets.GetDisplacements(), displacements, "Displacement", lines);
    ListUnused(assets.GetMasks(), masks, "Mask", lines);
    return lines;
}
