// A generator's references to the model's assets: option lists of material,
// mesh and displacement references and of the mask list, stale ids dropped,
// the per-mesh collection switches and the used assets.

#include "generation/GeneratorAssetReferences.h"

#include "HostServices.h"
#include "ZelMultiProperty.h"
#include "ZelPropertyType.h"
#include "generation/CGenerationModel.h"
#include "generation/CGenerator.h"
#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"

#include <map>

namespace
{
// The mesh name is appended to form the property name: a mesh "Oak" gets
// "Generation:Collections:Oak".
const char* const kCollectionSwitchPrefix = "Generation:Collections:";

// The kind picks the rule in IsValidReference and the fallback in StaleId, and the two must agree:
// a fallback that failed its own kind's test would be reset again at each refresh. A kind added
// here without a case in IsValidReference would have its values treated as stale.
enum class ReferenceKind
{
    Material,
    Mesh,
    Displacement,
    Mask
};

// Compares ids and ignores names, so renaming an asset does not make a reference stale.
bool IsAssetId(const GeneratorAssetReferences::AssetList& assets, int nId)
{
    for (const auto& asset : assets)
    {
        if (asset.second == nId)
            return true;
    }
    return false;
}

// A value is valid when it is one of the kind's special values or the id of a listed asset. The
// special values never appear in the asset list, so they have to pass before the lookup.
bool IsValidReference(ReferenceKind eKind, const GeneratorAssetReferences::AssetList& assets, int nValue)
{
    switch (eKind)
    {
    case ReferenceKind::Material:
        // Zero is the one special material value. A negative id such as -1 is stale unless it is
        // listed.
        return nValue == 0 || IsAssetId(assets, nValue);
    case ReferenceKind::Mesh:
        // Zero and the negative special entries (-2 "Inherited", -3 "Simple leaf") name no mesh in
        // the list.
        return nValue <= 0 || IsAssetId(assets, nValue);
    case ReferenceKind::Displacement:
    case ReferenceKind::Mask:
        // Zero is an ordinary id here: displacement 0 has to be in the list, while -2 and -3 pass
        // without it.
        return nValue < 0 || IsAssetId(assets, nValue);
    }
    return false;
}

// Each fallback is the value of a special option: -2 is "Noise" for displacements, -1 is "None"
// for masks, and 0 is the first entry for materials and meshes. The property therefore shows a
// real choice after a reset.
int StaleId(ReferenceKind eKind)
{
    switch (eKind)
    {
    case ReferenceKind::Displacement:
        return -2;
    case ReferenceKind::Mask:
        return -1;
    default:
        return 0;
    }
}

// Options of one reference: the special entries, then one per asset.
void BuildOptions(const std::vector<std::pair<std::string, int>>& special,
                  const GeneratorAssetReferences::AssetList& assets, std::vector<std::string>& names,
                  std::vector<int32_t>& values)
{
    // Names and values are parallel lists, so both grow together. A special entry ("None", 0) and
    // an asset ("Bark", 4) give names None, Bark and values 0, 4. The function appends, so the
    // caller passes empty vectors.
    for (const auto& entry : special)
    {
        names.push_back(entry.first);
        values.push_back(entry.second);
    }
    for (const auto& asset : assets)
    {
        names.push_back(asset.first);
        values.push_back(asset.second);
    }
}

// Writes only when the value is invalid; a good reference is not set again.
void ResetIfStale(ZelProperty* pCell, ReferenceKind eKind, const GeneratorAssetReferences::AssetList& assets)
{
    if (pCell != nullptr && !IsValidReference(eKind, assets, pCell->GetInt()))
        pCell->SetInt(StaleId(eKind));
}

bool Changed(const ZelProperty* pProperty)
{
    return pProperty != nullptr && pProperty->IsChanged();
}
} // namespace

GeneratorAssetReferences::GeneratorAssetReferences(CGenerator& generator) : m_generator(generator)
{
}

// --- option lists --------------------------------------------------------------------------------------

bool GeneratorAssetReferences::SetColumnReferences(ZelProperty* pProperty, int nColumn, ReferenceOptions options)
{
    // The cast also yields null for a null property, so one test covers both that and a property
    // that is no group.
    auto* pGroup = dynamic_cast<ZelMultiProperty*>(pProperty);
    if (pGroup == nullptr)
        return false;
    // The column gets its new options before the cells are checked, so a fallback written below is
    // already among them.
    pGroup->SetColumnOptions(nColumn, options.m_vNames, options.m_vValues);
    for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
    {
        const std::vector<ZelProperty*> row = pGroup->GetRow(nRow);
        // A row of the wrong width is reported and skipped, and the remaining rows are still
        // handled. The second test keeps nColumn inside the row before it is used as an index.
        if (static_cast<int>(row.size()) != pGroup->GetColumnCount() || nColumn >= static_cast<int>(row.size()))
        {
            ZelPrintf(&m_generator.GetHostServices(),
                      "<error>[INTERNAL ERROR - '%s']Multi-material property group has incorrect property count (%d "
                      "instead of 2)\n",
                      m_generator.GetName(), static_cast<int>(row.size()));
            continue;
        }
        ZelProperty* pCell = row[static_cast<size_t>(nColumn)];
        // The validity test and the fallback come from the caller, so the same loop serves
        // materials, meshes and masks.
        if (pCell != nullptr && !options.m_fnValid(pCell->GetInt()))
            pCell->SetInt(options.m_nStale);
    }
    return true;
}

void GeneratorAssetReferences::SetMaterialList(const AssetList& materials)
{
    // The loop below reads descriptors and derived properties with one index, so it must not run
    // when their counts differ.
    if (!m_generator.CountsMatch())
        return;
    // Only the label of value 0 depends on this; the stored value is the same for "Inherited" and
    // "None".
    const bool bInherit =
        m_generator.GetTemplate() != nullptr && m_generator.GetTemplate()->GetKindTraits().m_bMultiMaterialGroups;
    ReferenceOptions options;
    BuildOptions({{bInherit ? "Inherited" : "None", 0}}, materials, options.m_vNames, options.m_vValues);
    options.m_nStale = StaleId(ReferenceKind::Material);
    // The lambda holds a reference to the caller's list. That works because it is called only
    // while this method runs.
    options.m_fnValid = [&materials](int n) { return IsValidReference(ReferenceKind::Material, materials, n); };
    for (size_t i = 0; i < m_generator.GetDescriptors().size(); ++i)
    {
        const PropertyTemplateRecord& descriptor = m_generator.GetDescriptors()[i];
        ZelProperty* pProperty = m_generator.GetDerivedProperties()[i];
        if (!(descriptor.m_bMaterialReference || descriptor.m_bMaterialGroup) || pProperty == nullptr)
            continue;
        if (pProperty->IsMultiProperty())
        {
            // In a group with geometry the material sits in column 1, since column 0 holds the
            // mesh.
            SetColumnReferences(pProperty, descriptor.m_bGeometryColumn ? 1 : 0, options);
            continue;
        }
        pProperty->SetOptions(options.m_vNames, options.m_vValues);
        ResetIfStale(pProperty, ReferenceKind::Material, materials);
    }
}

void GeneratorAssetReferences::SetDisplacementList(const AssetList& displacements)
{
    if (!m_generator.CountsMatch())
        return;
    std::vector<std::string> names;
    std::vector<int32_t> values;
    // Both special values are negative and so pass the validity test. A property at -3 stays
    // there, while one at 12 falls back to -2 once asset 12 has left the list.
    BuildOptions({{"Noise", -2}, {"Use material", -3}}, displacements, names, values);
    for (size_t i = 0; i < m_generator.GetDescriptors().size(); ++i)
    {
        ZelProperty* pProperty = m_generator.GetDerivedProperties()[i];
        if (!m_generator.GetDescriptors()[i].m_bDisplacementReference || pProperty == nullptr)
            continue;
        pProperty->SetOptions(names, values);
        ResetIfStale(pProperty, ReferenceKind::Displacement, displacements);
    }
}

void GeneratorAssetReferences::SetMeshList(const AssetList& meshes)
{
    if (!m_generator.CountsMatch())
        return;
    for (size_t i = 0; i < m_generator.GetDescriptors().size(); ++i)
    {
        const PropertyTemplateRecord& descriptor = m_generator.GetDescriptors()[i];
        ZelProperty* pProperty = m_generator.GetDerivedProperties()[i];
        // A reference without a geometry column is skipped: its ids are materials and would be
        // tested against the wrong list.
        if (!(descriptor.m_bMaterialReference || descriptor.m_bMaterialGroup) || !descriptor.m_bGeometryColumn ||
            pProperty == nullptr)
            continue;
        std::vector<std::pair<std::string, int>> special;
        // The special entries depend on the descriptor, so the options are built anew for each
        // property. Cards takes precedence over spikes when both flags are set, and the value is 0
        // whichever label is used.
        special.emplace_back(descriptor.m_bCardsGeometry    ? "Cards"
                             : descriptor.m_bSpikesGeometry ? "Spikes"
                                                            : "None",
                             0);
        if (descriptor.m_bInheritedGeometry)
            special.emplace_back("Inherited", -2);
        if (descriptor.m_bSimpleLeafGeometry)
            special.emplace_back("Simple leaf", -3);
        ReferenceOptions options;
        BuildOptions(special, meshes, options.m_vNames, options.m_vValues);
        options.m_nStale = StaleId(ReferenceKind::Mesh);
        options.m_fnValid = [&meshes](int n) { return IsValidReference(ReferenceKind::Mesh, meshes, n); };
        if (pProperty->IsMultiProperty())
            SetColumnReferences(pProperty, 0, options);
        else
        {
            pProperty->SetOptions(options.m_vNames, options.m_vValues);
            ResetIfStale(pProperty, ReferenceKind::Mesh, meshes);
        }
    }
    // The switches come from the same mesh list but not from the descriptors, so they are rebuilt
    // once, after the loop.
    RebuildCollectionSwitches(meshes);
    HostServices& host = m_generator.GetHostServices();
    if (host.IsActiveViewBusy())
        m_generator.UpdateProperties();
}

void GeneratorAssetReferences::SetMaskList(const AssetList& masks)
{
    // The masks sit in one property of the generator itself, not among the derived ones, so no
    // descriptor is searched.
    if (!m_generator.CountsMatch() || m_generator.GetOwnProperties().m_pMasksProperty == nullptr)
        return;
    ReferenceOptions options;
    BuildOptions({{"None", -1}}, masks, options.m_vNames, options.m_vValues);
    options.m_nStale = StaleId(ReferenceKind::Mask);
    options.m_fnValid = [&masks](int n) { return IsValidReference(ReferenceKind::Mask, masks, n); };
    // A mask row whose id has left the list turns to -1 and stays in place; no row is removed.
    SetColumnReferences(m_generator.GetOwnProperties().m_pMasksProperty, 0, options);
}

// --- collections --------------------------------------------------------------------------------------

void GeneratorAssetReferences::RebuildCollectionSwitches(const AssetList& meshes)
{
    // The on/off state follows the mesh id, so a renamed mesh keeps it.
    std::map<int, bool> wasOn;
    // The old switches are read and deleted before new ones are made. Otherwise a mesh that kept
    // its name would find that name still taken.
    for (const CollectionSwitch& entry : m_vCollections)
    {
        if (entry.m_pProperty == nullptr)
            continue;
        // When several entries carry one mesh id, the state is on if one of them was on. The
        // lookup creates a missing entry as false.
        wasOn[entry.m_nMeshId] = wasOn[entry.m_nMeshId] || entry.m_pProperty->GetBool();
        m_generator.DeleteProperty(entry.m_pProperty);
    }
    // The entries still point at the properties just deleted, so they must go before the list is
    // used again.
    m_vCollections.clear();
    for (const auto& mesh : meshes)
    {
        CollectionSwitch entry;
        entry.m_nMeshId = mesh.second;
        entry.m_pProperty = m_generator.CreateUniqueProperty(
            (std::string(kCollectionSwitchPrefix) + mesh.first).c_str(), ZEL_TYPE_BOOLEAN, true);
        if (entry.m_pProperty == nullptr)
            continue; // two meshes of one name share the first switch
        auto it = wasOn.find(mesh.second);
        // A mesh id not seen before starts switched off. If mesh 7 was on as "Oak" and is now
        // called "Elm", its new switch "Elm" starts on.
        entry.m_pProperty->SetBool(it != wasOn.end() && it->second);
        m_vCollections.push_back(entry);
    }
}

void GeneratorAssetReferences::GetEnabledCollections(std::vector<int>& ids) const
{
    // Ids are appended in the order of the switches; whatever the caller's vector already holds
    // stays.
    for (const CollectionSwitch& entry : m_vCollections)
    {
        if (entry.m_pProperty != nullptr && entry.m_pProperty->GetBool())
            ids.push_back(entry.m_nMeshId);
    }
}

void GeneratorAssetReferences::EnableCollection(int nMeshId)
{
    // The loop goes on after a match, so several entries with this id are all switched on. An
    // unknown id changes nothing.
    for (const CollectionSwitch& entry : m_vCollections)
    {
        if (entry.m_nMeshId == nMeshId && entry.m_pProperty != nullptr)
            entry.m_pProperty->SetBool(true);
    }
}

// --- masks ------------------------------------------------------------------------------------------------

void GeneratorAssetReferences::GetMaskIds(std::vector<int>& ids) const
{
    if (m_generator.GetOwnProperties().m_pMasksProperty == nullptr)
        return;
    // Ids are appended in row order and unfiltered, so duplicates and -1 for "None" come through.
    for (int nRow = 0; nRow < m_generator.GetOwnProperties().m_pMasksProperty->GetRowCount(); ++nRow)
    {
        if (ZelProperty* pCell = m_generator.GetOwnProperties().m_pMasksProperty->GetChild(nRow, 0))
            ids.push_back(pCell->GetInt());
    }
}

// --- used assets -----------------------------------------------------------------------------------------

void GeneratorAssetReferences::CollectUsedAssets(std::set<int>& materials, std::set<int>& meshes,
                                                 std::set<int>& displacements, std::set<int>& masks) const
{
    // Stops at the end of the shorter list, so differing counts need no early return here.
    for (size_t i = 0; i < m_generator.GetDescriptors().size() && i < m_generator.GetDerivedProperties().size(); ++i)
    {
        const PropertyTemplateRecord& descriptor = m_generator.GetDescriptors()[i];
        ZelProperty* pProperty = m_generator.GetDerivedProperties()[i];
        if (pProperty == nullptr)
            continue;
        // A group the template's rules do not show adds no assets, although its rows still hold
        // ids. Without a template no group counts.
        if (descriptor.m_bMaterialGroup && pProperty->IsMultiProperty() && m_generator.GetTemplate() != nullptr &&
            m_generator.GetTemplate()->GetGeneratorRules().IsPropertyShown(pProperty,
                                                                           m_generator.GetDerivedProperties(), false))
        {
            const auto* pGroup = static_cast<const ZelMultiProperty*>(pProperty);
            const int nMaterialColumn = descriptor.m_bGeometryColumn ? 1 : 0;
            for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
            {
                ZelProperty* pMaterial = pGroup->GetChild(nRow, nMaterialColumn);
                // Zero and negative values are special options and not assets, so they stay out of
                // the sets.
                if (pMaterial != nullptr && pMaterial->GetInt() > 0)
                    materials.insert(pMaterial->GetInt());
                ZelProperty* pGeometry = descriptor.m_bGeometryColumn ? pGroup->GetChild(nRow, 0) : nullptr;
                if (pGeometry != nullptr && pGeometry->GetInt() > 0)
                    meshes.insert(pGeometry->GetInt());
            }
        }
        // Displacement ids start at 0, hence the test differs from the one above: 0 is collected,
        // while -2 "Noise" and -3 "Use material" are not.
        if (descriptor.m_bDisplacementReference && pProperty->GetInt() >= 0)
            displacements.insert(pProperty->GetInt());
    }
    std::vector<int> maskIds;
    GetMaskIds(maskIds);
    // The set merges rows that hold the same mask.
    masks.insert(maskIds.begin(), maskIds.end());
}

// --- update steps ----------------------------------------------------------------------------------------

void GeneratorAssetReferences::RefreshMaskOptions()
{
    // Without a library the rows keep their ids rather than all falling back
    // to "None".
    CGenerationModel* pModel = m_generator.GetModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    if (pAssets == nullptr)
        return;
    AssetList masks;
    pAssets->GetMaskList(masks);
    // Besides refreshing the options, this resets rows whose mask is no longer in the library.
    SetMaskList(masks);
}

void GeneratorAssetReferences::UpdateCollectionSwitches()
{
    CGenerationModel* pModel = m_generator.GetModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    // A library can only have come from a model, so pModel needs no test of its own below.
    if (pAssets == nullptr)
        return;
    for (const CollectionSwitch& entry : m_vCollections)
    {
        // A changed switch counts only when the library knows its mesh as a collection; others are
        // passed over.
        if (!Changed(entry.m_pProperty) || !pAssets->IsMeshCollection(entry.m_nMeshId))
            continue;
        // The collection's membership changed: the next compute prepares it.
        pModel->AddChangedCollection(entry.m_nMeshId);
        for (CNode* pNode : m_generator.GetVisibleNodes())
            pNode->MarkDirty();
        break;
    }
}
