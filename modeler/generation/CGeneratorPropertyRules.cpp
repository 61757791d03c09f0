// Which generator properties the property bar lists, the push-button
// properties, a direct integer store and the reaction to a new generation
// seed.

#include "generation/CGenerator.h"

#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "generation/CGenerationAlgorithm.h"
#include "generation/CGenerationModel.h"
#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"

#include <cstring>

namespace
{
// Compared as a prefix, so it matches every property whose name starts with this text, whatever
// mesh name follows.
const char* const kCollectionsPrefix = "Generation:Collections:";

// Shared generation properties the root generator does not use: its one node
// is placed by the model, not by a parent.
const char* const kRootDisabled[] = {"Random Seeds:Generation", "Generation:First",        "Generation:Last",
                                     "Random Seeds:Forces",     "Forces:Allow forces",     "Generation:Sink",
                                     "Generation:Degradation style", "Generation:Pruning", "Random Seeds:Randomize all",
                                     "Generation:Mode"};

// A hand-drawn generator's nodes are placed by drawing them.
const char* const kHandDrawnDisabled[] = {"Random Seeds:Generation", "Generation:First", "Generation:Last",
                                          "Generation:Pruning"};

// N is deduced from the array, so a table can gain or lose entries without a separate count. The
// match is exact and case-sensitive: a renamed property silently drops out of the tables above.
template <size_t N>
bool IsListed(const char* pName, const char* const (&names)[N])
{
    for (const char* pListed : names)
    {
        if (std::strcmp(pName, pListed) == 0)
            return true;
    }
    return false;
}
} // namespace

// Runs a chain of checks in which the first one that decides ends the call. The early ones can
// only veto; the forces seed, the listed seeds and the collection switches then return their own
// answer, and whatever remains goes to the template node's generator rules.
bool CGenerator::IsPropertyEnabled(ZelProperty* pProperty) const
{
    // This test comes before the null check, so without a template even a null property is
    // reported as enabled, and the error is printed on each call.
    if (m_pTemplate == nullptr)
    {
        ZelPrintf(&GetHostServices(),
                  "<error>[INTERNAL ERROR - '%s']No template node, computing for this generator disabled.\n",
                  GetName());
        return true;
    }
    if (pProperty == nullptr)
        return false;
    const char* pName = pProperty->GetName();
    if (!m_pTemplate->GetKindTraits().m_bShowsGeneratorProperties &&
        std::strncmp(pName, kCollectionsPrefix, std::strlen(kCollectionsPrefix)) == 0)
        return false;

    // Algorithms get one flag for both cases, while the name tables below treat root and
    // hand-drawn generators separately.
    const bool bRootLike = m_bIsRootGenerator || m_bHandDrawn;
    for (int nMode = 0; nMode < kModeCount; ++nMode)
    {
        // Every existing algorithm is asked, not just the current one; the last argument tells it
        // whether its mode is active. A single veto hides the property.
        const CGenerationAlgorithm* pAlgorithm = m_apAlgorithms[static_cast<size_t>(nMode)].get();
        if (pAlgorithm != nullptr && pAlgorithm->DisablesProperty(pProperty, bRootLike, nMode == m_nMode))
            return false;
    }
    if (m_bIsRootGenerator && (IsListed(pName, kRootDisabled) || m_forceGroups.IsForceGroupProperty(pProperty)))
        return false;
    if (m_bHandDrawn && IsListed(pName, kHandDrawnDisabled))
        return false;
    // Returns directly, so the generator rules further down have no say over this seed.
    if (pProperty == m_ownProperties.m_pForcesSeedProperty)
        return HasForceGroups();
    for (size_t i = 0; i < m_vSeeds.size(); ++i)
    {
        // The rules identify a seed by its position in m_vSeeds, so reordering that vector changes
        // which seed each rule applies to.
        if (m_vSeeds[i].m_pProperty == pProperty)
            return m_pTemplate->GetGeneratorRules().IsSeedShown(static_cast<int>(i), m_vProperties,
                                                                m_pTemplate->GetHostServices());
    }
    // Without a model or asset library this block is skipped and a switch falls through to the
    // general rule below.
    if (const AssetLibrary* pAssets = m_pModel != nullptr ? m_pModel->GetAssetLibrary() : nullptr)
    {
        // A switch is editable only while its mesh is a collection.
        for (const CollectionSwitch& entry : m_assetReferences.GetCollectionSwitches())
        {
            if (entry.m_pProperty == pProperty)
                return pAssets->IsMeshCollection(entry.m_nMeshId);
        }
    }
    return m_pTemplate->GetGeneratorRules().IsPropertyShown(pProperty, m_vProperties, m_bHandDrawn);
}

bool CGenerator::HasForceGroups() const
{
    // The model gives every generator one force group per force object.
    return m_pModel != nullptr && m_pModel->HasForces();
}

bool CGenerator::IsPropertyEnabledAt(unsigned nIndex) const
{
    // The index is unsigned, so a negative number converted by a caller becomes huge and is
    // rejected here as well.
    if (nIndex >= m_vProperties.size())
        return false;
    return IsPropertyEnabled(m_vProperties[nIndex]);
}

bool CGenerator::IsActionProperty(ZelProperty* pProperty) const
{
    // The base class is asked before the null check, so its yes stands whatever the pointer is.
    if (ZelInput::IsActionProperty(pProperty))
        return true;
    if (pProperty == nullptr)
        return false;
    if (pProperty == m_ownProperties.m_pRandomizeAllProperty)
        return true;
    return m_pTemplate != nullptr &&
           m_pTemplate->GetGeneratorRules().IsGeneratorActionProperty(pProperty, m_vProperties);
}

void CGenerator::DoAction(ZelProperty* pProperty)
{
    // There is no return after randomizing: the first node and the base class still receive the
    // same property.
    if (pProperty != nullptr && pProperty == m_ownProperties.m_pRandomizeAllProperty)
        Randomize();
    // The first node acts for the whole generator, so a generator without nodes skips this step.
    if (!m_nodeList.GetNodes().empty())
        m_nodeList.GetNodes().front()->DoGeneratorAction(pProperty, m_vProperties);
    ZelInput::DoAction(pProperty);
}

void CGenerator::SetPropertyInt(int nValue, int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vProperties.size() ||
        m_vProperties[static_cast<size_t>(nIndex)] == nullptr)
        return;
    // The value must be stored before UpdateProperties runs, and the nodes are invalidated last,
    // once the properties are up to date.
    m_vProperties[static_cast<size_t>(nIndex)]->SetInt(nValue);
    UpdateProperties();
    m_nodeList.InvalidateNodes();
}

// True means the property may be left out of the file. Force group properties qualify at once;
// others depend on the generator rules, unless a material group holds a row that forces it to be
// saved.
bool CGenerator::CanSkipWhenSaving(ZelProperty* pProperty) const
{
    if (m_pTemplate == nullptr)
    {
        PrintNoTemplate();
        return true;
    }
    if (m_forceGroups.IsForceGroupProperty(pProperty))
        return true;
    // Properties and descriptors are parallel by index, and the double bound protects against one
    // vector being shorter. A null property matches no entry.
    for (size_t i = 0; i < m_vProperties.size() && i < m_vDescriptors.size(); ++i)
    {
        if (m_vProperties[i] != pProperty || pProperty == nullptr)
            continue;
        const PropertyTemplateRecord& descriptor = m_vDescriptors[i];
        const auto* pGroup = dynamic_cast<const ZelMultiProperty*>(pProperty);
        // The row check needs a multi-property with all three descriptor flags set; otherwise the
        // loop ends and the generator rules decide.
        if (pGroup == nullptr || !descriptor.m_bMaterialGroup || !descriptor.m_bGeometryColumn ||
            !descriptor.m_bSimpleLeafGeometry)
            break;
        // A row without a mesh of the library keeps the whole group in the file.
        for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
        {
            // Column 0 holds the geometry id. With rows 4, 0 and 7 the second one returns false; a
            // row with no child there is ignored.
            const ZelProperty* pGeometry = pGroup->GetChild(nRow, 0);
            if (pGeometry != nullptr && pGeometry->GetInt() < 1)
                return false;
        }
        break;
    }
    return m_pTemplate->GetGeneratorRules().IsSpecialGeneratorProperty(pProperty, m_vProperties);
}

void CGenerator::ReactToGenerationSeedChange()
{
    if (m_ownProperties.m_pGenerationSeedProperty == nullptr || m_bIsRootGenerator)
        return;
    if (!m_ownProperties.m_pGenerationSeedProperty->IsChanged())
        return;
    // The starting seed of a new generator, or one read with the generator,
    // is the seed of the nodes that join it afterwards: nothing to discard.
    const int32_t nSeed = m_ownProperties.m_pGenerationSeedProperty->GetInt();
    // If the first change seen carries seed 5, it is only recorded. A later 7 differs from 5 and
    // counts as new; another change that leaves 7 in place does not.
    const bool bNewSeed = m_bSeedSeen && nSeed != m_nSeenSeed;
    // Recorded before the undo test below, so a seed restored by undo becomes the new baseline and
    // the next edit is compared with it.
    m_bSeedSeen = true;
    m_nSeenSeed = nSeed;
    if (!bNewSeed)
        return;
    HostServices& host = GetHostServices();
    // While an undo is being applied the nodes are kept, even though the seed differs.
    if (host.IsApplyingUndo())
        return;
    m_nodeList.DiscardNodes();
}
