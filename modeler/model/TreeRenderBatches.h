#pragma once

#include "ZelRgba.h"
#include "ZelVector3.h"
#include "node/AssetLibrary.h"
#include "model/PreviewShaders.h"
#include "model/RenderBatchTable.h"
#include "shaders/CShaderManager.h"

#include <cstdint>
#include <vector>

class CTreeModel;
class NodeSkin;
struct FrameView;
struct SColorSetAsset;

// The tree model's render batches and the preview shaders they are drawn
// with: the table of batches per level of detail and the nodes' parallel pass
// that fills a level, drawing the batches of the current level (full or
// selected), loading and binding the 25 preview programs and the constant
// registers they read. The model makes one and hands it out
// (CTreeModel::GetBatches); it reads the drawing state (draw flags, render
// mode, current level, shadow pass) through the model's public face.
//
// Threads: the GUI thread, except AddToRenderBatch (the batch pass's
// workers, each in its own column).
class TreeRenderBatches
{
public:
    explicit TreeRenderBatches(CTreeModel& model);
    TreeRenderBatches(const TreeRenderBatches&) = delete;
    TreeRenderBatches& operator=(const TreeRenderBatches&) = delete;

    // --- render batches (TreeRenderBatches.cpp) --------------------------------------------------
    // A node's skin into the cell (category, material) of a column of the
    // level: the selected batch while selected batches are built, else the
    // full one. Called from the parallel batch pass, each worker in its own
    // column; nothing for an empty skin or a level or column outside the table.
    void AddToRenderBatch(int nCategory, int nLod, int nColumn, uint32_t uiMaterial, NodeSkin* pSkin,
                          int nTriangles, int nVertices);
    // Refills the level's full (or selected) batches from the nodes' batch
    // pass, one column per worker; the caller emptied them.
    void RebuildRenderBatches(int nLod, bool bSelected);
    void ClearRenderBatches();
    const RenderBatchTable& GetRenderBatches() const { return m_renderBatches; }
    RenderBatchTable& GetRenderBatches() { return m_renderBatches; }
    // False for a level outside the active levels.
    bool IsLodBatchDirty(int nLod) const;
    // Every one of nLevels levels is refilled before it is drawn next.
    void MarkLodBatchesDirty(int nLevels) { m_vLodBatchDirty.assign(static_cast<size_t>(nLevels), true); }
    // Empties every batch (the table sized to the model's levels) and marks
    // every level, the selection and the guides for rebuilding.
    void RebuildDrawBatches();

    // --- batch drawing (TreeRenderBatchesDrawing.cpp) --------------------------------------------
    // The full batches of the current level, each shown category with its
    // state, material and program, then the nodes' overlays (not in the
    // shadow pass). Nothing without a row for the level.
    void DrawRenderBatches();
    // The selected batches of the shown categories in the colour given
    // (cyan without one), without per-category state or materials.
    void DrawSelectedBatches();
    void DrawSelectedBatches(const ZelRgba& color);
    // One cell: its program, its full (or, in highlight mode, selected)
    // batch, then the zone wireframe and the "Edges" pass.
    void DrawBatch(int nCategory, RenderBatchCell& cell, uint32_t uiMaterial, bool bHighlight = false);
    // Binds through the asset library and remembers the binding.
    void BindBatchMaterial(uint32_t uiMaterial, bool bProxy);
    uint32_t GetLastBoundMaterial() const { return m_uiLastBoundMaterial; }

    // --- preview shaders (TreeRenderBatchesShaders.cpp) ------------------------------------------
    // (Re)loads the 25 preview programs from "<app dir>/../standard_shaders/"
    // with the defines of the current wind and view options. A failed load
    // leaves no programs (everything draws fixed-function) and reports why.
    void LoadShaders();
    // Shaders are in use: neither switched off nor waiting for a reload, and
    // draw flag 0x800 set.
    bool AreShadersInUse() const;
    // The model draws with its preview shaders: shader drawing is on, the
    // shaders are available and no reload is pending.
    bool IsShaderPreviewReady() const;
    // When shaders are in use: with bPick the category's pick program;
    // otherwise, when the category has a main program, its solid program in
    // render mode 6 or with either solid flag, else the main program. In
    // every other case no program is bound.
    void BindCategoryShader(int nCategory, bool bPick, bool bSolid, bool bSecondSolid);
    void UnbindShader();
    void UnbindShaderIfUsed();
    // The per-frame registers from the view (nothing before the branch main
    // program exists); also caches the camera position and direction.
    void UploadFrameConstants(const FrameView& view);
    // Register 29, the light, and 34.z: the scene light, or for a shot's
    // specular output a light from the camera and for its transmission
    // output a light from behind the model (34.z = 1 then).
    void UploadLightVector();
    // The colour-set preview: clamps the record's values in place, sets the
    // material registers from it and the matrices from GL, then binds the
    // mesh main program; only when shaders are in use.
    void DrawGeometryPreview(SColorSetAsset& colorSet, const ZelVector3& vViewer);
    // Vertex arrays and generic attribute arrays off.
    void ResetClientState();
    CShaderManager& GetShaderManager() { return m_shaderManager; }
    const PreviewShaders& GetPreviewShaders() const { return m_previewShaders; }
    bool IsShaderLoadFailed() const { return m_bShaderLoadFailed; }
    // Shader drawing switched off by the user (or after a failed load).
    bool AreShadersOff() const { return m_bShadersOff; }
    void SetShadersOff(bool bOff) { m_bShadersOff = bOff; }
    // The programs are reloaded before the next draw.
    bool AreShadersDirty() const { return m_bShadersDirty; }
    void SetShadersDirty(bool bDirty) { m_bShadersDirty = bDirty; }
    // The tree window's screenshot-assist record (registers 67-69; the first
    // value above 0 switches SCREENSHOT_ASSIST on) and its preference vector
    // (register 63).
    void SetScreenshotAssist(const float afValues[12]);
    void SetPreferenceVector(const float afValues[4]);
    const ZelVector3& GetCameraPosition() const { return m_vCameraPosition; }
    const ZelVector3& GetCameraDirection() const { return m_vCameraDirection; }

private:
    // Sets the fresh prefixes and runs the vertex texture fetch check.
    void PrepareShaderPrefixes();
    void ReportShaderLoadFailure();

    CTreeModel& m_model;
    RenderBatchTable m_renderBatches;
    std::vector<bool> m_vLodBatchDirty = std::vector<bool>(1, true);
    bool m_bBuildingSelected = false;
    AssetLibrary::BoundMaterial m_sLastBinding;
    uint32_t m_uiLastBoundMaterial = 0;
    bool m_abBindFlags[3] = {false, false, false};
    // Declared after the manager: the programs are deleted before it.
    CShaderManager m_shaderManager;
    PreviewShaders m_previewShaders;
    bool m_bShadersOff = false;
    bool m_bShaderLoadFailed = false;
    bool m_bShadersDirty = false;
    float m_afScreenshotAssist[12] = {};
    float m_afPreferenceVector[4] = {};
    ZelVector3 m_vCameraPosition;
    ZelVector3 m_vCameraDirection;
};
