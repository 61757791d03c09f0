/*
 * Keeps the raw tree's material list and the indices into it in step while the billboard material
 * is taken out and items that cannot be drawn are dropped. Both public functions remove items
 * through DropItems, and the extraction then renumbers what is left. An index only has meaning
 * against the list as it stands at that moment, so the order of these steps matters.
 */
#include "materials/BillboardMaterial.h"

#include <algorithm>
#include <cstdint>

#include "run/ExporterConsole.h"

namespace Verdaxion
{

namespace
{

const char* const c_pBillboardMaterialName = "Billboards";

// Removes the items of every list of every LOD for which bDrop holds; the
// number removed.
template <class Drop>
size_t DropItems(SRawTree& sRawTree, Drop bDrop)
{
    size_t nDropped = 0;
    for (SRawLod& sLod : sRawTree.m_aLods)
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
        {
            std::vector<VerdaxionExporter::SGeometry>& vList = *sLod.GeometryList(eKind);
            // The kept items move forward in their old order, and the length of the tail is the
            // number dropped. It has to be counted before the erase cuts the tail off.
            const auto itKeptEnd = std::remove_if(vList.begin( ), vList.end( ), bDrop);
            nDropped += size_t(vList.end( ) - itKeptEnd);
            vList.erase(itKeptEnd, vList.end( ));
        }
    return nDropped;
}

} // namespace

bool ExtractBillboardMaterial(SRawTree& sRawTree, SRawMaterial& sBillboardMaterial, const std::string& strTreeName)
{
    std::vector<SRawMaterial>& vMaterials = sRawTree.m_vMaterials;
    const auto itFound = std::find_if(vMaterials.begin( ), vMaterials.end( ),
        [](const SRawMaterial& sMaterial) { return sMaterial.m_strName == c_pBillboardMaterialName; });
    if (itFound == vMaterials.end( ))
        return false;

    // Position and copy are both taken before the erase, which invalidates itFound.
    const uint32_t uiRemoved = uint32_t(itFound - vMaterials.begin( ));
    sBillboardMaterial = *itFound;
    vMaterials.erase(itFound);

    // This has to come before the renumbering. Afterwards the material that followed the
    // billboards would have the index uiRemoved, and its items would be dropped too.
    const size_t nDropped = DropItems(sRawTree, [uiRemoved](const VerdaxionExporter::SGeometry& sItem)
                                      { return sItem.m_uiMaterialIndex == uiRemoved; });
    if (nDropped > 0)
        PrintConsoleLine("<warning> %d geometry item(s) of [%s] use the billboard material and are left out\n",
                         int(nDropped), strTreeName.c_str( ));

    for (SRawLod& sLod : sRawTree.m_aLods)
    {
        // With the billboard material at 1 of 3, items of material 2 now name 1 and items of
        // material 0 stay. An index past the old list is lowered as well and still lies past the
        // new one.
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
            for (VerdaxionExporter::SGeometry& sItem : *sLod.GeometryList(eKind))
                if (sItem.m_uiMaterialIndex > uiRemoved)
                    --sItem.m_uiMaterialIndex;
        for (SRawSpine& sSpine : sLod.m_vSpines)
        {
            // The else keeps a spine that was just lowered to uiRemoved from being taken for one
            // that named the billboard material.
            if (sSpine.m_uiMaterialIndex > uiRemoved)
                --sSpine.m_uiMaterialIndex;
            else if (sSpine.m_uiMaterialIndex == uiRemoved)
                sSpine.m_uiMaterialIndex = 0;
        }
    }
    return true;
}

// Only geometry items are filtered here; spines keep their index.
void DropGeometryWithoutMaterial(SRawTree& sRawTree, const std::string& strTreeName)
{
    const size_t nMaterials = sRawTree.m_vMaterials.size( );
    const size_t nDropped = DropItems(sRawTree, [nMaterials](const VerdaxionExporter::SGeometry& sItem)
                                      { return sItem.m_uiMaterialIndex >= nMaterials; });
    if (nDropped > 0)
        PrintConsoleLine("<warning> %d geometry item(s) of [%s] name no material and are left out\n",
                         int(nDropped), strTreeName.c_str( ));
}

} // namespace Verdaxion
