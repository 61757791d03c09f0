// What an edit of generator properties means once the container updates:
// new nodes, new values for the nodes, new seeds, parents that place their
// children again, property-bar refreshes. Also the hand-drawn switches and
// the forwards by which the model reaches the template.

#include "generation/CGenerator.h"

#include "CSplineProperty.h"
#include "ZelMultiProperty.h"
#include "HostServices.h"
#include "generation/CGenerationAlgorithm.h"
#include "generation/CGenerationModel.h"
#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "node/CachePrefetch.h"
#include "node/LevelTeam.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeGeneratorRules.h"

#include <algorithm>
#include <chrono>
#include <functional>

#ifdef _OPENMP
#include <omp.h>
#endif

// What the steps of one update found out.
struct CGenerator::UpdateFlags
{
    bool bCageDependent = false; // the template hangs below a cage
    bool bCages = false;         // the cages above must rebuild
    bool bRefreshAfter = false;  // refresh the property bar at the end
    bool bEnabling = false;      // the template re-derives which properties are enabled
    bool bSeeds = false;         // some seed changed: the nodes get the values of its properties
    bool bForces = false;        // the nodes get their force settings again
};

namespace
{
// The seed update hands out nodes in takes of at least this many, a few
// takes per thread.
const int kNodesPerTake = 64;
const int kTakesPerThread = 4;
// The calling thread fills alone for this long before it wakes the team: a
// small generator's update costs less than waking it.
constexpr std::chrono::microseconds kLoneUpdateTime(2000);
// How far ahead the fill asks for the nodes it is about to fill, and how much
// of each: the node's own fields the fill reads (flags, parent, seeds).
const size_t kPrefetchNodesAhead = 8;
const size_t kPrefetchNodeBytes = 256;

// The host's thread count, or one inside a parallel region or a shared
// loop (an update started by a worker's property read runs on that worker).
int ThreadsForUpdate()
{
#ifdef _OPENMP
    if (omp_in_parallel() || LevelTeam::IsSharingLoop())
        return 1;
    return std::max(omp_get_max_threads(), 1);
#else
    return 1;
#endif
}

void RefreshPropertyBar(HostRefreshRequests& requests)
{
    // Enabled states may have changed, so the bar rebuilds its rows.
    requests.RefreshPropertyBar(true, false);
}

bool Changed(const ZelProperty* pProperty)
{
    return pProperty != nullptr && pProperty->IsChanged();
}

bool AnyCellChanged(const ZelMultiProperty* pTable)
{
    for (const ZelProperty* pCell : pTable->GetAllChildren())
    {
        if (Changed(pCell))
            return true;
    }
    return false;
}
} // namespace

void CGenerator::UpdateFromProperties()
{
    ZelInput::UpdateFromProperties();
    HostServices& host = GetHostServices();
    UpdateFlags flags;
    flags.bCageDependent = m_pTemplate != nullptr && m_pTemplate->GetKindTraits().m_bCageDependent;

    if (Changed(m_ownProperties.m_pMasksProperty))
        m_assetReferences.RefreshMaskOptions();

    if (Changed(m_ownProperties.m_pModeProperty))
    {
        const int nMode = m_ownProperties.m_pModeProperty->GetInt();
        m_nMode = (nMode >= 0 && nMode < kModeCount) ? nMode : ModeClassic;
        InvalidateParents();
        flags.bCages |= flags.bCageDependent;
        flags.bRefreshAfter = true;
    }

    // Properties may be read while the generator is still being built.
    if (m_ownProperties.m_pGenerationSeedProperty != nullptr && m_apAlgorithms[static_cast<size_t>(m_nMode)])
        UpdateGenerationChanges(flags);

    // A bad seed reference ends the update after its message.
    if (!UpdateDerivedProperties(flags))
        return;

    m_assetReferences.UpdateCollectionSwitches();

    UpdateForces(flags);
    if (flags.bSeeds || flags.bForces)
    {
        flags.bCages |= flags.bCageDependent;
        ApplyChangedSeeds(flags.bForces);
    }

    if (m_ownProperties.m_pMasksProperty != nullptr &&
        (m_ownProperties.m_pMasksProperty->IsChanged() || AnyCellChanged(m_ownProperties.m_pMasksProperty)))
    {
        InvalidateParentMasks();
        InvalidateParents();
    }

    // The cage generators above this one rebuild.
    if (flags.bCages && m_pModel != nullptr)
        m_pModel->InvalidateCageGenerators(this);

    if (flags.bEnabling && m_pTemplate != nullptr)
    {
        m_pTemplate->GetGeneratorRules().OnGeneratorPropertyChanged(m_vProperties);
        RefreshPropertyBar(host);
    }

    if (m_pTemplate != nullptr && m_pTemplate->GetKindTraits().m_bPlacesChildrenItself && !IsHidden())
    {
        if (m_pModel != nullptr && m_pModel->HasIncomingLink(this))
            m_pModel->RequestCompute();
    }

    if (flags.bForces)
        m_forceGroups.ApplyAllowForces();
    if (flags.bRefreshAfter)
        RefreshPropertyBar(host);
    host.RequestViewUpdate();
}

void CGenerator::UpdateGenerationChanges(UpdateFlags& flags)
{
    const bool bSeedChanged = Changed(m_ownProperties.m_pGenerationSeedProperty);
    if (m_bIsRootGenerator)
    {
        // The root node's size is the plain value at the base.
        if (Changed(m_ownProperties.m_pSizeScalarProperty) && !m_nodeList.GetNodes().empty())
            m_nodeList.GetNodes().front()->SetLocalSizeScalar(
                m_ownProperties.m_pSizeScalarProperty->Evaluate(0.0f, nullptr));
    }
    else
    {
        ReactToGenerationSeedChange();
    }

    const bool bSizeChanged = Changed(m_ownProperties.m_pSizeScalarProperty);
    const bool bSinkChanged = Changed(m_ownProperties.m_pSinkProperty);
    const bool bGenerationChanged = Changed(m_ownProperties.m_pFirstProperty) ||
                                    Changed(m_ownProperties.m_pLastProperty) || bSizeChanged || bSinkChanged ||
                                    Changed(m_ownProperties.m_pDegradationStyleProperty) ||
                                    Changed(m_ownProperties.m_pPruningProperty);
    // Hand-drawn nodes are not placed again, so they take size and sink here.
    if (bGenerationChanged && m_bHandDrawn && (bSizeChanged || bSinkChanged))
        ApplyHandDrawnScalars(bSizeChanged, bSinkChanged);

    CGenerationAlgorithm* pAlgorithm = m_apAlgorithms[static_cast<size_t>(m_nMode)].get();
    pAlgorithm->UpdateChangeFlags();
    const bool bNodeChildrenDirty = pAlgorithm->NodeChildrenDirty();
    const bool bPlacementsChanged = pAlgorithm->PlacementsChanged();
    flags.bRefreshAfter |= pAlgorithm->LayoutChanged();

    if (bGenerationChanged || bPlacementsChanged)
    {
        InvalidateParents();
        flags.bCages |= flags.bCageDependent;
    }
    if (bSeedChanged || bNodeChildrenDirty)
    {
        for (CNode* pNode : m_nodeList.GetVisibleNodes())
            pNode->MarkChildrenDirty();
        flags.bCages |= flags.bCageDependent;
    }
}

bool CGenerator::UpdateDerivedProperties(UpdateFlags& flags)
{
    HostServices& host = GetHostServices();
    const size_t nCount = std::min(m_vProperties.size(), m_vDescriptors.size());
    for (size_t i = 0; i < nCount; ++i)
    {
        if (m_vDescriptors[i].m_bMaterialGroup && m_vProperties[i] != nullptr && !m_vProperties[i]->IsMultiProperty())
            ZelPrintf(&host, "<error>[INTERNAL ERROR - '%s'] property index %d should be a multiproperty but isn't.\n",
                      GetName(), static_cast<int>(i));
    }

    // Every material group follows the template's master property.
    bool bMasterChanged = false;
    if (m_pTemplate != nullptr)
    {
        const int nMaster = m_pTemplate->GetKindTraits().m_nDependentPropertyIndex;
        bMasterChanged = nMaster >= 0 && static_cast<size_t>(nMaster) < nCount &&
                         Changed(m_vProperties[static_cast<size_t>(nMaster)]);
    }

    m_vEdited.clear();
    // -1: to the visible nodes now; a seed: the property alone (bAlone) or
    // its whole seed, in the parallel pass.
    auto reachNodes = [&](size_t i, bool bAlone) {
        const int nSeed = m_vDescriptors[i].m_nSeedIndex;
        if (nSeed == -1)
        {
            ApplyPropertyToVisibleNodes(static_cast<unsigned>(i));
            return true;
        }
        if (nSeed < 0 || static_cast<size_t>(nSeed) >= m_vSeeds.size())
        {
            ZelPrintf(&host, "<error>[INTERNAL ERROR] '%s' seed reference greater than the number of reported seeds.\n",
                      m_vProperties[i]->GetName());
            return false;
        }
        if (bAlone)
        {
            EditedProperty edit;
            edit.m_nIndex = static_cast<unsigned>(i);
            edit.m_nSeed = nSeed;
            m_vEdited.push_back(edit);
        }
        else
        {
            m_vSeeds[static_cast<size_t>(nSeed)].m_bChanged = true;
        }
        flags.bSeeds = true;
        return true;
    };

    const bool bReading = host.IsActiveViewBusy();
    for (size_t i = 0; i < nCount; ++i)
    {
        ZelProperty* pProperty = m_vProperties[i];
        if (pProperty == nullptr)
            continue;
        const PropertyTemplateRecord& descriptor = m_vDescriptors[i];
        const bool bGroup = descriptor.m_bMaterialGroup && pProperty->IsMultiProperty();
        if (!pProperty->IsChanged() && !(bGroup && bMasterChanged))
        {
            // An edited cell of a group needs a new draw of the group's row.
            if (bGroup && AnyCellChanged(static_cast<ZelMultiProperty*>(pProperty)) && !reachNodes(i, false))
                return false;
            continue;
        }
        if (descriptor.m_bReplacesChildren && !bReading)
            InvalidateParents();
        // Descriptors carry no exemption from the cage refresh.
        flags.bCages |= flags.bCageDependent;
        flags.bEnabling |= descriptor.m_bUpdatesDependents;
        flags.bRefreshAfter |= descriptor.m_bRefreshPanel;
        // A group's draw picks the row later groups may reuse: it is filled
        // with its seed's other properties.
        if (!reachNodes(i, !descriptor.m_bMaterialGroup))
            return false;
        if (descriptor.m_bRebuildPanel)
            RefreshPropertyBar(host);
        if (descriptor.m_bRebuildsDrawBatches)
        {
            // The model's highlight drop on edit is part of its scene drawing,
            // which does not exist yet; the batches rebuild either way.
            if (m_pModel != nullptr)
                m_pModel->MarkAllBatchesDirty();
        }
    }

    for (GeneratorSeed& seed : m_vSeeds)
    {
        if (Changed(seed.m_pProperty))
        {
            seed.m_bChanged = true;
            flags.bSeeds = true;
        }
    }
    PlanEditedProperties();
    return true;
}

void CGenerator::PlanEditedProperties()
{
    const size_t nCount = m_vDescriptors.size();
    if (m_vProperties.size() != nCount || m_vCurves.size() != nCount)
    {
        // Nothing can be told about the stream places: every seed fills whole.
        for (const EditedProperty& edit : m_vEdited)
            m_vSeeds[static_cast<size_t>(edit.m_nSeed)].m_bChanged = true;
        m_vEdited.clear();
        m_vStreamDraws.clear();
        return;
    }
    std::vector<uint8_t> draws(nCount, 0);
    for (size_t i = 0; i < nCount; ++i)
        draws[i] = static_cast<uint8_t>(std::min<uint32_t>(StreamDraws(i), 255));
    // An edit that changes its property's draws moves the places of the
    // properties after it: its seed fills whole. So does any edit before
    // the draws are known.
    // A seed without its property is not restarted by a fill, so no place
    // in its stream is known either.
    const bool bKnown = m_vStreamDraws.size() == nCount;
    for (const EditedProperty& edit : m_vEdited)
    {
        GeneratorSeed& seed = m_vSeeds[static_cast<size_t>(edit.m_nSeed)];
        if (!bKnown || m_vStreamDraws[edit.m_nIndex] != draws[edit.m_nIndex] || seed.m_pProperty == nullptr)
            seed.m_bChanged = true;
    }
    m_vEdited.erase(std::remove_if(m_vEdited.begin(), m_vEdited.end(),
                                   [this](const EditedProperty& edit) {
                                       return m_vSeeds[static_cast<size_t>(edit.m_nSeed)].m_bChanged;
                                   }),
                    m_vEdited.end());
    for (EditedProperty& edit : m_vEdited)
    {
        // A fill draws for the seed's properties in template order.
        for (size_t i = 0; i < nCount; ++i)
        {
            if (m_vDescriptors[i].m_nSeedIndex != edit.m_nSeed)
                continue;
            if (i < edit.m_nIndex)
                edit.m_uiOffset += draws[i];
            edit.m_uiTotal += draws[i];
        }
    }
    m_vStreamDraws = std::move(draws);
}

void CGenerator::UpdateForces(UpdateFlags& flags)
{
    const bool bAllowChanged = Changed(m_ownProperties.m_pAllowForcesProperty);
    if (Changed(m_ownProperties.m_pForcesSeedProperty) || bAllowChanged)
    {
        flags.bForces = true;
        if (bAllowChanged)
            RefreshPropertyBar(GetHostServices());
        return;
    }
    for (const ForceGroup& group : m_forceGroups.GetGroups())
    {
        if (group.IsChanged())
        {
            flags.bForces = true;
            return;
        }
    }
}

void CGenerator::ApplyChangedSeeds(bool bForces)
{
    // The update absorbs edits made while it runs; clearing the mark now keeps
    // the workers' property reads from starting another update each.
    SetContainerFlagBits(kFlagNeedsUpdate, false);
    bool bWholeSeeds = bForces;
    for (const GeneratorSeed& seed : m_vSeeds)
        bWholeSeeds = bWholeSeeds || seed.m_bChanged;
    for (EditedProperty& edit : m_vEdited)
        edit.m_uiSeedValue = static_cast<uint32_t>(m_vSeeds[static_cast<size_t>(edit.m_nSeed)].m_pProperty->GetInt());
    const int nCount = static_cast<int>(m_nodeList.GetVisibleNodes().size());
    if (nCount > 0 && (bWholeSeeds || !m_vEdited.empty()))
    {
        // The nodes lie scattered in memory and each is touched for a few
        // reads and one write: without asking ahead, every node waits for
        // its own misses in turn (most of an edit's fill on a large tree).
        // A node is asked for a few nodes ahead, its edited record (found
        // through the node) half as far ahead.
        const unsigned nFirstEdited = m_vEdited.empty() ? 0u : m_vEdited.front().m_nIndex;
        const std::function<void(int, int)> fnEach = [&](int i, int) {
            const size_t nAhead = static_cast<size_t>(i) + kPrefetchNodesAhead;
            if (nAhead < m_nodeList.GetVisibleNodes().size())
                PrefetchBytes(m_nodeList.GetVisibleNodes()[nAhead], kPrefetchNodeBytes);
            const size_t nRecordAhead = static_cast<size_t>(i) + kPrefetchNodesAhead / 2;
            if (!bWholeSeeds && nRecordAhead < m_nodeList.GetVisibleNodes().size())
            {
                const CNode* pAhead = m_nodeList.GetVisibleNodes()[nRecordAhead];
                if (nFirstEdited < pAhead->Records().size())
                    PrefetchBytes<true>(pAhead->Records().GetPropertyRecord(static_cast<int>(nFirstEdited)),
                                        sizeof(NodePropertyRecord));
            }
            CNode* pNode = m_nodeList.GetVisibleNodes()[static_cast<size_t>(i)];
            if (bWholeSeeds)
                ApplyPropertiesToNode(pNode, bForces, false);
            if (!m_vEdited.empty())
                ApplyEditedProperties(pNode);
        };
        // The compute's team, whose threads sleep between loops; the calling
        // thread works alone first, so a small generator wakes nobody.
        const int nThreads = ThreadsForUpdate();
        const int nChunk = std::max(kNodesPerTake, nCount / (nThreads * kTakesPerThread));
        LevelTeam::OfCallingThread().Run(nThreads, nCount, nChunk, fnEach, kLoneUpdateTime);
    }
    for (GeneratorSeed& seed : m_vSeeds)
        seed.m_bChanged = false;
    m_vEdited.clear();
}

// --- hand drawing -------------------------------------------------------------------------------

void CGenerator::SetHandDrawn(bool bOn)
{
    m_bHandDrawn = bOn;
    if (!bOn)
        return;
    // Drawn nodes keep the shape they were drawn with.
    if (m_ownProperties.m_pAllowForcesProperty != nullptr)
        m_ownProperties.m_pAllowForcesProperty->SetBool(false);
    if (m_pTemplate != nullptr)
        m_pTemplate->GetGeneratorRules().ConvertToHandDrawn(m_vProperties);
}

void CGenerator::SelectClassicMode(bool bAdoptCount)
{
    if (m_ownProperties.m_pFirstProperty == nullptr)
        return;
    m_nMode = ModeClassic;
    // The property follows, so a saved model reopens in the mode it shows.
    if (m_ownProperties.m_pModeProperty != nullptr)
        m_ownProperties.m_pModeProperty->SetInt(ModeClassic);
    if (bAdoptCount)
        m_apAlgorithms[ModeClassic]->AdoptChildCount(m_nodeList.GetNodeCount());
}

// --- template forwards ------------------------------------------------------------------------------

void CGenerator::ResetComputedState()
{
    if (m_pTemplate == nullptr)
    {
        PrintNoTemplate();
        return;
    }
    m_pTemplate->GetGeneratorRules().ResetGeneratorProperties(m_vProperties);
    for (CNode* pNode : m_nodeList.GetVisibleNodes())
        pNode->MarkDirty();
}

void CGenerator::ResetLightmapScalars()
{
    if (m_pTemplate == nullptr)
    {
        PrintNoTemplate();
        return;
    }
    m_pTemplate->GetGeneratorRules().ResetGeneratorCurve(m_vProperties);
}

void CGenerator::ApplyWindWizardChoice(bool bGroup, bool bIndividual)
{
    if (m_pTemplate == nullptr)
    {
        PrintNoTemplate();
        return;
    }
    m_pTemplate->GetGeneratorRules().NotifyGeneratorUpdate(bGroup ? 1 : 0, bIndividual, m_vProperties);
}
