/*
 * Supplies the table through which shared pane code handles five kinds of asset without knowing
 * their record types. A row joins the texts of one kind with plain function pointers for its
 * library operations. Find selects the row by kind code, and the caller then works through its
 * pointers. Counting, reading ids and names, renaming and swapping come from one template, filled
 * in with a kind's list getter and element getter; listing, adding, removing and refreshing are
 * lambdas, since those library calls differ by name.
 */
#include "assetpanes/AssetKind.h"

#include "assets/CAssets.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "node/ModelerTexts.h"

#include <utility>

namespace
{
// The record operations of one kind, over the library's list of it.
template <class Record, const std::vector<Record>& (CAssets::*All)() const, Record* (CAssets::*At)(size_t)>
struct Records
{
    // The getters are template arguments, so this stays a static function without captured state
    // and fits the table's plain pointer type. ColorSets::Count, for instance, amounts to
    // assets.GetColorSets().size().
    static size_t Count(const CAssets& assets) { return (assets.*All)().size(); }
    // The index is not checked here or in NameAt; it must be below Count.
    static int IdAt(const CAssets& assets, size_t nIndex) { return (assets.*All)()[nIndex].ID; }
    // The reference leads into the library's own record, so a later rename or swap changes what it
    // reads, and a removal can leave it dangling. Copy the name if it has to outlast an edit.
    static const std::string& NameAt(const CAssets& assets, size_t nIndex) { return (assets.*All)()[nIndex].Name; }
    static void SetName(CAssets& assets, size_t nIndex, const std::string& strName)
    {
        // When the element getter returns null for the index, the rename is silently dropped.
        if (Record* pRecord = (assets.*At)(nIndex))
            pRecord->Name = strName;
    }
    static void Swap(CAssets& assets, size_t nFirst, size_t nSecond)
    {
        // Both records are looked up before anything changes, so a null from either leaves the
        // list as it was.
        Record* pFirst = (assets.*At)(nFirst);
        Record* pSecond = (assets.*At)(nSecond);
        // The exchange takes in the whole record, so ID and Name travel with the contents and the
        // id is found at the other index afterwards. No id map is rebuilt here; ApplyAssetListEdit
        // does that once after its last swap.
        if (pFirst != nullptr && pSecond != nullptr && pFirst != pSecond)
            std::swap(*pFirst, *pSecond);
    }
};

using ColorSets = Records<SColorSetAsset, &CAssets::GetColorSets, &CAssets::GetColorSetAt>;
using Materials = Records<SMaterialAsset, &CAssets::GetMaterials, &CAssets::GetMaterialAt>;
using Meshes = Records<SMeshAsset, &CAssets::GetMeshes, &CAssets::GetMeshAt>;
using Displacements = Records<SRoughnessAsset, &CAssets::GetDisplacements, &CAssets::GetDisplacementAt>;
using Masks = Records<SMaskAsset, &CAssets::GetMasks, &CAssets::GetMaskAt>;

// Values are matched to the fields of AssetKind by position, so a field added or moved there must
// be added or moved in every row. Many neighbours are const char*, so two exchanged texts would
// still compile. The lambdas capture nothing, which lets them convert to function pointers. The
// colour set row stands apart: it alone has bInUseMarks set, passes on the in-use flags and has no
// caption for adding files. Colour sets and materials share the same refresh call.
const AssetKind kKinds[] = {
    {AssetDropRecord::kColorSet,
     "AssetColorSetPane",
     "Color Sets",
     "No color sets",
     "Color set",
     "Color Sets",
     true,
     "color sets change",
     "paste color set",
     "add color set",
     "color set",
     "Copy/Paste menu.",
     nullptr,
     [](const CAssets& a, AssetLibrary::AssetList& l, std::vector<int>* p) {
         // The library call takes a vector by reference, so a caller that passes null gets this
         // local one used and thrown away. The other kinds ignore the pointer and leave the
         // caller's vector untouched.
         std::vector<int> flags;
         a.GetColorSetList(l, p != nullptr ? *p : flags);
     },
     [](CAssets& a, const std::string& s, int n) { return a.AddColorSet(s, n); },
     [](CAssets& a, unsigned n) { a.RemoveColorSet(n); },
     &ColorSets::Count,
     &ColorSets::IdAt,
     &ColorSets::NameAt,
     &ColorSets::SetName,
     &ColorSets::Swap,
     [](CTreeModel& m) { m.GetAssetTools().RefreshMaterialLists(true, true); }},
    {AssetDropRecord::kMaterial,
     "AssetMaterialPane",
     "Materials",
     "No materials",
     "Material",
     "Materials",
     false,
     "materials change",
     "paste material",
     "add material",
     "material",
     "Copy/Paste menu.",
     "Open Texture",
     [](const CAssets& a, AssetLibrary::AssetList& l, std::vector<int>*) { a.GetMaterialList(l); },
     [](CAssets& a, const std::string& s, int n) { return a.AddMaterial(s, n); },
     [](CAssets& a, unsigned n) { a.RemoveMaterial(n); },
     &Materials::Count,
     &Materials::IdAt,
     &Materials::NameAt,
     &Materials::SetName,
     &Materials::Swap,
     [](CTreeModel& m) { m.GetAssetTools().RefreshMaterialLists(true, true); }},
    {AssetDropRecord::kMesh,
     "AssetMeshPane",
     "Meshes",
     "No meshes",
     "Mesh",
     "Meshes",
     false,
     "meshes change",
     "paste mesh",
     "add mesh",
     "mesh",
     "Copy/Paste menu...",
     "Open Mesh",
     [](const CAssets& a, AssetLibrary::AssetList& l, std::vector<int>*) { a.GetMeshList(l); },
     [](CAssets& a, const std::string& s, int n) { return a.AddMesh(s, n); },
     [](CAssets& a, unsigned n) { a.RemoveMesh(n); },
     &Meshes::Count,
     &Meshes::IdAt,
     &Meshes::NameAt,
     &Meshes::SetName,
     &Meshes::Swap,
     [](CTreeModel& m) { m.GetAssetTools().RefreshMeshLists(true, true); }},
    {AssetDropRecord::kDisplacement,
     "AssetDisplacementPane",
     "Displacements",
     "No displacements",
     "Displacement",
     "Displacements",
     false,
     "displacements change",
     "paste displacement",
     "add displacement",
     "displacement",
     "Copy/Paste menu.",
     "Open Displacement",
     [](const CAssets& a, AssetLibrary::AssetList& l, std::vector<int>*) { a.GetDisplacementList(l); },
     [](CAssets& a, const std::string& s, int n) { return a.AddDisplacement(s, n); },
     [](CAssets& a, unsigned n) { a.RemoveDisplacement(n); },
     &Displacements::Count,
     &Displacements::IdAt,
     &Displacements::NameAt,
     &Displacements::SetName,
     &Displacements::Swap,
     [](CTreeModel& m) { m.GetAssetTools().RefreshDisplacementLists(true, true); }},
    {AssetDropRecord::kMask,
     "AssetMaskPane",
     "Masks",
     "No masks",
     "Mask",
     "Masks",
     false,
     "masks change",
     "paste mask",
     "add mask",
     "mask",
     "Copy/Paste menu.",
     "Open Mask",
     [](const CAssets& a, AssetLibrary::AssetList& l, std::vector<int>*) { a.GetMaskList(l); },
     [](CAssets& a, const std::string& s, int n) { return a.AddMask(s, n); },
     [](CAssets& a, unsigned n) { a.RemoveMask(n); },
     &Masks::Count,
     &Masks::IdAt,
     &Masks::NameAt,
     &Masks::SetName,
     &Masks::Swap,
     [](CTreeModel& m) { m.GetAssetTools().RefreshMaskLists(true, true); }},
};
} // namespace

// Scans the rows in order. The result points into a static table, so it stays valid while the
// program runs and must not be freed; a code without a row gives null, which has to be tested
// before use.
const AssetKind* AssetKind::Find(int nCode)
{
    for (const AssetKind& kind : kKinds)
        if (kind.nCode == nCode)
            return &kind;
    return nullptr;
}

const char* AssetKind::ImageFileFilter()
{
    return CAssets::GetImageFileFilter();
}

const char* AssetKind::MeshFileFilter()
{
    return ModelerTexts::kMeshImportFilter;
}
