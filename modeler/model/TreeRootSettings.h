#pragma once

#include "nodes/DegradationSettings.h"
#include "nodes/TreeSettingsModel.h"

class CTreeModel;
struct SMeshAsset;

// The tree-wide settings the root "Tree" node hands to its model: the levels
// of detail and their distances, degradation, quad output, randomize with a
// seed, and the leaf-collision and proxy-culling switches that drive the
// passes over the computed tree. The model makes one and hands it out
// (CTreeModel::GetRootSettings, and to the root node as its
// TreeSettingsModel); it reaches the model's objects, batches and compute
// through the model's public face.
//
// Threads: the GUI thread.
class TreeRootSettings : public TreeSettingsModel
{
public:
    // simpleLeaf: the model's built-in leaf mesh, whose quads follow the
    // leaves' quad setting.
    TreeRootSettings(CTreeModel& model, SMeshAsset& simpleLeaf);
    TreeRootSettings(const TreeRootSettings&) = delete;
    TreeRootSettings& operator=(const TreeRootSettings&) = delete;

    // --- levels of detail ---------------------------------------------------------------------------
    // The forces follow; the draw batches are rebuilt. With levels on the
    // tree is recomputed with the new count.
    void SetLodCount(int nCount) override;
    void SetLodEnabled(bool bOn) override;
    int GetLodCount() const { return m_nLodCount; }
    bool IsLodEnabled() const { return m_bLodEnabled; }
    // The levels the compute makes: the count while levels are on, else 1.
    int GetActiveLodCount() const { return m_nActiveLodCount; }
    void SetLodDistances(float fNear, float fFar) override
    {
        m_fLodNear = fNear;
        m_fLodFar = fFar;
    }
    float GetLodNear() const override { return m_fLodNear; }
    float GetLodFar() const override { return m_fLodFar; }
    void SetBillboardRange(float fStart, float fEnd) override
    {
        m_fBillboardStart = fStart;
        m_fBillboardEnd = fEnd;
    }
    float GetBillboardStart() const override { return m_fBillboardStart; }
    float GetBillboardEnd() const override { return m_fBillboardEnd; }
    void SetLodPreviewStyle(int nStyle) override { m_nLodPreviewStyle = nStyle; }
    int GetLodPreviewStyle() const { return m_nLodPreviewStyle; }
    void SetLodTransitionRange(float fRange) override { m_fLodTransitionRange = fRange; }
    float GetLodTransitionRange() const { return m_fLodTransitionRange; }
    void SetLodScreenAreaScale(float fScale) override { m_fLodScreenAreaScale = fScale; }
    float GetLodScreenAreaScale() const { return m_fLodScreenAreaScale; }

    // --- degradation, quads, randomize --------------------------------------------------------------
    // Keeps the values the model uses; the interactive values stay fixed (see
    // the definition). bRecompute marks the root node dirty and asks for a
    // compute; both cases redraw.
    void SetDegradationSettings(const DegradationSettings& settings, bool bRecompute) override;
    const DegradationSettings& GetDegradationSettings() const { return m_sDegradation; }
    // Quads instead of triangles: branches and caps, leaves, fronds and
    // meshes, subdivision geometry.
    void SetQuadBranches(bool bQuads) override { m_bQuadBranches = bQuads; }
    // Also empties the quad list of the built-in leaf mesh's first level.
    void SetQuadLeaves(bool bQuads) override;
    void SetQuadSubdivision(bool bQuads) override { m_bQuadSubdivision = bQuads; }
    bool IsQuadBranches() const { return m_bQuadBranches; }
    bool IsQuadLeaves() const { return m_bQuadLeaves; }
    bool IsQuadSubdivision() const { return m_bQuadSubdivision; }
    // Seeds the C library's generator, then gives every generator new seeds
    // (one undo entry "randomize" each): one seed on one model, one tree.
    void RandomizeGenerators(int nSeed) override;

    // --- leaf collision and proxy culling -----------------------------------------------------------
    // Mode: 0 none, 1 cull, 2 spread, 3 spread then cull, 4 cull then
    // spread. Style: 0 classic, 1 accelerated, 2 best guess.
    void SetLeafCollisionEnabled(bool bOn) override;
    void SetLeafAutoCollisionMode(int nMode) override;
    void SetLeafCollisionStyle(int nStyle) override;
    void SetLeafCullTolerance(float fTolerance, bool bCullNow) override;
    void SetLeafSpreadFactor(float fFactor, bool bSpreadNow) override;
    bool IsLeafCollisionEnabled() const { return m_bLeafCollisionEnabled; }
    int GetLeafAutoCollisionMode() const { return m_nLeafAutoCollisionMode; }
    int GetLeafCollisionStyle() const { return m_nLeafCollisionStyle; }
    float GetLeafCullTolerance() const { return m_fLeafCullTolerance; }
    float GetLeafSpreadFactor() const { return m_fLeafSpreadFactor; }
    // The passes of the automatic mode, unless leaf collision is off or the
    // degradation settings forbid collision.
    void RunLeafAutoCollision();
    // After a compute: the pending automatic leaf pass (with bForce also a
    // fresh one), the bones and, when on, proxy culling. Only a view update
    // while a compute is pending or a degraded result is shown.
    void ApplyLeafCollisionAndCulling(bool bForce) override;
    void SetProxyCulling(bool bOn) override;
    void SetProxyCullingAmount(float fScale, bool bCullNow) override;
    bool IsProxyCullingOn() const { return m_bProxyCulling; }
    float GetProxyCullingAmount() const { return m_fProxyCullingAmount; }
    // The model's passes over the computed leaves and proxies.
    LeafPassModel& GetLeafPasses() override;
    // A compute, deletion or isolation change asks for the leaf passes again.
    bool IsLeafPassPending() const { return m_bLeafPassPending; }
    void SetLeafPassPending(bool bPending) { m_bLeafPassPending = bPending; }

private:
    CTreeModel& m_model;
    SMeshAsset& m_simpleLeaf;

    int m_nLodCount = 1;
    bool m_bLodEnabled = false;
    int m_nActiveLodCount = 1;
    float m_fLodNear = 0.0f;
    float m_fLodFar = 0.0f;
    float m_fLodTransitionRange = 0.0f;
    float m_fLodScreenAreaScale = 1.0f;
    float m_fBillboardStart = 0.0f;
    float m_fBillboardEnd = 0.0f;
    int m_nLodPreviewStyle = 0;

    DegradationSettings m_sDegradation;
    bool m_bQuadBranches = false;
    bool m_bQuadLeaves = false;
    bool m_bQuadSubdivision = false;
    bool m_bLeafCollisionEnabled = false;
    int m_nLeafAutoCollisionMode = 4;
    int m_nLeafCollisionStyle = 2;
    float m_fLeafCullTolerance = 0.45f;
    float m_fLeafSpreadFactor = 1.0f;
    bool m_bProxyCulling = false;
    float m_fProxyCullingAmount = 1.0f;
    bool m_bLeafPassPending = false;
    // The compute marks the leaf passes pending.
    friend class TreeCompute;
};
