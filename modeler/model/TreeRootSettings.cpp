// CTreeModel: the tree-wide settings the root "Tree" node hands to the model
// (degradation, quad output, randomize with a seed) and the leaf-collision
// and proxy-culling switches that drive the passes over the computed tree.

#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "nodes/StartNode.h"

#include <cstdlib>

namespace
{
void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
} // namespace

// --- degradation, quads, randomize --------------------------------------------------------------

void CTreeModel::SetDegradationSettings(const DegradationSettings& settings, bool bRecompute)
{
    m_sDegradation.m_fSegmentsScalar = settings.m_fSegmentsScalar;
    m_sDegradation.m_bAllowWelding = settings.m_bAllowWelding;
    m_sDegradation.m_bAllowCollision = settings.m_bAllowCollision;
    m_sDegradation.m_fFrequencyScalar = settings.m_fFrequencyScalar;
    m_sDegradation.m_bDrawProxiesAsSpikes = settings.m_bDrawProxiesAsSpikes;
    m_sDegradation.m_bUseLowestLodMesh = settings.m_bUseLowestLodMesh;
    m_sDegradation.m_bInteractiveEnabled = settings.m_bInteractiveEnabled;
    // Off, so the leaf-collision and proxy-culling gates stay open; the
    // interactive values are fixed whatever the root node says, and the
    // compute's degradation rules are written for exactly these values.
    m_sDegradation.m_bEnabled = false;
    m_sDegradation.m_fInteractiveSegmentsScalar = 1.0f;
    m_sDegradation.m_bInteractiveAllowWelding = true;
    m_sDegradation.m_bInteractiveAllowSkinCompute = true;
    m_sDegradation.m_bInteractiveAllowPropagation = false;
    m_sDegradation.m_bInteractiveLowDetailNavigation = false;
    m_sDegradation.m_bInteractiveAllowCurveEditCompute = false;
    m_sDegradation.m_bBlockForceCompute = true;

    m_compute.GetComputeState().m_bDegradedMode = m_sDegradation.m_bEnabled;
    m_compute.GetComputeState().m_bDegradedAllowWelding = m_sDegradation.m_bAllowWelding;
    m_compute.GetComputeState().m_bInteractiveAllowWelding = m_sDegradation.m_bInteractiveAllowWelding;
    m_compute.GetComputeState().m_bInteractiveAllowSkinCompute = m_sDegradation.m_bInteractiveAllowSkinCompute;
    m_compute.GetComputeState().m_fDegradedSegmentsScalar = m_sDegradation.m_fSegmentsScalar;
    m_compute.GetComputeState().m_fInteractiveSegmentsScalar = m_sDegradation.m_fInteractiveSegmentsScalar;
    m_compute.GetComputeState().m_bUseLowestLodMesh = m_sDegradation.m_bUseLowestLodMesh;
    m_compute.GetComputeState().m_bDrawProxiesAsSpikes = m_sDegradation.m_bDrawProxiesAsSpikes;
    m_fDegradationFrequencyScalar = settings.m_fFrequencyScalar;
    m_compute.SetInteractiveDegradation(settings.m_bInteractiveEnabled);

    if (bRecompute)
    {
        if (m_pRootNode != nullptr)
            m_pRootNode->MarkDirty();
        RequestCompute();
    }
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    RequestViewUpdate();
}

void CTreeModel::RandomizeGenerators(int nSeed)
{
    std::srand(static_cast<unsigned>(nSeed));
    // A copy: randomizing never changes the list, but a generator's update
    // must not be able to invalidate the walk.
    const std::vector<CGenerator*> generators = m_vGenerators;
    for (CGenerator* pGenerator : generators)
        pGenerator->Randomize();
    RequestCompute();
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    RequestViewUpdate();
}

// --- leaf collision -----------------------------------------------------------------------------

void CTreeModel::SetLeafCollisionEnabled(bool bOn)
{
    if (bOn == m_bLeafCollisionEnabled)
        return;
    m_bLeafCollisionEnabled = bOn;
    if (bOn)
    {
        RunLeafAutoCollision();
        return;
    }
    RestoreCulledLeaves();
    RestoreLeafPositions();
}

void CTreeModel::SetLeafAutoCollisionMode(int nMode)
{
    RestoreCulledLeaves();
    RestoreLeafPositions();
    m_nLeafAutoCollisionMode = nMode;
    RunLeafAutoCollision();
}

void CTreeModel::SetLeafCollisionStyle(int nStyle)
{
    RestoreCulledLeaves();
    RestoreLeafPositions();
    m_nLeafCollisionStyle = nStyle;
    RunLeafAutoCollision();
}

void CTreeModel::SetLeafCullTolerance(float fTolerance, bool bCullNow)
{
    m_fLeafCullTolerance = fTolerance;
    if (bCullNow)
        CullLeaves();
}

void CTreeModel::SetLeafSpreadFactor(float fFactor, bool bSpreadNow)
{
    m_fLeafSpreadFactor = fFactor;
    if (bSpreadNow)
        SpreadLeaves();
}

void CTreeModel::RunLeafAutoCollision()
{
    if (!m_bLeafCollisionEnabled || (m_sDegradation.m_bEnabled && !m_sDegradation.m_bAllowCollision))
        return;
    switch (m_nLeafAutoCollisionMode)
    {
    case 0:
        break;
    case 1:
        CullLeaves();
        break;
    case 2:
        SpreadLeaves();
        break;
    case 3:
        RestoreCulledLeaves();
        SpreadLeaves();
        CullLeaves();
        break;
    case 4:
        RestoreLeafPositions();
        CullLeaves();
        SpreadLeaves();
        break;
    default:
        ZelPrintf(ZelSysApp::Instance(), "<error>[INTERNAL ERROR] Invalid leaf auto collision style [%d].\n",
                  m_nLeafAutoCollisionMode);
        break;
    }
}

void CTreeModel::ApplyLeafCollisionAndCulling(bool bForce)
{
    // The pass belongs after the compute (and after the full compute that
    // replaces a degraded result).
    if (IsComputeRequested() || m_compute.IsDegradedResultShown())
    {
        RequestViewUpdate();
        return;
    }
    const bool bGateOpen = !(m_sDegradation.m_bEnabled && !m_sDegradation.m_bAllowCollision);
    if (!m_bLeafPassPending && !(bForce && bGateOpen))
        return;
    RunLeafAutoCollision();
    m_compute.ComputeBones();
    if (m_bProxyCulling)
        CullProxies();
    m_bLeafPassPending = false;
}

// --- proxy culling ------------------------------------------------------------------------------

void CTreeModel::SetProxyCulling(bool bOn)
{
    m_bProxyCulling = bOn;
    if (bOn)
        CullProxies();
    else
        RestoreProxies();
}

void CTreeModel::SetProxyCullingAmount(float fScale, bool bCullNow)
{
    m_fProxyCullingAmount = fScale;
    if (bCullNow)
        CullProxies();
}

// --- the end of every pass over leaves and proxies ----------------------------------------------

void CTreeModel::FinishCollisionPass()
{
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    RequestViewUpdate();
}

void CTreeModel::SetQuadLeaves(bool bQuads)
{
    m_bQuadLeaves = bQuads;
    // The built-in leaf is drawn from its triangles whichever form is chosen.
    m_sSimpleLeaf.Lods[0].QuadIndices.clear();
}
