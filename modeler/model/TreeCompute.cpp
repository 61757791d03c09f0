// The tree model's compute and per-frame update: request flags, the
// level-by-level walk over the nodes, interactive degradation, and the
// level-of-detail selection and validation.

#include "model/TreeCompute.h"
#include "model/GeneratorNodeGathering.h"

#include "model/TreeModel.h"

#include "ZelDisplaySystem.h"
#include "HostServices.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "model/GeneratorNodeOrder.h"
#include "model/LevelWalk.h"
#include "model/PassProgress.h"
#include "model/RenderModeFlags.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "node/Bone.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace
{
// The collections changed since the last compute (pending), with those the
// tree feeds when any mesh collection is in use.
std::set<int> TakeChangedCollections(bool bCollections, CStartNode* pRoot, std::set<int>& pending,
                                     std::set<int>& deferredMeshIds)
{
    if (bCollections && pRoot != nullptr)
        pRoot->MarkDirty();
    std::set<int> changed = pending;
    pending.clear();
    if (bCollections)
    {
        deferredMeshIds.clear();
        if (pRoot != nullptr)
            pRoot->GetMeshCollections().AddFedCollections(changed);
    }
    return changed;
}

// Every force's cached frame, one force per iteration. Pending property
// updates run first, here on this thread: their change handling talks to the
// host and the model, which the workers must not.
void UpdateForces(const std::vector<CForceObject*>& forces)
{
    for (CForceObject* pForce : forces)
    {
        if (pForce->NeedsUpdate())
            pForce->UpdateProperties();
    }
    const long nForces = static_cast<long>(forces.size());
#pragma omp parallel for schedule(static) if (nForces > 1)
    for (long i = 0; i < nForces; ++i)
        forces[static_cast<size_t>(i)]->UpdateCachedFrame();
}

// The collection meshes in use start empty; the forces give theirs first,
// the nodes theirs as they compute. changed gets the collections the forces
// use; lastReplaceable (the last replaceable skin per mesh) starts empty.
void GatherForceCollections(const std::vector<CForceObject*>& forces, CStartNode* pRoot, CAssets& assets,
                            std::map<int, const NodeSkin*>& lastReplaceable, std::set<int>& changed)
{
    for (CForceObject* pForce : forces)
        pForce->CollectUsedCollections(changed);
    if (pRoot != nullptr)
        pRoot->GetMeshCollections().MarkDirtyForChangedMeshes(changed);
    assets.ResetCollectionMeshes(changed);
    lastReplaceable.clear();
    for (int nMeshId : changed)
    {
        for (CForceObject* pForce : forces)
            pForce->OnMeshAssetChanged(nMeshId);
    }
    for (CForceObject* pForce : forces)
        pForce->ContributeToCollections();
}

// The interactive degradation's flags.
struct DegradationFlags
{
    bool& bDegraded;
    bool& bEnded;
    bool& bResultShown;
};

// Degraded while a drag or a node edit is on; ended on the first compute
// after it. Nothing degrades while a document is saved.
void UpdateInteractionState(HostServices& host, bool bEnabled, bool bEditingNode, const DegradationFlags& flags)
{
    if (!bEnabled)
    {
        flags.bEnded = false;
        return;
    }
    if (host.IsSavingDocument())
        flags.bEnded = false;
    else if (host.IsInteractiveDrag() || bEditingNode)
    {
        flags.bDegraded = true;
        flags.bEnded = false;
        flags.bResultShown = true;
        host.StartDegradationRecovery();
    }
    else
    {
        flags.bDegraded = false;
        if (flags.bResultShown)
        {
            flags.bEnded = true;
            flags.bResultShown = false;
        }
    }
}

// Pending property updates of the generators run here, as the forces' do:
// otherwise the first worker to read a generator's property runs its update
// while the others read. The curves' caches are built here too, not by the
// first of many workers.
void PrepareGenerators(const std::vector<CGenerator*>& generators)
{
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator->NeedsUpdate())
            pGenerator->UpdateProperties();
    }
    for (CGenerator* pGenerator : generators)
        pGenerator->PrepareTemplateData();
    for (CGenerator* pGenerator : generators)
        pGenerator->PrepareCurves();
}

float LongestSide(const ZelBox& box)
{
    if (!LevelWalk::IsBoxUsable(box))
        return 0.0f;
    return std::max({box.m_vMax.x - box.m_vMin.x, box.m_vMax.y - box.m_vMin.y, box.m_vMax.z - box.m_vMin.z});
}
} // namespace


TreeCompute::TreeCompute(CTreeModel& model)
    : m_model(model)
    , m_vGenerators(model.m_vGenerators)
    , m_vForces(model.m_vForces)
    , m_vCollisionObjects(model.m_vCollisionObjects)
    , m_pRootNode(model.m_pRootNode)
    , m_pFan(model.m_pFan)
    , m_assets(model.m_assets)
    , m_pGrowthCurve(model.m_pGrowthCurve)
    , m_pSeasonCurve(model.m_pSeasonCurve)
    , m_nRenderMode(model.GetDrawState().m_nRenderMode)
    , m_bBatchesDirty(model.GetDrawState().m_bBatchesDirty)
    , m_bBatchesDirtyAll(model.GetDrawState().m_bBatchesDirtyAll)
    , m_bLeafPassPending(model.m_rootSettings.m_bLeafPassPending)
    , m_bSelectionBatchesDirty(model.GetDrawState().m_bSelectionBatchesDirty)
    , m_bHighlighting(model.GetDrawState().m_bHighlighting)
    , m_bNavigationDegraded(model.GetDrawState().m_bNavigationDegraded)
    , m_pEditedNode(model.m_editTools.m_pEditedNode)
    , m_mapPendingControlPointInserts(model.m_editTools.m_mapPendingControlPointInserts)
    , m_bWindSuspended(model.m_bakeTools.m_bWindSuspended)
    , m_settings(model.GetRootSettings())
    , m_sCollisionGeneration(model.m_sCollisionGeneration)
{
}

// --- requests --------------------------------------------------------------------------------

void TreeCompute::InvalidateTree()
{
    if (m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    RequestCompute();
    m_model.GetHostServices().RequestViewUpdate();
}

void TreeCompute::ToggleComputeFreeze()
{
    const bool bWasFrozen = m_bComputeFrozen;
    m_bComputeFrozen = !m_bComputeFrozen;
    if (bWasFrozen)
        CGenerator::RedoFillsSkippedWhileFrozen(m_model.GetGenerators());
    if (bWasFrozen && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    m_model.GetHostServices().RequestViewUpdate();
}

// --- degradation -----------------------------------------------------------------------------

void TreeCompute::PrepareDegradation()
{
    // Interactive allow propagation is always off for the model.
    const bool bEnabled = m_sComputeState.m_bDegradationEnabled;
    const bool bFull = !(m_bDegraded && bEnabled && !m_bDegradationEnded);
    m_sComputeState.m_nLevelLimit = INT_MAX;
    m_sComputeState.m_bDrawEverything = bFull;
    m_sComputeState.m_bDegradingInteractively = !bFull;
    m_sComputeState.m_pEditedNode = m_pEditedNode;
    m_sComputeState.m_bInteractionInProgress = m_bDegraded;
    m_sComputeState.m_bInteractionStateChanged = m_bDegradationEnded;
    if (!bFull && m_pEditedNode != nullptr && m_pEditedNode->GetGenerator() != nullptr)
        m_sComputeState.m_nLevelLimit = m_pEditedNode->GetGenerator()->GetLevel();
    // Low-detail navigation is always off, so navigation never keeps it.
    m_bNavigationDegraded = false;
}

// --- compute ---------------------------------------------------------------------------------

bool TreeCompute::ComputeInsidePass(PassProgress& pass)
{
    m_pHoldingPass = &pass;
    const bool bComputed = Compute();
    m_pHoldingPass = nullptr;
    return bComputed;
}

bool TreeCompute::Compute()
{
    if (m_bComputeFrozen)
        return true;
    HostServices& host = m_model.GetHostServices();

    if (m_nRenderMode == ModelDrawSettings::kLightmapRenderMode && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    PrepareDegradation();
    m_sTimelineData.m_bGrowth = false;
    m_sTimelineData.m_bSeason = false;

    const bool bCollections = m_assets.HasMeshCollection() && !m_model.GetBakeTools().IsRenderingOcclusionBake();
    std::set<int> changed =
        TakeChangedCollections(bCollections, m_pRootNode, m_setChangedCollections, m_setDeferredMeshIds);
    UpdateForces(m_vForces);
    if (bCollections)
        GatherForceCollections(m_vForces, m_pRootNode, m_assets, m_mapLastReplaceableSkin, changed);

    if (!m_mapPendingControlPointInserts.empty())
    {
        host.RefreshPropertyBar(true, false);
        for (const auto& entry : m_mapPendingControlPointInserts)
            entry.first->GetHandDrawnEditing().InsertControlPoints(entry.second);
    }

    m_bBatchesDirty = true;
    if (!m_model.GetBakeTools().IsRenderingOcclusionBake())
        m_bLeafPassPending = true;
    m_bBatchesDirtyAll = true;

    UpdateInteractionState(host, m_sComputeState.m_bDegradationEnabled, m_pEditedNode != nullptr,
                           DegradationFlags{m_bDegraded, m_bDegradationEnded, m_bDegradedResultShown});
    m_pPreviousEditedNode = m_pEditedNode;
    // Again after the interaction state changed, so that the first compute of
    // a drag already runs degraded and the first one after it runs in full
    // (otherwise the degraded picture would stay on screen once the drag ends).
    PrepareDegradation();

    const auto start = std::chrono::steady_clock::now();
    PrepareGenerators(m_vGenerators);

    const bool bOwnProgress = !m_bTimelinePlaying && m_pHoldingPass == nullptr;
    if (bOwnProgress && !host.BeginProgress("Compute", 0, true))
        return false;

    // Two walks with collections: the second sees what the first fed.
    ZelBox box;
    bool bCollectionsChanged = false;
    int nPasses = 0;
    do
    {
        LevelWalk walk(*this, host, nPasses, bCollections, changed, bCollectionsChanged, box);
        if (!walk.Run())
        {
            m_assets.FinishCollectionMeshes();
            return false;
        }
        m_nodeOrder.Apply(m_pRootNode, m_vGenerators);
        if (bCollections && nPasses == 0)
            ContributeCageCollections();
        ++nPasses;
    } while (bCollections && nPasses < 2);
    // The gathering is over: the collection meshes go to unit size once.
    m_assets.FinishCollectionMeshes();

    m_model.SetBounds(box);
    m_fTreeSize = LongestSide(box);
    ComputeBones();

    if (bOwnProgress)
        host.EndProgress();
    host.SetMultithreading(true);
    m_fComputeMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();

    ClearComputeRequest();
    m_bRecomputed = true;
    m_model.GetBakeTools().SetAmbientOcclusionCurrent(false);
    m_bSelectionBatchesDirty = true;
    m_model.GetOverlays().MarkGuidesDirty();

    if (m_pFan != nullptr)
        m_pFan->BuildWindParameters(m_sWind);
    m_bWindRescalePending = true;
    host.RequestViewUpdate();
    if (m_bDegradedResultShown && !m_bDegraded)
        m_bDegradedResultShown = false;
    if (bCollections && bCollectionsChanged)
    {
        if (m_pRootNode != nullptr)
            m_pRootNode->GetMeshCollections().MarkDirtyForChangedMeshes(changed);
        m_bDegradedResultShown = true;
        host.StartDegradationRecovery();
    }
    for (const auto& entry : m_mapPendingControlPointInserts)
        entry.first->SetSelected(true);
    m_mapPendingControlPointInserts.clear();
    // The selection history only reaches back to the last compute.
    if (m_fnComputeFinished)
        m_fnComputeFinished();
    if (!changed.empty())
    {
        host.RequestMeshPaneRefresh(true);
        host.RequestViewUpdate();
    }
    if (m_nRenderMode == ModelDrawSettings::kLightmapRenderMode)
        m_model.GetBakeTools().EnsureLightmapUVs(false);
    if (!host.IsSavingDocument() && host.HighlightsSelectedGeneratorsNodes())
        m_bHighlighting = false;
    m_bComputedOnce = true;
    host.SetMultithreading(true);
    return true;
}

int TreeCompute::ComputeBones()
{
    const int nLevels = m_settings.IsLodEnabled() ? m_settings.GetActiveLodCount() : 1;
    m_vBoneCounts.assign(static_cast<size_t>(std::max(nLevels, 0)), 0);
    for (int l = 0; l < nLevels; ++l)
    {
        Bone root;
        if (m_pRootNode != nullptr)
            m_pRootNode->FinishGeometry(l, &root);
        root.ComputeMassWithChildren();
        // The temporary root is no bone of the tree.
        m_vBoneCounts[static_cast<size_t>(l)] = root.CountDescendants() - 1;
        root.ComputeDepth(0);
    }
    m_nProxyObjects = static_cast<int>(GatherNodesOfKind(m_vGenerators, &NodeKindTraits::m_bProxy).size());
    return nLevels;
}

int TreeCompute::GetBoneCount(int nLod) const
{
    return nLod >= 0 && static_cast<size_t>(nLod) < m_vBoneCounts.size() ? m_vBoneCounts[static_cast<size_t>(nLod)]
                                                                          : 0;
}

void TreeCompute::ApplyDeferredMeshChanges()
{
    for (int nMeshId : m_setDeferredMeshIds)
    {
        for (CForceObject* pForce : m_vForces)
            pForce->OnMeshAssetChanged(nMeshId);
    }
    m_setDeferredMeshIds.clear();
}

void TreeCompute::CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                                      const float* pTransform)
{
    {
        std::lock_guard<std::mutex> lock(m_collectionMutex);
        bool bReplace = false;
        if (nCategory == 1 || nCategory == 3)
        {
            const NodeSkin*& pLast = m_mapLastReplaceableSkin[nMeshId];
            bReplace = pSkin != nullptr && pLast == pSkin;
            pLast = pSkin;
        }
        m_assets.AddGeometryToCollection(pSkin, nMeshId, vPoint, nCategory, pTransform, bReplace);
        // While a level computes, the forces hear of the mesh after it
        // (ApplyDeferredMeshChanges), not from the workers.
        if (m_bDeferMeshForceUpdates)
        {
            m_setDeferredMeshIds.insert(nMeshId);
            return;
        }
    }
    for (CForceObject* pForce : m_vForces)
        pForce->OnMeshAssetChanged(nMeshId);
}
