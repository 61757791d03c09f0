// The tree-wide settings the root "Tree" node hands to the model (levels of
// detail, degradation, quad output, randomize with a seed) and the
// leaf-collision and proxy-culling switches that drive the passes over the
// computed tree.

#include "model/TreeRootSettings.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/LeafPassModel.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <cstdlib>

namespace
{
void RequestViewUpdate(HostRefreshRequests& host)
{
    host.RequestViewUpdate();
}
} // namespace

// Keeps references only, so the model and the leaf mesh must outlive this object.
TreeRootSettings::TreeRootSettings(CTreeModel& model, SMeshAsset& simpleLeaf) : m_model(model), m_simpleLeaf(simpleLeaf)
{
}

// --- levels of detail ---------------------------------------------------------------------------

void TreeRootSettings::SetLodCount(int nCount)
{
    // The count is remembered even while levels are off. A count of 4 set then leaves the active
    // count at 1, and switching levels on later raises it to 4.
    m_nLodCount = nCount;
    for (CForceObject* pForce : m_model.GetForces())
        pForce->SetLodCount(nCount, m_bLodEnabled);
    m_model.GetBatches().RebuildDrawBatches();
    if (m_bLodEnabled)
    {
        m_nActiveLodCount = nCount;
        if (CStartNode* pRoot = m_model.GetRootNode())
            pRoot->MarkDirty();
        m_model.RequestCompute();
    }
    else
        m_nActiveLodCount = 1;
    // A negative count is passed on as 0.
    m_model.GetBatches().MarkLodBatchesDirty(std::max(m_nActiveLodCount, 0));
}

// The comparison needs the old flag, and SetLodCount needs the new one, so the assignment must
// stay between them. Passing the stored count through SetLodCount again is what updates the
// forces, the batches and the active count.
void TreeRootSettings::SetLodEnabled(bool bOn)
{
    if (bOn && !m_bLodEnabled)
    {
        if (CStartNode* pRoot = m_model.GetRootNode())
            pRoot->MarkDirty();
        m_model.RequestCompute();
    }
    m_bLodEnabled = bOn;
    SetLodCount(m_nLodCount);
}

// --- degradation, quads, randomize --------------------------------------------------------------

void TreeRootSettings::SetDegradationSettings(const DegradationSettings& settings, bool bRecompute)
{
    // Copied field by field so that the caller's values for the fixed interactive fields below are
    // not taken over.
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

    TreeCompute& compute = m_model.GetCompute();
    ModelComputeState& state = compute.GetComputeState();
    // The compute works from its own copy of these values, so a field changed in m_sDegradation
    // has no effect there until it is copied across here. Degraded mode is off after every call,
    // since m_bEnabled was just cleared.
    state.m_bDegradedMode = m_sDegradation.m_bEnabled;
    state.m_bDegradedAllowWelding = m_sDegradation.m_bAllowWelding;
    state.m_bInteractiveAllowWelding = m_sDegradation.m_bInteractiveAllowWelding;
    state.m_bInteractiveAllowSkinCompute = m_sDegradation.m_bInteractiveAllowSkinCompute;
    state.m_fDegradedSegmentsScalar = m_sDegradation.m_fSegmentsScalar;
    state.m_fInteractiveSegmentsScalar = m_sDegradation.m_fInteractiveSegmentsScalar;
    state.m_bUseLowestLodMesh = m_sDegradation.m_bUseLowestLodMesh;
    state.m_bDrawProxiesAsSpikes = m_sDegradation.m_bDrawProxiesAsSpikes;
    compute.SetInteractiveDegradation(settings.m_bInteractiveEnabled);

    if (bRecompute)
    {
        if (CStartNode* pRoot = m_model.GetRootNode())
            pRoot->MarkDirty();
        m_model.RequestCompute();
    }
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    RequestViewUpdate(m_model.GetHostServices());
}

// One random sequence is shared by all generators in list order, so repeating a tree from its seed
// needs the same generators in the same order. A negative seed is converted to unsigned and is as
// valid as a positive one.
void TreeRootSettings::RandomizeGenerators(int nSeed)
{
    std::srand(static_cast<unsigned>(nSeed));
    // A copy: randomizing never changes the list, but a generator's update
    // must not be able to invalidate the walk.
    const std::vector<CGenerator*> generators = m_model.GetGenerators();
    for (CGenerator* pGenerator : generators)
        pGenerator->Randomize();
    m_model.RequestCompute();
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    RequestViewUpdate(m_model.GetHostServices());
}

// --- leaf collision -----------------------------------------------------------------------------

void TreeRootSettings::SetLeafCollisionEnabled(bool bOn)
{
    // Setting the same value again does nothing. Switching on runs the passes at once; switching
    // off undoes both kinds of change, culled leaves and moved ones, whichever mode made them.
    if (bOn == m_bLeafCollisionEnabled)
        return;
    m_bLeafCollisionEnabled = bOn;
    if (bOn)
    {
        RunLeafAutoCollision();
        return;
    }
    GetLeafPasses().RestoreCulledLeaves();
    GetLeafPasses().RestoreLeafPositions();
}

void TreeRootSettings::SetLeafAutoCollisionMode(int nMode)
{
    // Both restores come first so that the new mode starts from the computed leaves and not from
    // the old mode's result. They also run with leaf collision off, when RunLeafAutoCollision then
    // returns at once.
    GetLeafPasses().RestoreCulledLeaves();
    GetLeafPasses().RestoreLeafPositions();
    m_nLeafAutoCollisionMode = nMode;
    RunLeafAutoCollision();
}

void TreeRootSettings::SetLeafCollisionStyle(int nStyle)
{
    // As with a mode change, the old style's effects are undone before the passes run with the new
    // one.
    GetLeafPasses().RestoreCulledLeaves();
    GetLeafPasses().RestoreLeafPositions();
    m_nLeafCollisionStyle = nStyle;
    RunLeafAutoCollision();
}

void TreeRootSettings::SetLeafCullTolerance(float fTolerance, bool bCullNow)
{
    // Stored before the pass, so the pass can already read the new tolerance. bCullNow culls even
    // when leaf collision is switched off, as it bypasses RunLeafAutoCollision.
    m_fLeafCullTolerance = fTolerance;
    if (bCullNow)
        GetLeafPasses().CullLeaves();
}

void TreeRootSettings::SetLeafSpreadFactor(float fFactor, bool bSpreadNow)
{
    m_fLeafSpreadFactor = fFactor;
    if (bSpreadNow)
        GetLeafPasses().SpreadLeaves();
}

void TreeRootSettings::RunLeafAutoCollision()
{
    // Collision is blocked only when degradation is enabled and also forbids it. With degradation
    // disabled, a false m_bAllowCollision has no effect.
    if (!m_bLeafCollisionEnabled || (m_sDegradation.m_bEnabled && !m_sDegradation.m_bAllowCollision))
        return;
    switch (m_nLeafAutoCollisionMode)
    {
    case 0:
        break;
    case 1:
        GetLeafPasses().CullLeaves();
        break;
    case 2:
        GetLeafPasses().SpreadLeaves();
        break;
    case 3:
        // Brings back leaves culled by an earlier run, so that spreading works on the full set
        // before culling decides again.
        GetLeafPasses().RestoreCulledLeaves();
        GetLeafPasses().SpreadLeaves();
        GetLeafPasses().CullLeaves();
        break;
    case 4:
        // Returns leaves moved by an earlier run to their places first, so repeated runs do not
        // add one spread on top of another.
        GetLeafPasses().RestoreLeafPositions();
        GetLeafPasses().CullLeaves();
        GetLeafPasses().SpreadLeaves();
        break;
    default:
        // An unknown mode is reported and leaves the leaves as they are.
        ZelPrintf(&m_model.GetHostServices(), "<error>[INTERNAL ERROR] Invalid leaf auto collision style [%d].\n",
                  m_nLeafAutoCollisionMode);
        break;
    }
}

// While a compute is outstanding the pending mark is kept, so a later call can still do the work.
void TreeRootSettings::ApplyLeafCollisionAndCulling(bool bForce)
{
    // The pass belongs after the compute (and after the full compute that
    // replaces a degraded result).
    if (m_model.GetCompute().IsComputeRequested() || m_model.GetCompute().IsDegradedResultShown())
    {
        RequestViewUpdate(m_model.GetHostServices());
        return;
    }
    const bool bGateOpen = !(m_sDegradation.m_bEnabled && !m_sDegradation.m_bAllowCollision);
    // A pending pass is enough by itself; bForce counts only while collision is allowed. With
    // nothing pending and no force, the call does nothing.
    if (!m_bLeafPassPending && !(bForce && bGateOpen))
        return;
    RunLeafAutoCollision();
    // Runs even when the automatic pass changed nothing, and after it, so the bones are computed
    // from the leaves' final state.
    m_model.GetCompute().ComputeBones();
    if (m_bProxyCulling)
        GetLeafPasses().CullProxies();
    m_bLeafPassPending = false;
}

// --- proxy culling ------------------------------------------------------------------------------

void TreeRootSettings::SetProxyCulling(bool bOn)
{
    // Takes effect at once in both directions, without waiting for the next compute.
    m_bProxyCulling = bOn;
    if (bOn)
        GetLeafPasses().CullProxies();
    else
        GetLeafPasses().RestoreProxies();
}

void TreeRootSettings::SetProxyCullingAmount(float fScale, bool bCullNow)
{
    // With bCullNow the proxies are culled even if m_bProxyCulling is off; otherwise the new
    // amount waits for the next culling pass.
    m_fProxyCullingAmount = fScale;
    if (bCullNow)
        GetLeafPasses().CullProxies();
}

void TreeRootSettings::SetQuadLeaves(bool bQuads)
{
    // The clearing below needs the built-in leaf mesh to have at least one level.
    m_bQuadLeaves = bQuads;
    // The built-in leaf is drawn from its triangles whichever form is chosen.
    m_simpleLeaf.Lods[0].QuadIndices.clear();
}

// --- the model's passes -------------------------------------------------------------------------

LeafPassModel& TreeRootSettings::GetLeafPasses()
{
    return m_model.GetLeafPasses();
}
