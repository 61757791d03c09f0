#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"
#include "model/GeneratorNodeOrder.h"
#include "model/WindShaderConstants.h"
#include "node/ModelComputeState.h"
#include "nodes/LeafPassModel.h"
#include "wind/WindSimulationState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CAssets;
class CCollisionObject;
class CFan;
class CForceObject;
class CGenerator;
class CNode;
class CSplineProperty;
class CStartNode;
class CTreeModel;
class TreeRootSettings;
class NodeSkin;
class PassProgress;
class ZelMasterXMLInterface;
struct SCollisionGenerationParams;

// The tree model's compute: the request flags, the level-by-level walk over
// the nodes, interactive degradation, the queue of changed forces, the
// collection meshes the nodes feed, the passes over the computed leaves and
// proxies, the collision primitives, the wind simulation and the timeline.
//
// The model makes it and owns it; it works on the model's object lists and
// settings, which it reaches through references bound at construction, and
// calls back into the model for drawing and editing steps.
class TreeCompute : public LeafPassModel
{
public:
    explicit TreeCompute(CTreeModel& model);
    TreeCompute(const TreeCompute&) = delete;
    TreeCompute& operator=(const TreeCompute&) = delete;

    // --- requests ---------------------------------------------------------------------------------
    // Only sets the request flag; safe from compute workers. Read first: every
    // node a walk marks dirty asks again, and a store from each worker would
    // pull the flag's cache line from core to core.
    void RequestCompute()
    {
        if (!m_bComputeRequested.load(std::memory_order_relaxed))
            m_bComputeRequested.store(true, std::memory_order_relaxed);
    }
    bool IsComputeRequested() const { return m_bComputeRequested.load(std::memory_order_relaxed); }
    void ClearComputeRequest() { m_bComputeRequested.store(false, std::memory_order_relaxed); }
    // A compute finished and no frame without navigation followed yet.
    bool WasRecomputed() const { return m_bRecomputed; }
    // A frame with navigation input keeps the mark; any other clears it.
    void ClearRecomputed() { m_bRecomputed = false; }
    bool IsComputeFrozen() const { return m_bComputeFrozen; }
    // Isolation holds the compute while it changes the hidden bits.
    void SetComputeFrozen(bool bFrozen) { m_bComputeFrozen = bFrozen; }
    ModelComputeState& GetComputeState() { return m_sComputeState; }
    const ModelComputeState& GetComputeState() const { return m_sComputeState; }

    // --- compute ----------------------------------------------------------------------------------
    // True when the tree is up to date or compute is frozen; false when the
    // user cancelled (the request stays set) or another progress dialog is open.
    bool Compute();
    // Compute inside a longer operation whose pass holds the open progress
    // display (the host refuses a second one): no display of its own, the
    // pass's display keeps answering, and a cancel there returns false
    // without reverting an edit or closing the pass's display.
    bool ComputeInsidePass(PassProgress& pass);
    void InvalidateTree();
    // Called at the end of every successful compute; the owning document
    // installs it to clear its selection history, which reaches back only to
    // the last compute.
    void SetComputeFinishedCallback(std::function<void()> fnFinished) { m_fnComputeFinished = std::move(fnFinished); }
    void ToggleComputeFreeze();
    void PrepareDegradation();
    // Bones of every active level of detail; answers how many levels ran.
    int ComputeBones();
    void QueueForceUpdate(CForceObject* pForce);
    bool HasPendingForces() const { return !m_setPendingForces.empty() || !m_setDeferredForces.empty(); }
    void ProcessPendingForces();
    void ApplyDeferredMeshChanges();
    // After the first compute pass, on this thread: every cage whose
    // branches ask for it hands its welded control mesh to its collections
    // (TreeComputeCageCollections.cpp).
    void ContributeCageCollections();
    void AddChangedCollection(int nMeshId) { m_setChangedCollections.insert(nMeshId); }
    // One contribution to a collection mesh (CAssets::AddGeometryToCollection):
    // a category 1 or 3 skin that was also the previous such contribution to
    // the mesh replaces it. Every force then hears of the changed mesh, or,
    // while the compute defers mesh-force updates, the mesh id is queued.
    void CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                              const float* pTransform);
    // The mesh ids CopyMeshIntoGeometry queued for the forces while the
    // compute's level runs; read on the GUI thread.
    const std::set<int>& GetDeferredMeshIds() const { return m_setDeferredMeshIds; }
    // The "interactive enabled" switch of the degradation settings.
    void SetInteractiveDegradation(bool bEnabled) { m_sComputeState.m_bDegradationEnabled = bEnabled; }
    float GetTreeSize() const { return m_fTreeSize; }
    float GetComputeMilliseconds() const { return m_fComputeMilliseconds; }
    // What the last compute made: the bones of a level of detail (0 for a
    // level it did not build) and the proxy objects of the tree.
    int GetBoneCount(int nLod) const;
    int GetProxyObjectCount() const { return m_nProxyObjects; }
    bool HasComputedOnce() const { return m_bComputedOnce; }
    bool IsFullCompute() const { return m_sComputeState.m_bDrawEverything; }
    bool IsDegraded() const { return m_bDegraded; }
    bool IsDegradationEnded() const { return m_bDegradationEnded; }
    bool IsDegradedResultShown() const { return m_bDegradedResultShown; }
    int GetDegradationCutoffLevel() const { return m_sComputeState.m_nLevelLimit; }

    // --- passes over the computed leaves and proxies -------------------------------------------
    // Leaf spreading and restoring positions (TreeComputeLeafSpreading.cpp),
    // leaf culling and restoring culled leaves (TreeComputeLeafCulling.cpp),
    // proxy culling and restoring (TreeComputeProxyCulling.cpp). Each ends its
    // progress display, marks every render batch for rebuilding and asks for
    // a view update.
    void SpreadLeaves() override;
    void CullLeaves() override;
    void RestoreLeafPositions() override;
    void RestoreCulledLeaves() override;
    void CullProxies() override;
    void RestoreProxies() override;

    // Collision objects from the computed tree with the settings of
    // GetCollisionGenerationParams: capsules around the largest branches,
    // breadth first from the trunk, and spheres around leaves, frond meshes,
    // zones and mesh forces merged down to the wanted number. One undo step
    // "generate collision primitives"; nothing without an active view
    // (TreeComputeCollisionPrimitives.cpp).
    void GenerateCollisionPrimitives();

    // --- wind (TreeComputeWind.cpp) ----------------------------------------------------------------
    WindSimulationState& GetWindState() { return m_sWind; }
    const WindSimulationState& GetWindState() const { return m_sWind; }
    // The fan's "Settings:Enabled", unless wind is suspended (or there is no fan).
    bool IsWindActive() const;
    // The wind anchor (average base of the trunks) and the longest trunk (1
    // when there is none) into the wind simulation; clears the request.
    void ScaleWindToTree();
    // The next frame update scales the wind to the tree again.
    void RequestWindRescale() { m_bWindRescalePending = true; }
    bool IsWindRescalePending() const { return m_bWindRescalePending; }
    // Advances the wind simulation to the application's time (the timeline's
    // clock while an image sequence is rendered) and fills the wind shader
    // constants; the wind stands still while frozen, suspended or switched off.
    void UploadWindConstants(bool bFreeze);
    void UpdateWindConstants() { UploadWindConstants(false); }
    const WindShaderConstants& GetWindConstants() const { return m_sWindConstants; }
    // Every generator's computed state is reset and the tree recomputes.
    void ResetGenerators();

    // --- timeline (TreeComputeTimeline.cpp) ----------------------------------------------------------
    struct TimelineData
    {
        bool m_bGrowth = false;
        float m_fBranchRateGUI = 1.0f;
        float m_fLeafRateGUI = 1.0f;
        float m_fBranchRate = 0.1f;
        float m_fLeafRate = 0.01f;
        uint32_t m_uiCurrentFrame = 0;
        uint32_t m_uiEndFrame = 300;
        bool m_bSeason = false;
        CSplineProperty* m_pGrowthCurve = nullptr;
        CSplineProperty* m_pSeasonCurve = nullptr;
    };
    // The record with the model's two curves.
    TimelineData GetTimelineState() const;
    // The record as it is, without the curves.
    const TimelineData& GetTimelineData() const { return m_sTimelineData; }
    void SetTimelineState(const TimelineData& data);
    void SetCurrentFrame(uint32_t uiFrame);
    void BeginTimelinePlayback();
    void AdvanceTimeline(float fSeconds);
    void EndTimelinePlayback();
    void SetTimelinePlaying(bool bPlaying) { m_bTimelinePlaying = bPlaying; }
    bool IsTimelinePlaying() const { return m_bTimelinePlaying; }
    bool IsWindOnTimeline() const { return m_bWindOnTimeline; }
    float GetTimelineTime() const { return m_fTimelineTime; }
    // Curve edits: a changed growth (or season) curve in use asks for a redraw.
    void OnTimelineCurvesChanged();
    // The timeline record and the two curves as child elements of the cursor.
    void WriteXml(ZelMasterXMLInterface& xml);
    // Missing elements keep the current values and curves.
    void ReadXml(ZelMasterXMLInterface& xml);

private:
    // One pass over the tree, level by level; works on the compute's state.
    friend class LevelWalk;

    CTreeModel& m_model;
    // The model's objects and settings the compute reads (and, for the
    // drawing marks, writes); all live as long as the model.
    const std::vector<CGenerator*>& m_vGenerators;
    const std::vector<CForceObject*>& m_vForces;
    std::vector<CCollisionObject*>& m_vCollisionObjects;
    CStartNode*& m_pRootNode;
    CFan*& m_pFan;
    CAssets& m_assets;
    const std::unique_ptr<CSplineProperty>& m_pGrowthCurve;
    const std::unique_ptr<CSplineProperty>& m_pSeasonCurve;
    const int& m_nRenderMode;
    bool& m_bBatchesDirty;
    bool& m_bBatchesDirtyAll;
    bool& m_bLeafPassPending;
    bool& m_bSelectionBatchesDirty;
    bool& m_bHighlighting;
    bool& m_bNavigationDegraded;
    CNode* const& m_pEditedNode;
    std::map<CNode*, int>& m_mapPendingControlPointInserts;
    const bool& m_bWindSuspended;
    const TreeRootSettings& m_settings;
    const SCollisionGenerationParams& m_sCollisionGeneration;

    // Requests and the compute's state.
    std::atomic<bool> m_bComputeRequested{false};
    bool m_bRecomputed = false;
    bool m_bComputeFrozen = false;
    ModelComputeState m_sComputeState;
    std::set<CForceObject*> m_setPendingForces;
    std::set<CForceObject*> m_setDeferredForces;
    std::set<int> m_setChangedCollections;
    std::set<int> m_setDeferredMeshIds;
    // Per collection mesh the last category 1 or 3 skin handed over.
    std::map<int, const NodeSkin*> m_mapLastReplaceableSkin;
    std::mutex m_collectionMutex;
    bool m_bDeferMeshForceUpdates = false;
    float m_fComputeMilliseconds = 0.0f;
    std::vector<int> m_vBoneCounts;
    int m_nProxyObjects = 0;
    bool m_bComputedOnce = false;
    float m_fTreeSize = 0.0f;
    std::function<void()> m_fnComputeFinished;
    // The generators' node lists in tree order after each pass.
    GeneratorNodeOrder m_nodeOrder;
    // Interactive degradation.
    bool m_bDegraded = false;
    bool m_bDegradationEnded = false;
    CNode* m_pPreviousEditedNode = nullptr;
    bool m_bDegradedResultShown = false;

    // Wind.
    WindSimulationState m_sWind;
    WindShaderConstants m_sWindConstants;
    bool m_bWindRescalePending = false;

    // Timeline.
    TimelineData m_sTimelineData;
    bool m_bTimelinePlaying = false;
    // Set during ComputeInsidePass only.
    PassProgress* m_pHoldingPass = nullptr;
    bool m_bWindOnTimeline = false;
    float m_fTimelineTime = 0.0f;
};
