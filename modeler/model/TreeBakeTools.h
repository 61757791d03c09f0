#pragma once

#include "ZelBox.h"
#include "model/AmbientOcclusionSettings.h"
#include "model/LightmapTriangleOwner.h"

#include <cstdint>
#include <functional>
#include <vector>

class CTreeModel;
class OcclusionQueryRenderer;
struct AmbientOcclusionPointSet;
struct FrameView;

// The tree model's bakes: the lightmap coordinates of the whole tree and the
// ambient occlusion of every vertex. The model makes one and hands it out
// (CTreeModel::GetBakeTools); it reads the model's objects through the
// model's public face and keeps the bakes' settings and results.
//
// Threads: the GUI thread; the occlusion bake spreads its gathering and
// distribution over OpenMP workers, one level each.
class TreeBakeTools
{
public:
    explicit TreeBakeTools(CTreeModel& model);
    TreeBakeTools(const TreeBakeTools&) = delete;
    TreeBakeTools& operator=(const TreeBakeTools&) = delete;

    // --- lightmap pass (TreeBakeToolsLightmap.cpp) ----------------------------------------------
    // Gathers every piece of the tree and of the forces into one layout,
    // sizes, packs and applies it; false without a root node, when the
    // packer fails or when the user cancels. The caller opens the progress.
    bool ComputeLightmapUVs();
    // The lightmap coordinates for the whole tree; false when the user
    // cancelled and (asked, with bAskOnCancel) declined to go on without them.
    bool EnsureLightmapUVs(bool bAskOnCancel);
    // Every lightmap scalar, generator lightmap property and material unwrap
    // scale back to 1, then the coordinates again (without the question).
    bool ResetLightmapScalars();
    // Answers a Yes/No question (title, text): true for Yes. Without a
    // handler (batch runs, tests) every question is answered No.
    using QuestionHandler = std::function<bool(const char* pTitle, const char* pText)>;
    void SetQuestionHandler(QuestionHandler fnAsk) { m_fnAskQuestion = std::move(fnAsk); }
    // Results of the last successful pass.
    int GetLightmapTargetSize() const { return m_nLightmapTargetSize; }
    int GetLightmapPackedWidth() const { return m_nLightmapPackedWidth; }
    int GetLightmapDisplayResolution() const { return m_nLightmapDisplayResolution; }
    const float* GetLightmapAtlasSize() const { return m_afLightmapAtlasSize; }
    const std::vector<float>& GetUnwrappedCoordinates() const { return m_vUnwrappedCoordinates; }
    const std::vector<uint32_t>& GetUnwrappedIndexTable() const { return m_vUnwrappedIndexTable; }
    // One owner per triangle of the unwrapped coordinates.
    const std::vector<LightmapTriangleOwner>& GetUnwrappedOwners() const { return m_vUnwrappedOwners; }

    // --- ambient occlusion (TreeBakeToolsAmbientOcclusion.cpp) ----------------------------------
    // Bakes occlusion and bent normals into every vertex of every level and
    // of the included mesh forces, with the model's settings, through the
    // installed occlusion query renderer in the current GL context. Shows a
    // cancellable progress display; a cancel clears the occlusion.
    void ComputeAmbientOcclusion();
    // Rebuilds the geometry with default occlusion.
    void ClearAmbientOcclusion();
    // The dialog's settings, saved with the model.
    AmbientOcclusionSettings& GetAmbientOcclusionSettings() { return m_sAmbientOcclusion; }
    void SetAmbientOcclusionBaking(bool bBaking) { m_bAmbientOcclusionBaking = bBaking; }
    bool IsRenderingOcclusionBake() const { return m_bAmbientOcclusionBaking; }
    // The baked occlusion matches the geometry.
    void SetAmbientOcclusionCurrent(bool bCurrent) { m_bAmbientOcclusionCurrent = bCurrent; }
    bool IsAmbientOcclusionCurrent() const { return m_bAmbientOcclusionCurrent; }
    // While a bake or a clear rebuilds the geometry, skins drop the occlusion
    // lists saved with them once applied, so stale values never come back.
    bool DropsSavedAmbientOcclusion() const { return m_bDropSavedAmbientOcclusion; }
    // Wind is switched off while the ambient-occlusion bake runs.
    void SetWindSuspended(bool bSuspended) { m_bWindSuspended = bSuspended; }
    bool IsWindSuspended() const { return m_bWindSuspended; }

private:
    bool AskQuestion(const char* pTitle, const char* pText) const;
    // The ambient-occlusion bake's steps.
    ZelBox AmbientOcclusionSceneBox() const;
    void GatherAmbientOcclusionPoints(std::vector<AmbientOcclusionPointSet>& sets);
    void DrawAmbientOcclusionLevel(OcclusionQueryRenderer& renderer, const FrameView& view, int nLod);
    void DistributeAmbientOcclusion(const std::vector<AmbientOcclusionPointSet>& sets);

    CTreeModel& m_model;
    QuestionHandler m_fnAskQuestion;
    int m_nLightmapTargetSize = 0;
    int m_nLightmapPackedWidth = 0;
    int m_nLightmapDisplayResolution = 0;
    float m_afLightmapAtlasSize[2] = {0.0f, 0.0f};
    std::vector<float> m_vUnwrappedCoordinates;
    std::vector<uint32_t> m_vUnwrappedIndexTable;
    std::vector<LightmapTriangleOwner> m_vUnwrappedOwners;
    AmbientOcclusionSettings m_sAmbientOcclusion;
    bool m_bAmbientOcclusionBaking = false;
    bool m_bAmbientOcclusionCurrent = false;
    bool m_bDropSavedAmbientOcclusion = false;
    bool m_bWindSuspended = false;
    // The compute's wind reads the suspension.
    friend class TreeCompute;
};
