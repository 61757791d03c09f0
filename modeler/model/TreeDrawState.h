#pragma once

#include "ZelMatrix4.h"
#include "ZelRgba.h"

#include <array>
#include <cstdint>

class CTreeModel;

// How the tree model draws: the draw flags and the render mode, the marks
// that rebuild the render batches and the selection's batches, the selection
// style and the highlight, and the switches the tree window sets before a
// frame (transparency, edges, suppression, the shadow-map pass, picking). The
// model makes one and hands it out (CTreeModel::GetDrawState); the marks'
// side effects reach the overlays, batches and bake tools through the model.
//
// Threads: the GUI thread.
class TreeDrawState
{
public:
    static const uint32_t kDefaultDrawFlags = 0xFFFFFE1Fu;
    static const int kDefaultRenderMode = 11;

    explicit TreeDrawState(CTreeModel& model);
    TreeDrawState(const TreeDrawState&) = delete;
    TreeDrawState& operator=(const TreeDrawState&) = delete;

    // --- flags and render mode ----------------------------------------------------------------------
    uint32_t GetDrawFlags() const { return m_uiDrawFlags; }
    int GetRenderMode() const { return m_nRenderMode; }
    int GetPreviousRenderMode() const { return m_nPreviousRenderMode; }
    // The current colour the model's GL drawing starts a frame with: white
    // once a frame update has derived the draw flags, (0, 0, 0, 0) before.
    const ZelRgba& GetFrameColor() const { return m_frameColor; }
    // Both mark the batches and guides for rebuilding and ask for a view update.
    void SetDrawFlags(uint32_t uiFlags);
    void SetRenderMode(int nMode);
    // The frame update: the flags follow the render mode and the shaders'
    // availability, and the frame colour becomes white.
    void DeriveDrawFlags(bool bShadersAvailable);
    // In mode 0 back to the previous mode; otherwise the current mode becomes
    // the previous one and mode 0 is set (with SetRenderMode's marks, no
    // lightmap preparation).
    void ToggleDefaultRenderMode();
    void RestorePreviousRenderMode() { SetRenderMode(m_nPreviousRenderMode); }
    // Shaders off when the load failed or bOn is false; bit 0x800 follows,
    // the batches are rebuilt and the programs reloaded before the next draw.
    void SetUseShaders(bool bOn);

    // --- rebuild marks ------------------------------------------------------------------------------
    // The batches, selection batches and guides are rebuilt at the next frame.
    void InvalidateDrawing();
    bool AreBatchesDirty() const { return m_bBatchesDirty; }
    bool AreAllBatchesDirty() const { return m_bBatchesDirtyAll; }
    void SetAllBatchesDirty(bool bDirty) { m_bBatchesDirtyAll = bDirty; }
    void MarkBatchesDirty() { m_bBatchesDirty = true; }
    // The frame rebuilt the batches.
    void ClearBatchesDirty()
    {
        m_bBatchesDirty = false;
        m_bBatchesDirtyAll = false;
    }
    // The end of a leaf or proxy pass: every render batch rebuilds and the
    // views update.
    void FinishCollisionPass();
    // The selection changed: its render batches are rebuilt at the next frame.
    void MarkSelectionChanged() { m_bSelectionBatchesDirty = true; }
    bool IsSelectionChangeMarked() const { return m_bSelectionBatchesDirty; }
    // The selected batches were rebuilt.
    void ClearSelectionChange() { m_bSelectionBatchesDirty = false; }

    // --- selection style and highlight --------------------------------------------------------------
    // Keeps one of 1 "Outline", 2 "Wireframe" and 4 "Box": 0 becomes 1, 3 and
    // 5 become 4.
    void SetSelectionStyle(int nStyle);
    int GetSelectionStyle() const { return m_nSelectionStyle; }
    // Before each compute: highlighting on (unless saving), guides redrawn,
    // the pass counter back to 1.
    void BeginComputePass();
    int GetComputePass() const { return m_nComputePass; }
    // One more output pass for the nodes' geometry records (Ctrl+N).
    void IncrementCounter() { ++m_nComputePass; }
    // The preference to drop the highlight on edits; when set, the highlight goes.
    bool DropHighlightOnEdit();
    bool IsHighlighting() const { return m_bHighlighting; }
    void SetHighlighting(bool bOn) { m_bHighlighting = bOn; }
    // Hand-drawn control points show exactly while highlighting is on.
    void ToggleHighlighting();
    // The generation editor made a generator: the next draw turns highlighting on.
    void RequestHighlight() { m_bHighlightRequest = true; }
    bool IsHighlightRequested() const { return m_bHighlightRequest; }
    // The draw takes a pending highlight request: highlighting goes on.
    void TakeHighlightRequest();

    // --- switches of the tree window ----------------------------------------------------------------
    // Set by the tree window while the view is navigated in low-detail mode:
    // the draw shows brackets and the simplified guides.
    void SetNavigationDegraded(bool bOn) { m_bNavigationDegraded = bOn; }
    bool IsNavigationDegraded() const { return m_bNavigationDegraded; }
    // The tree window's "General Rendering:Transparency" (0..4) before every frame.
    void SetTransparencyStyle(int nStyle) { m_nTransparencyStyle = nStyle; }
    int GetTransparencyStyle() const { return m_nTransparencyStyle; }
    // The tree window's shadow-map pass, with the light's view-projection.
    void SetShadowPass(bool bOn) { m_bShadowPass = bOn; }
    bool IsShadowPass() const { return m_bShadowPass; }
    void SetShadowViewProjection(const ZelMatrix4& matrix) { m_mShadowViewProjection = matrix; }
    // Also the matrix the views' ground shadow hands its program.
    const ZelMatrix4& GetShadowViewProjection() const { return m_mShadowViewProjection; }
    // The depth map of the last shadow pass (0: none). Texture bindings
    // belong to a context, so the frame binds it again for the shaders in
    // whichever context draws the model (a view or a shot target).
    void SetShadowTexture(uint32_t uiTexture) { m_uiShadowTexture = uiTexture; }
    uint32_t GetShadowTexture() const { return m_uiShadowTexture; }
    // The screenshot renderer leaves the tree out of a picture.
    void SetSuppressDraw(bool bSuppress) { m_bSuppressDraw = bSuppress; }
    bool IsDrawSuppressed() const { return m_bSuppressDraw; }
    // "Edges": a wireframe in the colour over the shaded geometry.
    void SetShowEdges(bool bShow) { m_bShowEdges = bShow; }
    void SetEdgeColor(const ZelRgba& color) { m_cEdgeColor = color; }
    const ZelRgba& GetEdgeColor() const { return m_cEdgeColor; }
    bool IsShowingEdges() const { return m_bShowEdges; }
    // The tree window's "User Shader Constant 1:X" to "2:W", in that order;
    // the batches hand them to the programs (registers 63 and 5).
    void SetUserShaderConstants(const std::array<float, 8>& afConstants) { m_afUserConstants = afConstants; }
    const std::array<float, 8>& GetUserShaderConstants() const { return m_afUserConstants; }
    // The tree window's "Manipulator:Size scale".
    void SetManipulatorSize(float fSize) { m_fManipulatorSize = fSize; }
    float GetManipulatorSize() const { return m_fManipulatorSize; }
    // A material shot's outputs: the specular response alone (lit surfaces
    // black), or the light through the leaves alone. The asset library keeps
    // them for the material bindings of the preview shaders.
    void SetSpecularOutput(bool bOn);
    void SetTransmissionOutput(bool bOn);
    bool IsSpecularOutput() const;
    bool IsTransmissionOutput() const;
    bool IsPickPass() const { return m_bPickPass; }
    // The view marks the passes in which it picks (the picking flag of its
    // projection data) around its drawing.
    void SetPickPass(bool bPicking) { m_bPickPass = bPicking; }

private:
    // The bakes and a draw in degraded display change the flags and the mode
    // directly and restore them after; the compute reads and marks them.
    friend class TreeBakeTools;
    friend class TreeSceneDrawing;
    friend class TreeCompute;

    // The batches, selection batches and guides rebuild; no view update.
    void MarkAllDrawingDirty();

    CTreeModel& m_model;
    int m_nRenderMode = kDefaultRenderMode;
    int m_nPreviousRenderMode = 0;
    uint32_t m_uiDrawFlags = kDefaultDrawFlags;
    ZelRgba m_frameColor;
    bool m_bBatchesDirty = false;
    bool m_bBatchesDirtyAll = false;
    bool m_bSelectionBatchesDirty = true;
    int m_nSelectionStyle = 1;
    int m_nComputePass = 0;
    bool m_bHighlighting = false;
    bool m_bHighlightRequest = false;
    bool m_bNavigationDegraded = false;
    int m_nTransparencyStyle = 0;
    bool m_bShadowPass = false;
    ZelMatrix4 m_mShadowViewProjection;
    uint32_t m_uiShadowTexture = 0;
    bool m_bSuppressDraw = false;
    bool m_bShowEdges = false;
    ZelRgba m_cEdgeColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 8> m_afUserConstants{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float m_fManipulatorSize = 1.0f;
    bool m_bPickPass = false;
};
